// The command line, as both front ends read it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/options.h"

using namespace ostrel;

namespace {
using Args = std::vector<std::string>;

// Gives the message of a refused command line, or an empty string when it was accepted, so a test
// can compare both outcomes as plain strings. The fallback is the front end that holds when the
// arguments don't name one.
std::string parseError(const Args& args, FrontEnd fallback = FrontEnd::Window) {
    const auto r = parseOptions(args, fallback);
    const auto* bad = std::get_if<UsageError>(&r);
    return bad ? bad->why : "";
}

// For command lines expected to be good. A refusal is recorded as a failure with its message, and
// default Options come back in place of a throwing std::get, so the caller's remaining checks
// still run.
Options parsed(const Args& args, FrontEnd fallback = FrontEnd::Window) {
    auto r = parseOptions(args, fallback);
    if (const auto* bad = std::get_if<UsageError>(&r)) ADD_FAILURE() << bad->why;
    return std::holds_alternative<Options>(r) ? std::get<Options>(r) : Options{};
}

// A fresh folder with, inside, folders of the game's resources and the odd things the command
// line may name instead.
struct Folders {
    std::filesystem::path root;
    Folders() {
        // mkdtemp writes the made name over the six X's in place, so it needs a writable string.
        // The unique name keeps two runs from sharing a folder.
        std::string t = (std::filesystem::temp_directory_path() / "ostrel-options-XXXXXX").string();
        if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
        root = t;
        // "a", "b" and "c" each get one different piece of the game's content below, a file or a
        // folder, so accepting all three shows that any one of them is enough. "empty" stays bare.
        for (const char* d : {"a", "b", "c", "empty", "other"})
            std::filesystem::create_directories(root / d);
        std::ofstream(root / "a/strings.i18n") << "{}";
        std::filesystem::create_directories(root / "b/img");
        std::filesystem::create_directories(root / "c/stage9");
        // Not empty, yet without resources: this must give another message than the "empty" folder
        // does.
        std::ofstream(root / "other/notes.txt") << "not the game's";
        std::ofstream(root / "file") << "a file";
    }
    // The error_code form of remove_all reports a failure instead of throwing, which a destructor
    // must not do.
    ~Folders() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Only joins the name to the root. The result need not exist, and the tests rely on that for
    // f("missing") and f("new/deeper").
    std::string operator()(const std::string& name) const { return (root / name).string(); }
};

// A readable script for as long as the object lives, since --script is refused when its file
// cannot be read. The stream is a temporary, so the text is written out and the file closed before
// the constructor returns.
struct ScriptFile {
    std::string path =
        (std::filesystem::temp_directory_path() / "ostrel-options-test.txt").string();
    ScriptFile() { std::ofstream(path) << "wait 10\n"; }
    ~ScriptFile() { std::filesystem::remove(path); }
};
}  // namespace

TEST(Options, Defaults) {
    const Options w = parsed({});
    EXPECT_EQ(w.front, FrontEnd::Window);
    EXPECT_EQ(w.platform, "Android");
    EXPECT_TRUE(w.lang.empty());  // the system's language
    EXPECT_TRUE(w.script.empty());
    EXPECT_TRUE(w.screenshot.empty());
    // Zero stands for no --window given. It cannot be mistaken for a size asked for, because
    // "0x600" is refused as a value.
    EXPECT_EQ(w.window_w, 0);
    EXPECT_EQ(w.seed, 1u);
    // The folders beside the program: the copied assets, then the rendered art and sound.
    ASSERT_EQ(w.resources.size(), 2u);
    // Both checks look at the disk, so the test depends on the assets and the rendered sound being
    // in place. The order of the two folders counts as well.
    EXPECT_TRUE(std::filesystem::exists(w.resources[0] + "/strings.i18n")) << w.resources[0];
    EXPECT_TRUE(std::filesystem::exists(w.resources[1] + "/sound")) << w.resources[1];

    // Headless changes two defaults: the language is "en" and not left open, and the script comes
    // from "-" and not from nowhere.
    const Options h = parsed({"--headless"});
    EXPECT_EQ(h.front, FrontEnd::Headless);
    EXPECT_EQ(h.lang, "en");
    EXPECT_EQ(h.script, "-");  // standard input
    EXPECT_FALSE(h.string_keys);
    EXPECT_EQ(h.resources, w.resources);
    // A build without a window runs headless without the flag.
    EXPECT_EQ(parsed({}, FrontEnd::Headless).front, FrontEnd::Headless);
}

