// Every string key the game can ask for must be in both string files.
//
// Convention for the game's source (src/game):
//  - A key written in the code is a string literal given as the first argument of one of the
//    calls in kKeyCalls: `getString("word_keyLock")`, `getFormatted("notebook_content_1", 1)`.
//    A module whose own function takes a key (a message line, an alert's message) adds that
//    function's name to kKeyCalls; a function that takes several keys takes each as a literal
//    first argument of such a call, e.g. alert(getString("deleteAlert"), ...).
//  - A key built at run time from a family name and a number is listed in kFamilies, with the
//    numbers the code can build. Add the family when the code that builds it is written.
//  - Every literal that starts with "word_" (a line's key) is a key wherever it stands, so lines
//    held as data in tables (refusal rules, door rules) are found too; a literal that ends in
//    "_" is a family's prefix and is left to kFamilies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text_layout.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kKeyCalls = {"getString", "getFormatted", "say", "sayThen"};

struct Family {
    std::string prefix;
    int first;
    int last;
};
const std::vector<Family> kFamilies = {
    {"key_", 1, 6},               // key ring: "key_" + key number
    {"word_touch_", 1, 8},        // the character's random lines
    {"notebook_index_", 1, 9},    // index labels of filed memos
    {"notebook_content_", 1, 9},  // memo texts
    {"item_", 1, 39},             // the large view's descriptions
    {"get_item_", 31, 31},        // combinations: the item made
    {"get_item_", 36, 36},
    {"get_item_", 38, 38},
    {"stage_name_", 1, 17},      // hall: room button labels
    {"word_secretRoom_", 0, 1},  // hall: room 8 before and after its first visit
    {"game_over_", 1, 6},        // game over: the text of each situation
    {"ED1_text_", 1, 6},         // the endings' pages
    {"ED2_text_", 1, 14},
    {"ED3_text_", 1, 17},
    {"ED4_text_", 2, 25},
    {"ED_hint_", 1, 3},        // the hint below each ending's title line
    {"book_stage2_1_", 0, 3},  // room 2: the pages of its four books
    {"book_stage2_2_", 0, 5},
    {"book_stage2_3_", 0, 6},
    {"book_stage2_4_", 0, 4},
    {"book_stage4_", 0, 4},     // room 4: the recipe's pages
    {"book_stage10_", 0, 5},    // room 10: the diary
    {"word_stage5_2_", 0, 1},   // room 5's wall: its light level
    {"word_stage16_1_", 1, 6},  // room 16: the inside of each coffin
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::set<std::string> keysInSource(const std::string& text) {
    std::string calls;
    for (const std::string& c : kKeyCalls) calls += (calls.empty() ? "" : "|") + c;
    const std::regex call("\\b(?:" + calls + ")\\s*\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\"");
    std::set<std::string> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
         it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1].str());
    return keys;
}

std::set<std::string> keysInFile(const std::string& name) {
    const fs::path p = fs::path(OSTREL_SOURCE_DIR) / "assets" / name;
    const nlohmann::json doc = nlohmann::json::parse(readFile(p), nullptr, false);
    EXPECT_TRUE(doc.is_object()) << p << " is not a JSON object";
    std::set<std::string> keys;
    if (!doc.is_object()) return keys;
    for (const auto& [key, value] : doc.items()) {
        EXPECT_TRUE(value.is_string()) << name << ": " << key;
        keys.insert(key);
    }
    return keys;
}

TEST(StringKeys, ScannerFindsKeysInCalls) {
    EXPECT_EQ(
        keysInSource(
            R"(a.getString("OK"); s->getFormatted( "ED1_text_5", 2); getString(key); xgetString("no");)"),
        (std::set<std::string>{"OK", "ED1_text_5"}));
}

std::set<std::string> lineLiterals(const fs::path& root) {
    const std::regex lit("\"(word_[A-Za-z0-9_]*[A-Za-z0-9])\"");
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src" / "game")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = readFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), lit);
             it != std::sregex_iterator(); ++it)
            keys.insert((*it)[1].str());
    }
    return keys;
}

TEST(StringKeys, EveryKeyTheCodeAsksForIsInBothFiles) {
    std::set<std::string> needed;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(OSTREL_SOURCE_DIR) / "src" / "game")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        for (const std::string& k : keysInSource(readFile(entry.path()))) needed.insert(k);
    }
    for (const Family& f : kFamilies)
        for (int n = f.first; n <= f.last; ++n) needed.insert(f.prefix + std::to_string(n));
    for (const std::string& k : lineLiterals(OSTREL_SOURCE_DIR)) needed.insert(k);
    // The bag's and the menus' own texts, which the table lists whether or not a rule shows them.
    for (const char* k : {"item_notuse", "item_notget", "no_item", "no_key", "no_notebook"})
        needed.insert(k);

    for (const std::string file : {"strings.i18n", "strings_ja.i18n"}) {
        const std::set<std::string> have = keysInFile(file);
        for (const std::string& k : needed)
            EXPECT_TRUE(have.count(k)) << file << " lacks \"" << k << "\"";
    }
}

TEST(StringKeys, BothFilesHoldTheSameKeys) {
    const std::set<std::string> en = keysInFile("strings.i18n");
    const std::set<std::string> ja = keysInFile("strings_ja.i18n");
    for (const std::string& k : en)
        EXPECT_TRUE(ja.count(k)) << "strings_ja.i18n lacks \"" << k << "\"";
    for (const std::string& k : ja)
        EXPECT_TRUE(en.count(k)) << "strings.i18n lacks \"" << k << "\"";
}

// The marks a Japanese text ends its words with, in the Japanese table's own full width.
// Mistyped half-width marks after Japanese text; the name put in for "%s" is Japanese too.
std::vector<std::string> halfWidthMarksAfterJapanese(const std::string& text) {
    std::vector<std::string> found;
    const std::u32string t = eng::utf8Decode(text);
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i] != U'!' && t[i] != U'?') continue;
        const bool after_name = i >= 2 && t[i - 2] == U'%' && t[i - 1] == U's';
        if (eng::isWide(t[i - 1]) || after_name)
            found.push_back(eng::utf8Encode(t.substr(i - std::min<size_t>(i, 4), 5)));
    }
    return found;
}

TEST(StringKeys, JapaneseMarksAreFullWidth) {
    EXPECT_EQ(halfWidthMarksAfterJapanese("開いた! 上"), std::vector<std::string>{"開いた! "});
    EXPECT_EQ(halfWidthMarksAfterJapanese("%s?"), std::vector<std::string>{"%s?"});
    EXPECT_TRUE(halfWidthMarksAfterJapanese("開いた！上、OK! ???").empty());

    const fs::path p = fs::path(OSTREL_SOURCE_DIR) / "assets" / "strings_ja.i18n";
    const nlohmann::json doc = nlohmann::json::parse(readFile(p), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    for (const auto& [key, value] : doc.items())
        for (const std::string& at : halfWidthMarksAfterJapanese(value.get<std::string>()))
            ADD_FAILURE() << key << ": half-width mark in \"" << at << "\"; use ！ or ？";
}

}  // namespace
