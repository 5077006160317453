/*
 * Plays room 14 through a harness that builds views, taps screen points and records a trace of the
 * lines shown and sounds played. Tests share the room's saved counters: step(1) holds the candle
 * patterns that open the two doors, step(2) the crystal switches, step(3) the picture and its
 * cover, step(4) the solved card order and step(5) the pass picture. Many tests set an earlier
 * counter by hand to start partway along that chain, then check both the live value and the saved
 * row. A view must be entered before its objects are looked up, and an open line closed before the
 * next tap.
 */
#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/frame/overlay.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Index 0 is filler, so that a candle's own number, 1 to 5, picks its x directly; the card table
// is laid out the same way.
constexpr double kCandleX[6] = {0, 80, 120, 160, 200, 240};
// The card buttons: 1 top, 2 right, 3 bottom, 4 left.
constexpr double kCard[5][2] = {{0, 0}, {160, 160}, {250, 250}, {160, 334}, {70, 250}};

// Fixture holding the tap points of the room, so that tests speak of candles, buttons and knocks.
// The trace runs on through a whole test, which is why tests take a mark first when they want only
// what came after it.
struct Room14 : RoomHarness {
    explicit Room14(const HarnessOptions& o = {})
        : RoomHarness(14, o, {.frames = 2, .fresh_trace = false}) {
        st().brifhtLevel_hall[2] = 1;
    }
    // Closes the line that the touch opens, so that several candles can be touched in a row.
    void candle(int c) { tapThenClose(kCandleX[c], 220); }
    // Valid only in view 1, where the flames are built: the result of the lookup is used without a
    // null check.
    bool burns(int c) { return find("flame" + std::to_string(c))->visible; }
    // Presses buttons by number, 1 to 4. Each press closes its line, if one opened, so the last
    // press of a right order leaves the room ready for the next tap.
    void cards(const std::vector<int>& order) {
        for (int b : order) tapThenClose(kCard[b][0], kCard[b][1]);
    }
    bool veil() { return find("darkVeil")->visible; }
    // Gives null when the object is absent or is not a sprite, so ask for a switch only in the
    // view that builds it: switch 1 in view 4, switches 2 and 3 in view 2.
    eng::Sprite* sw(int n) {
        return dynamic_cast<eng::Sprite*>(find("switch" + std::to_string(n)));
    }
    // View 4's picture close-up.
    void openPicture() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the knocks or
        // taps that follow would still run and fail too.
        enter(4);
        tap(160, 190);
        ASSERT_EQ(room()->shownSub(), 3);
    }
    // Two resting places matter: 160 while the picture hangs and -20 once it has slid aside.
    double pictureX() { return find("picture")->x; }
    // The order of these names is the row order of the table in knock(); change one and the other
    // must follow.
    enum Knock { R, L, B, T };
    void knock(Knock k) {
        static const double at[4][2] = {{250, 225}, {70, 225}, {160, 300}, {160, 140}};
        tapThenClose(at[k][0], at[k][1]);
    }
};

}  // namespace

// Lighting needs item 8 selected, not just any touch: the first tap, with nothing selected, gives
// a line and leaves candle 1 unlit.
TEST(Room14, CandlesLightWithTheFlameAndGoOutByTouch) {
    Room14 r;
    r.enter(1);
    EXPECT_EQ(r.st().stage, 14);
    EXPECT_FALSE(r.veil());
    size_t m = r.mark();
    r.candle(1);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_2_3");
    EXPECT_FALSE(r.burns(1));
    r.st().itemSelect_flag = 8;
    r.candle(1);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_2_2");
    EXPECT_TRUE(r.burns(1));
    EXPECT_EQ(r.count(se(fireSE), m), 1);
    m = r.mark();
    r.st().itemSelect_flag = 0;
    r.candle(1);  // putting out needs nothing and makes no sound
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_2_1");
    EXPECT_FALSE(r.burns(1));
    // rfind with position 0 can match only at the very start, so this says that no entry since the
    // mark begins with "sound SE".
    for (const auto& t : r.since(m)) EXPECT_NE(t.rfind("sound SE", 0), 0u) << t;
    // The spots above and below the candles, and a cushion lifted off the lower one.
    r.tapThenClose(160, 130);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_1");
    // The cushion moves 40 up on the first tap and back on the second, so the second tap aims at y
    // 310, where the cushion now lies.
    auto* cushion = r.find("cushion_2");
    r.tap(160, 340);
    EXPECT_EQ(cushion->y, 300);
    r.tap(160, 310);
    EXPECT_EQ(cushion->y, 340);
}

