#include "app/script_runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/script_player.h"
#include "game/main_module.h"
#include "platform/headless/headless.h"
#include "platform/resource_roots.h"

namespace ostrel {

namespace {
bool parseSeed(const std::string& v, unsigned& seed) {
    if (v.empty() || v.size() > 10 || v.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long n = std::stoull(v);
    if (n > 0xffffffffULL) return false;
    seed = static_cast<unsigned>(n);
    return true;
}
}  // namespace

bool parseHeadlessArgs(const std::vector<std::string>& args, HeadlessOptions& o, std::string& why) {
    o.resources = eng::defaultResourceRoots();
    bool res_given = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                why = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") continue;
        if (a == "--data-dir") {
            if (!next(o.data_dir)) return false;
        } else if (a == "--resources") {
            if (!next(v)) return false;
            if (!res_given) o.resources.clear();
            res_given = true;
            for (auto& r : eng::splitPathList(v)) o.resources.push_back(r);
        } else if (a == "--lang") {
            if (!next(v)) return false;
            if (v != "en" && v != "ja") {
                why = "--lang takes en or ja";
                return false;
            }
            o.lang = v;
        } else if (a == "--platform") {
            if (!next(v)) return false;
            if (v == "android")
                o.platform = "Android";
            else if (v == "ios")
                o.platform = "iOS";
            else {
                why = "--platform takes android or ios";
                return false;
            }
        } else if (a == "--string-keys")
            o.string_keys = true;
        else if (a == "--seed") {
            if (!next(v)) return false;
            if (!parseSeed(v, o.seed)) {
                why = "--seed takes a whole number from 0 to 4294967295";
                return false;
            }
        } else if (a == "--script") {
            if (!next(o.script)) return false;
        } else {
            why = "unknown flag " + a;
            return false;
        }
    }
    return true;
}

int runScript(const HeadlessOptions& o, std::istream& script, std::ostream& out,
              std::ostream& err) {
    eng::headless::Runtime rt(o.seed);
    rt.device.platform = o.platform;
    rt.device.language = o.lang;
    rt.device.resources = o.resources;
    std::string dir = o.data_dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/ostrel-run-XXXXXX";
        if (char* d = mkdtemp(tmpl)) dir = d;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // a named folder may not exist yet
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

    int rc = playScript(rt.e(), script, err);
    out.flush();
    return rc;
}

int headlessMain(const std::vector<std::string>& args) {
    HeadlessOptions o;
    std::string why;
    if (!parseHeadlessArgs(args, o, why)) {
        std::cerr << "ostrel: " << why << '\n';
        return 2;
    }
    if (o.script == "-") return runScript(o, std::cin, std::cout, std::cerr);
    std::ifstream f;
    if (!openScript(o.script, f, why)) {
        std::cerr << "ostrel: " << why << '\n';
        return 2;
    }
    return runScript(o, f, std::cout, std::cerr);
}

}  // namespace ostrel
