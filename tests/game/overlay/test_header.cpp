// Header, view buttons, the character and the form change.
#include <set>

#include "../harness.h"

using namespace ostrel;
using ostrel::testing::Harness;

// The cases step through the thresholds: at game_step 0 none of the three buttons shows, at 1 the
// notebook joins, by 3 the key, and at 4 the form button. Steps 3 and 4 are neighbours, so they
// pin the exact step at which the form button appears.
TEST(Header, ButtonsFollowGameStepAndHidingHidesAll) {
    struct Case {
        int game_step;
        bool notebook, key, trans;
    };
    for (const Case c : {Case{0, false, false, false}, Case{1, true, false, false},
                         Case{3, true, true, false}, Case{4, true, true, true}}) {
        SCOPED_TRACE(c.game_step);
        Harness h;
        h.st().game_step = c.game_step;
        h.st().stage = 5;
        h.game->visible_header(true);
        EXPECT_TRUE(h.o().header_bg->visible);
        EXPECT_TRUE(h.o().stage_name[5]->visible);
        EXPECT_TRUE(h.o().candle[h.st().brifhtLevel_stage[5]]->visible);
        EXPECT_EQ(h.o().notebookBtn->visible, c.notebook);
        EXPECT_EQ(h.o().keyBtn->visible, c.key);
        EXPECT_EQ(h.o().transBtn->visible, c.trans);
        h.game->visible_header(false);
        for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{
                 h.o().header_bg.get(), h.o().stage_name[5].get(), h.o().notebookBtn.get(),
                 h.o().keyBtn.get(), h.o().transBtn.get()})
            EXPECT_FALSE(o->visible) << o->name;
    }
}

// Stage 0 is the hall, whose light is kept per floor: with floor_flag 2 the candle comes from
// brifhtLevel_hall[2], not from brifhtLevel_stage as in a room. Level 1 therefore shows candle[1].
TEST(Header, TheHallShowsItsNameAndTheFloorsCandle) {
    Harness h;
    h.st().stage = 0;
    h.st().floor_flag = 2;
    h.st().brifhtLevel_hall[2] = 1;
    h.game->visible_header(true);
    EXPECT_TRUE(h.o().stage_name[0]->visible);
    EXPECT_TRUE(h.o().candle[1]->visible);
    EXPECT_FALSE(h.o().candle[0]->visible);
    // A change of light refreshes the candle.
    h.st().brifhtLevel_hall[2] = 0;
    // A second call while the header is already shown must also hide the old candle, or two levels
    // would be drawn at once.
    h.game->visible_header(true);
    EXPECT_TRUE(h.o().candle[0]->visible);
    EXPECT_FALSE(h.o().candle[1]->visible);
}

// The picture slides against the button: left gives slideRight, right gives slideLeft. Room 5 has
// a ring of four views, so left from 1 wraps to 4 and right from 4 wraps to 1. Room 17's ring has
// one view, so a turn there enters the same view again.
TEST(ViewButtons, TurnTheRingWithWrapAndSlides) {
    struct Case {
        int stage, view;
        bool left;
        std::string scene, effect;
    };
    for (const Case& c : {Case{5, 1, true, "stage5.view4", "slideRight"},
                          Case{5, 4, false, "stage5.view1", "slideLeft"},
                          Case{5, 2, true, "stage5.view1", "slideRight"},
                          Case{2, 2, false, "stage2.view3", "slideLeft"},
                          Case{17, 1, false, "stage17.view1", "slideLeft"}}) {
        SCOPED_TRACE(c.scene);
        Harness h;
        h.enterRoom(c.stage, c.view);
        // Read before the turn, which overwrites now_scene_ID; the view just left must end up in
        // old_scene_ID.
        const std::string from = h.st().now_scene_ID;
        if (c.stage == 17)
            h.o().rightBtnEvent();  // the last room hides its buttons under its curtains
        else
            h.tap(c.left ? 35 : 285, 450);
        EXPECT_EQ(h.count("scene " + c.scene + " " + c.effect + " 500"), 1);
        EXPECT_EQ(h.st().old_scene_ID, from);
    }
}

