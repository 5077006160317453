/*
 * Turns the argument list into Options or into one message for the user, stopping at the first
 * thing wrong. The front end is settled before any other flag is read, because it decides which
 * flags are allowed and which defaults apply. Folders and scripts are checked here against the
 * file system, so a bad path is reported before an engine is started. The helpers either answer
 * yes or no, or return the reason as text, with an empty text meaning that all is well.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/script_player.h"
#include "engine/engine.h"
#include "platform/resource_roots.h"

namespace ostrel {

namespace {
// Digits only: no sign, no spaces, nothing after.
template <class N>
bool wholeNumber(const std::string& s, N& n) {
    // from_chars would take a minus sign for a signed type, so anything but digits is refused
    // first.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // A number too big for N sets ec, so 4294967296 is refused for a 32-bit seed.
    return ec == std::errc() && end == s.data() + s.size();
}

bool windowSize(const std::string& v, int& w, int& h) {
    const auto x = v.find('x');
    if (x == std::string::npos) return false;
    // "640x960" gives 640 and 960. "640x960x2" fails because the rest after the first x is not all
    // digits, and "x960" because its width is empty. w may already be written when the height
    // fails, so use neither after false.
    return wholeNumber(v.substr(0, x), w) && wholeNumber(v.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

// What a folder of the game's resources holds at its top: the string files, the hint pages,
// the pictures and the sounds (src/game reads them under these names).
bool holdsGameResources(const std::filesystem::path& dir) {
    static const char* const kEntries[] = {"strings.i18n", "strings_ja.i18n", "hintHTML",
                                           "img",          "sound",           "customNumbersImage",
                                           "ED",           "Default.png"};
    // A lookup that fails counts as "not there" instead of throwing.
    std::error_code ec;
    // One known entry is enough, so a folder that holds only part of the resources passes.
    for (const char* e : kEntries)
        if (std::filesystem::exists(dir / e, ec)) return true;
    for (int room = 1; room <= 17; ++room)
        if (std::filesystem::is_directory(dir / ("stage" + std::to_string(room)), ec)) return true;
    return false;
}

// Why a folder named by --resources cannot serve; empty when it can.
std::string resourcesProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    // A status that could not be read counts as not existing too, so it also ends here.
    if (!fs::exists(st)) return "no such folder";
    if (!fs::is_directory(st)) return "not a folder";
    // Opening the folder is the test for reading it; an iterator already at its end then means an
    // empty folder.
    fs::directory_iterator it(dir, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    if (it == fs::directory_iterator()) return "the folder is empty";
    if (!holdsGameResources(dir))
        return "holds none of the game's resources (strings.i18n, hintHTML/, img/, sound/ ...)";
    return "";
}

// Why the data folder cannot serve; empty when it can. A folder that does not exist yet is
// made at start, so it only needs a folder to be made in.
std::string dataDirProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = dir;
    if (fs::exists(fs::status(p, ec)))
        return fs::is_directory(p, ec) ? "" : "is a file, not a folder";
    // Climbs to the nearest parent that exists, and that one decides. For /a/b/c with only /a
    // present, it passes over /a/b and accepts /a. A relative path with no existing parent runs
    // out to an empty path and is accepted.
    for (p = p.parent_path(); !p.empty(); p = p.parent_path()) {
        const fs::file_status st = fs::status(p, ec);
        if (!fs::exists(st)) {
            // The parent of a root is the root itself, so without this the loop would never end.
            if (p == p.root_path()) break;
            continue;
        }
        if (!fs::is_directory(st)) return "cannot be made: " + p.string() + " is a file";
        break;
    }
    return "";
}

bool milliseconds(const std::string& v, double& ms) {
    // Takes fractions and exponents, so "1e3" is 1000. It also reads "inf" and "nan", which is why
    // isfinite is asked as well.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), ms);
    return !v.empty() && ec == std::errc() && end == v.data() + v.size() && std::isfinite(ms) &&
           ms >= 0;
}
}  // namespace

std::variant<Options, UsageError> parseOptions(const std::vector<std::string>& args,
                                               FrontEnd fallback) {
    Options o;
    o.front = fallback;
    // A pass of its own, so that "--demo --headless" is refused just like "--headless --demo".
    for (const auto& a : args)
        if (a == "--headless") o.front = FrontEnd::Headless;
    const bool headless = o.front == FrontEnd::Headless;
    o.resources = eng::defaultResourceRoots();
    bool res_given = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Takes the following argument as the value, whatever it looks like, and moves i past it.
        // It is false when the flag is the last argument.
        auto next = [&] {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        auto only = [&](bool in_window) {
            return UsageError{a + (in_window ? " works only in the window, not with --headless"
                                             : " works only with --headless")};
        };
        auto needsValue = [&] { return UsageError{a + " needs a value"}; };
        if (a == "--headless") continue;
        if (a == "--demo" || a == "--screenshot" || a == "--at" || a == "--window") {
            if (headless) return only(true);
        } else if (a == "--string-keys") {
            if (!headless) return only(false);
        }
        if (a == "--demo")
            o.demo = true;
        else if (a == "--string-keys")
            o.string_keys = true;
        else if (a == "--lang") {
            if (!next()) return needsValue();
            if (v != "en" && v != "ja") return UsageError{"--lang takes en or ja"};
            o.lang = v;
        } else if (a == "--platform") {
            if (!next()) return needsValue();
            if (v == "android")
                o.platform = "Android";
            else if (v == "ios")
                o.platform = "iOS";
            else
                return UsageError{"--platform takes android or ios"};
        } else if (a == "--data-dir") {
            if (!next()) return needsValue();
            // An empty value skips the check and leaves the default folder in force.
            if (!v.empty())
                if (std::string why = dataDirProblem(v); !why.empty())
                    return UsageError{"--data-dir " + v + ": " + why};
            o.data_dir = v;
        } else if (a == "--resources") {
            if (!next()) return needsValue();
            // The first --resources replaces the default roots; later ones add to the list, so the
            // order of the flags is the search order.
            if (!res_given) o.resources.clear();
            res_given = true;
            const auto dirs = eng::splitPathList(v);
            if (dirs.empty()) return UsageError{"--resources needs a folder"};
            for (auto& r : dirs) {
                if (std::string why = resourcesProblem(r); !why.empty())
                    return UsageError{"--resources " + r + ": " + why};
                o.resources.push_back(r);
            }
        } else if (a == "--seed") {
            if (!next()) return needsValue();
            if (!wholeNumber(v, o.seed))
                return UsageError{"--seed takes a whole number from 0 to 4294967295"};
        } else if (a == "--script") {
            if (!next()) return needsValue();
            // Opened only to report a bad path early; the stream closes with this block and just
            // the name is kept. Standard input is left untouched.
            std::ifstream f;
            std::string why;
            if (v != "-" && !openScript(v, f, why)) return UsageError{why};
            o.script = v;
        } else if (a == "--screenshot") {
            if (!next()) return needsValue();
            if (v.empty()) return UsageError{"--screenshot needs a file"};
            o.screenshot = v;
        } else if (a == "--at") {
            if (!next()) return needsValue();
            if (!milliseconds(v, o.at_ms)) return UsageError{"--at takes finite milliseconds >= 0"};
        } else if (a == "--window") {
            if (!next()) return needsValue();
            if (!windowSize(v, o.window_w, o.window_h))
                return UsageError{"--window takes WIDTHxHEIGHT"};
        } else
            return UsageError{"unknown flag " + a};
    }
    // Filled in after the loop, so that only values still empty get the headless defaults.
    if (headless && o.lang.empty()) o.lang = "en";
    if (headless && o.script.empty()) o.script = "-";
    return o;
}

}  // namespace ostrel
