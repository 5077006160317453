// Room 8, the secret room: the passage both ways, the key cover, the wall buttons, the keyhole,
// the six eyes and their two codes, the drug, the floor and the column below it.
#include <set>

#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// These numbers index item_flag and the saved ITEM rows, and are the values itemSelect_flag takes.
// For the items found here 0 means not taken yet, and 1 means carried. The key goes on to 2 when
// it is turned in the keyhole, the padlock to 3 when it is locked on the column.
constexpr int kPadlockKey = 2, kPadlock = 3, kScrewdriver = 9, kKey = 34, kDrug = 35;
// Eye centres: top, upper left, upper right, lower left, lower right, bottom.
constexpr double kEyeAt[6][2] = {{160, 150}, {80, 200},  {240, 200},
                                 {80, 270},  {240, 270}, {160, 320}};
using Eyes = std::vector<int>;

// Room 8, its views entered as from another of them unless the caller says.
struct Room8 : RoomHarness {
    // The harness is built first and chara_flag is set right after it, before a test can enter a
    // view. Passing another room in o changes the roots and the like, but not the default entry
    // from view 1.
    explicit Room8(const HarnessOptions& o = {})
        : RoomHarness(8, o, {.from = "stage8.view1", .frames = 2}) {
        st().chara_flag = 2;
    }
    // Taps and closes the line it shows; the last line's key, or "" when none showed.
    std::string say(double x, double y) {
        // The mark is taken before the tap, so a line from an earlier tap still in the trace is
        // not mistaken for this tap's answer.
        const size_t m = mark();
        tap(x, y);
        std::string key;
        for (const auto& t : since(m))
            if (t.rfind("line ", 0) == 0) key = t.substr(7);
        if (lineShown()) closeLine();
        if (o().mask_flag == "item") tapMask();  // a pick-up's bag
        return key;
    }
    // Each eye sprite names its picture by a number used as sequence name, so the row compares
    // directly with an Eyes value. View 2 has to be the one entered, as the eyes are looked up by
    // name.
    std::vector<int> eyes() {
        std::vector<int> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(std::stoi(
                dynamic_cast<eng::Sprite*>(find("eye_" + std::to_string(i)))->sequence()));
        return out;
    }
    // Taps each eye as many times as `taps` says, closing any line.
    void tapEyes(const std::vector<int>& taps) {
        // The eyes are worked through in the order of kEyeAt, which is also the order eye_1 to
        // eye_6 of eyes(). A code is therefore completed by the last tap of the last eye with a
        // count above 0. `taps` needs six entries.
        for (size_t i = 0; i < 6; ++i)
            for (int k = 0; k < taps[i]; ++k) say(kEyeAt[i][0], kEyeAt[i][1]);
    }
    // The wall buttons of view 3: 'L' and 'R'.
    void press(const std::string& seq) {
        // A character other than 'L' presses the right button. Lines are not closed here, so a
        // test that goes on after the solving press closes the line itself.
        for (char c : seq) tap(c == 'L' ? 100 : 220, 240);
    }
    // An item locked into place: the lock's sound, its new state saved, the selection gone and
    // its picture in the room.
    void expectLockedIn(int item, int state, const std::string& picture) {
        // Clear the trace before the tap that locks the item in, or an older lock sound would
        // satisfy this check.
        EXPECT_TRUE(has(se(lockSE)));
        EXPECT_EQ(st().item_flag[item], state);
        // Memory and the saved row are compared separately, since a state that changed but was not
        // written would be lost on resuming.
        EXPECT_EQ(row("ITEM", "FLAG", item), state);
        EXPECT_EQ(st().itemSelect_flag, 0);
        EXPECT_TRUE(find(picture)->visible);
    }
    // View 2 with the key already turned, so that the eyes cycle.
    void keyTurned(int floor = 1, int wall = 1) {
        // This sets state only. The pictures follow when view 2 is entered afterwards. The
        // defaults stand for cover off and wall buttons solved; 2 in floor means code B is in, 2
        // in wall that code A is in.
        st().step[8][1] = floor;
        st().step[8][2] = wall;
        st().item_flag[kKey] = 2;
    }
};

