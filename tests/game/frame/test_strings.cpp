/*
 * Builds I18N objects over string files held in memory and checks which file a device language
 * opens, what a lookup gives for an unusable file or key, how the name is filled in, and what
 * problem() tells. A test fills Resources first and then constructs I18N from its reader(),
 * because the constructor is what loads the file: the list of requested paths is compared before
 * any text is looked up. No test here reads a real asset, so changed wording in the game's own
 * string files cannot break them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/frame/strings.h"

using namespace ostrel;

namespace {

// A resource folder in memory; records which files were asked for.
struct Resources {
    std::map<std::string, std::string> files;
    // Paths in the order they were requested, misses included. Comparing the whole vector
    // therefore also proves that no second file was tried.
    std::vector<std::string> asked;
    // The returned function holds `this`, so the Resources must stay alive and in place while it
    // can be called. An unknown path gives nullopt, which is distinct from a file with empty text.
    ResourceReader reader() {
        return [this](const std::string& p) -> std::optional<std::string> {
            asked.push_back(p);
            auto it = files.find(p);
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
    }
};

TEST(Strings, LanguageChoosesTheFile) {
    struct Case {
        std::string device;
        std::string lang;
        std::string file;
        std::string ok;
    };
    // Only a whole, lower-case "ja" before "-" or "_" picks Japanese: "ja_JP" matches, while "jav"
    // and "JA" fall back to English. "en-JP" shows that the region plays no part.
    const std::vector<Case> cases = {
        {"ja", "ja", "strings_ja.i18n", "はい"},    {"en", "en", "strings.i18n", "Yes"},
        {"fr", "en", "strings.i18n", "Yes"},        {"", "en", "strings.i18n", "Yes"},
        {"JA", "en", "strings.i18n", "Yes"},        {"ja-JP", "ja", "strings_ja.i18n", "はい"},
        {"ja_JP", "ja", "strings_ja.i18n", "はい"}, {"jav", "en", "strings.i18n", "Yes"},
        {"en-JP", "en", "strings.i18n", "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("device language '" + c.device + "'");
        Resources res;
        res.files = {{"strings.i18n", R"({"OK": "Yes"})"},
                     {"strings_ja.i18n", R"({"OK": "はい"})"}};
        EXPECT_EQ(chooseLanguage(c.device), c.lang);
        I18N s(res.reader(), c.device);
        EXPECT_EQ(s.language(), c.lang);
        EXPECT_EQ(res.asked, std::vector<std::string>{c.file});
        EXPECT_EQ(s.getString("OK"), c.ok);
    }
}

TEST(Strings, MissingKeyOrUnusableFileGivesMissing) {
    // The last entry lacks its closing brace although its "OK" pair is complete: a file that
    // breaks off must give no keys at all, not those read before the break.
    const std::vector<std::optional<std::string>> files = {
        std::nullopt, "", "not json", R"(["OK", "Yes"])", R"("OK")", R"({"OK": "Yes")",
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.value_or("<absent>"));
        Resources res;
        if (f) res.files["strings.i18n"] = *f;
        I18N s(res.reader(), "en");
        EXPECT_EQ(s.size(), 0u);
        EXPECT_EQ(s.getString("OK"), "!!MISSING!!");
        EXPECT_EQ(s.getFormatted("OK", 2), "!!MISSING!!");
    }

    Resources res;
    // In the raw literal, \n is a backslash and an n; the JSON parser makes the line break that
    // "Line" is compared with.
    res.files["strings.i18n"] = R"({"OK": "Yes", "Line": "a\nb", "n": 3})";
    I18N s(res.reader(), "en");
    EXPECT_EQ(s.getString("ok"), "!!MISSING!!");  // keys are case-sensitive
    EXPECT_EQ(s.getString("Line"), "a\nb");
    EXPECT_EQ(s.getString("n"), "!!MISSING!!");  // not a text
    EXPECT_EQ(s.getString("absent"), "!!MISSING!!");
}

TEST(Strings, NameFillingIsNotPrintf) {
    struct Case {
        std::string text;
        int times;
        std::string out;
    };
    // "%%" is taken as a pair before "%s" is looked for, so "%%s" becomes "%s" and receives no
    // name. "%d" stays as it is and does not use up one of the `times` fills.
    const std::vector<Case> cases = {
        {"%s woke up.", 1, "Allen woke up."},
        {"%s and %s", 2, "Allen and Allen"},
        {"%s and %s", 1, "Allen and %s"},  // only as often as the name is passed
        {"%d coins, %s", 1, "%d coins, Allen"},
        {"100%% sure", 1, "100% sure"},
        {"%%s", 1, "%s"},
        {"50% %x %", 1, "50% %x %"},
        {"no name", 1, "no name"},
        {"%s", 0, "%s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fillName(c.text, "Allen", c.times), c.out);
    }
}

TEST(Strings, FormattedTextUsesTheNameOfTheLanguage) {
    Resources res;
    res.files = {{"strings.i18n", R"({"ED2_text_1": "%s... %s!"})"},
                 {"strings_ja.i18n", R"({"ED2_text_1": "%s……%s！"})"}};
    EXPECT_EQ(I18N(res.reader(), "en").getFormatted("ED2_text_1", 2), "Allen... Allen!");
    EXPECT_EQ(I18N(res.reader(), "ja").getFormatted("ED2_text_1", 2), "アレン……アレン！");
}

TEST(Strings, KeyModeShowsKeys) {
    Resources res;
    res.files["strings.i18n"] = R"({"OK": "Yes", "game_over_1": "%s fell."})";
    I18N s(res.reader(), "en");
    s.setKeyMode(true);
    EXPECT_EQ(s.getString("OK"), "OK");
    // Even a key the file lacks comes back as itself in this mode, not as "!!MISSING!!".
    EXPECT_EQ(s.getString("absent"), "absent");
    EXPECT_EQ(s.getFormatted("game_over_1"), "game_over_1");
    s.setKeyMode(false);
    EXPECT_EQ(s.getFormatted("game_over_1"), "Allen fell.");
}

}  // namespace

// A string file that is there but broken is told on the console by name, with what is wrong;
// the keys it would have held still show "!!MISSING!!".
TEST(Strings, BrokenFileIsToldByNameAndCause) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::string told;  // a part of the line; empty: nothing to tell
    };
    // An absent file is no problem to report, but an empty one is. The bad-byte text is split into
    // two literals because "\xff" directly followed by "e" would be read as one longer hex escape.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, ""},
        {"whole", R"({"OK": "Yes"})", ""},
        {"empty", "", "strings.i18n cannot be read: "},
        {"invalid JSON", R"({"OK": "Yes")", "strings.i18n cannot be read: "},
        {"one bad byte",
         "{\"OK\": \"Y\xff"
         "es\"}",
         "strings.i18n cannot be read: "},
        {"no object", R"(["OK", "Yes"])", "strings.i18n holds no JSON object"},
        {"a value that is no text", R"({"OK": "Yes", "n": 3})", "the value of \"n\" is not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resources res;
        if (c.file) res.files["strings.i18n"] = *c.file;
        I18N s(res.reader(), "en");
        if (c.told.empty()) {
            EXPECT_EQ(s.problem(), "");
        } else {
            // rfind with position 0 can match only at the very start, so this is a prefix test.
            EXPECT_EQ(s.problem().rfind("string file ", 0), 0u) << s.problem();
            EXPECT_NE(s.problem().find(c.told), std::string::npos) << s.problem();
        }
        EXPECT_EQ(s.getString("absent"), "!!MISSING!!");
    }
}
