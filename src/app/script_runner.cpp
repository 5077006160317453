#include "app/script_runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/script_player.h"
#include "game/main_module.h"
#include "platform/headless/headless.h"

namespace ostrel {

int runScript(const Options& o, std::istream& script, std::ostream& out, std::ostream& err) {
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

int headlessMain(const Options& o) {
    if (o.script == "-") return runScript(o, std::cin, std::cout, std::cerr);
    std::ifstream f;
    std::string why;
    if (!openScript(o.script, f, why)) {
        std::cerr << "ostrel: " << why << '\n';
        return 2;
    }
    return runScript(o, f, std::cout, std::cerr);
}

}  // namespace ostrel