// Taps from all eyes at picture 2 (the key just turned) and from all at picture 6 (a code in).
const Eyes kCodeAFrom2 = {0, 1, 2, 3, 3, 0}, kCodeBFrom2 = {3, 0, 3, 2, 1, 1};
// The cycle runs 2, 3, 4, 5 and back to 2, while 6 steps to 2, so each count from 6 is one higher
// than from 2. Code A ends on 2 3 4 5 5 2 both ways: the second eye needs one tap from 2 (to 3)
// and two from 6 (to 2, then 3). Code B ends on 5 2 5 4 3 3.
const Eyes kCodeAFrom6 = {1, 2, 3, 4, 4, 1}, kCodeBFrom6 = {4, 1, 4, 3, 2, 2};

}  // namespace

TEST(Room8, ArrivingThroughThePassageSavesTheRoomAndOpensPlay) {
    Room8 r;
    // Header and view buttons are hidden first, so finding them visible later proves that the
    // arrival switched them on.
    r.game->visible_header(false);
    r.game->visible_leftBtn_rightBtn(false, false);
    r.trace.clear();
    r.enterNow("stage8.view1", {{"old_scene_ID", "stage10.view1"}, {"passage", "secret"}}, 2);
    EXPECT_EQ(r.st().stage, 8);
    EXPECT_EQ(r.st().view, 1);
    EXPECT_EQ(r.row("SAVE", "STAGE", 1), 8);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
    EXPECT_EQ(r.count(kRoomMusic), 1);
    EXPECT_TRUE(r.o().header_bg->visible);
    EXPECT_TRUE(r.o().chara->visible);
    EXPECT_TRUE(r.o().itemBtn->visible);
    EXPECT_TRUE(r.viewButtonsShown());
    // Turning to view 2 saves the view only and keeps the music.
    r.trace.clear();
    // This is a turn within the room, so the trace is cleared beforehand and the count of the
    // music must stay at 0.
    r.tap(285, 450);
    r.wait(600);
    EXPECT_EQ(r.scene(), "stage8.view2");
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 2);
    EXPECT_EQ(r.count(kRoomMusic), 0);
}

// Cancel is tried before OK in the same visit, which also shows that a refused alert can be raised
// again by the same tap.
TEST(Room8, ThePassageOfViewThreeLeadsBackToRoomTen) {
    Room8 r;
    r.enter(3, "title");
    r.tap(160, 190);
    ASSERT_EQ(r.alert(), "word_stage8_1 | OK | Cancel");
    r.choose(2);
    EXPECT_EQ(r.alert(), "");
    // The wait is longer than the 1000 ms fade used by the passage, so a scene change started by
    // Cancel would have ended by now and shown in scene().
    r.wait(1100);
    EXPECT_EQ(r.scene(), "stage8.view3");
    EXPECT_FALSE(r.has(kMusicStop));
    EXPECT_TRUE(r.viewButtonsShown());

    r.tap(160, 190);
    r.choose(1);
    EXPECT_TRUE(r.has(kMusicStop));
    EXPECT_TRUE(r.has(se(footstepSE, 2)));
    // The passage is left with footsteps and not with the sound of a door, unlike what a reader
    // may expect of an exit.
    EXPECT_FALSE(r.has(se(doorSE)));
    EXPECT_TRUE(r.has("scene stage10.view1 fade 1000"));
    EXPECT_FALSE(r.o().header_bg->visible);
    EXPECT_TRUE(r.viewButtonsHidden());
    r.wait(1100);
    EXPECT_EQ(r.scene(), "stage10.view1");
}