TEST(Options, EveryFlag) {
    ScriptFile script;
    Folders f;
    // --resources adds up where other flags replace: "a:b" is split at the colon and the later "c"
    // goes behind it, giving a, b, c in that order. The data folder named here does not exist,
    // which is no error.
    const Options w = parsed({"--lang",      "ja",      "--platform",   "ios",
                              "--data-dir",  f("data"), "--resources",  f("a") + ":" + f("b"),
                              "--resources", f("c"),    "--screenshot", "out.png",
                              "--at",        "1500.5",  "--window",     "480x600",
                              "--seed",      "42",      "--script",     script.path,
                              "--demo"});
    EXPECT_EQ(w.lang, "ja");
    // Typed in lower case, stored in the platform's own spelling: "ios" becomes "iOS". Typing the
    // stored spelling "Android" is refused, as UsageErrors shows.
    EXPECT_EQ(w.platform, "iOS");
    EXPECT_EQ(w.data_dir, f("data"));
    EXPECT_EQ(w.resources, (std::vector<std::string>{f("a"), f("b"), f("c")}));
    EXPECT_EQ(w.screenshot, "out.png");
    EXPECT_DOUBLE_EQ(w.at_ms, 1500.5);
    EXPECT_EQ(w.window_w, 480);
    EXPECT_EQ(w.window_h, 600);
    EXPECT_EQ(w.seed, 42u);
    EXPECT_EQ(w.script, script.path);
    EXPECT_TRUE(w.demo);

    // --headless may stand anywhere.
    const Options h = parsed({"--string-keys", "--lang", "ja", "--platform", "android", "--seed",
                              "4294967295", "--script", "-", "--data-dir", "", "--headless"});
    // --string-keys needs --headless but stands before it here, so whether a flag suits the front
    // end can only be settled once the whole line has been read.
    EXPECT_EQ(h.front, FrontEnd::Headless);
    EXPECT_TRUE(h.string_keys);
    EXPECT_EQ(h.lang, "ja");
    EXPECT_EQ(h.platform, "Android");
    // The largest 32-bit unsigned value, 2^32 - 1. One more is refused in UsageErrors.
    EXPECT_EQ(h.seed, 4294967295u);
    EXPECT_EQ(h.script, "-");
    EXPECT_TRUE(h.data_dir.empty());
}

TEST(Options, GoodValues) {
    // Each row lists all four results, so a flag is also seen to leave the others at their
    // defaults: seed 1, time 0, size 0 by 0. Seed 0 is a value of its own and does not fall back
    // to 1.
    const struct {
        Args args;
        std::uint32_t seed;
        double at;
        int w, h;
    } cases[] = {
        {{"--seed", "0"}, 0, 0, 0, 0},
        {{"--seed", "7", "--seed", "9"}, 9, 0, 0, 0},  // the last one holds
        {{"--at", "0"}, 1, 0, 0, 0},
        {{"--at", "2e3"}, 1, 2000, 0, 0},
        {{"--window", "1x1"}, 1, 0, 1, 1},
        {{"--window", "16384x16384"}, 1, 0, 16384, 16384},
    };
    for (const auto& c : cases) {
        const Options o = parsed(c.args);
        EXPECT_EQ(o.seed, c.seed) << c.args[0] << ' ' << c.args[1];
        EXPECT_DOUBLE_EQ(o.at_ms, c.at) << c.args[1];
        EXPECT_EQ(o.window_w, c.w) << c.args[1];
        EXPECT_EQ(o.window_h, c.h) << c.args[1];
    }
}

// Folders that cannot serve are refused before the game starts, by both front ends alike, with
// the folder and what is wrong with it; a data folder that does not exist yet is fine.
TEST(Options, FoldersThatCannotServe) {
    // Must come before the table, whose rows build their paths from it.
    Folders f;
    const struct {
        Args args;
        std::string why;  // empty: taken
    } cases[] = {
        {{"--resources", f("missing")}, "--resources " + f("missing") + ": no such folder"},
        {{"--resources", f("empty")}, "--resources " + f("empty") + ": the folder is empty"},
        {{"--resources", f("other")},
         "--resources " + f("other") + ": holds none of the game's resources"},
        {{"--resources", f("file")}, "--resources " + f("file") + ": not a folder"},
        // Each folder of a list is judged, in a later flag too.
        {{"--resources", f("a") + ":" + f("missing")}, "--resources " + f("missing") + ": "},
        {{"--resources", f("a"), "--resources", f("empty")}, "--resources " + f("empty") + ": "},
        {{"--resources", ":"}, "--resources needs a folder"},
        {{"--resources", f("a") + ":" + f("b") + ":" + f("c")}, ""},
        {{"--data-dir", f("file")}, "--data-dir " + f("file") + ": is a file, not a folder"},
        {{"--data-dir", f("file") + "/save"},
         "--data-dir " + f("file") + "/save: cannot be made: " + f("file") + " is a file"},
        {{"--data-dir", f("empty")}, ""},
        {{"--data-dir", f("new/deeper")}, ""},  // made at start
        {{"--data-dir", "relative-ostrel-data"}, ""},
    };
    for (const auto& c : cases)
        for (FrontEnd front : {FrontEnd::Window, FrontEnd::Headless}) {
            // Every row is a flag with a value, so args[1] is there to name the case.
            SCOPED_TRACE(c.args[1] + (front == FrontEnd::Headless ? " headless" : " window"));
            const std::string why = parseError(c.args, front);
            // An accepted row is compared whole, since an empty prefix would match any message.
            // For the others rfind from position 0 gives 0 only if the message starts with the
            // expected text, so a row may leave out the end, as "missing: " does.
            if (c.why.empty())
                EXPECT_EQ(why, "");
            else
                EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        }
    EXPECT_FALSE(std::filesystem::exists(f("new")));  // judging makes nothing
}

