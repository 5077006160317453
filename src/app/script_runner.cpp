#include "app/script_runner.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/main_module.h"
#include "platform/headless/headless.h"

#ifndef OSTREL_DEFAULT_RESOURCES
#define OSTREL_DEFAULT_RESOURCES ""
#endif

namespace ostrel {

namespace {
std::vector<std::string> splitRoots(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ':'))
        if (!part.empty()) out.push_back(part);
    return out;
}

bool parseNumber(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}
}  // namespace

bool parseHeadlessArgs(const std::vector<std::string>& args, HeadlessOptions& o, std::string& why) {
    o.resources = splitRoots(OSTREL_DEFAULT_RESOURCES);
    bool res_given = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= args.size()) { why = a + " needs a value"; return false; }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") continue;
        if (a == "--data-dir") { if (!next(o.data_dir)) return false; }
        else if (a == "--resources") {
            if (!next(v)) return false;
            if (!res_given) o.resources.clear();
            res_given = true;
            for (auto& r : splitRoots(v)) o.resources.push_back(r);
        } else if (a == "--lang") {
            if (!next(v)) return false;
            if (v != "en" && v != "ja") { why = "--lang takes en or ja"; return false; }
            o.lang = v;
        } else if (a == "--platform") {
            if (!next(v)) return false;
            if (v == "android") o.platform = "Android";
            else if (v == "ios") o.platform = "iOS";
            else { why = "--platform takes android or ios"; return false; }
        } else if (a == "--string-keys") o.string_keys = true;
        else if (a == "--seed") {
            if (!next(v)) return false;
            o.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--script") { if (!next(o.script)) return false; }
        else { why = "unknown flag " + a; return false; }
    }
    return true;
}

int runScript(const HeadlessOptions& o, std::istream& script, std::ostream& out, std::ostream& err) {
    eng::headless::Runtime rt(o.seed);
    rt.device.platform = o.platform;
    rt.device.language = o.lang;
    rt.device.resources = o.resources;
    std::string dir = o.data_dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/ostrel-run-XXXXXX";
        if (char* d = mkdtemp(tmpl)) dir = d;
    }
    rt.device.documents = dir;
    rt.e().setTraceSink([&out](const std::string& line) {
        std::string s;
        for (char c : line) s += c == '\n' ? std::string("\\n") : std::string(1, c);
        out << s << '\n';
    });
    GameOptions go;
    go.string_keys = o.string_keys;
    MainModule app(rt.e(), go);
    app.start();

    std::string line;
    int n = 0;
    auto fail = [&](const std::string& why) {
        err << "error " << n << ": " << why << '\n';
        out.flush();
        return 2;
    };
    while (std::getline(script, line)) {
        ++n;
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ls(line);
        std::string cmd;
        if (!(ls >> cmd)) continue;
        std::vector<std::string> a;
        for (std::string w; ls >> w;) a.push_back(w);
        auto nums = [&](size_t count, std::vector<double>& v) {
            if (a.size() != count) return false;
            v.resize(count);
            for (size_t i = 0; i < count; ++i)
                if (!parseNumber(a[i], v[i])) return false;
            return true;
        };
        std::vector<double> v;
        if (cmd == "wait") {
            if (!nums(1, v) || v[0] < 0) return fail("wait takes a number of milliseconds");
            rt.wait(v[0]);
        } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            if (!nums(2, v)) return fail(cmd + " takes X Y");
            if (cmd == "tap") rt.tap(v[0], v[1]);
            else if (cmd == "down") rt.down(v[0], v[1]);
            else if (cmd == "move") rt.move(v[0], v[1]);
            else rt.up(v[0], v[1]);
        } else if (cmd == "alert") {
            if (!nums(1, v)) return fail("alert takes a button number");
            if (!rt.e().alerts.open()) return fail("no alert is open");
            if (!rt.e().alerts.choose(static_cast<int>(v[0]))) return fail("the alert has no such button");
        } else if (cmd == "back") {
            rt.e().key("back", eng::KeyPhase::Down);
            rt.e().key("back", eng::KeyPhase::Up);
        } else if (cmd == "suspend") rt.e().lifecycle(eng::Lifecycle::Suspend);
        else if (cmd == "resume") rt.e().lifecycle(eng::Lifecycle::Resume);
        else if (cmd == "exit") rt.e().lifecycle(eng::Lifecycle::Exit);
        else if (cmd == "quit") break;
        else return fail("unknown command " + cmd);
        if (rt.e().quitRequested()) break;
    }
    out.flush();
    return 0;
}

int headlessMain(const std::vector<std::string>& args) {
    HeadlessOptions o;
    std::string why;
    if (!parseHeadlessArgs(args, o, why)) {
        std::cerr << "ostrel: " << why << '\n';
        return 2;
    }
    if (o.script == "-") return runScript(o, std::cin, std::cout, std::cerr);
    std::ifstream f(o.script);
    if (!f) {
        std::cerr << "ostrel: cannot read " << o.script << '\n';
        return 2;
    }
    return runScript(o, f, std::cout, std::cerr);
}

}  // namespace ostrel
