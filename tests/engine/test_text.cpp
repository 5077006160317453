#include <gtest/gtest.h>

#include "engine/backend.h"
#include "engine/text_layout.h"

using namespace eng;

TEST(TextLayout, BreaksLatinAtSpacesAndJapaneseAnywhere) {
    auto m = [](const std::string& s) { return approxTextWidth(10, s); };  // 5.5 per letter
    auto lines = layoutText("the quick brown fox", 60, m);
    EXPECT_EQ(lines, (std::vector<std::string>{"the quick", "brown fox"}));
    EXPECT_EQ(layoutText("a\nb", 100, m), (std::vector<std::string>{"a", "b"}));
    // Ten points per wide character: four fit in 45.
    auto ja = layoutText("あいうえおかきく", 45, m);
    EXPECT_EQ(ja, (std::vector<std::string>{"あいうえ", "おかきく"}));
    // A closing mark never starts a line.
    auto p = layoutText("あいうえ。かき", 45, m);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1], "え。かき");
    // A Latin word wider than the box keeps its own line whole; the next word goes on.
    EXPECT_EQ(layoutText("Secret Room", 22, m), (std::vector<std::string>{"Secret", "Room"}));
    EXPECT_EQ(layoutText("abcdefghijklmnop xy", 30, m),
              (std::vector<std::string>{"abcdefghijklmnop", "xy"}));
}

TEST(TextLayout, AJapaneseParagraphEndsOnNoOrphan) {
    auto m = [](const std::string& s) { return approxTextWidth(10, s); };  // 10 per wide character
    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Greedy would leave "う。" alone on the last line; two characters are no orphan.
        {"あいうえおかきくけこさう。", 115, {"あいうえおかきくけこ", "さう。"}},
        {"あいうえおかきくけこさしう", 115, {"あいうえおかきくけこさ", "しう"}},
        {"ピアノの部屋", 52, {"ピアノの", "部屋"}},
        // The new last line may not start with a closing mark: one more comes down.
        {"あいうえおかきくけこ、さ。", 115, {"あいうえおかきくけ", "こ、さ。"}},
        // Each paragraph on its own; a short paragraph is no orphan.
        {"あいうえおかきくけこさう。\nはい。", 115, {"あいうえおかきくけこ", "さう。", "はい。"}},
        // A line above too short to give anything keeps its characters.
        {"あいうえおう", 45, {"あいうえ", "おう"}},
        // Latin text is left as it breaks.
        {"one two three four five six seven go",
         60,
         {"one two", "three four", "five six", "seven go"}},
    };
    for (const auto& c : cases) EXPECT_EQ(layoutText(c.text, c.width, m), c.lines) << c.text;
}