// Each bad command line, in the window and headless alike where both take the flag.
TEST(Options, UsageErrors) {
    // The temporary folder serves as a path that exists but cannot be a script.
    const std::string folder = std::filesystem::temp_directory_path().string();
    // Expected texts are looked for anywhere in the message. The first seed row holds the full
    // sentence and the rest only a piece of it, so a change of wording touches few rows.
    const struct {
        Args args;
        std::string why;
    } both[] = {
        {{"--lang", "fr"}, "--lang takes en or ja"},
        {{"--lang", ""}, "--lang takes en or ja"},
        {{"--lang"}, "--lang needs a value"},
        {{"--platform", "windows"}, "--platform takes android or ios"},
        {{"--platform", "Android"}, "--platform takes android or ios"},
        {{"--seed", "abc"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--seed", "x"}, "whole number"},
        {{"--seed", ""}, "whole number"},
        {{"--seed", "-1"}, "whole number"},
        {{"--seed", "+1"}, "whole number"},
        {{"--seed", " 1"}, "whole number"},
        {{"--seed", "12x"}, "whole number"},
        {{"--seed", "4294967296"}, "whole number"},
        {{"--seed", "99999999999999999999999"}, "whole number"},
        {{"--script", folder}, "cannot read " + folder + ": it is a folder"},
        {{"--script", folder + "/no-such-ostrel-script"}, "cannot read"},
        {{"--script"}, "--script needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--resources"}, "--resources needs a value"},
        {{"--fullscreen"}, "unknown flag --fullscreen"},
        {{"ja"}, "unknown flag ja"},
    };
    for (const auto& c : both) {
        EXPECT_NE(parseError(c.args).find(c.why), std::string::npos)
            << c.args[0] << " in the window: " << parseError(c.args);
        Args h = c.args;
        // The flag goes in front because some rows end in a flag without its value: behind
        // {"--lang"} it could be read as that value, and the missing one would go unnoticed.
        h.insert(h.begin(), "--headless");
        EXPECT_NE(parseError(h).find(c.why), std::string::npos)
            << c.args[0] << " headless: " << parseError(h);
    }

    // These run with the window as front end only. --string-keys belongs here because headless
    // accepts it, and 16385 is one past the widest size GoodValues takes.
    const struct {
        Args args;
        const char* why;
    } window[] = {
        {{"--window", "480"}, "WIDTHxHEIGHT"},
        {{"--window", "0x600"}, "WIDTHxHEIGHT"},
        {{"--window", "480x-600"}, "WIDTHxHEIGHT"},
        {{"--window", "480x600x2"}, "WIDTHxHEIGHT"},
        {{"--window", "16385x600"}, "WIDTHxHEIGHT"},
        {{"--window", "x600"}, "WIDTHxHEIGHT"},
        {{"--at", "-1"}, "milliseconds"},
        {{"--at", "soon"}, "milliseconds"},
        {{"--at", "inf"}, "milliseconds"},
        {{"--at", "nan"}, "milliseconds"},
        {{"--at", "5ms"}, "milliseconds"},
        {{"--at", ""}, "milliseconds"},
        {{"--screenshot"}, "needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--string-keys"}, "--string-keys works only with --headless"},
    };
    // Rows such as {"--screenshot"} have no second argument, hence the size test before args[1] is
    // printed.
    for (const auto& c : window)
        EXPECT_NE(parseError(c.args).find(c.why), std::string::npos)
            << c.args[0] << ' ' << (c.args.size() > 1 ? c.args[1] : "") << ": "
            << parseError(c.args);

    // The window's own flags are refused headless, even with a good value.
    for (const Args& args : {Args{"--demo"}, Args{"--screenshot", "out.png"}, Args{"--at", "10"},
                             Args{"--window", "480x600"}}) {
        // First shown to be good in the window, so the refusal below can only come from the front
        // end.
        EXPECT_EQ(parseError(args), "") << args[0];
        // Headless is the fallback here and no flag says so, yet the message is the same as if
        // --headless had been typed.
        EXPECT_EQ(parseError(args, FrontEnd::Headless),
                  args[0] + " works only in the window, not with --headless");
    }
}
