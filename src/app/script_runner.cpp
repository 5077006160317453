/*
 * Builds a whole headless game for one run and plays a script through it. headlessMain picks the
 * script's source, standard input for "-" or a file otherwise, and runScript sets up the data
 * folder, the device values and the trace sink before the game starts, then hands the engine to
 * playScript.
 */
#include "app/script_runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/script_player.h"
#include "game/main_module.h"
#include "platform/headless/headless.h"
#include "platform/headless/temp_dir.h"

namespace ostrel {

int runScript(const Options& o, std::istream& script, std::ostream& out, std::ostream& err) {
    // Without a data folder of its own, the run gets a fresh one, gone when the run ends.
    std::optional<eng::headless::TempDir> fresh;
    std::string dir = o.data_dir;
    if (dir.empty()) {
        try {
            fresh.emplace("ostrel-run");
        } catch (const std::runtime_error& e) {
            err << "ostrel: no data folder for the run: " << e.what()
                << " (name one with --data-dir)\n";
            return 1;
        }
        dir = fresh->path();
    }
    // Declared after `fresh`, so it is destroyed first, while a temporary folder is still there.
    eng::headless::Runtime rt(o.seed);
    rt.device.platform = o.platform;
    rt.device.language = o.lang;
    rt.device.resources = o.resources;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // a named folder may not exist yet
    if (ec) {
        err << "ostrel: cannot make the data folder " << dir << ": " << ec.message() << '\n';
        return 1;
    }
    rt.device.documents = dir;
    rt.e().setTraceSink([&out](const std::string& line) {
        std::string s;
        // A newline inside a trace becomes the two characters \n, so one trace stays one line of
        // output.
        for (char c : line) s += c == '\n' ? std::string("\\n") : std::string(1, c);
        out << s << '\n';
    });
    GameOptions go;
    go.string_keys = o.string_keys;
    // The sink and device values are set by now, so traces made during start-up are printed too.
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
