// `ostrel --headless`: plays a text script on the virtual clock and prints a trace.
#pragma once

#include <iosfwd>

#include "app/options.h"

namespace ostrel {

// Runs the game with the script; returns the exit status (2 on a script error).
int runScript(const Options& o, std::istream& script, std::ostream& out, std::ostream& err);
// Runs the script named in `o`; a script that cannot be read is a usage error (status 2).
int headlessMain(const Options& o);

}  // namespace ostrel
