/*
 * Solves room 12 puzzle by puzzle and then as one chain, checking the trace, the live state and
 * the stored rows after the touches. Views share their progress through the steps: step 1 is the
 * removed stopper, step 2 the water, step 3 the panel (1 open, 2 water hot) and step 4 the
 * unlocked box. The ball has to be in the drain for the tub to fill, the dials work only with a
 * full tub, and the additive dissolves only in hot water and then leaves the key. Unfinished
 * tries, such as a first touch or a moved mirror, are lost on a new visit, while steps and items
 * stay.
 */
#include "game/frame/sound.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Indexes into item_flag, and also the numbers in the item pictures' names, item_17.png and
// item_18.png, which the tests spell out.
constexpr int kBall = 17, kAdditive = 18;

// Gives names to the touch spots, so a moved object needs its coordinates changed in one place for
// most tests. The helpers don't check which view is open; the caller must have entered the right
// one, and its close-up where the spot lies in one.
struct Room12 : RoomHarness {
    explicit Room12(const HarnessOptions& o = {}) : RoomHarness(12, o) {
        st().game_step = 6;
        st().brifhtLevel_hall[2] = 1;
    }
    const eng::Image* obj(const std::string& name) {
        return picture("stage12/img/object/" + name + ".png");
    }
    bool shown(const std::string& name) {
        return pictureShown("stage12/img/object/" + name + ".png");
    }
    // Taps and closes the line it shows; returns the line's key.
    std::string say(double x, double y) {
        // The mark limits the search to lines caused by this tap. The prefix cut off has 7
        // characters; if several lines match, the last wins, and with no line the result is empty.
        const size_t m = mark();
        tap(x, y);
        std::string key;
        for (auto& l : since(m))
            if (l.rfind("line 1 ", 0) == 0) key = l.substr(7);
        closeAll();
        return key;
    }
    // View 1.
    void stopper() { tap(200, 210); }
    void mirror() { tap(260, 160); }
    void tapHandle() { tap(90, 310); }
    void behindMirror() { tap(240, 240); }
    // View 2.
    void boxButton(int b) { tap(b == 1 ? 110 : 210, 240); }
    void boxFront() { tap(60, 350); }
    // View 3.
    void panelButton(int k) { tap(90 + 70.0 * ((k - 1) % 3), 190 + 70.0 * ((k - 1) / 3)); }
    void dial(int d) { tap(40 + 60.0 * d, 260); }
    // Looks the dial up at each call, so the angle is right after a new visit too.
    double dialAngle(int d) { return find("dial" + std::to_string(d))->rotation; }
    double panelY() { return find("buttonPanel")->y; }
    // View 4.
    void drain() { tap(45, 320); }
    void tub() { tap(160, 240); }
    bool keyShown() { return pictureShown("img/item/key.png"); }
};

}  // namespace

// ---- view 1 -------------------------------------------------------------------------------

TEST(Room12, StopperMirrorAndTheBallBehindIt) {
    Room12 r;
    r.enter(1);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
    // The mirror in place covers the spot behind it and holds while the stopper is in.
    EXPECT_EQ(r.say(240, 240), "word_stage12_2");
    EXPECT_EQ(r.sub(), 1);
    r.stopper();
    EXPECT_EQ(r.lastLine(), line("word_stage12_1_1"));
    r.closeLine();
    EXPECT_EQ(r.step(1), 0);
    r.stopper();
    EXPECT_EQ(r.lastLine(), line("word_stage12_1_2"));
    r.closeLine();
    EXPECT_EQ(r.step(1), 1);
    EXPECT_EQ(r.stepRow(1), 1);
    EXPECT_EQ(r.count(se(lockSE)), 1);
    EXPECT_FALSE(r.shown("stopper"));
    r.mirror();
    EXPECT_EQ(r.obj("mirror")->x, 300);
    EXPECT_FALSE(r.lineShown());
    r.behindMirror();
    ASSERT_EQ(r.sub(), 2);
    EXPECT_TRUE(r.downShown());
    EXPECT_TRUE(r.viewButtonsHidden());
    r.tap(200, 260);
    EXPECT_EQ(r.lastLine(), line("word_stage12_5"));
    r.closeAll();
    EXPECT_EQ(r.st().item_flag[kBall], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", kBall), 1);
    EXPECT_EQ(r.say(200, 280), "word_stage12_3_4");  // the ball is gone: the hollow answers
    r.down();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.viewButtonsShown());
    // Moved back, the mirror covers the spot again: a touch there moves the mirror.
    r.tap(300, 209);
    EXPECT_EQ(r.obj("mirror")->x, 236);
    r.behindMirror();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_EQ(r.obj("mirror")->x, 300);
    // A new visit: the mirror in place, the stopper still out, the ball not there again.
    r.revisit(1);
    EXPECT_EQ(r.obj("mirror")->x, 236);
    EXPECT_FALSE(r.shown("stopper"));
    r.mirror();
    r.behindMirror();
    ASSERT_EQ(r.sub(), 2);
    EXPECT_FALSE(r.pictureShown("img/item/item_17.png"));
}

