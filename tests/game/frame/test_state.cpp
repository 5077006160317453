/*
 * Checks the bounds of the GameState tables, the values a reset restores, and two constant tables.
 * Items, hall lights and step counters are numbered from 1, and an index outside a table throws
 * std::out_of_range instead of touching a neighbour. Each test builds its own state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/frame/state.h"

using namespace ostrel;

namespace {

TEST(State, TablesAreNumberedAsTheGameNumbersThem) {
    GameState s;
    EXPECT_NO_THROW(s.item_flag[1] = 1);
    EXPECT_NO_THROW(s.item_flag[39] = 1);
    EXPECT_NO_THROW(s.story_flag[storyID_OP] = 1);
    EXPECT_THROW(s.item_flag[0], std::out_of_range);
    EXPECT_THROW(s.item_flag[40], std::out_of_range);
    EXPECT_THROW(s.story_flag[5], std::out_of_range);
    EXPECT_THROW(s.key_flag[7], std::out_of_range);
    EXPECT_THROW(s.brifhtLevel_hall[0], std::out_of_range);
    EXPECT_THROW(s.step[0][1], std::out_of_range);
    EXPECT_THROW(s.step[18][1], std::out_of_range);

    int total = 0;
    for (int room = 1; room <= stage_count; ++room) {
        EXPECT_NO_THROW(s.step[room][step_count[room]] = room);
        EXPECT_THROW(s.step[room][step_count[room] + 1], std::out_of_range) << room;
        EXPECT_THROW(s.step[room][0], std::out_of_range) << room;
        total += s.step[room].size();
    }
    EXPECT_EQ(total, step_total);
    // Each room's last counter was set to the room's number; reading two back after the loop shows
    // that later rows did not overwrite them.
    EXPECT_EQ(s.step[5][3], 5);
    EXPECT_EQ(s.step[6][1], 6);
}

TEST(State, ResetBringsBackEveryDefault) {
    GameState s;
    s.stage = 4;
    s.view = 7;
    s.game_step = 5;
    s.chara_flag = 2;
    s.floor_flag = -2;
    s.BGM_flag = 1;
    s.howto_flag = "trans";
    s.langSetting = "ja";
    s.item_flag[23] = 3;
    s.step[14][5] = 9;
    s.brifhtLevel_hall[2] = 1;
    s.now_loading_flag = 1;
    s.resetToDefaults();
    // Comparing whole states catches any of the fields set above that the reset leaves as it was.
    EXPECT_EQ(s, GameState());
    // Before the store is read: nothing sounds and no save runs on suspend.
    EXPECT_EQ(s.langSetting, "en");
    EXPECT_EQ(s.floor_flag, 1);
    EXPECT_EQ(s.BGM_flag + s.SE_flag + s.now_loading_flag + s.stage, 0);
}

TEST(State, FormOneOnlyItems) {
    for (int n = 1; n <= item_count; ++n) {
        const bool form_one_only = n == 1 || n == 8 || n == 23 || n == 27;
        EXPECT_EQ(item_notuse[n], form_one_only ? 2 : 0) << n;
    }
}

TEST(State, PanelStartIsAPermutationWithTheGapInTheCentre) {
    bool cell_taken[panel_count + 1] = {};
    for (int tile = 1; tile <= panel_count; ++tile) {
        const int cell = kPanelStartPosi[tile];
        // ASSERT, because the cell indexes cell_taken next. With each tile on the board and no
        // cell taken twice, the table is a permutation.
        ASSERT_TRUE(PanelPositions::contains(cell));
        EXPECT_FALSE(cell_taken[cell]) << cell;
        cell_taken[cell] = true;
    }
    EXPECT_EQ(kPanelStartPosi[13], 13);
}

}  // namespace
