/*
 * Drives room 15 by taps and checks the lines, sounds, flags and pictures that answer them. Five
 * conditions, spread over four views, advance a progress picture and, once all are met, raise a
 * cover that hides a knife. One of them is a chain: solving the mirror dials of view 4 takes
 * step(2) from 0 to 1, and only then can the wall pattern of view 2 take it to 2, the value that
 * counts. Starting state is written before enter(), since a view takes its look from the state
 * found there.
 */
#include "game/frame/overlay.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Adds the starting state, the condition setter and the twelve-cell geometry that the tests share.
// Each test, and often each loop pass, builds a new one, so flags and logs do not carry over from
// one case to the next.
struct Room15 : RoomHarness {
    explicit Room15(const HarnessOptions& o = {}) : RoomHarness(15, o, {.frames = 2}) {
        // With 0 here the door in view 3 answers forms 1 and 3 with the dark hall's line before it
        // looks at the knob. The test of that refusal sets it back to 0.
        st().brifhtLevel_hall[2] = 1;
        st().chara_flag = 1;
    }
    // A pick-up's line, then the bag it opened.
    void closeLineAndBag() {
        closeLine();
        tapMask();
    }
    // Every condition but the ones left out.
    void holdAllBut(std::initializer_list<int> missing) {
        // The numbers mean 1 the horn, 2 the wall, 3 the candle, 4 the knob, 5 the paper. Only
        // state is written, so call this before enter(); a view already shown is not rebuilt by
        // it.
        auto out = [&](int c) {
            return std::find(missing.begin(), missing.end(), c) != missing.end();
        };
        step(1) = out(1) ? 0 : 1;
        // A missing wall is left at 1, not 0: the dials count as solved, so a test can go straight
        // to view 2 and have its pattern judged.
        step(2) = out(2) ? 1 : 2;
        step(3) = out(3) ? 0 : 1;
        st().item_flag[21] = out(4) ? 0 : 1;
        st().item_flag[22] = out(5) ? 0 : 1;
    }
    eng::DisplayObject* obj(const std::string& name) { return find("stage15/img/object/" + name); }
    // Null when there is no such object or it is not a sprite. The callers dereference the result
    // at once, so use it only after enter().
    eng::Sprite* progress() { return dynamic_cast<eng::Sprite*>(find("step_mark")); }
    // A cell's centre: at full size in a close-up.
    static std::pair<double, double> cell(int c) {
        // Cells 1 to 6 run down the left column and 7 to 12 down the right, 40 apart from y 150.
        // Cell 9 gives x 180 and row (9 - 1) % 6 + 1 = 3, so y 230.
        return {c <= 6 ? 140.0 : 180.0, 110 + 40.0 * ((c - 1) % 6 + 1)};
    }
    void tapCell(int c) {
        auto [x, y] = cell(c);
        // The dials are tapped at x 160, between the columns, so each tap moves 12 outwards: cell
        // 1 is touched at x 128 and cell 7 at x 192.
        tap(x + (c <= 6 ? -12 : 12), y);  // off the middle, where the mirror's dials lie
    }
    // The top pictures shown, cell by cell.
    std::vector<int> topsShown() {
        std::vector<int> out;
        for (int c = 1; c <= 12; ++c)
            if (find("top" + std::to_string(c))->visible) out.push_back(c);
        // Cells come out in ascending order, so the result can be compared directly with a sorted
        // list such as kWallTarget.
        return out;
    }
};

// The cells whose top picture must remain. All twelve start shown, so tapping 2, 4, 6, 9 and 11
// away leaves this set.
const std::vector<int> kWallTarget{1, 3, 5, 7, 8, 10, 12};

}  // namespace