// The first touch only loosens the stopper for the present visit. After a new visit the count
// starts again, so one touch more gives the first line, not the second.
TEST(Room12, StopperNeedsTwoTouchesInOneVisit) {
    Room12 r;
    r.enter(1);
    r.stopper();
    r.closeLine();
    r.revisit(1);
    r.stopper();
    EXPECT_EQ(r.lastLine(), line("word_stage12_1_1"));
    EXPECT_EQ(r.step(1), 0);
}

// Step 2 combines two facts: odd means that water runs, 2 or more means that the tub is full. A
// touch on the handle switches the running part and leaves the full part.
TEST(Room12, TapRunsAndStopsTheWater) {
    struct Case {
        int ball, water_before, water_after, ball_after;
        int sound;
        const char* key;
    };
    // In the second row the ball lies in the drain of an empty tub (flag 2): opening the tap goes
    // from 0 straight to 3, and the ball's flag becomes 3 with it. Without a ball in the drain,
    // opening gives 1 and the water runs off.
    for (Case c : {Case{0, 0, 1, 0, waterSE, "word_stage12_4_2"},
                   Case{2, 0, 3, 3, waterSE, "word_stage12_4_2"},
                   Case{3, 2, 3, 3, waterSE, "word_stage12_4_2"},
                   Case{0, 1, 0, 0, water_stopSE, "word_stage12_4_3"},
                   Case{3, 3, 2, 3, water_stopSE, "word_stage12_4_3"}}) {
        SCOPED_TRACE(::testing::Message() << "ball " << c.ball << " water " << c.water_before);
        Room12 r;
        r.st().item_flag[kBall] = c.ball;
        r.step(2) = c.water_before;
        r.enter(1);
        EXPECT_EQ(r.shown("water_1"), c.water_before % 2 == 1);
        r.tapHandle();
        EXPECT_EQ(r.lastLine(), line(c.key));
        r.closeLine();
        EXPECT_EQ(r.count(se(c.sound)), 1);
        EXPECT_EQ(r.step(2), c.water_after);
        EXPECT_EQ(r.stepRow(2), c.water_after);
        EXPECT_EQ(r.st().item_flag[kBall], c.ball_after);
        EXPECT_EQ(r.shown("water_1"), c.water_after % 2 == 1);
        // This spot answers with the running water's line, so it is tried only in the rows that
        // end with an odd step.
        if (c.water_after % 2 == 1) {
            EXPECT_EQ(r.say(30, 370), "word_stage12_3_1");
        }
    }
}

TEST(Room12, SpotsOfView1) {
    Room12 r;
    r.enter(1);
    // The touches left of the handle must not open the tap; the step and the sound count prove
    // that only a line was shown.
    EXPECT_EQ(r.say(50, 310), "word_stage12_4_1");  // the spout: nothing runs
    EXPECT_EQ(r.say(70, 310), "word_stage12_4_1");
    EXPECT_EQ(r.step(2), 0);
    EXPECT_EQ(r.count(se(waterSE)), 0);
    EXPECT_EQ(r.say(150, 380), "word_stage12_3_2");
    EXPECT_EQ(r.say(220, 390), "word_stage12_3_3");
}

// ---- view 2 -------------------------------------------------------------------------------

