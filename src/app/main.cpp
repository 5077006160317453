#include <string>
#include <vector>

#include "app/script_runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args)
        if (a == "--headless") return ostrel::headlessMain(args);
    return ostrel::headlessMain(args);  // the window comes with the desktop frontend
}