TEST(Room15, TheHornNeedsTheNightFormAndTwoTouchesInOneVisit) {
    // Only the settled form 1 is refused; a change running either way counts as another form.
    for (int form : {1, 3, 4}) {
        SCOPED_TRACE(form);
        Room15 r;
        r.st().chara_flag = form;
        r.enter(1);
        r.tapThenClose(125, 260);
        if (form == 1) {
            // A refused touch is not counted as the first of two: the same line comes again and
            // step(1) stays 0.
            r.tapThenClose(125, 260);
            EXPECT_EQ(r.count("line 1 word_stage15_5_1"), 2);
        } else {
            EXPECT_EQ(r.lines().back(), "line 1 word_stage15_5_2");
        }
        EXPECT_EQ(r.step(1), 0);
    }
    Room15 r;
    r.st().chara_flag = 2;
    r.enter(1);
    EXPECT_FALSE(r.progress()->visible);
    r.tapThenClose(125, 260);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_5_2");
    r.enter(2);
    r.enter(1);  // a new visit forgets the first touch
    r.tapThenClose(125, 260);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_5_2");
    EXPECT_EQ(r.step(1), 0);
    r.tap(125, 260);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage15_5_3");
    EXPECT_TRUE(r.has(se(zureSE)));
    // For the horn, getSE belongs to completing all five conditions, and here only one is met.
    EXPECT_FALSE(r.has(se(getSE)));
    EXPECT_EQ(r.step(1), 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 1, 15), 1);
    EXPECT_FALSE(r.obj("horn.png")->visible);
    EXPECT_TRUE(r.progress()->visible);
    EXPECT_EQ(r.progress()->currentFrame(), 1);
    r.closeLine();
    r.enter(1);
    EXPECT_FALSE(r.obj("horn.png")->visible);
}

TEST(Room15, TheProgressPictureCountsTheConditionsInAnyOrder) {
    struct Case {
        const char* name;
        // Holds the conditions left out, so the frame expected is five minus the length of this
        // list.
        std::initializer_list<int> missing;
        int frame;
    };
    const Case cases[] = {
        {"none", {1, 2, 3, 4, 5}, 0},   {"paper and knob", {1, 2, 3}, 2},
        {"wall only", {1, 3, 4, 5}, 1}, {"candle and horn", {2, 4, 5}, 2},
        {"all but the paper", {5}, 4},  {"all five", {}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room15 r;
        r.holdAllBut(c.missing);
        r.enter(1);
        // With no condition met the picture is hidden, so its frame is not checked in that case.
        EXPECT_EQ(r.progress()->visible, c.frame > 0);
        if (c.frame > 0) {
            EXPECT_EQ(r.progress()->currentFrame(), c.frame);
        }
        // y grows downwards: 190 is the cover at rest and 110 the cover raised. Entering with all
        // five met builds it already raised, with no slide to wait for.
        EXPECT_EQ(r.obj("cover.png")->y, c.frame == 5 ? 110 : 190);
    }
    // The dials alone do not count: the wall must be set.
    Room15 r;
    r.holdAllBut({1, 3, 4, 5});
    // Must come after holdAllBut, which has just written 2 here.
    r.step(2) = 1;
    r.enter(1);
    EXPECT_FALSE(r.progress()->visible);
}

TEST(Room15, TheCoverAndTheKnife) {
    Room15 down;
    down.holdAllBut({3});
    down.enter(1);
    // With four conditions met the cover still lies over this point, so the tap reaches the cover
    // and not the knife.
    down.tapThenClose(160, 200);  // the niche, behind the cover
    EXPECT_EQ(down.lines().back(), "line 1 word_stage15_8");
    EXPECT_EQ(down.st().item_flag[23], 0);

    // The knife is for the settled form 1 only, not for a change on its way there.
    for (int form : {2, 3, 4}) {
        SCOPED_TRACE(form);
        Room15 r;
        r.st().chara_flag = form;
        r.holdAllBut({});
        r.enter(1);
        r.tapThenClose(160, 200);
        EXPECT_EQ(r.lines().back(), "line 1 word_stage15_7_2");
        EXPECT_EQ(r.st().item_flag[23], 0);
        // The raised cover has moved up by 80, so y 150 now meets the cover while y 200 meets the
        // niche.
        r.tapThenClose(160, 150);  // the raised cover itself
        EXPECT_EQ(r.lines().back(), "line 1 word_stage15_8");
    }

    Room15 r;
    r.holdAllBut({});
    r.enter(1);
    r.tap(160, 200);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage15_7_1");
    EXPECT_EQ(r.st().item_flag[23], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 23), 1);
    EXPECT_FALSE(r.obj("knife.png")->visible);
    r.closeLineAndBag();
    // Nothing selected: the emptied niche only gives its line. Selecting item 23 before the same
    // tap is what puts the knife back, which clears both its flag and the selection.
    r.st().itemSelect_flag = 0;
    r.tapThenClose(160, 200);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_7_4");
    r.st().itemSelect_flag = 23;
    r.tapThenClose(160, 200);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_7_3");
    EXPECT_EQ(r.st().item_flag[23], 0);
    EXPECT_EQ(r.row("ITEM", "FLAG", 23), 0);
    EXPECT_TRUE(r.obj("knife.png")->visible);
    EXPECT_EQ(r.st().itemSelect_flag, 0);
}

