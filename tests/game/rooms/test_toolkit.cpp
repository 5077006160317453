/*
 * Checks the parts that room views share: the four-digit dial, the door rule of each room, and the
 * helpers that RoomView gives its subclasses. The view tests build a ProbeRoom, which registers
 * one bare view class under two scene names and enters the first. Tests then call the view's
 * helpers directly and compare the outcome with the game state, the created objects or the open
 * alert. Moving to the second name shows what outlives the view that opened it.
 */
#include <gtest/gtest.h>

#include "game/rooms/common/room.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::rooms;
using namespace ostrel::testing;

TEST(RoomToolkit, DialBandsPickTheDigitByX) {
    struct Case {
        double x;
        int digit;
    };
    // A band owns its right edge: 80 still gives digit 1 and 80.5 gives 2. An x left of the dial,
    // such as -20, falls into the first band instead of being refused.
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
    // One tap in band 1 and nine in band 3 give 1, 0, 9, 0, so the callback must still be silent.
    for (int i = 0; i < 9; ++i) d.tapAt(200);
    EXPECT_EQ(matched, 0);
    // The last digit goes 0, 1, 2 and the dial reads 1, 0, 9, 2. The callback runs on the tap that
    // completes the code.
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
    // The three lists together name each room from 1 to 17 once, so a changed value in any row
    // fails here.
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

namespace {

// A bare view of room 12 that opens what the toolkit gives every view.
class Probe : public RoomView {
  public:
    // Room 12 is why the tests below look at step[12] and at paths under stage12.
    explicit Probe(Game& g) : RoomView(g, 12, 1) {}
    using RoomView::confirm;
    using RoomView::object;
    using RoomView::objectAt;
    using RoomView::picture;
    using RoomView::step;

  protected:
    void build() override {}
};

struct ProbeRoom : Harness {
    ProbeRoom() {
        // Both names must be registered before the entry below; they share a class because only
        // the change of scene matters.
        g().registerScene("probe", [](Game& gm) { return std::make_unique<Probe>(gm); });
        g().registerScene("elsewhere", [](Game& gm) { return std::make_unique<Probe>(gm); });
        enterNow("probe", {{"old_scene_ID", "hall"}});
    }
    Probe& probe() { return *dynamic_cast<Probe*>(rt.e().scenes.find("probe")); }
    // Shows the frame's mask, as the menus do, so that an answer can be seen to hide it.
    void showMask() {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        g().maskTrue(0, 0, 0, 0.5);
        ASSERT_TRUE(o().mask->visible);
    }
};

}  // namespace

TEST(RoomToolkitView, StepIsACounterOfTheViewsOwnRoom) {
    ProbeRoom r;
    Probe& p = r.probe();
    r.st().step[12][3] = 2;
    EXPECT_EQ(p.step(3), 2);
    EXPECT_EQ(std::as_const(p).step(3), 2);
    p.step(4) = 1;
    EXPECT_EQ(r.st().step[12][4], 1);
    // The neighbouring rows stay 0, which shows that the write went to the view's own room.
    EXPECT_EQ(r.st().step[11][4], 0);
    EXPECT_EQ(r.st().step[13][1], 0);
}

TEST(RoomToolkitView, ObjectPicturesOfTheRoom) {
    ProbeRoom r;
    Probe& p = r.probe();
    EXPECT_EQ(p.picture("cover.png"), "stage12/img/object/cover.png");
    EXPECT_EQ(objectPicture(10, "fire.jpg"), "stage10/img/object/fire.jpg");

    // By its top-left corner or by its centre: the same place, both named by name.
    auto corner = p.object(p.view(), "towel", 50, 220, 100, 110);
    // The centre form gives the same corner: 100 - 0.5 * 100 = 50 and 275 - 0.5 * 110 = 220.
    auto centre = p.objectAt(p.view(), "towel", 100, 275, 100, 110);
    for (const auto& i : {corner, centre}) {
        EXPECT_EQ(i->path, "stage12/img/object/towel.png");
        EXPECT_EQ(i->name, "towel");
        EXPECT_DOUBLE_EQ(i->x - i->anchor_x * 100, 50);
        EXPECT_DOUBLE_EQ(i->y - i->anchor_y * 110, 220);
    }
    EXPECT_EQ(corner->anchor_x, 0);
    EXPECT_EQ(centre->anchor_x, 0.5);

    auto sheet = twoFrames(p.view(), p.picture("cover.png"), 270, 120);
    EXPECT_EQ(sheet->name, "stage12/img/object/cover.png");
    for (int f = 1; f <= 2; ++f) {
        sheet->setSequence(std::to_string(f));
        EXPECT_EQ(sheet->currentFrame(), f);
    }
}

TEST(RoomToolkitView, ConfirmHidesTheMaskAndRunsTheChosenAnswer) {
    struct Case {
        int button;
        const char* ran;
    };
    for (Case c : {Case{1, "ok"}, Case{2, "cancel"}}) {
        ProbeRoom r;
        // Answers append to a string, so running both, or one twice, would also fail the
        // comparison.
        std::string ran;
        r.showMask();
        r.probe().confirm(
            "alert_getout", [&] { ran += "ok"; }, [&] { ran += "cancel"; });
        EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
        r.choose(c.button);
        EXPECT_EQ(ran, c.ran) << c.button;
        EXPECT_FALSE(r.o().mask->visible) << c.button;
        EXPECT_EQ(r.alert(), "");
    }
    // Without a Cancel answer, Cancel only hides the mask.
    ProbeRoom r;
    bool ok = false;
    r.showMask();
    r.probe().confirm("alert_getout", [&] { ok = true; });
    r.choose(2);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(r.o().mask->visible);
}

TEST(RoomToolkitView, TheViewsConfirmGoesWithTheViewAndNobodysStays) {
    ProbeRoom r;
    std::string ran;
    r.probe().confirm(
        "alert_getout", [&] { ran += "view"; }, [&] { ran += "view cancel"; });
    // The alert is still open when the scene changes, and it was opened through the view, so it
    // has to close with it.
    r.enterNow("elsewhere", {{"old_scene_ID", "probe"}});
    EXPECT_EQ(r.alert(), "");  // closed unanswered: neither answer ran
    EXPECT_EQ(ran, "");

    ProbeRoom s;
    std::string got;
    s.showMask();
    // This confirm is given the game and no view. The alert therefore stays open across the scene
    // change, and its answer still runs and hides the mask.
    confirm(s.g(), "alert_app", [&] { got += "ok"; });
    s.enterNow("elsewhere", {{"old_scene_ID", "probe"}});
    EXPECT_EQ(s.alert(), "alert_app | OK | Cancel");
    s.choose(1);
    EXPECT_EQ(got, "ok");
    EXPECT_FALSE(s.o().mask->visible);
}