// A Turn answer gets -1 for the left button and 1 for the right, and returning true says the turn
// is dealt with. The two answers push different sizes, view 6 the bare direction and view 7 ten
// times it, so {-10, 10} proves that the view on screen was asked and the other was not.
TEST(ViewButtons, AViewThatAnswersTheTurnTurnsItself) {
    Harness h;
    h.enterRoom(4, 6);
    std::vector<int> sides;
    // Registered by a view that is built but not on screen: the buttons turn as usual.
    h.game->rooms.add(h.rt.e().scenes.find("stage4.view6")->owner(), Answer::Turn, "",
                      [&](int dir) { return sides.push_back(dir), true; });
    h.enterRoom(4, 7);
    h.game->rooms.add(h.game->onScreen(), Answer::Turn, "",
                      [&](int dir) { return sides.push_back(dir * 10), true; });
    h.tap(35, 450);
    h.tap(285, 450);
    EXPECT_EQ(sides, (std::vector<int>{-10, 10}));
    // rfind with position 0 finds a match at the very start or nowhere, so this rejects each line
    // that begins with "scene ": an answered turn must not change the scene as well.
    for (const auto& t : h.trace) EXPECT_NE(t.rfind("scene ", 0), 0u) << t;
}

namespace {
// A game at game_step 5 whose character shows in form `form` in room `stage` (0: the hall).
void prepare(Harness& h, int stage, int form) {
    // Step 5 is past 4, where the form button appears. The state is filled in by hand without
    // entering a scene, and before the two calls below, which draw from it.
    h.st().game_step = 5;
    h.st().stage = stage;
    h.st().chara_flag = form;
    h.st().now_scene_ID = stage == 0 ? "hall" : "stage" + std::to_string(stage) + ".view1";
    h.game->visible_header(true);
    h.game->visible_chara(true);
}
}  // namespace

