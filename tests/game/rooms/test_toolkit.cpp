#include <gtest/gtest.h>

#include "game/rooms/common/room.h"

using namespace ostrel::rooms;

TEST(RoomToolkit, DialBandsPickTheDigitByX) {
    struct Case {
        double x;
        int digit;
    };
    for (Case c : {Case{-20, 1}, Case{80, 1}, Case{80.5, 2}, Case{160, 2}, Case{160.01, 3},
                   Case{240, 3}, Case{240.5, 4}, Case{340, 4}})
        EXPECT_EQ(Dial::digitFor(c.x), c.digit) << c.x;
}

TEST(RoomToolkit, DialCountsRoundAndMatchesOnce) {
    auto g = eng::newGroup();
    int matched = 0;
    Dial d(*g, 250, {1, 0, 9, 2}, [&] { ++matched; });
    // The band lies beneath everything else, the digits above.
    EXPECT_EQ(g->children().front(), d.band());
    EXPECT_EQ(d.digits(), (std::array<int, 4>{0, 0, 0, 0}));
    d.tapAt(10);
    for (int i = 0; i < 9; ++i) d.tapAt(200);
    EXPECT_EQ(matched, 0);
    for (int i = 0; i < 2; ++i) d.tapAt(300);
    EXPECT_EQ(matched, 1);
    d.tapAt(200);  // 9 wraps to 0
    EXPECT_EQ(d.digits()[2], 0);
    EXPECT_EQ(matched, 1);
}

TEST(RoomToolkit, DoorRulesOfEveryRoom) {
    // Rooms whose door turns form 1 back while their hall floor is dark.
    for (int room : {7}) EXPECT_EQ(doorRule(room).dark_floor_blocks_form1, 1) << room;
    for (int room : {9, 10, 11, 12, 14, 15})
        EXPECT_EQ(doorRule(room).dark_floor_blocks_form1, 2) << room;
    for (int room : {1, 2, 3, 4, 5, 6, 8, 13, 16, 17})
        EXPECT_EQ(doorRule(room).dark_floor_blocks_form1, 0) << room;
    EXPECT_EQ(doorRule(17).view, 0);  // no exit
    EXPECT_STREQ(doorRule(4).passage_to, "stage3.view1");
    EXPECT_STREQ(doorRule(8).passage_to, "stage10.view1");
    EXPECT_EQ(doorRule(15).item_out, 21);
    EXPECT_TRUE(doorRule(16).ignore_during_change);
    EXPECT_TRUE(doorRule(5).ignore_at_game_step_4);
    EXPECT_EQ(doorRule(1).raise_game_step_to, 2);
    EXPECT_EQ(doorRule(12).view, 2);
    // Each room's rule is the one in its row of the room table; no room has no exit.
    for (int room = 1; room <= 17; ++room)
        EXPECT_EQ(&doorRule(room), &ostrel::roomFacts(room).door);
    EXPECT_EQ(doorRule(0).view, 0);
}