TEST(Room12, BoxButtonsOpenTheBox) {
    struct Case {
        std::vector<int> presses;
        bool opens;
    };
    // The order is 1, 2, 1, 1, 2, 1. Take 1, 2, 2, 1, 1, 2, 1: the second 2 resets, the next 1
    // starts, the 1 after it starts again, and 2, 1 bring the try to three right presses out of
    // six, so the box stays shut.
    for (const Case& c :
         {Case{{1, 2, 1, 1, 2, 1}, true},
          // Button 1 out of turn starts a new try with itself.
          Case{{1, 1, 2, 1, 1, 2, 1}, true}, Case{{1, 2, 1, 1, 1, 2, 1, 1, 2, 1}, true},
          // Button 2 out of turn resets the try.
          Case{{2, 1, 2, 1, 1, 2, 1}, true}, Case{{1, 2, 2, 1, 1, 2, 1}, false},
          Case{{1, 2, 1, 1, 2, 2, 1}, false}, Case{{1, 2, 1, 2, 1}, false}}) {
        SCOPED_TRACE(::testing::PrintToString(c.presses));
        Room12 r;
        r.enter(2);
        EXPECT_EQ(r.say(40, 285), "word_stage12_12");
        r.tap(40, 330);
        ASSERT_EQ(r.sub(), 2);
        EXPECT_EQ(r.say(60, 350), "word_stage12_11");
        for (int b : c.presses) r.boxButton(b);
        EXPECT_EQ(r.step(4), c.opens ? 1 : 0);
        EXPECT_EQ(r.stepRow(4), c.opens ? 1 : 0);
        EXPECT_EQ(r.count(se(lockSE)), c.opens ? 1 : 0);
        // Two lines come from the spots touched before the buttons; opening adds the third. Wrong
        // presses show none.
        EXPECT_EQ(r.lines().size(), c.opens ? 3u : 2u);
        if (c.opens) {
            EXPECT_EQ(r.lastLine(), line("word_stage12_13"));
        }
    }
}