TEST(Transform, RefusalsInOrder) {
    struct Case {
        const char* what;
        // A light of -1 leaves the room's level as a new game has it; hall_light is the level of
        // floor 1, and step17 goes into step[17][1].
        int stage, form, light, hall_light, step17;
        std::string line;  // empty: the change starts
    };
    // Level 0 refuses form 2, level 2 refuses form 1, and level 1 lets both change, except that
    // room 12 still refuses form 1. Room 17 refuses both forms while its counter is 16 and lets go
    // at 17. The dark room is paired with a lit hall, so its refusal has to come from the room's
    // own level.
    const Case cases[] = {
        {"form 2 on a dark hall floor", 0, 2, -1, 0, 0, "line 1 word_danger_ghost_2"},
        {"form 2 on a lit hall floor", 0, 2, -1, 1, 0, ""},
        {"form 1 in the hall", 0, 1, -1, 0, 0, ""},
        {"form 2 in a dark room", 13, 2, 0, 1, 0, "line 1 word_danger_ghost_2"},
        {"form 1 in a bright room", 6, 1, 2, 1, 0, "line 1 word_danger_light_2"},
        {"form 1 in the dim bathroom", 12, 1, 1, 1, 0, "line 1 word_danger_water_2"},
        {"form 2 in the bathroom", 12, 2, 1, 1, 0, ""},
        {"form 1 in room 17 early", 17, 1, 1, 1, 16, "line 1 word_stage17_15_1"},
        {"form 2 in room 17 early", 17, 2, 1, 1, 16, "line 1 word_stage17_15_1"},
        {"room 17 when its counter is 17", 17, 1, 1, 1, 17, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        prepare(h, c.stage, c.form);
        h.st().floor_flag = 1;
        h.st().brifhtLevel_hall[1] = c.hall_light;
        if (c.light >= 0) h.st().brifhtLevel_stage[c.stage] = c.light;
        h.st().step[17][1] = c.step17;
        // A marker: a change that starts clears the selection to 0, while a refused one must leave
        // the 9 in place.
        h.st().itemSelect_flag = 9;
        h.trace.clear();
        h.tap(100, 75);
        if (c.line.empty()) {
            // The press does not set the new form at once. Form 1 goes to 4 and form 2 to 3, the
            // running changes, and the sprite plays the sequence of that same number.
            EXPECT_EQ(h.st().chara_flag, c.form == 1 ? 4 : 3);
            EXPECT_EQ(h.st().itemSelect_flag, 0);
            EXPECT_EQ(h.count("sound SE 2 0"), 1);
            EXPECT_EQ(h.o().chara->sequence(), std::to_string(h.st().chara_flag));
        } else {
            EXPECT_EQ(h.lastLine(), c.line);
            EXPECT_EQ(h.st().chara_flag, c.form);
            EXPECT_EQ(h.st().itemSelect_flag, 9);
        }
    }
}

TEST(Transform, APressDuringAChangeRestartsTheSameChange) {
    Harness h;
    prepare(h, 5, 1);
    h.tap(100, 75);
    ASSERT_EQ(h.st().chara_flag, 4);
    // Far enough in for the animation to have moved, yet well short of its end at about 900 ms.
    h.rt.wait(500);
    EXPECT_GT(h.o().chara->sequenceIndex(), 0);
    h.trace.clear();
    h.tap(100, 75);
    // Still 4, not 3: a press in mid-change does not turn it back. The sequence index near 0 below
    // shows that the run began anew.
    EXPECT_EQ(h.st().chara_flag, 4);
    EXPECT_EQ(h.count("sound SE 2 0"), 1);
    EXPECT_EQ(h.o().chara->sequence(), "4");
    EXPECT_LE(h.o().chara->sequenceIndex(), 1);
    // Counted from the second press, this outlasts a whole run, so the form settles and is saved.
    h.rt.wait(1000);
    EXPECT_EQ(h.st().chara_flag, 2);
    EXPECT_EQ(h.lastLine(), "line 1 word_trans_2");
    EXPECT_EQ(h.row("SAVE", "CHARA", 1), 2);
}

TEST(Transform, AChangeEndsWithItsLineAndSavesTheForm) {
    struct Case {
        int stage, from;
        std::string line;
        int to;
    };
    for (const Case& c :
         {Case{5, 2, "line 1 word_trans_1", 1}, Case{5, 1, "line 1 word_trans_2", 2},
          Case{17, 1, "line 2 word_stage17_15_2", 2}}) {
        SCOPED_TRACE(c.line);
        Harness h;
        prepare(h, c.stage, c.from);
        // Level 1 allows the change in room 5 from either form, and the counter at 17 allows it in
        // room 17; without these the press could be refused and nothing would run.
        h.st().brifhtLevel_stage[5] = 1;
        h.st().step[17][1] = 17;
        h.tap(100, 75);
        // The two waits bracket the end of the run: at 899 ms the form is still the running one,
        // and by 919 ms it has settled, shown its line and reached the store.
        h.rt.wait(899);
        EXPECT_NE(h.st().chara_flag, c.to);
        h.rt.wait(20);
        EXPECT_EQ(h.st().chara_flag, c.to);
        EXPECT_EQ(h.lastLine(), c.line);
        EXPECT_EQ(h.row("SAVE", "CHARA", 1), c.to);
    }
}

TEST(Transform, TheDrugEventMovesOnOnlyAfterTheChangeIntoForm2) {
    Harness h;
    h.st().game_step = 4;
    h.st().step[5][3] = 9;  // the approach: view 3 takes no beat on entry
    h.enterRoom(5, 3);
    h.game->visible_chara(true);
    h.rt.wait(200);
    h.st().step[5][3] = 11;  // the drink
    h.trace.clear();
    // Shows and hides of the character restart the short one-frame runs: nothing moves on.
    h.game->visible_chara(false);
    h.rt.wait(200);
    h.game->visible_chara(true);
    h.rt.wait(200);
    // The counter waits for a finished change into form 2. Hiding and showing the character in
    // form 1 ends short runs too, and those must not count.
    EXPECT_EQ(h.st().step[5][3], 11);
    EXPECT_EQ(h.st().chara_flag, 1);
    // The event's own change into form 2.
    h.st().chara_flag = 4;
    // With chara_flag at 4, showing the character starts the full run into form 2; the 950 ms
    // after it cover the whole run.
    h.game->visible_chara(true);
    h.rt.wait(950);
    EXPECT_EQ(h.st().step[5][3], 12);
    EXPECT_EQ(h.st().chara_flag, 2);
    EXPECT_EQ(h.lines(), std::vector<std::string>{"line 1 word_stage5_25"});  // no change line
    // Showing the character again in the settled form 2 must not advance the counter a second
    // time, to 13.
    h.game->visible_chara(true);
    h.rt.wait(200);
    EXPECT_EQ(h.st().step[5][3], 12);
}

// A press at beat 9 moves to 10 and opens the alert; at 10 it opens the alert again and the beat
// stays. The form remains 1 throughout, since the press asks instead of starting the change.
TEST(Transform, TheButtonDuringTheDrugEventAsksToDrinkInView3Only) {
    struct Case {
        int room, view, beat, after;
        bool asks;
    };
    // After the approach, or after a refused drink, the button asks (again); elsewhere, even
    // where another room's third counter reads the same, it does nothing.
    for (const Case c :
         {Case{5, 3, 9, 10, true}, Case{5, 3, 10, 10, true}, Case{5, 3, 11, 11, false},
          Case{5, 1, 9, 9, false}, Case{3, 1, 9, 9, false}}) {
        SCOPED_TRACE(std::to_string(c.room) + "." + std::to_string(c.view) + " beat " +
                     std::to_string(c.beat));
        Harness h;
        h.st().game_step = 4;
        h.st().step[c.room][3] = c.beat;
        h.enterRoom(c.room, c.view);
        h.game->visible_header(true);
        h.game->visible_chara(true);
        h.trace.clear();
        h.tap(100, 75);
        EXPECT_EQ(h.st().step[c.room][3], c.after);
        EXPECT_EQ(h.rt.e().alerts.open(), c.asks);
        EXPECT_EQ(h.st().chara_flag, 1);
    }
}

TEST(Character, TouchLinesDependOnGameStepAndRoom17SaysNothing) {
    for (int step : {0, 1, 2, 7}) {
        SCOPED_TRACE(step);
        Harness h;
        h.st().game_step = step;
        h.st().stage = 3;
        h.game->visible_chara(true);
        std::set<std::string> seen;
        // With eight lines drawn evenly, the chance that 120 touches miss one of them is about one
        // in a million, and the harness's fixed seed makes the outcome repeat.
        for (int i = 0; i < 120; ++i) {
            h.tap(290, 400);
            seen.insert(h.lastLine());
            // An open line would take the next touch, so it is closed before the character is
            // touched again.
            h.tap(160, 240);  // close the line
        }
        const size_t want = step < 2 ? 3 : 8;
        EXPECT_EQ(seen.size(), want);
        for (const auto& l : seen) {
            const int r = std::stoi(l.substr(std::string("line 1 word_touch_").size()));
            EXPECT_GE(r, 1);
            EXPECT_LE(r, static_cast<int>(want));
        }
    }
    Harness h;
    h.st().stage = 17;
    h.game->visible_chara(true);
    h.tap(290, 400);
    EXPECT_TRUE(h.lines().empty());
}

// 3 is the run from form 2 to 1 and 4 the run from 1 to 2, so code that asks for the form in
// mid-change gets the one about to hold.
TEST(SettledForm, ARunningChangeCountsAsTheFormItLeadsTo) {
    EXPECT_EQ(settledForm(1), 1);
    EXPECT_EQ(settledForm(2), 2);
    EXPECT_EQ(settledForm(3), 1);
    EXPECT_EQ(settledForm(4), 2);
}
