// The script commands of `ostrel`: wait, tap, down, move, up, alert, back, suspend, resume,
// exit, quit. They drive an engine on its own virtual clock, headless or in a window.
#pragma once

#include <iosfwd>
#include <string>

namespace eng {
class Engine;
}

namespace ostrel {

// Plays the script to its end or to `quit`; returns 0, or 2 after printing
// "error LINE: WHY" for a bad line.
int playScript(eng::Engine& e, std::istream& script, std::ostream& err);

// Opens a script file; a folder or an unreadable file gives false and says why.
bool openScript(const std::string& path, std::ifstream& f, std::string& why);

}  // namespace ostrel