TEST(Room15, TheHornAsTheFifthConditionRaisesTheCover) {
    Room15 r;
    r.st().chara_flag = 2;
    r.holdAllBut({1});
    r.enter(1);
    r.tapThenClose(125, 260);
    r.tap(125, 260);
    // Checked before closeLine(): the one tap has already logged the horn's own sound and line,
    // then those of the fifth condition.
    EXPECT_TRUE(
        r.inOrder({se(zureSE), "line 1 word_stage15_5_3", se(getSE), "line 1 word_stage15_13_1"}));
    EXPECT_EQ(r.progress()->currentFrame(), 5);
    r.closeLine();
    // Only the direction is checked while the slide runs; the final place is checked after the
    // wait.
    EXPECT_LT(r.obj("cover.png")->y, 190);
    r.wait(2100);
    EXPECT_EQ(r.obj("cover.png")->y, 110);
    // Left while sliding: the slide stops with the view, and the next build stands it up.
    Room15 l;
    l.st().chara_flag = 2;
    l.holdAllBut({1});
    l.enter(1);
    l.tapThenClose(125, 260);
    l.tapThenClose(125, 260);
    // The condition is already stored when the view is left, so the raised cover on return comes
    // from the state and not from a finished slide.
    l.enter(2);
    l.wait(2100);
    l.enter(1);
    EXPECT_EQ(l.obj("cover.png")->y, 110);
}

TEST(Room15, ThePaperIsTakenByItsTop) {
    Room15 r;
    r.holdAllBut({5});
    r.enter(1);
    r.tap(105, 210);
    ASSERT_EQ(r.room()->shownSub(), 2);
    EXPECT_TRUE(r.room()->downButton()->visible);
    EXPECT_FALSE(r.o().leftBtn->visible);
    EXPECT_EQ(static_cast<eng::Text*>(r.find("paperText"))->text, "word_stage15_4_1");
    // These points fence in the spot that takes the paper at (160, 120): x 130 and 190 are too far
    // to the sides, and y 150 is too low.
    for (auto [x, y] : {std::pair{160.0, 200.0}, {130.0, 120.0}, {190.0, 120.0}, {160.0, 150.0}}) {
        r.tapThenClose(x, y);
        EXPECT_EQ(r.lines().back(), "line 1 word_stage15_4_2");
    }
    EXPECT_EQ(r.st().item_flag[22], 0);
    r.tap(35, 450);  // down, and back
    EXPECT_EQ(r.room()->shownSub(), 1);
    r.tap(105, 210);
    r.tap(160, 120);
    EXPECT_TRUE(r.inOrder({"line 1 word_stage15_3", "line 1 word_stage15_13_1"}));
    EXPECT_EQ(r.st().item_flag[22], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 22), 1);
    // Taking the paper closes the close-up by itself, so the down button goes and the side button
    // returns without another tap.
    EXPECT_EQ(r.room()->shownSub(), 1);
    EXPECT_FALSE(r.room()->downButton()->visible);
    EXPECT_TRUE(r.o().leftBtn->visible);
    EXPECT_FALSE(r.obj("paper.png")->visible);
    EXPECT_EQ(r.progress()->currentFrame(), 5);
    r.closeLineAndBag();
    r.wait(2100);
    EXPECT_EQ(r.obj("cover.png")->y, 110);
    r.enter(1);  // taken once: not drawn again
    EXPECT_FALSE(r.obj("paper.png")->visible);

    Room15 short_of_one;
    // Three conditions are met before the paper and four after it, so the pick-up's line stays the
    // last one and the cover's line does not follow.
    short_of_one.holdAllBut({4, 5});
    short_of_one.enter(1);
    short_of_one.tap(105, 210);
    short_of_one.tap(160, 120);
    EXPECT_EQ(short_of_one.lastLine(), "line 1 word_stage15_3");
    EXPECT_EQ(short_of_one.progress()->currentFrame(), 4);
}

