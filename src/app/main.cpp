#include <iostream>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "app/script_runner.h"
#ifdef OSTREL_HAVE_SDL
#include "platform/sdl/sdl_app.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args)
        if (a == "--headless") return ostrel::headlessMain(args);
#ifdef OSTREL_HAVE_SDL
    eng::sdl::SdlOptions opts;
    std::string why;
    if (!eng::sdl::parseSdlArgs(args, opts, why)) {
        std::cerr << "ostrel: " << why << '\n';
        return 2;
    }
    return eng::sdl::runSdl(opts, ostrel::demo::bootDemo);
#else
    return ostrel::headlessMain(args);
#endif
}