// step[8][1] carries the cover first and the floor later: 0 is cover on, 1 cover off, and code B
// raises it to 2. The test follows it from 0 to 1 and checks that the key can be had from then on.
TEST(Room8, KeyCoverTakesTheScrewdriverAndFreesTheKey) {
    Room8 r;
    r.enter(3);
    // The cover lies over the key: the key cannot be taken yet.
    EXPECT_EQ(r.say(40, 230), "word_stage8_8_2");
    EXPECT_EQ(r.st().item_flag[kKey], 0);
    r.select(1);  // another item
    EXPECT_EQ(r.say(40, 180), "word_stage8_8_2");
    // The wrong item must leave the counter alone as well as show the refusal.
    EXPECT_EQ(r.st().step[8][1], 0);

    r.select(kScrewdriver);
    r.trace.clear();
    EXPECT_EQ(r.say(40, 180), "word_stage8_8_1");
    EXPECT_TRUE(r.has(se(okuSE)));
    EXPECT_EQ(r.st().step[8][1], 1);
    // The third argument of row is the counter and the fourth the room, so this is the saved copy
    // of step[8][1].
    EXPECT_EQ(r.row("STEP", "FLAG", 1, 8), 1);
    EXPECT_EQ(r.st().item_flag[kScrewdriver], 1);  // kept, and still selected
    EXPECT_EQ(r.st().itemSelect_flag, kScrewdriver);
    EXPECT_FALSE(r.find("key_cover_1")->visible);
    EXPECT_TRUE(r.find("key_cover_2")->visible);
    EXPECT_EQ(r.say(40, 391), "word_stage8_8_3");

    // No item is needed for the key itself: the screwdriver is still selected from the step above
    // and does not get in the way.
    EXPECT_EQ(r.say(40, 210), "word_stage8_7");
    EXPECT_EQ(r.st().item_flag[kKey], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", kKey), 1);
    // Taken: not drawn again, and the empty recess answers nothing.
    r.enter(3);
    EXPECT_FALSE(r.find("key_1")->visible);
    EXPECT_TRUE(r.find("key_cover_2")->visible);
    EXPECT_EQ(r.say(40, 210), "");
    EXPECT_EQ(r.st().step[8][1], 1);
}

TEST(Room8, WallButtonSequences) {
    struct Case {
        const char* presses;
        bool solved;
    };
    // The expected results follow one rule: the last seven presses must spell LLRRRLR. LLLRRRLR
    // ends in it and counts, so a third L does not spoil the start. LLRRRRLR ends in LRRRRLR and
    // fails on the fourth R. LLRRRLLRRRLR fails at its seventh press, yet its last seven are right
    // again.
    for (Case c : {Case{"LLRRRLR", true}, Case{"RLLRRRLR", true}, Case{"LLLRRRLR", true},
                   Case{"LLRRRLLRRRLR", true}, Case{"LLRRRRLR", false}, Case{"LRLRRRLR", false},
                   Case{"LLRRRL", false}, Case{"LLRRLR", false}}) {
        SCOPED_TRACE(c.presses);
        Room8 r;
        r.enter(3);
        r.tap(160, 360);
        ASSERT_EQ(r.room()->shownSub(), 2);
        EXPECT_TRUE(r.downShown());
        EXPECT_TRUE(r.viewButtonsHidden());
        r.press(c.presses);
        EXPECT_EQ(r.st().step[8][2], c.solved ? 1 : 0);
        // The exact count shows that the line comes once for a solved row and stays away for the
        // others, where has() would miss a repeat.
        EXPECT_EQ(r.count("line 1 word_stage8_10"), c.solved ? 1 : 0);
        EXPECT_EQ(r.has(se(setSE)), c.solved);
        EXPECT_EQ(r.row("STEP", "FLAG", 2, 8), c.solved ? 1 : 0);
    }
}

TEST(Room8, WallButtonsCountForOneVisitAndStopOnceSolved) {
    Room8 r;
    r.enter(3);
    r.tap(160, 360);
    r.press("LLRRR");
    r.enter(3);  // the count starts again
    r.tap(160, 360);
    // With the five presses before the new visit these two would complete LLRRRLR, so the counter
    // staying at 0 shows that nothing was carried over.
    r.press("LR");
    EXPECT_EQ(r.st().step[8][2], 0);
    // The stray L and R just pressed do not matter, since the row of seven starts afresh after
    // them.
    r.press("LLRRRLR");
    ASSERT_EQ(r.st().step[8][2], 1);
    // The solving line is still open here and has to go before the next presses can show whether
    // they bring up another.
    r.closeLine();
    r.trace.clear();
    r.press("LLRRRLR");
    EXPECT_TRUE(r.lines().empty());
    EXPECT_FALSE(r.has(se(setSE)));
    r.tap(35, 450);  // down
    EXPECT_EQ(r.room()->shownSub(), 1);
    EXPECT_TRUE(r.viewButtonsShown());
    // Once code A has been entered they stay silent too.
    r.st().step[8][2] = 2;
    // Entering again makes the view read the counter set above. Had a correct row been accepted
    // now, step[8][2] would drop from 2 to 1 and code A would be undone.
    r.enter(3);
    r.tap(160, 360);
    r.press("LLRRRLR");
    EXPECT_EQ(r.st().step[8][2], 2);
    EXPECT_TRUE(r.lines().empty());
}

// Two conditions guard the keyhole: step[8][2] must be at least 1 for the seventh eye to be gone,
// and the key must be the selected item. Each is tried without the other before both are met.
TEST(Room8, Keyhole) {
    Room8 r;
    r.carry(kKey, false);
    r.enter(2);
    EXPECT_TRUE(r.find("eye_keyhole")->visible);
    EXPECT_EQ(r.say(160, 235), "word_stage8_5");  // the seventh eye covers it
    r.select(kKey);
    EXPECT_EQ(r.say(160, 235), "word_stage8_5");
    EXPECT_EQ(r.st().item_flag[kKey], 1);

    r.st().step[8][2] = 1;  // the wall buttons are solved
    // The key is still selected from the refused try above. Without this reset the first tap on
    // the open keyhole would turn it, and the answer for an empty hand could not be seen.
    r.st().itemSelect_flag = 0;
    r.enter(2);
    EXPECT_FALSE(r.find("eye_keyhole")->visible);
    EXPECT_FALSE(r.find("key_2")->visible);
    EXPECT_EQ(r.eyes(), Eyes(6, 1));
    EXPECT_EQ(r.say(160, 235), "word_stage8_6_3");
    r.select(kScrewdriver);
    EXPECT_EQ(r.say(160, 235), "word_stage8_6_3");
    r.select(kKey);
    r.trace.clear();
    EXPECT_EQ(r.say(160, 235), "word_stage8_6_2");
    r.expectLockedIn(kKey, 2, "key_2");
    // The eyes change from 1 to 2 at the turn itself, without the view being entered again.
    EXPECT_EQ(r.eyes(), Eyes(6, 2));
    EXPECT_EQ(r.say(160, 235), "word_stage8_6_4");
    r.enter(2);
    EXPECT_TRUE(r.find("key_2")->visible);
    EXPECT_EQ(r.say(160, 235), "word_stage8_6_4");
}

// The eyes rest at picture 1 at both ends of the puzzle, and only the line tells the two apart. In
// neither state may a tap move them, which is why they are read again after the taps.
TEST(Room8, EyesBeforeTheKeyAndAfterBothCodes) {
    Room8 r;
    r.st().step[8][2] = 1;
    r.enter(2);
    for (auto& at : kEyeAt) EXPECT_EQ(r.say(at[0], at[1]), "word_stage8_5");
    EXPECT_EQ(r.eyes(), Eyes(6, 1));
    r.keyTurned(2, 2);
    r.enter(2);
    EXPECT_EQ(r.eyes(), Eyes(6, 1));
    for (auto& at : kEyeAt) EXPECT_EQ(r.say(at[0], at[1]), "word_stage8_17");
    EXPECT_EQ(r.eyes(), Eyes(6, 1));
}

TEST(Room8, EyeCodesInEitherOrder) {
    struct Case {
        const char* name;
        Eyes first, second;
        // It indexes step[8] directly, so 3 minus it gives the other counter: 2 leads to 1 and 1
        // leads to 2.
        int first_counter;  // 2: step[8][2] (code A), 1: step[8][1] (code B)
    };
    for (const Case& c : {Case{"A then B", kCodeAFrom2, kCodeBFrom6, 2},
                          Case{"B then A", kCodeBFrom2, kCodeAFrom6, 1}}) {
        SCOPED_TRACE(c.name);
        Room8 r;
        r.keyTurned();
        r.enter(2);
        EXPECT_EQ(r.eyes(), Eyes(6, 2));
        // The eyes stand at 2, so the counts from 2 apply. The first code sets them all to 6, and
        // that is why the second row of taps is counted from 6.
        r.tapEyes(c.first);
        EXPECT_EQ(r.count("line 1 word_stage8_11"), 1);
        EXPECT_TRUE(r.inOrder({se(getSE), se(hikizuriSE), "line 1 word_stage8_11"}));
        EXPECT_EQ(r.eyes(), Eyes(6, 6));
        EXPECT_EQ(r.st().step[8][c.first_counter], 2);
        // The first code must raise its own counter and leave the other at 1, or the second code
        // would be taken as entered already.
        EXPECT_EQ(r.st().step[8][3 - c.first_counter], 1);
        EXPECT_EQ(r.row("STEP", "FLAG", c.first_counter, 8), 2);

        r.tapEyes(c.second);
        EXPECT_EQ(r.count("line 1 word_stage8_11"), 2);
        EXPECT_EQ(r.st().step[8][1], 2);
        EXPECT_EQ(r.st().step[8][2], 2);
        EXPECT_EQ(r.row("STEP", "FLAG", 1, 8), 2);
        EXPECT_EQ(r.row("STEP", "FLAG", 2, 8), 2);
        EXPECT_EQ(r.eyes(), Eyes(6, 1));  // at rest
    }
}

// With step[8][2] at 2 the row of code A is just another row. The eyes stay where the taps left
// them, while a recognised code would have set all six to another picture.
TEST(Room8, ACodeAlreadyEnteredIsNotRecognisedAgain) {
    Room8 r;
    r.keyTurned(1, 2);  // code A is in
    r.enter(2);
    EXPECT_EQ(r.eyes(), Eyes(6, 6));
    r.trace.clear();
    r.tapEyes(kCodeAFrom6);
    EXPECT_EQ(r.eyes(), (Eyes{2, 3, 4, 5, 5, 2}));
    EXPECT_TRUE(r.lines().empty());
    EXPECT_FALSE(r.has(se(getSE)));
    EXPECT_EQ(r.st().step[8][1], 1);
    // A row that matches neither code says nothing either; the cycle 5 -> 2 wraps.
    r.enter(2);
    // From 6 the five taps run 2, 3, 4, 5, 2. Picture 6 is not part of the cycle, so an eye cannot
    // be tapped back to it.
    r.tapEyes({5, 0, 0, 0, 0, 0});
    EXPECT_EQ(r.eyes(), (Eyes{2, 6, 6, 6, 6, 6}));
    EXPECT_TRUE(r.lines().empty());
}

TEST(Room8, EyesStartEachVisitFromTheSavedState) {
    struct Case {
        int floor, wall, key;
        int picture;
    };
    // The picture comes from three saved values. Without the turned key it is 1 whatever the
    // counters say. With the key it is 2 while no code is in, 6 once one of them is, and 1 again
    // when both are.
    for (Case c : {Case{0, 0, 0, 1}, Case{1, 1, 1, 1}, Case{1, 1, 2, 2}, Case{1, 2, 2, 6},
                   Case{2, 1, 2, 6}, Case{2, 2, 2, 1}}) {
        SCOPED_TRACE(std::to_string(c.floor) + std::to_string(c.wall) + std::to_string(c.key));
        Room8 r;
        r.st().step[8][1] = c.floor;
        r.st().step[8][2] = c.wall;
        r.st().item_flag[kKey] = c.key;
        r.enter(2);
        EXPECT_EQ(r.eyes(), Eyes(6, c.picture));
        if (c.picture == 1 || c.key != 2) continue;
        // A half-entered code goes with the visit.
        r.tapEyes({1, 2, 0, 0, 0, 0});
        // Another view is entered in between, so view 2 is really left before its eyes are read
        // again.
        r.enter(3);
        r.enter(2);
        EXPECT_EQ(r.eyes(), Eyes(6, c.picture));
    }
}

// The cover over the drug and the close-up of view 1 both wait for code A. With the wall buttons
// solved and step[8][2] at 1 they must still be shut.
TEST(Room8, DrugBehindTheWallCover) {
    Room8 r;
    r.st().step[8][2] = 1;
    r.enter(1);
    EXPECT_EQ(r.say(110, 170), "word_stage8_4");
    EXPECT_EQ(r.say(110, 206), "");  // the drug's edge below the cover: not yet
    EXPECT_EQ(r.st().item_flag[kDrug], 0);
    EXPECT_EQ(r.say(250, 120), "");  // the close-up stays shut
    EXPECT_EQ(r.room()->shownSub(), 1);

    r.st().step[8][2] = 2;
    r.enter(1);
    EXPECT_FALSE(r.find("wall_cover")->visible);
    r.trace.clear();
    // The tap lands where the cover was, so the drug has to be uncovered and not merely drawn.
    EXPECT_EQ(r.say(110, 180), "word_stage8_3");
    EXPECT_TRUE(r.has(se(getSE)));
    EXPECT_EQ(r.st().item_flag[kDrug], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", kDrug), 1);
    r.enter(1);
    EXPECT_FALSE(r.find("drug")->visible);
    EXPECT_EQ(r.say(110, 180), "");
}

TEST(Room8, CloseUpsOpenOnceCodeAIsIn) {
    struct Case {
        int view;
        double x, y;
    };
    for (Case c : {Case{1, 250, 120}, Case{2, 30, 110}}) {
        SCOPED_TRACE(c.view);
        Room8 r;
        r.enter(c.view);
        r.tap(c.x, c.y);
        EXPECT_EQ(r.room()->shownSub(), 1);
        EXPECT_TRUE(r.lines().empty());
        // A change of state does not reach a view that is already built, so the view is entered
        // again before the second tap.
        r.st().step[8][2] = 2;
        r.enter(c.view);
        r.tap(c.x, c.y);
        ASSERT_EQ(r.room()->shownSub(), 2);
        EXPECT_TRUE(r.downShown());
        EXPECT_TRUE(r.viewButtonsHidden());
        EXPECT_EQ(r.say(170, 270), "word_stage8_12");
        r.tap(35, 450);
        EXPECT_EQ(r.room()->shownSub(), 1);
        EXPECT_FALSE(r.downShown());
        EXPECT_TRUE(r.viewButtonsShown());
    }
}

// This needs code B alone: step[8][2] is left at 0 throughout. View 4 belongs to the same room, so
// the way down and up neither stops nor restarts the music.
TEST(Room8, FloorOpensAfterCodeBAndLeadsBelow) {
    Room8 r;
    r.enter(1);
    EXPECT_EQ(r.say(125, 310), "word_stage8_16");
    EXPECT_EQ(r.alert(), "");
    r.st().step[8][1] = 2;
    r.enter(1);
    EXPECT_FALSE(r.find("floor_cover")->visible);
    r.tap(125, 310);
    ASSERT_EQ(r.alert(), "word_stage8_2 | OK | Cancel");
    r.choose(2);
    // Longer than the 1000 ms fade to view 4, so a descent begun in spite of Cancel would show.
    r.wait(1100);
    EXPECT_EQ(r.scene(), "stage8.view1");
    EXPECT_TRUE(r.viewButtonsShown());

    r.tap(125, 310);
    r.choose(1);
    EXPECT_TRUE(r.has(se(footstepSE, 2)));
    EXPECT_TRUE(r.has("scene stage8.view4 fade 1000"));
    EXPECT_FALSE(r.has(kMusicStop));
    EXPECT_TRUE(r.viewButtonsHidden());
    r.wait(1100);
    ASSERT_EQ(r.scene(), "stage8.view4");
    EXPECT_EQ(r.st().view, 4);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 4);
    EXPECT_TRUE(r.viewButtonsHidden());
    EXPECT_TRUE(r.downShown());
    EXPECT_EQ(r.count(kRoomMusic), 0);

    // Up again: the footsteps, a slow fade, and view 1 shows the view buttons.
    r.trace.clear();
    r.tap(35, 450);
    EXPECT_TRUE(r.has(se(footstepSE, 2)));
    EXPECT_TRUE(r.has("scene stage8.view1 fade 1000"));
    r.wait(1100);
    EXPECT_EQ(r.scene(), "stage8.view1");
    EXPECT_TRUE(r.viewButtonsShown());
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
    EXPECT_EQ(r.count(kRoomMusic), 0);
}

// Coming from the title the music must start and the header return, as in other views, but view 4
// is left by its down button alone. The view buttons appear when view 1 is reached.
TEST(Room8, ResumeBelowTheFloorShowsNoViewButtons) {
    Room8 r;
    r.st().step[8][1] = 2;
    r.game->visible_header(false);
    r.game->visible_chara(false);
    r.trace.clear();
    r.enterNow("stage8.view4", {{"old_scene_ID", "title"}}, 2);
    EXPECT_EQ(r.count(kRoomMusic), 1);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 4);
    EXPECT_TRUE(r.o().header_bg->visible);
    EXPECT_TRUE(r.o().chara->visible);
    EXPECT_TRUE(r.o().itemBtn->visible);
    EXPECT_TRUE(r.viewButtonsHidden());
    EXPECT_TRUE(r.downShown());
    r.tap(35, 450);
    r.wait(1100);
    EXPECT_EQ(r.scene(), "stage8.view1");
    EXPECT_TRUE(r.viewButtonsShown());
}