TEST(Room15, TheFloorAndTheUpperSpotsOfTheFirstView) {
    const std::pair<std::pair<double, double>, const char*> cases[] = {
        {{120, 280}, "word_stage15_6_1"},                                    // where the horn stood
        {{200, 250}, "word_stage15_6_1"}, {{160, 360}, "word_stage15_6_2"},  // the progress plate
        {{60, 300}, "word_stage15_6_3"},  {{160, 300}, "word_stage15_6_4"},
        {{90, 150}, "word_stage15_9"},    {{230, 150}, "word_stage15_9"},
    };
    Room15 r;
    // With the horn gone its old place at (120, 280) answers as floor; otherwise that tap could
    // land on the horn.
    r.step(1) = 1;
    r.st().item_flag[22] = 1;
    r.enter(1);
    for (auto& [at, line] : cases) {
        SCOPED_TRACE(line);
        r.tapThenClose(at.first, at.second);
        EXPECT_EQ(r.lines().back(), std::string("line 1 ") + line);
    }
}

TEST(Room15, TheWallIsSetOnlyAfterTheDials) {
    // Before the dials: toggles, never tested, lost on leaving; the down button complains.
    Room15 r;
    r.enter(2);
    r.tap(160, 280);
    ASSERT_EQ(r.room()->shownSub(), 2);
    for (int c : {2, 4, 6, 9, 11}) r.tapCell(c);
    // The pattern is already the right one, yet step(2) stays 0, because the dials have not been
    // solved.
    EXPECT_EQ(r.topsShown(), kWallTarget);
    EXPECT_EQ(r.count(se(setSE)), 5);
    EXPECT_EQ(r.step(2), 0);
    r.tap(35, 450);
    EXPECT_TRUE(r.has(se(missSE)));
    EXPECT_EQ(r.room()->shownSub(), 1);
    r.enter(2);
    EXPECT_EQ(r.topsShown().size(), 12u);

    // After the dials: a wrong pattern stays unsolved with no sound beyond setSE.
    Room15 w;
    w.step(2) = 1;
    w.enter(2);
    w.tap(160, 280);
    // Tapping 12 in place of 11 leaves 11 shown and 12 hidden. The two taps further down undo
    // this: 12 comes back, then 11 goes, and the pattern is judged right on that last tap.
    for (int c : {2, 4, 6, 9, 12}) w.tapCell(c);
    EXPECT_EQ(w.step(2), 1);
    EXPECT_EQ(w.count(se(setSE)), 5);
    EXPECT_EQ(w.count(se(getSE)), 0);
    EXPECT_FALSE(w.lineShown());
    w.tapCell(12);
    w.tapCell(11);  // now right
    EXPECT_EQ(w.step(2), 2);
    EXPECT_EQ(w.row("STEP", "FLAG", 2, 15), 2);
    EXPECT_TRUE(w.has(se(getSE)));
    EXPECT_EQ(w.lastLine(), "line 1 word_stage15_13_1");
    w.closeLine();
    EXPECT_TRUE(w.topsShown().empty());
    w.tapThenClose(140, 150);
    EXPECT_EQ(w.lines().back(), "line 1 word_stage15_13_2");
    // The mark limits the search to what is logged from here on, so only this press of the down
    // button is judged.
    size_t m = w.mark();
    w.tap(35, 450);
    EXPECT_FALSE(w.has(se(missSE), m));
    w.tapThenClose(60, 140);
    EXPECT_EQ(w.lines().back(), "line 1 word_stage15_9");
    // Set as the fifth condition.
    Room15 f;
    f.holdAllBut({2});
    f.enter(2);
    f.tap(160, 280);
    for (int c : {2, 4, 6, 9, 11}) f.tapCell(c);
    // The fifth condition's line depends on the view where it is met: 13_1 in view 1, 14_1 at the
    // knob, 14_2 at the wall and 14_3 at the candle.
    EXPECT_EQ(f.lastLine(), "line 1 word_stage15_14_2");
}