// step(1) adds up the patterns met: 1 for candles 1, 3, 5 and 2 for candles 1, 3, 4, so 3 means
// both. A pattern counts only when exactly its candles burn.
TEST(Room14, CandlePatternsOpenTheDoors) {
    struct Case {
        const char* name;
        std::vector<int> touches;  // candles touched in turn, the flame held
        int want;                  // step[14][1] after
        int lock_sounds;
    };
    // Traced for "A by putting one out": 1, 3, 4 burn and give B, so 2; lighting 5 makes four
    // flames and matches nothing; putting 4 out leaves 1, 3, 5, which adds A for 3 and a second
    // lock sound. With all five lit in turn, candle 2 burns before 3 and spoils both patterns.
    const Case cases[] = {
        {"pattern A", {1, 3, 5}, 1, 1},
        {"pattern B", {1, 3, 4}, 2, 1},
        {"A by putting one out", {1, 3, 4, 5, 4}, 3, 2},  // 1,3,4 is B on the way
        {"A then B", {1, 3, 5, 5, 4}, 3, 2},
        {"A met twice counts once", {1, 3, 5, 5, 5}, 1, 1},
        {"all five burning", {1, 2, 3, 4, 5}, 0, 0},
        {"two of three", {1, 3}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room14 r;
        r.enter(1);
        // Item 8 stays selected for the whole run; a touch on a burning candle still puts it out,
        // which is what the repeated numbers rely on.
        r.st().itemSelect_flag = 8;
        for (int t : c.touches) r.candle(t);
        EXPECT_EQ(r.step(1), c.want);
        EXPECT_EQ(r.count(se(lockSE)), c.lock_sounds);
        EXPECT_EQ(r.count("line 1 word_stage14_3"), c.lock_sounds);
        EXPECT_EQ(r.row("STEP", "FLAG", 1, 14), c.want);
    }
}

// The second argument of enter names the scene the player comes from. Coming from another view of
// the room keeps the flames, while coming from the hall puts them all out.
TEST(Room14, CandlesKeepTheirFlamesBetweenViewsButNotFromTheHall) {
    Room14 r;
    r.enter(1);
    r.st().itemSelect_flag = 8;
    r.candle(2);
    r.candle(5);
    r.enter(2, "stage14.view1");
    r.enter(1, "stage14.view2");
    EXPECT_TRUE(r.burns(2));
    EXPECT_TRUE(r.burns(5));
    EXPECT_FALSE(r.burns(1));
    // In the dark, candles 2 and 5 burn with the other flame; at light 1 all look alike.
    auto path = [&](int c) {
        return static_cast<eng::Image*>(r.find("flame" + std::to_string(c)))->path;
    };
    EXPECT_EQ(path(2), "stage14/img/object/fire_1.png");
    r.st().brifhtLevel_stage[14] = 0;
    r.enter(1, "stage14.view4");
    EXPECT_TRUE(r.veil());
    EXPECT_TRUE(r.burns(2));
    // Candles 1 and 4 are not burning here. Their hidden flames still carry a picture path, so the
    // choice of picture goes by candle number and light, not by whether the candle burns.
    EXPECT_EQ(path(1), "stage14/img/object/fire_1.png");
    EXPECT_EQ(path(2), "stage14/img/object/fire_0.png");
    EXPECT_EQ(path(4), "stage14/img/object/fire_1.png");
    EXPECT_EQ(path(5), "stage14/img/object/fire_0.png");
    r.enter(1, "hall");
    for (int c = 1; c <= 5; ++c) EXPECT_FALSE(r.burns(c));
}

// The left door needs the 1 in step(1) and the right door the 2, so value 2 opens the right one
// alone. A locked door leaves the main look up and answers with a sound and a line.
TEST(Room14, DoorsOpenOnlyForTheirPattern) {
    struct Case {
        int patterns;
        bool left, right;
    };
    for (const Case c :
         {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        SCOPED_TRACE(c.patterns);
        Room14 r;
        r.step(1) = c.patterns;
        r.enter(2);
        for (auto [x, open, sub] : {std::tuple{120.0, c.left, 2}, std::tuple{200.0, c.right, 3}}) {
            // Marked afresh for each door; otherwise the sound and line of a locked left door
            // would also satisfy the check on the right one.
            const size_t m = r.mark();
            r.tapThenClose(x, 320);
            if (open) {
                EXPECT_EQ(r.room()->shownSub(), sub);
                EXPECT_TRUE(r.room()->downButton()->visible);
                // Back to the main look, since the right door can be tapped only from there.
                r.tap(35, 450);
            } else {
                EXPECT_EQ(r.room()->shownSub(), 1);
                EXPECT_TRUE(r.has(se(gatyaSE), m));
                EXPECT_TRUE(r.has("line 1 word_stage14_5", m));
            }
        }
    }
}

// The memo lies behind the left door, hence pattern 1. Once notebook flag 7 is set, a new visit
// builds the close-up with the memo already hidden.
TEST(Room14, MemoSevenIsFiledOnce) {
    Room14 r;
    r.step(1) = 1;
    r.enter(2);
    r.tap(120, 320);
    r.tap(160, 380);
    EXPECT_EQ(r.lastLine(), "line 1 get_notebook");
    r.closeLine();
    EXPECT_EQ(r.st().notebook_flag[7], 1);
    EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 7), 1);
    EXPECT_FALSE(r.find("memo")->visible);
    EXPECT_EQ(r.count("line 1 get_notebook"), 1);
    r.enter(2, "stage14.view1");
    r.tap(120, 320);
    EXPECT_FALSE(r.find("memo")->visible);
}

