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