TEST(Room15, TheKnobAndTheDoor) {
    Room15 r;
    r.enter(3);
    r.tapThenClose(140, 300);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_1_1");
    EXPECT_EQ(r.st().item_flag[21], 0);
    r.tap(140, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage15_1_2");
    EXPECT_EQ(r.st().item_flag[21], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 21), 1);
    EXPECT_FALSE(r.obj("knob.png")->visible);
    r.closeLineAndBag();
    r.st().itemSelect_flag = 0;
    // While item_flag[21] is 1 the knob is off the door, so the tap gives a line and no alert.
    // Once the knob is put back the same tap asks whether to leave.
    r.tapThenClose(200, 200);  // the door
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_2");
    EXPECT_FALSE(r.e().alerts.open());
    r.tapThenClose(140, 300);  // the knob's empty place
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_1_4");
    r.st().itemSelect_flag = 21;
    r.tapThenClose(140, 300);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_1_3");
    EXPECT_TRUE(r.has(se(setSE)));
    EXPECT_EQ(r.st().item_flag[21], 0);
    EXPECT_EQ(r.row("ITEM", "FLAG", 21), 0);
    EXPECT_TRUE(r.obj("knob.png")->visible);
    r.tap(200, 200);
    EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
    r.choose(1);
    r.wait(600);
    EXPECT_EQ(r.scene(), "hall");

    // The knob as the fifth condition; a new visit needs two touches again.
    Room15 f;
    f.holdAllBut({4});
    f.enter(3);
    f.tapThenClose(140, 300);
    // Leaving drops the first touch, so the next touch in view 3 is a first one again and the flag
    // must still be 0 after it.
    f.enter(2);
    f.enter(3);
    f.tapThenClose(140, 300);
    EXPECT_EQ(f.st().item_flag[21], 0);
    f.tap(140, 300);
    EXPECT_TRUE(f.inOrder({"line 1 word_stage15_1_2", "line 1 word_stage15_14_1"}));
    f.closeLineAndBag();
    f.enter(3);
    EXPECT_FALSE(f.obj("knob.png")->visible);
}

TEST(Room15, TheDarkHallTurnsTheFirstFormBackBeforeTheKnob) {
    for (int form : {1, 3, 2}) {
        SCOPED_TRACE(form);
        Room15 r;
        r.st().chara_flag = form;
        r.st().brifhtLevel_hall[2] = 0;
        // The knob is taken as well, so both refusals apply. Forms 1 and 3 get the hall's line,
        // which shows that the hall is tested first; form 2 passes on to the knob's line.
        r.st().item_flag[21] = 1;
        r.enter(3);
        r.tapThenClose(200, 200);
        EXPECT_EQ(r.lines().back(),
                  form == 2 ? "line 1 word_stage15_2" : "line 1 word_danger_hall_2_2");
    }
}

TEST(Room15, TheCandleOfTheMirrorView) {
    Room15 r;
    r.st().item_flag[8] = 1;
    r.enter(4);
    EXPECT_EQ(r.room()->shownSub(), 1);
    r.tapThenClose(60, 140);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_9");
    // Item 8 is owned but not selected, which is not enough to light the candle. Selecting it is,
    // and lighting does not use it up.
    r.tapThenClose(260, 140);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_10_2");
    EXPECT_EQ(r.step(3), 0);
    r.st().itemSelect_flag = 8;
    r.tapThenClose(260, 140);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_10_1");
    EXPECT_TRUE(r.has(se(fireSE)));
    EXPECT_EQ(r.step(3), 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 3, 15), 1);
    EXPECT_EQ(r.room()->shownSub(), 3);
    EXPECT_EQ(r.st().item_flag[8], 1);
    EXPECT_EQ(r.st().itemSelect_flag, 8);
    r.tapThenClose(260, 140);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage15_9");
    r.tap(160, 280);  // the mirror, and back to the lit look
    EXPECT_EQ(r.room()->shownSub(), 2);
    r.tapThenClose(260, 140);  // the spots sleep under the close-up
    // The two are from the tap at (60, 140) and the one on the lit candle; the tap under the
    // close-up must add none.
    EXPECT_EQ(r.count("line 1 word_stage15_9"), 2);
    r.tap(35, 450);
    // The close-up was opened from sub 3, and going down must return there and not to the unlit
    // sub 1.
    EXPECT_EQ(r.room()->shownSub(), 3);
    EXPECT_TRUE(r.o().leftBtn->visible);
    r.enter(4);
    EXPECT_EQ(r.room()->shownSub(), 3);

    Room15 f;
    f.holdAllBut({3});
    f.st().item_flag[8] = 1;
    f.st().itemSelect_flag = 8;
    f.enter(4);
    f.tap(260, 140);
    EXPECT_EQ(f.lastLine(), "line 1 word_stage15_14_3");
}

