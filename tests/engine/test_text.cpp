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
    // A word wider than the box is split rather than lost.
    auto w = layoutText("abcdefghijklmnop", 30, m);
    std::string joined;
    for (auto& l : w) joined += l;
    EXPECT_EQ(joined, "abcdefghijklmnop");
    EXPECT_GT(w.size(), 1u);
}