TEST(Room8, BelowTheFloorBandAndColumn) {
    struct Case {
        double x, y;
        const char* line;  // "" when nothing answers
    };
    Room8 r;
    r.st().step[8][1] = 2;
    r.enter(4);
    // The upper band ends at y 159 and the lower one begins at 251; between them nothing answers.
    // The column lies over all of this: 120,165 is in the silent stretch and 100,320 in the lower
    // band, and both give the column's line. No case changes the state, so one room serves them
    // all.
    for (Case c : {Case{250, 100, "word_stage8_13_1"}, Case{250, 159, "word_stage8_13_1"},
                   Case{250, 160, ""}, Case{250, 250, ""}, Case{250, 251, "word_stage8_13_2"},
                   Case{20, 400, "word_stage8_13_2"}, Case{120, 200, "word_stage8_14_2"},
                   Case{100, 320, "word_stage8_14_2"}, Case{120, 165, "word_stage8_14_2"}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(r.say(c.x, c.y), c.line);
    }
}

TEST(Room8, PadlockLockedOnTheColumnAndTakenBack) {
    Room8 r;
    r.st().step[8][1] = 2;
    r.carry(kPadlockKey, false);
    r.select(kPadlock);
    r.enter(4);
    EXPECT_FALSE(r.find("padlock")->visible);
    // Above the column's foot it only shows the column.
    EXPECT_EQ(r.say(100, 250), "word_stage8_14_2");
    EXPECT_EQ(r.st().item_flag[kPadlock], 1);
    r.trace.clear();
    EXPECT_EQ(r.say(100, 320), "word_stage8_14_1");
    r.expectLockedIn(kPadlock, 3, "padlock");

    // Across visits it stays; only the padlock key takes it off.
    r.enter(4, "title");
    ASSERT_TRUE(r.find("padlock")->visible);
    EXPECT_EQ(r.say(140, 370), "word_stage8_15_2");
    r.select(kScrewdriver);
    EXPECT_EQ(r.say(140, 370), "word_stage8_15_2");
    EXPECT_EQ(r.st().item_flag[kPadlock], 3);
    r.select(kPadlockKey);
    r.trace.clear();
    // A plain tap is used because say() would close the line and tap the bag's mask away, and the
    // checks below need the state just after the pick-up.
    r.tap(140, 370);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage8_15_1");
    EXPECT_TRUE(r.has(se(lockSE)));
    EXPECT_EQ(r.st().item_flag[kPadlock], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", kPadlock), 1);
    EXPECT_EQ(r.st().itemSelect_flag, kPadlock);  // the bag opens on it
    EXPECT_EQ(r.o().mask_flag, "item");
    EXPECT_EQ(r.st().item_flag[kPadlockKey], 1);
    EXPECT_FALSE(r.find("padlock")->visible);
}

// The four states step through the covers, the eyes, the turned key and the hanging padlock, each
// with all four views. Names are gathered in a set, so a failure lists each absent picture once
// instead of stopping at the first.
TEST(Room8, EveryPictureTheViewsAskForHasBeenDrawn) {
    Room8 r({.roots = Roots::ArtOnly});
    std::set<std::string> missing;
    struct State {
        int floor, wall, key, padlock;
    };
    for (State s : {State{0, 0, 0, 1}, State{1, 1, 1, 1}, State{1, 1, 2, 1}, State{2, 2, 2, 3}}) {
        r.st().step[8][1] = s.floor;
        r.st().step[8][2] = s.wall;
        r.st().item_flag[kKey] = s.key;
        r.st().item_flag[kPadlock] = s.padlock;
        for (int v = 1; v <= 4; ++v) {
            r.enter(v, "title");
            for (const auto& p : r.missingPictures()) missing.insert(p);
        }
    }
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << list;
}

TEST(Room8, AGameOverClosesTheViewsAlertUnanswered) {
    Room8 r;
    r.enter(3, "title");
    r.tap(160, 190);
    ASSERT_TRUE(r.rt.e().alerts.open());
    r.trace.clear();
    r.game->gameOver(5);
    r.wait(100);
    ASSERT_EQ(r.scene(), "game_over");
    EXPECT_FALSE(r.rt.e().alerts.open());
    // A passage begun by the closed alert would need 1000 ms to fade to room 10, so the scene is
    // read once more after that time. The footsteps belong to the answer OK and must be missing
    // too.
    r.wait(1100);
    EXPECT_EQ(r.scene(), "game_over");
    EXPECT_FALSE(r.has(se(footstepSE, 2)));
}