TEST(Room15, TheMirrorDialsInAnyOrder) {
    // Each pair is a dial's y and its number of taps; the totals needed are 2, 7 and 4. The third
    // order splits the middle dial into 5 + 2, and the fourth taps the top one 12 times, a full
    // round of ten and 2 more.
    const std::vector<std::vector<std::pair<double, int>>> orders = {
        {{170, 2}, {250, 7}, {330, 4}},
        {{330, 4}, {170, 2}, {250, 7}},
        {{250, 5}, {330, 4}, {170, 2}, {250, 2}},
        {{170, 12}, {330, 4}, {250, 7}},  // round past 9
    };
    for (const auto& order : orders) {
        Room15 r;
        r.enter(4);
        // The middle dial of the close-up lies at this same point. The tap that opens the mirror
        // must not turn it, or the counts below would be one off.
        r.tap(160, 250);  // on a small dial: the mirror opens
        ASSERT_EQ(r.room()->shownSub(), 2);
        r.tapCell(1);
        EXPECT_FALSE(r.lineShown());  // the cells say nothing yet
        for (auto [y, n] : order)
            for (int i = 0; i < n; ++i) {
                // Checked before each tap, so the dials must be solved by the very last one and
                // not earlier.
                EXPECT_EQ(r.step(2), 0);
                r.tap(160, y);
            }
        EXPECT_EQ(r.step(2), 1);
        EXPECT_EQ(r.row("STEP", "FLAG", 2, 15), 1);
        EXPECT_EQ(r.lastLine(), "line 1 word_stage15_11");
        EXPECT_TRUE(r.has(se(getSE)));
        r.closeLine();
        // This is kWallTarget with its columns swapped, as a mirror would show it: 1, 3, 5 become
        // 7, 9, 11 and 7, 8, 10, 12 become 1, 2, 4, 6.
        EXPECT_EQ(r.topsShown(), (std::vector<int>{1, 2, 4, 6, 7, 9, 11}));
        EXPECT_FALSE(r.find("dial1")->visible);
        r.tapThenClose(140, 150);
        EXPECT_EQ(r.lines().back(), "line 1 word_stage15_12");
    }
    // Once the wall is set the mirror shows the set pictures, and no dials are made.
    Room15 s;
    s.step(2) = 2;
    s.enter(4);
    EXPECT_EQ(s.find("dial1"), nullptr);
    EXPECT_EQ(s.topsShown(), (std::vector<int>{1, 2, 4, 6, 7, 9, 11}));
}

TEST(Room15, EveryPictureTheViewsAskForHasBeenDrawn) {
    Room15 r({.roots = Roots::ArtOnly});
    // Names are gathered over all 24 builds, three wall states by two candle states by four views,
    // before anything is asserted. One failure then lists every missing picture once.
    std::set<std::string> missing;
    for (int wall : {0, 1, 2})
        for (int candle : {0, 1}) {
            // Both steps are written before the loop of enter() calls, so each view is built anew
            // for this pair of states.
            r.step(2) = wall;
            r.step(3) = candle;
            for (int v = 1; v <= 4; ++v) {
                r.enter(v);
                for (auto& p : r.missingPictures()) missing.insert(p);
            }
        }
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << list;
}
