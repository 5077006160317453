// `ostrel --headless`: plays a text script on the virtual clock and prints a trace.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ostrel {

struct HeadlessOptions {
    std::string data_dir;  // empty: a fresh temporary folder
    std::vector<std::string> resources;
    std::string lang = "en";
    std::string platform = "Android";
    bool string_keys = false;
    unsigned seed = 1;
    std::string script = "-";
};

// Parses the flags after --headless; on a bad flag returns false with the reason.
bool parseHeadlessArgs(const std::vector<std::string>& args, HeadlessOptions& o, std::string& why);
// Runs the game with the script; returns the exit status (2 on a script error).
int runScript(const HeadlessOptions& o, std::istream& script, std::ostream& out, std::ostream& err);
int headlessMain(const std::vector<std::string>& args);

}  // namespace ostrel