// Unlocked is not the same as open: step 4 stays set, but the lid is closed at the start of a
// visit and after down(). The additive can be taken only while the lid is up, and it must not
// return once taken.
TEST(Room12, OpenedBoxGivesTheAdditiveOnce) {
    Room12 r;
    r.step(4) = 1;
    r.enter(2);
    r.tap(40, 330);
    auto* lid = dynamic_cast<const eng::Sprite*>(r.find("stage12/img/object/cover.png"));
    ASSERT_TRUE(lid);
    // Frame 2 is the closed lid and frame 1 the open one.
    EXPECT_EQ(lid->currentFrame(), 2);
    EXPECT_FALSE(r.pictureShown("img/item/item_18.png"));
    // Unlocked, the buttons do nothing; the front opens the lid.
    r.boxButton(1);
    EXPECT_FALSE(r.lineShown());
    r.boxFront();
    EXPECT_EQ(lid->currentFrame(), 1);
    EXPECT_FALSE(r.button("boxBtn1")->visible);
    EXPECT_FALSE(r.button("boxBtn2")->visible);
    ASSERT_TRUE(r.pictureShown("img/item/item_18.png"));
    // The down button puts the additive away until the box is touched anew.
    r.down();
    r.tap(40, 330);
    EXPECT_FALSE(r.pictureShown("img/item/item_18.png"));
    r.boxFront();
    r.tap(160, 260);
    EXPECT_EQ(r.lastLine(), line("word_stage12_14"));
    r.closeAll();
    EXPECT_EQ(r.st().item_flag[kAdditive], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", kAdditive), 1);
    r.revisit(2);
    r.tap(40, 330);
    r.boxFront();
    EXPECT_FALSE(r.pictureShown("img/item/item_18.png"));
}

// With hall light 0 the door shows a line and no question. With 1 it asks, Cancel keeps the player
// in view 2, and OK leads to the hall after a wait.
TEST(Room12, ExitDoorTurnsForm1BackWhileFloor2IsDark) {
    for (int floor : {0, 1}) {
        SCOPED_TRACE(floor);
        Room12 r;
        r.st().brifhtLevel_hall[2] = floor;
        r.enter(2);
        r.tap(160, 200);
        if (floor == 0) {
            EXPECT_EQ(r.lastLine(), line("word_danger_hall_2_2"));
            EXPECT_EQ(r.alert(), "");
            continue;
        }
        EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
        r.choose(2);
        EXPECT_EQ(r.scene(), "stage12.view2");
        r.tap(160, 200);
        r.choose(1);
        r.wait(600);
        EXPECT_EQ(r.scene(), "hall");
    }
}

// ---- view 3 -------------------------------------------------------------------------------

TEST(Room12, PanelOrderSlidesThePanelUp) {
    struct Case {
        std::vector<int> presses;
        bool opens;
    };
    // The order is 3, 5, 9, 1, 2, 8. A wrong press other than 3 sets the try back to nothing: in
    // 3, 5, 4, 5, 9, 1, 2, 8 the 4 resets, and none of the later presses is the 3 needed to begin.
    // A doubled 2 spoils the try in the same way.
    for (const Case& c : {Case{{3, 5, 9, 1, 2, 8}, true},
                          Case{{3, 5, 9, 3, 5, 9, 1, 2, 8}, true},  // 3 restarts at any time
                          Case{{3, 5, 4, 5, 9, 1, 2, 8}, false},    // a wrong press resets
                          Case{{5, 9, 1, 2, 8}, false}, Case{{3, 5, 9, 1, 2, 2, 8}, false}}) {
        SCOPED_TRACE(::testing::PrintToString(c.presses));
        Room12 r;
        r.enter(3);
        r.tap(215, 350);
        ASSERT_EQ(r.sub(), 2);
        for (int k : c.presses) r.panelButton(k);
        // A button sounds whether it is right or wrong, so the count equals the number of presses.
        EXPECT_EQ(r.count(se(setSE)), static_cast<int>(c.presses.size()));
        EXPECT_EQ(r.step(3), c.opens ? 1 : 0);
        EXPECT_EQ(r.stepRow(3), c.opens ? 1 : 0);
        EXPECT_EQ(r.count(se(getSE)), c.opens ? 1 : 0);
        if (!c.opens) continue;
        EXPECT_EQ(r.obj("panel")->y, 315);
        // The panel slides from 0 to -200. After 500 it must be on its way, and after 1100 in
        // total it must have arrived.
        r.wait(500);
        EXPECT_LT(r.panelY(), 0);
        EXPECT_GT(r.panelY(), -200);
        r.panelButton(5);  // during the slide: only the sound
        EXPECT_EQ(r.count(se(setSE)), static_cast<int>(c.presses.size()) + 1);
        r.wait(600);
        EXPECT_EQ(r.panelY(), -200);
    }
}

// Step 3 is set when the last button is pressed, not when the slide ends. Leaving in mid-slide
// therefore loses nothing, and the next visit builds the panel at its final place.
TEST(Room12, LeavingCutsTheSlideAndTheNextVisitStandsOpen) {
    Room12 r;
    r.enter(3);
    r.tap(215, 350);
    for (int k : {3, 5, 9, 1, 2, 8}) r.panelButton(k);
    r.wait(300);
    r.revisit(3);
    EXPECT_EQ(r.panelY(), -200);
    EXPECT_EQ(r.obj("panel")->y, 315);
    r.tap(215, 350);
    // The bottom row shows under the header and only sounds.
    const size_t m = r.mark();
    // Button 8 is normally at y 330; with the panel 200 higher it lies at 130.
    r.tap(160, 130);
    EXPECT_EQ(r.count(se(setSE), m), 1);
    EXPECT_EQ(r.step(3), 1);
    EXPECT_EQ(r.say(160, 200), "word_stage12_10_4");
}

// The setting is 4, 5 and 2 eighths of a turn, that is 180, 225 and 90 degrees. It is compared
// after each turn, and step 3 changes between 1 and 2 as the dials reach or leave it.
TEST(Room12, DialsHeatTheWaterOnlyWhenTheTubIsFull) {
    Room12 r;
    r.step(3) = 1;
    r.enter(3);
    r.tap(215, 350);
    EXPECT_EQ(r.say(100, 260), "word_stage12_10_3");
    EXPECT_EQ(r.dialAngle(1), 0);
    // Filled without a new visit: the dials look at the water at each touch. The refused touch
    // above left dial 1 at 0, so four turns from here make 180.
    r.step(2) = 2;
    for (int i = 0; i < 4; ++i) r.dial(1);
    for (int i = 0; i < 5; ++i) r.dial(2);
    r.dial(3);
    EXPECT_FALSE(r.lineShown());
    // The dials turn silently until the setting is reached; the sound comes with the second turn
    // of dial 3.
    EXPECT_EQ(r.count(se(setSE)), 0);
    r.dial(3);
    EXPECT_EQ(r.lastLine(), line("word_stage12_10_1"));
    r.closeLine();
    EXPECT_EQ(r.step(3), 2);
    EXPECT_EQ(r.stepRow(3), 2);
    EXPECT_EQ(r.count(se(setSE)), 1);
    EXPECT_EQ(r.dialAngle(1), 180);
    EXPECT_EQ(r.dialAngle(2), 225);
    EXPECT_EQ(r.dialAngle(3), 90);
    // Turned on, the water cools: 1 again.
    r.dial(2);
    EXPECT_EQ(r.lastLine(), line("word_stage12_10_2"));
    r.closeLine();
    EXPECT_EQ(r.step(3), 1);
    EXPECT_EQ(r.stepRow(3), 1);
    EXPECT_EQ(r.dialAngle(2), 270);
    // 360 counts as 0: seven more eighths come back to the setting.
    for (int i = 0; i < 7; ++i) r.dial(2);
    EXPECT_EQ(r.lastLine(), line("word_stage12_10_1"));
    r.closeLine();
    EXPECT_EQ(r.dialAngle(2), 225);
    // A new visit builds the dials at the hot setting.
    r.revisit(3);
    EXPECT_EQ(r.dialAngle(1), 180);
    EXPECT_EQ(r.dialAngle(2), 225);
    EXPECT_EQ(r.dialAngle(3), 90);
}

// The border between turning and a mere line depends on how the towel hangs. In frame 1 y 285 is
// too high and 290 turns it; in frame 2 it is enough to touch at 282, while 279 is too high. The
// last check shows that a new visit starts in frame 1.
TEST(Room12, TowelTurnsOnlyWhenTouchedLow) {
    Room12 r;
    r.enter(3);
    auto* towel = dynamic_cast<const eng::Sprite*>(r.find("stage12/img/object/towel.png"));
    ASSERT_TRUE(towel);
    EXPECT_EQ(towel->currentFrame(), 1);
    EXPECT_EQ(r.say(100, 285), "word_stage12_9");
    EXPECT_EQ(towel->currentFrame(), 1);
    r.tap(100, 290);
    EXPECT_FALSE(r.lineShown());
    EXPECT_EQ(towel->currentFrame(), 2);
    r.tap(100, 282);
    EXPECT_EQ(towel->currentFrame(), 1);
    r.tap(100, 320);
    EXPECT_EQ(towel->currentFrame(), 2);
    EXPECT_EQ(r.say(100, 279), "word_stage12_9");
    EXPECT_EQ(towel->currentFrame(), 2);
    r.revisit(3);
    // The revisit builds a new scene, so the old sprite pointer must be replaced before it is
    // read.
    towel = dynamic_cast<const eng::Sprite*>(r.find("stage12/img/object/towel.png"));
    EXPECT_EQ(towel->currentFrame(), 1);
}

// ---- view 4 -------------------------------------------------------------------------------

TEST(Room12, BallInTheDrainWithTheTapClosedFillsTheTubWhenTheTapOpens) {
    Room12 r;
    r.enter(4);
    EXPECT_EQ(r.say(45, 320), "word_stage12_8_2");
    EXPECT_EQ(r.say(160, 240), "word_stage12_7_1");
    r.select(kBall);
    r.drain();
    EXPECT_EQ(r.lastLine(), line("word_stage12_8_1"));
    r.closeLine();
    EXPECT_EQ(r.st().item_flag[kBall], 2);
    EXPECT_EQ(r.row("ITEM", "FLAG", kBall), 2);
    // Placing the ball also clears the selection, so the next touch on the drain is one with empty
    // hands.
    EXPECT_EQ(r.st().itemSelect_flag, 0);
    EXPECT_TRUE(r.shown("rubber_ball"));
    EXPECT_FALSE(r.shown("water_4"));
    // The tap is closed, so the ball alone changes nothing in step 2; the tub fills in view 1,
    // when the handle is turned.
    EXPECT_EQ(r.step(2), 0);
    EXPECT_EQ(r.say(45, 320), "word_stage12_8_1");
    r.enter(1, "stage12.view4");
    r.tapHandle();
    r.closeLine();
    EXPECT_EQ(r.step(2), 3);
    EXPECT_EQ(r.st().item_flag[kBall], 3);
    EXPECT_EQ(r.row("ITEM", "FLAG", kBall), 3);
    // The tub is full: view 4 counts the tap as closed, and the store learns it later.
    r.enter(4, "stage12.view1");
    EXPECT_TRUE(r.shown("water_4"));
    EXPECT_FALSE(r.shown("steam"));
    EXPECT_EQ(r.step(2), 2);
    EXPECT_EQ(r.stepRow(2), 3);
    EXPECT_EQ(r.say(160, 240), "word_stage12_7_2");
    r.enter(1, "stage12.view4");
    EXPECT_FALSE(r.shown("water_1"));
    // Opens the tap again from 2, which brings the live step back to the 3 that the store has held
    // meanwhile.
    r.tapHandle();
    EXPECT_EQ(r.lastLine(), line("word_stage12_4_2"));
    r.closeLine();
    EXPECT_EQ(r.step(2), 3);
    EXPECT_EQ(r.stepRow(2), 3);
}

// With water already running, the ball goes directly to flag 3 and step 2 from 1 to 3, without a
// further touch on the handle. Compare the ball's flag 2 when the tap is closed.
TEST(Room12, BallIntoTheRunningTapFillsAtOnce) {
    Room12 r;
    r.step(2) = 1;
    r.enter(4);
    r.select(kBall);
    r.drain();
    r.closeLine();
    EXPECT_EQ(r.step(2), 3);
    EXPECT_EQ(r.stepRow(2), 3);
    EXPECT_EQ(r.st().item_flag[kBall], 3);
    EXPECT_TRUE(r.shown("water_4"));
    EXPECT_EQ(r.say(160, 240), "word_stage12_7_2");
    EXPECT_EQ(r.say(30, 250), "word_stage12_8_3");
}

// Starts from a full, hot tub. The additive skips the waiting state 2 and goes to 3 at once, so
// its own picture never shows and the key is there as soon as the line is closed.
TEST(Room12, AdditiveDissolvesInHotWaterAndLeavesTheKey) {
    Room12 r;
    r.st().item_flag[kBall] = 3;
    r.step(2) = 2;
    r.step(3) = 2;
    r.enter(4);
    EXPECT_TRUE(r.shown("steam"));
    EXPECT_EQ(r.say(160, 240), "word_stage12_7_3");
    r.select(kAdditive);
    r.tub();
    EXPECT_EQ(r.lastLine(), line("word_stage12_15_1"));
    r.closeLine();
    EXPECT_EQ(r.st().item_flag[kAdditive], 3);
    EXPECT_EQ(r.row("ITEM", "FLAG", kAdditive), 3);
    EXPECT_FALSE(r.shown("bath_additive"));
    ASSERT_TRUE(r.keyShown());
    r.tap(160, 330);
    EXPECT_EQ(r.lastLine(), line("word_stage12_17_1"));
    r.closeLine();
    EXPECT_EQ(r.st().key_flag[keyID_dining], 0);
    // Leaving after the first touch starts the count again.
    r.revisit(4);
    r.tap(160, 330);
    EXPECT_EQ(r.lastLine(), line("word_stage12_17_1"));
    r.closeLine();
    r.tap(160, 330);
    EXPECT_EQ(r.lastLine(), line("word_stage12_17_2"));
    EXPECT_EQ(r.count(se(getSE)), 1);
    EXPECT_EQ(r.st().key_flag[keyID_dining], 1);
    EXPECT_EQ(r.row("KEY", "FLAG", keyID_dining), 1);
    r.closeAll();
    EXPECT_FALSE(r.keyShown());
    r.revisit(4);
    EXPECT_FALSE(r.keyShown());
}

// In cold water the additive stays at 2. Heat is looked at when view 4 is entered: with step 3 at
// 2 the flag becomes 3 and the key appears, with 1 it stays as it is.
TEST(Room12, AdditiveInColdWaterWaitsForTheHeat) {
    struct Case {
        int heat_at_entry;
        bool dissolves;
    };
    for (Case c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.heat_at_entry);
        Room12 r;
        r.st().item_flag[kBall] = 3;
        r.step(2) = 2;
        r.step(3) = 1;
        r.enter(4);
        r.select(kAdditive);
        r.tub();
        EXPECT_EQ(r.lastLine(), line("word_stage12_15_1"));
        r.closeLine();
        EXPECT_EQ(r.st().item_flag[kAdditive], 2);
        EXPECT_EQ(r.row("ITEM", "FLAG", kAdditive), 2);
        ASSERT_TRUE(r.shown("bath_additive"));
        EXPECT_FALSE(r.keyShown());
        // The same spot holds the key once the additive has dissolved; until then the additive
        // answers.
        EXPECT_EQ(r.say(160, 330), "word_stage12_16");
        r.step(3) = c.heat_at_entry;  // the dials, turned in view 3
        r.revisit(4);
        EXPECT_EQ(r.st().item_flag[kAdditive], c.dissolves ? 3 : 2);
        EXPECT_EQ(r.row("ITEM", "FLAG", kAdditive), c.dissolves ? 3 : 2);
        EXPECT_EQ(r.keyShown(), c.dissolves);
        EXPECT_EQ(r.shown("bath_additive"), !c.dissolves);
        if (!c.dissolves) continue;
        // Dissolved, it stays so when the water cools.
        r.step(3) = 1;
        r.revisit(4);
        EXPECT_TRUE(r.keyShown());
        EXPECT_FALSE(r.shown("steam"));
    }
}

