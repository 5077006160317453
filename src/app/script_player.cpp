/*
 * Plays a text script against an engine: each line is one command that becomes a touch, a key
 * press, an alert choice, a lifecycle event or a stretch of virtual time. Time moves only through
 * Clock, in whole frames, for waits and for taps. The first bad line ends the run with its number
 * and the result 2, and what the earlier lines did stays done. openScript is the separate step
 * that callers use to get a stream from a file name.
 */
#include "app/script_player.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace ostrel {

namespace {
// A finite number written whole (no trailing text); nan and inf are refused.
bool parseNumber(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // end must have reached the end of the text, so "12x" fails. The test for empty is needed
    // because strtod stops at once there and finds the same zero byte. A number too large comes
    // back infinite and is refused.
    return !s.empty() && end && *end == '\0' && std::isfinite(v);
}

// The longest wait a script may ask for: one day of virtual time.
constexpr double kMaxWaitMs = 24.0 * 3600 * 1000;
constexpr int kMaxAlertButtons = 5;

// Whole frames of the virtual clock; the remainder is carried so that waits add up exactly.
class Clock {
  public:
    explicit Clock(eng::Engine& e) : e_(e) {}
    void frames(int n) {
        for (int i = 0; i < n; ++i) e_.frame(eng::Engine::kFrameMs);
    }
    // If a frame were 16 ms, two waits of 10 would run no frame and then one, with 4 ms still
    // owed.
    void wait(double ms) {
        owed_ += ms;
        // The small addition keeps a quotient such as 2.9999999999 from losing a frame to
        // rounding. The cap of one day on a wait keeps the count well inside an int for frames of
        // 1 ms or more.
        int n = static_cast<int>(std::floor(owed_ / eng::Engine::kFrameMs + 1e-9));
        owed_ -= n * eng::Engine::kFrameMs;
        frames(n);
    }

  private:
    eng::Engine& e_;
    double owed_ = 0;
};
}  // namespace

int playScript(eng::Engine& e, std::istream& script, std::ostream& err) {
    Clock clock(e);
    std::string line;
    int n = 0;
    auto fail = [&](const std::string& why) {
        err << "error " << n << ": " << why << '\n';
        return 2;
    };
    while (std::getline(script, line)) {
        ++n;
        // A # starts a comment anywhere on the line; a line left blank is skipped but still
        // counted.
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ls(line);
        std::string cmd;
        if (!(ls >> cmd)) continue;
        std::vector<std::string> a;
        for (std::string w; ls >> w;) a.push_back(w);
        std::vector<double> v;
        // Wants exactly count arguments, all numbers. v may be read only after it returned true,
        // so the callers test it first in their conditions.
        auto nums = [&](size_t count) {
            if (a.size() != count) return false;
            v.resize(count);
            for (size_t i = 0; i < count; ++i)
                if (!parseNumber(a[i], v[i])) return false;
            return true;
        };
        if (!a.empty() && (cmd == "back" || cmd == "suspend" || cmd == "resume" || cmd == "exit" ||
                           cmd == "quit"))
            return fail(cmd + " takes nothing");
        if (cmd == "wait") {
            if (!nums(1) || v[0] < 0 || v[0] > kMaxWaitMs)
                return fail("wait takes a number of milliseconds from 0 to 86400000");
            clock.wait(v[0]);
        } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            if (!nums(2)) return fail(cmd + " takes X Y");
            if (cmd == "tap") {
                e.touch(eng::Phase::Began, v[0], v[1]);
                // One frame passes between press and release. It is not taken off the time owed to
                // waits.
                clock.frames(1);
                e.touch(eng::Phase::Ended, v[0], v[1]);
            } else {
                e.touch(cmd == "down"   ? eng::Phase::Began
                        : cmd == "move" ? eng::Phase::Moved
                                        : eng::Phase::Ended,
                        v[0], v[1]);
            }
        } else if (cmd == "alert") {
            // The floor test refuses fractions such as 1.5, which the cast below would cut to 1.
            if (!nums(1) || v[0] != std::floor(v[0]) || v[0] < 1 || v[0] > kMaxAlertButtons)
                return fail("alert takes a button number from 1 to 5");
            if (!e.alerts.open()) return fail("no alert is open");
            if (!e.alerts.choose(static_cast<int>(v[0])))
                return fail("the alert has no such button");
        } else if (cmd == "back") {
            // Only Android has a back key; on iOS there is nothing to press.
            if (e.platformName() != "iOS") {
                e.key("back", eng::KeyPhase::Down);
                e.key("back", eng::KeyPhase::Up);
            }
        } else if (cmd == "suspend") {
            e.lifecycle(eng::Lifecycle::Suspend);
        } else if (cmd == "resume") {
            e.lifecycle(eng::Lifecycle::Resume);
        } else if (cmd == "exit") {
            e.lifecycle(eng::Lifecycle::Exit);
        } else if (cmd == "quit") {
            // Ends the script without sending a lifecycle event, unlike "exit", and still counts
            // as success.
            break;
        } else {
            return fail("unknown command " + cmd);
        }
        // Asked after each command, so a quit during a long wait takes effect only when that wait
        // is over.
        if (e.quitRequested()) break;
    }
    return 0;
}

}  // namespace ostrel

namespace ostrel {

bool openScript(const std::string& path, std::ifstream& f, std::string& why) {
    std::error_code ec;
    // Checked before opening because on some systems a folder opens as a stream without an error.
    // On success f is left open for the caller, and why is written only on failure.
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "cannot read " + path +
              (std::filesystem::is_directory(path, ec) ? ": it is a folder" : "");
        return false;
    }
    f.open(path);
    if (!f) {
        why = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace ostrel
