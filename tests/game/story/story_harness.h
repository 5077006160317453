// The story scenes on the common harness: the player of the scene under test, its page, and
// the taps that turn pages.
#pragma once

#include <string>

#include "../harness.h"
#include "game/story/story_player.h"

using namespace ostrel;
using ostrel::story::StoryPlayer;

namespace {

constexpr double kTapX = 160, kTapY = 300;    // on the overlay, clear of the skip button
constexpr double kSkipX = 260, kSkipY = 460;  // the skip button

struct StoryRun : ostrel::testing::Harness {
    std::string scene = "first_event";

    explicit StoryRun(const std::string& lang = "en", bool keys = true)
        : Harness(
              {.roots = ostrel::testing::Roots::AssetsAndArt, .lang = lang, .string_keys = keys}) {}
    // Lets a 500 ms fade end: the scene's first page starts.
    void settle() {
        rt.wait(500);
        rt.frames(1);
    }
    StoryPlayer* player() { return dynamic_cast<StoryPlayer*>(rt.e().scenes.find(scene)); }
    int page() { return player()->page(); }
    using Harness::tap;
    void tap() { rt.tap(kTapX, kTapY); }
    // Sets the FLAG of one row of the store, as an earlier run would have left it.
    void setFlag(const std::string& table, int id, int value) {
        exec("UPDATE \"" + table + "\" SET FLAG = ? WHERE ID = ?", {value, id});
        EXPECT_EQ(row(table, "FLAG", id), value);
    }
};

}  // namespace