// A refused use must cost nothing: the flag stays at 1 and the selection is kept, so the player
// can try again once the tub is full.
TEST(Room12, AdditiveOnTheEmptyTubStaysSelected) {
    Room12 r;
    r.enter(4);
    r.select(kAdditive);
    EXPECT_EQ(r.say(160, 240), "word_stage12_15_2");
    EXPECT_EQ(r.st().item_flag[kAdditive], 1);
    EXPECT_EQ(r.st().itemSelect_flag, kAdditive);
    r.tap(160, 105);
    ASSERT_EQ(r.sub(), 2);
    EXPECT_EQ(r.say(160, 200), "word_stage12_6");
}

// The button is visible in this room, but a touch gives a warning line and the form stays 1.
TEST(Room12, FormButtonRefusesTheChangeHere) {
    Room12 r;
    r.enter(3);
    ASSERT_TRUE(r.o().transBtn->visible);
    r.rt.tap(r.o().transBtn->x, r.o().transBtn->y);
    EXPECT_EQ(r.lastLine(), line("word_danger_water_2"));
    EXPECT_EQ(r.st().chara_flag, 1);
}

// ---- the whole room -----------------------------------------------------------------------

TEST(Room12, TheChainFromStopperToKey) {
    Room12 r;
    r.enter(1);
    r.stopper();
    r.closeLine();
    r.stopper();
    r.closeLine();
    r.mirror();
    r.behindMirror();
    r.tap(200, 260);
    r.closeAll();
    r.down();
    r.enter(2, "stage12.view1");
    r.tap(40, 330);
    for (int b : {1, 2, 1, 1, 2, 1}) r.boxButton(b);
    r.closeLine();
    r.boxFront();
    r.tap(160, 260);
    r.closeAll();
    r.down();
    r.enter(3, "stage12.view2");
    r.tap(215, 350);
    for (int k : {3, 5, 9, 1, 2, 8}) r.panelButton(k);
    r.wait(1100);
    r.down();
    r.enter(4, "stage12.view3");
    r.select(kBall);
    r.drain();
    r.closeLine();
    // The ball is in place before the tap is opened, so this touch fills the tub. The dials come
    // next because they refuse to turn before that.
    r.enter(1, "stage12.view4");
    r.tapHandle();
    r.closeLine();
    r.enter(3, "stage12.view1");
    r.tap(215, 350);
    // The number of turns picks the dial: 4 for dial 1, 5 for dial 2 and 2 for dial 3. The three
    // counts differ, which is what makes this choice possible.
    for (int n : {4, 5, 2})
        for (int i = 0; i < n; ++i) r.dial(n == 4 ? 1 : n == 5 ? 2 : 3);
    EXPECT_EQ(r.lastLine(), line("word_stage12_10_1"));
    r.closeLine();
    r.down();
    r.enter(4, "stage12.view3");
    // The water is hot by now, so the additive dissolves at once and the key can be touched twice
    // in this same visit.
    r.select(kAdditive);
    r.tub();
    r.closeLine();
    r.tap(160, 330);
    r.closeLine();
    r.tap(160, 330);
    r.closeAll();
    EXPECT_EQ(r.st().key_flag[keyID_dining], 1);
    EXPECT_EQ(r.row("KEY", "FLAG", keyID_dining), 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", kAdditive), 3);
    EXPECT_EQ(r.row("ITEM", "FLAG", kBall), 3);
}

// Visits the four views in their starting state, so pictures that appear only after progress are
// not covered by this check.
TEST(Room12, EveryPictureIsDrawn) {
    Room12 r(HarnessOptions{.roots = Roots::ArtOnly});
    std::set<std::string> missing;
    auto collect = [&] {
        for (auto& p : r.missingPictures()) missing.insert(p);
    };
    for (int v = 1; v <= 4; ++v) {
        r.enter(v);
        collect();
    }
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << list;
}
