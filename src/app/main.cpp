// `ostrel`: the game in a window; `ostrel --headless` plays a script on the virtual clock;
// `ostrel --demo` shows the engine's demo scene; `ostrel --script FILE [--screenshot PNG]` plays
// a script in the window first, then shows the screen or writes it to a picture.
#include <fstream>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/demo_scene.h"
#include "app/options.h"
#include "app/script_player.h"
#include "app/script_runner.h"
#include "game/main_module.h"
#ifdef OSTREL_HAVE_SDL
#include "platform/sdl/sdl_app.h"
#endif

namespace {
#ifdef OSTREL_HAVE_SDL
constexpr auto kFrontEnd = ostrel::FrontEnd::Window;

int windowMain(const ostrel::Options& o) {
    eng::sdl::SdlOptions opts;
    opts.lang = o.lang;
    opts.platform = o.platform;
    opts.data_dir = o.data_dir;
    opts.resources = o.resources;
    opts.screenshot = o.screenshot;
    opts.at_ms = o.at_ms;
    opts.window_w = o.window_w;
    opts.window_h = o.window_h;
    opts.seed = o.seed;
    if (o.demo) return eng::sdl::runSdl(opts, ostrel::demo::bootDemo);
    eng::sdl::SdlApp app(opts);
    if (!app.ok()) {
        std::cerr << "ostrel: " << app.error() << '\n';
        return 1;
    }
    // The game goes before the window and its engine.
    ostrel::MainModule game(app.engine());
    game.start();
    app.engine().lifecycle(eng::Lifecycle::Start);
    if (!o.script.empty()) {
        // Played on the virtual clock first; then the screenshot, or the window.
        std::ifstream f;
        std::string why;
        if (o.script != "-" && !ostrel::openScript(o.script, f, why)) {
            std::cerr << "ostrel: " << why << '\n';
            return 2;
        }
        std::istream& in = o.script == "-" ? std::cin : f;
        if (int rc = ostrel::playScript(app.engine(), in, std::cerr)) return rc;
        if (!opts.screenshot.empty()) {
            app.drawFrame();
            return app.saveScreenshot(opts.screenshot) ? 0 : 1;
        }
    }
    return app.run();
}
#else
constexpr auto kFrontEnd = ostrel::FrontEnd::Headless;
#endif
}  // namespace

int main(int argc, char** argv) {
    const auto parsed = ostrel::parseOptions({argv + 1, argv + argc}, kFrontEnd);
    if (const auto* bad = std::get_if<ostrel::UsageError>(&parsed)) {
        std::cerr << "ostrel: " << bad->why << '\n';
        return 2;
    }
    const auto& o = std::get<ostrel::Options>(parsed);
#ifdef OSTREL_HAVE_SDL
    if (o.front == ostrel::FrontEnd::Window) return windowMain(o);
#endif
    return ostrel::headlessMain(o);
}
