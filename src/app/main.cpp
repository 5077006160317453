// `ostrel`: the game in a window; `ostrel --headless` plays a script on the virtual clock;
// `ostrel --demo` shows the engine's demo scene; `ostrel --script FILE [--screenshot PNG]` plays
// a script in the window first, then shows the screen or writes it to a picture.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "app/script_player.h"
#include "app/script_runner.h"
#include "game/main_module.h"
#ifdef OSTREL_HAVE_SDL
#include "platform/sdl/sdl_app.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args)
        if (a == "--headless") return ostrel::headlessMain(args);
#ifdef OSTREL_HAVE_SDL
    auto demo = std::find(args.begin(), args.end(), "--demo");
    const bool show_demo = demo != args.end();
    if (show_demo) args.erase(demo);
    // --script FILE: played on the virtual clock first; then the screenshot, or the window.
    std::string script;
    if (auto sc = std::find(args.begin(), args.end(), "--script"); sc != args.end()) {
        if (sc + 1 == args.end()) {
            std::cerr << "ostrel: --script needs a value\n";
            return 2;
        }
        script = *(sc + 1);
        args.erase(sc, sc + 2);
    }
    eng::sdl::SdlOptions opts;
    std::string why;
    if (!eng::sdl::parseSdlArgs(args, opts, why)) {
        std::cerr << "ostrel: " << why << '\n';
        return 2;
    }
    if (show_demo) return eng::sdl::runSdl(opts, ostrel::demo::bootDemo);
    eng::sdl::SdlApp app(opts);
    if (!app.ok()) {
        std::cerr << "ostrel: " << app.error() << '\n';
        return 1;
    }
    // The game goes before the window and its engine.
    ostrel::MainModule game(app.engine());
    game.start();
    app.engine().lifecycle(eng::Lifecycle::Start);
    if (!script.empty()) {
        std::ifstream f;
        if (!ostrel::openScript(script, f, why)) {
            std::cerr << "ostrel: " << why << '\n';
            return 2;
        }
        if (int rc = ostrel::playScript(app.engine(), f, std::cerr)) return rc;
        if (!opts.screenshot.empty()) {
            app.drawFrame();
            return app.saveScreenshot(opts.screenshot) ? 0 : 1;
        }
    }
    return app.run();
#else
    return ostrel::headlessMain(args);
#endif
}