TEST(Room14, CardButtonsFreeTheLightSwitch) {
    struct Case {
        const char* name;
        std::vector<int> presses;
        bool solved;
    };
    // The order is 2, 4, 1, 3, 1. A wrong button leaves the progress as it is, except button 2,
    // which sets it back to one press made. So 2, 4, 1, 3, 2 stands at one, the next button due is
    // 4, and the final 1 does nothing.
    const Case cases[] = {
        {"the order", {2, 4, 1, 3, 1}, true},
        {"a stray press is ignored", {2, 4, 3, 1, 3, 1}, true},
        {"button 2 starts again", {2, 4, 1, 2, 4, 1, 3, 1}, true},
        {"button 2 midway breaks the order", {2, 4, 1, 3, 2, 1}, false},
        {"wrong start", {4, 1, 3, 1}, false},
        {"one short", {2, 4, 1, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room14 r;
        r.enter(2);
        r.tap(160, 200);
        ASSERT_EQ(r.room()->shownSub(), 4);
        r.cards(c.presses);
        // Counted before the second round below: every press sounds, stray ones included.
        EXPECT_EQ(r.count(se(setSE)), static_cast<int>(c.presses.size()));
        EXPECT_EQ(r.step(4), c.solved ? 1 : 0);
        EXPECT_EQ(r.count("line 1 word_stage9_3"), c.solved ? 1 : 0);
        EXPECT_EQ(r.row("STEP", "FLAG", 4, 14), c.solved ? 1 : 0);
        if (!c.solved) continue;
        r.cards({2, 4, 1, 3, 1});  // solved once only
        EXPECT_EQ(r.count("line 1 word_stage9_3"), 1);
        r.enter(3, "stage14.view2");
        EXPECT_FALSE(r.find("lattice")->visible);
    }
}

TEST(Room14, CrystalSwitchesOnlyTurnOnAndFreeTheCrystal) {
    // step[14][2] before, the switch touched, after.
    struct Case {
        int before, sw, after;
    };
    // step(2) is a code, not a bit mask: 0 is none, 1 to 3 a single switch, 4 is switches 1 and 2,
    // 5 is 1 and 3, 6 is 2 and 3, 7 is all. So 3 plus switch 1 gives 5. The twelve rows cover each
    // way of adding a switch that is still off.
    const Case cases[] = {{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {1, 2, 4}, {1, 3, 5}, {2, 1, 4},
                          {2, 3, 6}, {3, 1, 5}, {3, 2, 6}, {4, 3, 7}, {5, 2, 7}, {6, 1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + switch " + std::to_string(c.sw));
        Room14 r;
        r.step(2) = c.before;
        // Both doors open and the cover off, so that any of the three switches can be reached: 3
        // behind the left door, 2 behind the right, 1 beneath the picture.
        r.step(1) = 3;
        r.step(3) = 2;
        if (c.sw == 1) {
            r.openPicture();
            r.tap(160, 225);  // the picture hangs again: slide it aside first
            r.tapThenClose(160, 225);
        } else {
            r.enter(2);
            r.tap(c.sw == 3 ? 120 : 200, 320);
            r.tapThenClose(c.sw == 3 ? 160 : 140, c.sw == 3 ? 186 : 330);
        }
        EXPECT_EQ(r.step(2), c.after);
        EXPECT_EQ(r.row("STEP", "FLAG", 2, 14), c.after);
        EXPECT_EQ(r.lastLine(), "line 1 word_stage14_6_1");
        EXPECT_EQ(r.sw(c.sw)->currentFrame(), 2);
        // The second touch on the same switch must only give the other line: a switch never turns
        // off, and the code in step(2) stays.
        const size_t m = r.mark();
        r.tapThenClose(c.sw == 1 ? 160 : (c.sw == 3 ? 160 : 140),
                       c.sw == 1 ? 225 : (c.sw == 3 ? 186 : 330));
        EXPECT_EQ(r.lastLine(), "line 1 word_stage14_6_2");
        EXPECT_FALSE(r.has(se(getSE), m));
        EXPECT_EQ(r.step(2), c.after);
    }
}

// Code 6 leaves out switch 1, so frame 1 is the hidden one.
TEST(Room14, TheCrystalWaitsForAllThreeSwitches) {
    Room14 r;
    r.step(1) = 3;
    r.step(2) = 6;  // switches 2 and 3
    r.enter(2);
    r.tap(160, 200);
    EXPECT_FALSE(r.find("crystal_frame_1")->visible);
    EXPECT_TRUE(r.find("crystal_frame_2")->visible);
    EXPECT_TRUE(r.find("crystal_frame_3")->visible);
    r.tapThenClose(160, 250);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage9_15");
    EXPECT_EQ(r.st().item_flag[16], 0);
    // Set with the close-up still open: the crystal reads the counter at the touch, not when the
    // view was built.
    r.step(2) = 7;
    r.tapThenClose(160, 250);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage9_16");
    EXPECT_EQ(r.st().item_flag[16], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 16), 1);
    EXPECT_FALSE(r.find("crystal")->visible);
    // Taken: every frame shows, also in a new visit, and the crystal is gone for good.
    r.enter(2, "stage14.view1");
    EXPECT_FALSE(r.find("crystal")->visible);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(r.find("crystal_frame_" + std::to_string(i))->visible);
}

// Carrying item 7 is not enough; it has to be selected. The first such touch sets step(5) and
// brings the picture up to alpha 0.05 in the light, while in the dark it stands at full alpha
// after the view is entered again.
TEST(Room14, ThePassPictureShowsWithItemSevenBestInTheDark) {
    Room14 r;
    r.step(1) = 2;
    r.st().item_flag[7] = 1;
    r.enter(2);
    r.tap(200, 320);
    ASSERT_EQ(r.room()->shownSub(), 3);
    auto* pass = r.find("picture_pass");
    EXPECT_EQ(pass->alpha, 0);
    r.tapThenClose(130, 200);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_7_1");
    r.tapThenClose(290, 250);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_8");
    r.st().itemSelect_flag = 7;
    r.tapThenClose(130, 200);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_7_2");
    EXPECT_EQ(r.step(5), 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 5, 14), 1);
    EXPECT_DOUBLE_EQ(pass->alpha, 0.05);
    r.tapThenClose(130, 200);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_7_4");
    r.st().brifhtLevel_stage[14] = 0;
    r.enter(2, "stage14.view1");
    r.tap(200, 320);
    EXPECT_EQ(r.find("picture_pass")->alpha, 1);
    r.tapThenClose(130, 200);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_7_3");
}

TEST(Room14, TheLightSwitchWaitsForTheCardsThenToggles) {
    Room14 r;
    r.enter(3);
    r.tapThenClose(90, 230);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_4_1");
    EXPECT_EQ(r.st().brifhtLevel_stage[14], 1);
    EXPECT_EQ(r.count(se(setSE)), 0);
    // Stands in for the solved card order, which frees the switch; before that, a touch changes
    // neither the light nor its saved row and makes no sound.
    r.step(4) = 1;
    r.st().chara_flag = 2;
    r.enter(3, "stage14.view2");
    r.tapThenClose(90, 230);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_4_3");
    EXPECT_EQ(r.st().brifhtLevel_stage[14], 0);
    EXPECT_EQ(r.row("BRIFHT", "FLAG", 14), 0);
    EXPECT_TRUE(r.veil());
    EXPECT_TRUE(r.o().candle[0]->visible);  // the header follows the light
    r.tapThenClose(90, 230);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_4_2");
    EXPECT_EQ(r.st().brifhtLevel_stage[14], 1);
    EXPECT_EQ(r.row("BRIFHT", "FLAG", 14), 1);
    EXPECT_FALSE(r.veil());
    EXPECT_TRUE(r.o().candle[1]->visible);
    // Counts the whole test so far: one sound for each of the two changes of light, none for the
    // blocked touch.
    EXPECT_EQ(r.count(se(setSE)), 2);
    // Only the settled form 2 has its own line; a running change either way has the other.
    for (auto [form, line] :
         {std::pair{4, "line 1 word_stage14_4_4"}, std::pair{3, "line 1 word_stage14_4_4"}}) {
        r.st().chara_flag = form;
        r.tapThenClose(90, 230);
        EXPECT_EQ(r.lastLine(), line);
        // Turns the light on again, so that the next form also starts from a lit room and the loop
        // ends lit.
        r.tapThenClose(90, 230);
    }
    // The veil lies over every view while the room is dark.
    r.tapThenClose(90, 230);
    for (int v : {1, 2, 4}) {
        r.enter(v, "stage14.view3");
        EXPECT_TRUE(r.veil()) << v;
    }
}

// In view 3 the side buttons depend on both light and form, and follow a change of form within a
// frame. Dark with form 1 hides them, form 2 shows them, and form 3 leaves them as they were.
TEST(Room14, FormOneInTheDarkLosesTheViewButtonsOfViewThree) {
    Room14 r;
    r.step(4) = 1;
    r.st().chara_flag = 1;
    r.enter(3);
    EXPECT_TRUE(r.viewButtonsShown());
    r.tapThenClose(90, 230);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_4_4");
    r.rt.frames(1);
    EXPECT_FALSE(r.o().leftBtn->visible);
    EXPECT_FALSE(r.o().rightBtn->visible);
    // The zoom's down button does not bring them back.
    r.tap(145, 305);
    ASSERT_EQ(r.room()->shownSub(), 2);
    r.tap(35, 450);
    r.rt.frames(1);
    EXPECT_EQ(r.room()->shownSub(), 1);
    EXPECT_FALSE(r.o().leftBtn->visible);
    // The exit door still answers.
    r.tapThenClose(230, 200);
    EXPECT_FALSE(r.alert().empty());
    // The second answer closes the question without leaving, so the room goes on.
    r.choose(2);
    // A running form change changes nothing; form 2 brings them back.
    r.st().chara_flag = 3;
    r.rt.frames(2);
    EXPECT_FALSE(r.o().leftBtn->visible);
    r.st().chara_flag = 2;
    r.rt.frames(1);
    EXPECT_TRUE(r.viewButtonsShown());
    r.st().chara_flag = 1;
    r.rt.frames(1);
    EXPECT_FALSE(r.o().leftBtn->visible);
    // Light on: back at once.
    r.tapThenClose(90, 230);
    EXPECT_TRUE(r.viewButtonsShown());
    // Form 1 is still set, so further frames show that with the light on it does not hide the
    // buttons again.
    r.rt.frames(2);
    EXPECT_TRUE(r.viewButtonsShown());
}

TEST(Room14, KnocksOnThePicture) {
    using K = Room14::Knock;
    struct Case {
        const char* name;
        std::vector<K> knocks;
        bool solved;
    };
    // The order is R, L, R, B, R, T, L. Unlike the cards, a wrong knock loses the progress: a
    // right knock out of turn counts as the first one, any other sets it to none. In the second
    // case the fourth knock, R where B was due, goes back to one, and L, R, B, R, T, L then
    // finish.
    const Case cases[] = {
        {"the order", {K::R, K::L, K::R, K::B, K::R, K::T, K::L}, true},
        {"a right knock out of turn starts at 1",
         {K::R, K::L, K::R, K::R, K::L, K::R, K::B, K::R, K::T, K::L},
         true},
        {"another knock out of turn resets",
         {K::R, K::L, K::R, K::T, K::B, K::R, K::T, K::L},
         false},
        {"left too soon", {K::R, K::L, K::R, K::B, K::R, K::L}, false},
        {"no start", {K::L, K::R, K::B, K::R, K::T, K::L}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room14 r;
        r.openPicture();
        for (K k : c.knocks) r.knock(k);
        EXPECT_EQ(r.step(3), c.solved ? 1 : 0);
        EXPECT_EQ(r.row("STEP", "FLAG", 3, 14), c.solved ? 1 : 0);
        EXPECT_EQ(r.count("line 1 word_stage14_11_2"), c.solved ? 1 : 0);
        // The knock that solves the order does not make this sound, hence one fewer.
        EXPECT_EQ(r.count(se(zureSE)), static_cast<int>(c.knocks.size()) - (c.solved ? 1 : 0));
        // A knock shakes the picture, so its place is read only after the movement has ended.
        r.wait(200);
        EXPECT_EQ(r.pictureX(), c.solved ? -20 : 160);
    }
}

// Three right knocks are made first, then three touches that hit no zone. The last four knocks can
// solve the order only if the progress still stands at three.
TEST(Room14, TouchesOutsideTheZonesNeitherCountNorReset) {
    using K = Room14::Knock;
    Room14 r;
    r.openPicture();
    r.knock(K::R);
    r.knock(K::L);
    r.knock(K::R);
    for (auto [x, y, line] : {std::tuple{160.0, 225.0, "line 1 word_stage14_11_1"},
                              std::tuple{60.0, 130.0, "line 1 word_stage14_1"},
                              std::tuple{260.0, 300.0, "line 1 word_stage14_11_1"}}) {
        const size_t m = r.mark();
        r.tapThenClose(x, y);
        EXPECT_EQ(r.lastLine(), line);
        EXPECT_FALSE(r.has(se(zureSE), m));
    }
    r.knock(K::B);
    r.knock(K::R);
    r.knock(K::T);
    r.knock(K::L);  // a solving left knock during a shake still leaves the picture aside
    EXPECT_EQ(r.step(3), 1);
    r.wait(200);
    EXPECT_EQ(r.pictureX(), -20);
}

// step(3) at 1 means the picture is loose but the cover still on; 2 means the cover is off.
// Opening the close-up hangs the picture at 160 each time, so one tap must slide it aside before
// the cover can be touched.
TEST(Room14, TheCoverComesOffWithTheScrewdriver) {
    Room14 r;
    r.step(3) = 1;
    r.openPicture();
    EXPECT_EQ(r.pictureX(), 160);
    size_t m = r.mark();
    r.tap(160, 225);  // slides aside
    EXPECT_TRUE(r.has(se(hikizuri2SE), m));
    EXPECT_EQ(r.pictureX(), -20);
    r.tapThenClose(40, 225);  // the picture aside
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_11_1");
    r.tapThenClose(200, 225);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_10_2");
    // Carried but not selected: this changes the line, yet the cover stays on.
    r.st().item_flag[9] = 1;
    r.tapThenClose(200, 225);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_10_3");
    // The switch lies beneath the cover.
    EXPECT_EQ(r.step(2), 0);
    r.st().itemSelect_flag = 9;
    m = r.mark();
    r.tapThenClose(200, 225);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_10_1");
    EXPECT_TRUE(r.has(se(okuSE), m));
    EXPECT_EQ(r.step(3), 2);
    EXPECT_EQ(r.row("STEP", "FLAG", 3, 14), 2);
    // The same place that held the cover now reaches switch 1, so step(2) goes from 0 to 1.
    r.tapThenClose(160, 225);
    EXPECT_EQ(r.step(2), 1);
    // The down button leaves the picture aside; the removed cover lies in the room.
    r.tap(35, 450);
    EXPECT_EQ(r.pictureX(), -20);
    r.tapThenClose(160, 380);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_13");
    // Opening the close-up again hangs the picture.
    r.tap(160, 190);
    EXPECT_EQ(r.pictureX(), 160);
    // Within this visit the cover still exists and is only hidden; after the view is entered again
    // it is not built at all, so the lookup below gives null.
    EXPECT_FALSE(r.find("cover")->visible);
    r.enter(4, "stage14.view3");
    EXPECT_TRUE(r.find("cover_2")->visible);
    EXPECT_EQ(r.find("cover"), nullptr);
}

// The tool is selected, but with step(3) at 0 the picture takes the touch and nothing beneath it
// is reached.
TEST(Room14, TheCoverWaitsWhileThePictureHangsFixed) {
    Room14 r;
    r.st().itemSelect_flag = 9;
    r.openPicture();
    r.tapThenClose(160, 225);  // the middle of the picture
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_11_1");
    EXPECT_EQ(r.step(3), 0);
    EXPECT_TRUE(r.find("cover")->visible);
}

// Only the iOS runs raise the question: answer 1 opens one address in the device, answer 2 opens
// none and shows a line. On Android the spot answers like the rest of the picture.
TEST(Room14, TheStoreSpot) {
    struct Case {
        const char* platform;
        int answer;  // 0: no alert
        const char* line;
        bool opened;
    };
    for (const Case c :
         {Case{"Android", 0, "line 1 word_stage14_11_1", false}, Case{"iOS", 1, "", true},
          Case{"iOS", 2, "line 1 word_stage14_12", false}}) {
        SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.answer));
        HarnessOptions o;
        // The platform goes into the options before the room is built, because the harness takes
        // them in its constructor.
        o.platform = c.platform;
        Room14 r(o);
        r.openPicture();
        r.tap(160, 350);
        if (c.answer) {
            EXPECT_EQ(r.alert(), "alert_app_2 | OK | Cancel");
            r.choose(c.answer);
            EXPECT_EQ(r.alert(), "");
        } else {
            EXPECT_EQ(r.alert(), "");
        }
        EXPECT_EQ(r.lastLine(), c.line);
        EXPECT_EQ(r.rt.device.opened_urls.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(r.rt.device.opened_urls[0],
                      "https://apps.apple.com/us/app/lanternfall/id1000000002");
        }
    }
}

// Views 3 and 4 each have a zoom shown as sub 2, so the view entered last decides which one the
// check means.
TEST(Room14, TheLeftZoomAndTheLowerSpots) {
    Room14 r;
    r.enter(4);
    r.tapThenClose(200, 380);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_1");
    r.tap(70, 330);
    ASSERT_EQ(r.room()->shownSub(), 2);
    r.tapThenClose(160, 200);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_9");
    r.enter(3);
    r.tap(145, 305);
    ASSERT_EQ(r.room()->shownSub(), 2);
    r.tapThenClose(160, 250);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage14_1");
}

TEST(Room14, EveryPictureOfTheViewsIsDrawn) {
    HarnessOptions o;
    o.roots = Roots::ArtOnly;
    for (int light : {1, 0}) {
        Room14 r(o);
        // Set before the views are entered, since the dark room uses other pictures, such as the
        // second flame of candles 2 and 5.
        r.st().brifhtLevel_stage[14] = light;
        for (int v = 1; v <= 4; ++v) {
            r.enter(v);
            // Comparing with an empty set, rather than testing for emptiness, makes a failure
            // print the names of the absent pictures.
            EXPECT_EQ(r.missingPictures(), std::set<std::string>{})
                << "view " << v << " light " << light;
        }
    }
}
