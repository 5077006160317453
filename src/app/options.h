// The command line of `ostrel`, read once for both front ends: the window and `--headless`.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ostrel {

enum class FrontEnd { Window, Headless };

struct Options {
    FrontEnd front = FrontEnd::Window;
    bool demo = false;  // window: the engine's demo scene instead of the game
    std::string lang;   // "en" or "ja"; empty: the device's (window) or "en" (headless)
    std::string platform = "Android";  // "Android" (it has the back key) or "iOS"
    std::string data_dir;  // empty: the system's folder (window) or a fresh one (headless)
    std::vector<std::string> resources;  // searched in this order
    std::string script;              // "-": standard input; empty: none (window) or "-" (headless)
    std::string screenshot;          // window: write the canvas to this PNG, then exit
    double at_ms = 0;                // window: when the screenshot is taken without a script
    int window_w = 0, window_h = 0;  // window: 0 for the default size
    std::uint32_t seed = 1;
    bool string_keys = false;  // headless: texts traced as their string keys
};

struct UsageError {
    std::string why;
};

// Reads the flags (without the program's name). `--headless` anywhere picks the headless front
// end, else `fallback`. A flag only the other front end uses is a usage error.
std::variant<Options, UsageError> parseOptions(const std::vector<std::string>& args,
                                               FrontEnd fallback = FrontEnd::Window);

}  // namespace ostrel
