/*
 * Plays room 7 through simulated touches and checks what the player would see and hear, together
 * with the flags and saved rows behind it. The fixture turns room spots into coordinates, and the
 * tests then run from view 3 back to view 1, since progress links the views. The cover in view 3
 * hides the light switch, the dial in view 2 yields the button, and that button completes the
 * order lock in view 1. `step[7][2]` is shared by two views: the dial sets it to 1 and the order
 * lock to 2. Tests that need a later state write flags directly before entering a view.
 */
#include "game/frame/sound.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Indices into `item_flag`. In these tests 0 means not yet taken, 1 in the bag and 2 placed in the
// room: the padlock goes from 1 to 2 on the rope and back to 1 when its key removes it.
constexpr int kPadlockKey = 2, kPadlock = 3, kCrystal = 14, kButton = 32;

struct Room7 : RoomHarness {
    explicit Room7(const HarnessOptions& o = {}) : RoomHarness(7, o) {}
    bool veilShown() {
        auto* v = find("darkVeil");
        return v && v->shown();
    }
    bool shown(const std::string& object) {
        return pictureShown("stage7/img/object/" + object + ".png");
    }
    // Returns null when the view holds no such picture, which the tests use to tell "not drawn at
    // all" from "hidden". Dereference it only where the picture must exist.
    const eng::Image* obj(const std::string& object) {
        return picture("stage7/img/object/" + object + ".png");
    }
    // View 3.
    static std::pair<double, double> cellAt(int k) {
        // Cells count from 1, left to right and then down, four to a row. Cell 7 gives column 6 %
        // 4 = 2 and row 6 / 4 = 1, so (180, 230).
        return {100.0 + 40 * ((k - 1) % 4), 190.0 + 40 * ((k - 1) / 4)};
    }
    void pressCell(int k) {
        auto [x, y] = cellAt(k);
        tap(x, y);
    }
    // Reads the lamps from the scene itself, not from game state: a lit cell is a visible lit-lamp
    // picture standing exactly on a cell centre. It searches only the groups directly under the
    // current view, so nesting the panel one level deeper would make this return 0.
    int cellsOn() {
        int n = 0;
        for (int k = 1; k <= 16; ++k) {
            auto [x, y] = cellAt(k);
            for (auto& c : rt.e().scenes.find(scene())->view().children())
                if (c->kind == eng::Kind::Group) n += countOn(static_cast<eng::Group&>(*c), x, y);
        }
        return n;
    }
    static int countOn(eng::Group& g, double x, double y) {
        int n = 0;
        // The lit lamp is stage 3's `panel_1.jpg`; stage 7's own `panel_1.png` is the shut cover.
        // Positions are compared as stored on the child, without adding any offset of the group.
        for (auto& c : g.children())
            if (c->kind == eng::Kind::Image &&
                static_cast<eng::Image&>(*c).path == "stage3/img/object/panel_1.jpg" && c->x == x &&
                c->y == y && c->visible)
                ++n;
        return n;
    }
    void lightSwitch() { tap(90, 230); }
    void press(eng::DisplayObject* o) { rt.tap(o->x, o->y); }
    void solvePanel() {
        lightSwitch();  // the shut cover opens the panel
        for (int k : {2, 3, 7, 8, 10, 12}) pressCell(k);
    }
    // View 2.
    void ropeCloseUp() { tap(260, 150); }
    void cover() { tap(160, 285); }
    // View 1.
    void device() { tap(110, 180); }
    // Buttons 1 and 2 sit at (80, 200) and (240, 200), button 3 below them at (160, 340). Button
    // 3's place is also the socket, so it answers as a button only once the item has been fitted.
    void orderButton(int k) { tap(k == 1 ? 80 : k == 2 ? 240 : 160, k == 3 ? 340 : 200); }
};

}  // namespace

// ---- view 3 ---------------------------------------------------------------------------

TEST(Room7, PanelSolutionsUncoverTheSwitch) {
    // Each press flips a cell and its neighbours above, below, left and right. The goal is not a
    // dark panel: every set here leaves cells 2, 4, 5, 12, 13 and 15 lit. In the first set, cell 2
    // is flipped by 2 and by 3 and so ends lit, while cell 1 is flipped by 2 alone and goes out.
    // The last set is the first one reversed, showing that order does not matter.
    const std::vector<std::vector<int>> solutions = {{2, 3, 7, 8, 10, 12},  {4, 5, 8, 9, 12, 13},
                                                     {5, 7, 9, 10, 14, 15}, {2, 3, 4, 13, 14, 15},
                                                     {1, 6, 7, 10, 11, 16}, {12, 10, 8, 7, 3, 2}};
    for (const auto& cells : solutions) {
        SCOPED_TRACE(::testing::PrintToString(cells));
        Room7 r;
        r.enter(3);
        r.lightSwitch();  // the shut cover takes the touch on to the switch, which does nothing
        EXPECT_EQ(r.sub(), 2);
        EXPECT_TRUE(r.viewButtonsHidden());
        EXPECT_TRUE(r.downShown());
        EXPECT_EQ(r.light(), 1);
        EXPECT_EQ(r.count(se(setSE)), 0);
        EXPECT_EQ(r.cellsOn(), 16);
        for (int k : cells) r.pressCell(k);
        // One sound for each press, the solving one included, and a separate sound once for the
        // solution.
        EXPECT_EQ(r.count(se(setSE)), 6);
        EXPECT_EQ(r.count(se(getSE)), 1);
        EXPECT_EQ(r.st().step[7][1], 1);
        EXPECT_EQ(r.row("STEP", "FLAG", 1, 7), 1);
        EXPECT_TRUE(r.pictureShown("stage3/img/object/panel_3.jpg"));
        // Solved, any cell leaves the close-up and the cover glides up.
        r.pressCell(1);
        EXPECT_EQ(r.sub(), 1);
        EXPECT_FALSE(r.downShown());
        EXPECT_TRUE(r.viewButtonsShown());
        EXPECT_FALSE(r.shown("panel_1"));
        ASSERT_TRUE(r.shown("panel_2"));
        EXPECT_EQ(r.obj("panel_2")->y, 220);
        r.wait(1600);
        EXPECT_EQ(r.obj("panel_2")->y, 170);
    }
}

TEST(Room7, UnsolvedPanelStartsOverAndTapsHaveNoLimit) {
    Room7 r;
    r.enter(3);
    r.lightSwitch();
    r.pressCell(6);  // 2, 5, 6, 7, 10 turn off
    // 16 lit cells less the five just flipped.
    EXPECT_EQ(r.cellsOn(), 11);
    // An even number of presses on one cell cancels out, so the panel ends as it was, unsolved.
    // Only a press limit could make a difference here.
    for (int i = 0; i < 40; ++i) r.pressCell(16);
    EXPECT_EQ(r.st().step[7][1], 0);
    r.down();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.shown("panel_1"));
    r.lightSwitch();
    EXPECT_EQ(r.cellsOn(), 16);
    // The glide is cut off by leaving; the next visit shows the cover up.
    for (int k : {2, 3, 7, 8, 10, 12}) r.pressCell(k);
    r.down();
    r.wait(300);
    r.revisit(3);
    EXPECT_EQ(r.obj("panel_2")->y, 170);
    EXPECT_FALSE(r.shown("panel_1"));
}

TEST(Room7, LightSwitchAndTheViewButtonsInTheDark) {
    Room7 r;
    // Starts with the cover already up, so touches at the switch reach it.
    r.st().step[7][1] = 1;
    r.enter(3);
    ASSERT_FALSE(r.veilShown());
    r.lightSwitch();
    EXPECT_EQ(r.count(se(setSE)), 1);
    EXPECT_EQ(r.light(), 0);
    EXPECT_EQ(r.lastLine(), line("word_stage14_4_4"));
    EXPECT_TRUE(r.veilShown());
    EXPECT_EQ(r.row("BRIFHT", "FLAG", 7), 0);
    EXPECT_TRUE(r.o().candle[0]->visible);
    r.closeLine();
    // The buttons are checked frame by frame, not just when the switch is touched, so frames must
    // run before their state is read.
    r.rt.frames(2);
    EXPECT_TRUE(r.viewButtonsHidden());  // form 1 in the dark cannot turn the ring
    // A running change changes nothing; the settled form 2 gets the buttons back.
    r.press(r.o().transBtn.get());
    // Flag 4 is the change still running towards form 2; it settles to 2 during the wait below.
    ASSERT_EQ(r.st().chara_flag, 4);
    r.rt.frames(30);
    EXPECT_TRUE(r.viewButtonsHidden());
    r.wait(1000);
    ASSERT_EQ(r.st().chara_flag, 2);
    EXPECT_TRUE(r.viewButtonsShown());
    r.closeAll();
    // Writing the flag skips the change, so only the check made on each frame can hide the buttons
    // again.
    r.st().chara_flag = 1;
    r.rt.frames(2);
    EXPECT_TRUE(r.viewButtonsHidden());
    // Light on: the buttons at once, and the candle follows.
    r.lightSwitch();
    EXPECT_EQ(r.light(), 1);
    EXPECT_EQ(r.lastLine(), line("word_stage14_4_2"));
    EXPECT_FALSE(r.veilShown());
    EXPECT_TRUE(r.viewButtonsShown());
    EXPECT_TRUE(r.o().candle[1]->visible);
    EXPECT_EQ(r.row("BRIFHT", "FLAG", 7), 1);
    r.closeLine();
    // A change towards form 2 is not form 2 yet: it hears the other line.
    r.press(r.o().transBtn.get());
    ASSERT_EQ(r.st().chara_flag, 4);
    r.lightSwitch();
    EXPECT_EQ(r.lastLine(), line("word_stage14_4_4"));
    r.closeLine();
    r.wait(1000);
    r.closeAll();
    ASSERT_EQ(r.st().chara_flag, 2);
    EXPECT_TRUE(r.viewButtonsShown());
    // The check goes with the view: in view 2 form 1 keeps its buttons, dark or not.
    r.st().chara_flag = 1;
    r.enter(2, "stage7.view3");
    // The buttons are turned on by hand so that the next two frames prove something: if view 3's
    // check were still running, it would hide them for form 1 in the dark.
    r.game->visible_leftBtn_rightBtn(true, true);
    r.rt.frames(2);
    EXPECT_TRUE(r.viewButtonsShown());
    EXPECT_TRUE(r.veilShown());
}

TEST(Room7, DoorTurnsForm1BackWhileTheHallFloorIsDark) {
    struct Case {
        int form, hall_floor;
        bool alert;
    };
    // Forms 1 and 3 are turned back, 2 and 4 let through. Form 4 thus counts with form 2 at the
    // door, though the light switch does not yet treat it as form 2. The floor flag belongs to the
    // hall, not to this room's own light.
    for (Case c : {Case{1, 0, false}, Case{3, 0, false}, Case{2, 0, true}, Case{4, 0, true},
                   Case{1, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << "form " << c.form << " floor " << c.hall_floor);
        Room7 r;
        r.st().chara_flag = c.form;
        r.st().brifhtLevel_hall[1] = c.hall_floor;
        r.enter(3);
        r.tap(190, 330);
        if (c.alert) {
            EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
            r.choose(2);
            EXPECT_EQ(r.scene(), "stage7.view3");
        } else {
            EXPECT_EQ(r.lastLine(), line("word_danger_hall_2_2"));
            EXPECT_EQ(r.alert(), "");
        }
    }
}

// ---- view 2 ---------------------------------------------------------------------------

TEST(Room7, CoveredDialGivesTheButton) {
    Room7 r;
    r.enter(2);
    r.tap(160, 315);  // the button's strip below the shut cover: nothing
    EXPECT_FALSE(r.lineShown());
    EXPECT_EQ(r.st().item_flag[kButton], 0);
    r.cover();
    EXPECT_EQ(r.sub(), 3);
    EXPECT_TRUE(r.viewButtonsHidden());
    EXPECT_TRUE(r.downShown());
    // 5-9-6-0: the fourth digit already reads 0, so the sixth turn of the third decides.
    for (auto [k, n] : std::vector<std::pair<int, int>>{{1, 5}, {2, 9}, {3, 5}})
        for (int i = 0; i < n; ++i) r.tap(80.0 * k - 40, 250);
    // The dial now reads 5-9-5-0, which must bring no response. The next tap, at x 200, is the
    // third digit's and completes 5-9-6-0.
    EXPECT_TRUE(r.lines().empty());
    r.tap(200, 250);
    EXPECT_EQ(r.lastLine(), line("word_stage6_5_2"));
    EXPECT_EQ(r.count(se(lockSE)), 1);
    EXPECT_EQ(r.st().step[7][2], 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 2, 7), 1);
    r.closeLine();
    r.tap(40, 250);  // solved: the dial no longer turns
    EXPECT_EQ(r.lastLine(), line("word_stage7_3"));
    r.closeLine();
    r.down();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.viewButtonsShown());
    r.cover();  // now it opens
    EXPECT_TRUE(r.shown("cover_open"));
    EXPECT_FALSE(r.shown("cover_close"));
    EXPECT_EQ(r.sub(), 1);
    r.tap(160, 300);
    EXPECT_EQ(r.lastLine(), line("word_stage7_4"));
    EXPECT_EQ(r.st().item_flag[kButton], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", kButton), 1);
    r.closeAll();
    r.tap(160, 250);  // the open cover shuts again
    EXPECT_TRUE(r.shown("cover_close"));
    // A later visit: shut at entry, the button gone, and the dial out of reach.
    r.st().step[7][2] = 2;
    // The order lock has raised the step to 2 by now, so the cover must accept any solved value
    // and not just 1.
    r.revisit(2);
    EXPECT_TRUE(r.shown("cover_close"));
    EXPECT_EQ(r.obj("btn_2"), nullptr);
    r.cover();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.shown("cover_open"));
}

TEST(Room7, RopeAndPadlock) {
    Room7 r;
    r.enter(2);
    r.ropeCloseUp();
    ASSERT_EQ(r.sub(), 2);
    EXPECT_EQ(r.obj("rope")->y, 160);
    // Held: pulled with the close-up's curtain open; let go without the padlock: shut again.
    r.rt.down(160, 200);
    EXPECT_EQ(r.obj("rope")->y, 225);
    EXPECT_TRUE(r.shown("curtain_2_2"));
    r.rt.move(162, 300);  // the band reaches lower while the rope is down
    EXPECT_EQ(r.obj("rope")->y, 225);
    r.rt.up(162, 300);
    EXPECT_EQ(r.lastLine(), line("word_stage7_6_2"));
    EXPECT_EQ(r.obj("rope")->y, 160);
    EXPECT_TRUE(r.shown("curtain_2_1"));
    r.closeLine();

    // With the padlock selected the rope is locked down.
    r.select(kPadlock);
    r.trace.clear();
    r.rt.down(160, 200);
    r.rt.up(160, 200);
    EXPECT_EQ(r.lastLine(), line("word_stage7_6_1"));
    EXPECT_EQ(r.count(se(lockSE)), 1);
    // The padlock leaves the bag for the rope, so it is also deselected. This flag is what keeps
    // the rope down after leaving the close-up and on later visits.
    EXPECT_EQ(r.st().item_flag[kPadlock], 2);
    EXPECT_EQ(r.row("ITEM", "FLAG", kPadlock), 2);
    EXPECT_EQ(r.st().itemSelect_flag, 0);
    EXPECT_EQ(r.obj("rope")->y, 225);
    EXPECT_TRUE(r.shown("lock"));
    r.closeLine();
    r.rt.down(160, 200);  // the locked rope does nothing
    r.rt.up(160, 200);
    EXPECT_FALSE(r.lineShown());
    r.down();  // it stays down, and the room's curtain is open
    EXPECT_TRUE(r.shown("curtain_1_2"));
    r.tap(160, 175);
    EXPECT_EQ(r.lastLine(), line("word_stage7_8"));
    r.closeLine();
    r.revisit(2);  // and so on the next visit
    r.ropeCloseUp();
    EXPECT_EQ(r.obj("rope")->y, 225);
    EXPECT_TRUE(r.shown("lock"));

    // The padlock: without its key a line; with it the padlock is back in the bag.
    r.tap(170, 370);
    EXPECT_EQ(r.lastLine(), line("word_stage7_7_2"));
    r.closeLine();
    r.select(kPadlockKey);
    r.tap(170, 370);
    EXPECT_EQ(r.lastLine(), line("word_stage7_7_1"));
    EXPECT_EQ(r.st().item_flag[kPadlock], 1);
    EXPECT_EQ(r.st().itemSelect_flag, kPadlock);  // the bag opens on it
    EXPECT_EQ(r.row("ITEM", "FLAG", kPadlock), 1);
    EXPECT_EQ(r.obj("rope")->y, 160);
    EXPECT_FALSE(r.shown("lock"));
    EXPECT_TRUE(r.shown("curtain_2_1"));
    r.closeAll();
    r.down();
    EXPECT_TRUE(r.shown("curtain_1_1"));
    r.tap(160, 175);  // the shut curtain hides the spot behind it
    EXPECT_FALSE(r.lineShown());
}

TEST(Room7, RopeTouchesThatDoNotCount) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> path;  // down, moves..., up
    };
    // The rope answers only a press that begins on it inside its band, and leaving the band lets
    // it go. The first two paths never pull it; the last two pull it and then lose it. While it is
    // down the band reaches y 300 but not 370.
    const Case cases[] = {
        {"begins off the rope and slides onto it", {{100, 200}, {160, 200}, {160, 200}}},
        {"begins on the rope above the band", {{160, 120}, {160, 200}, {160, 200}}},
        {"slides off the band, released with the padlock", {{160, 200}, {200, 200}, {200, 200}}},
        {"slides below the band", {{160, 200}, {160, 370}, {160, 370}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room7 r;
        // With the padlock selected, a release that wrongly counted would lock the rope, so the
        // flag staying at 1 shows that none did.
        r.select(kPadlock);
        r.enter(2);
        r.ropeCloseUp();
        r.rt.down(c.path.front().first, c.path.front().second);
        // Sends only the points between the first and the last, which are the press and the
        // release.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) r.rt.move(c.path[i].first, c.path[i].second);
        r.rt.up(c.path.back().first, c.path.back().second);
        EXPECT_FALSE(r.lineShown());
        EXPECT_EQ(r.obj("rope")->y, 160);
        EXPECT_TRUE(r.shown("curtain_2_1"));
        EXPECT_EQ(r.st().item_flag[kPadlock], 1);
    }
}

TEST(Room7, DownPutsTheRopeUpUnlessThePadlockHoldsIt) {
    Room7 r;
    r.enter(2);
    r.ropeCloseUp();
    r.rt.down(160, 200);
    // The first finger is still down and no release has reached the rope, so leaving the close-up
    // must itself raise the rope and shut the room's curtain.
    r.rt.tap(35, 450, 1);  // a second finger on the down button while the rope is held
    EXPECT_EQ(r.sub(), 1);
    EXPECT_EQ(r.obj("rope")->y, 160);
    EXPECT_TRUE(r.shown("curtain_1_1"));
}

TEST(Room7, TheCurtainInTheDark) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "padlock on" : "padlock off");
        Room7 r;
        r.light() = 0;
        if (locked) r.st().item_flag[kPadlock] = 2;
        r.enter(2);
        EXPECT_TRUE(r.veilShown());
        // In the dark the curtain has a picture of its own for each rope state, chosen by whether
        // the padlock is on.
        EXPECT_EQ(r.shown("curtain_pass"), !locked);
        EXPECT_EQ(r.shown("curtain_pass_2"), locked);
        r.tap(160, 175);
        EXPECT_EQ(r.lastLine(), line(locked ? "word_stage7_8" : "word_stage7_5"));
        r.closeLine();
        r.tap(250, 150);  // right of x 240 the touch goes on to the rope
        EXPECT_EQ(r.sub(), 2);
        if (!locked) {
            // Locking the rope here re-chooses the dark picture of the room view.
            r.select(kPadlock);
            r.rt.down(160, 200);
            r.rt.up(160, 200);
            r.closeLine();
            r.down();
            EXPECT_TRUE(r.shown("curtain_pass_2"));
            EXPECT_FALSE(r.shown("curtain_pass"));
        }
    }
    Room7 lit;
    lit.enter(2);
    EXPECT_EQ(lit.obj("curtain_pass"), nullptr);
    lit.tap(160, 175);
    EXPECT_FALSE(lit.lineShown());
}

// ---- view 1 ---------------------------------------------------------------------------

TEST(Room7, CushionAndTheCardBeneath) {
    Room7 r;
    r.enter(1);
    r.tap(90, 380);  // the cushion at rest covers the spot: it lifts
    EXPECT_FALSE(r.lineShown());
    // The cushion rests at y 370 and lifts by 50. The same touch point then reaches the card,
    // while a touch at y 330 meets the lifted cushion and lowers it.
    EXPECT_EQ(r.obj("cushion")->y, 320);
    r.tap(90, 380);
    EXPECT_EQ(r.lastLine(), line("word_stage7_1"));
    r.closeLine();
    r.tap(90, 330);
    EXPECT_EQ(r.obj("cushion")->y, 370);
    EXPECT_EQ(r.count(se(setSE)) + r.count(se(getSE)), 0);
}

TEST(Room7, DeviceSocketOrderLockAndCrystal) {
    Room7 r;
    r.enter(1);
    r.device();
    EXPECT_EQ(r.sub(), 2);
    EXPECT_TRUE(r.downShown());
    EXPECT_FALSE(r.button("orderBtn3")->visible);
    // Socket and crystal lie close together: y 312 must reach the socket, y 260 the crystal.
    r.tap(160, 312);  // below the crystal: the socket
    EXPECT_EQ(r.lastLine(), line("word_stage7_2_2"));
    r.closeLine();
    r.tap(160, 260);
    EXPECT_EQ(r.lastLine(), line("word_stage9_15"));
    r.closeLine();
    EXPECT_EQ(r.st().item_flag[kCrystal], 0);

    r.select(kButton);
    r.tap(160, 340);
    EXPECT_EQ(r.lastLine(), line("word_stage7_2_1"));
    EXPECT_EQ(r.count(se(setSE)), 1);
    EXPECT_EQ(r.st().item_flag[kButton], 2);
    EXPECT_EQ(r.row("ITEM", "FLAG", kButton), 2);
    EXPECT_TRUE(r.button("orderBtn3")->visible);
    r.closeLine();
    // Drops the sound made by fitting the button, so the counts below cover the order presses
    // alone.
    r.trace.clear();
    for (int k : {3, 1, 3, 2, 2, 1}) r.orderButton(k);
    EXPECT_EQ(r.count(se(setSE)), 6);
    EXPECT_EQ(r.count(se(getSE)), 1);
    EXPECT_EQ(r.lastLine(), line("word_stage9_17"));
    EXPECT_EQ(r.st().step[7][2], 2);
    EXPECT_EQ(r.row("STEP", "FLAG", 2, 7), 2);
    EXPECT_TRUE(r.shown("frame_2"));
    r.closeLine();
    r.orderButton(1);  // still live: the opening again
    // Two since the trace was cleared: one from the solving press and one from the extra press.
    EXPECT_EQ(r.count(line("word_stage9_17")), 2);
    r.closeLine();
    r.tap(160, 260);
    EXPECT_EQ(r.lastLine(), line("word_stage9_16"));
    EXPECT_EQ(r.st().item_flag[kCrystal], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", kCrystal), 1);
    EXPECT_FALSE(r.shown("crystal_2"));
    r.closeAll();
    r.down();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.viewButtonsShown());
    // The room view has its own pictures of the device, and they must follow what was done in the
    // close-up: crystal gone, frame open, button fitted.
    EXPECT_FALSE(r.shown("crystal_1"));
    EXPECT_TRUE(r.shown("frame_1"));
    EXPECT_TRUE(r.shown("btn_1"));
    // Next visit: the crystal is not drawn again.
    r.revisit(1);
    EXPECT_FALSE(r.pictureShown("stage7/img/object/crystal_2.png"));
}

TEST(Room7, OrderLockSequences) {
    struct Case {
        std::vector<int> presses;
        bool opens;
    };
    // Every result agrees with comparing the last six presses to 3-1-3-2-2-1. A stray press in
    // front is therefore harmless: 1-3-1-3-2-2-1 still ends in the code. A third 2 leaves
    // 1-3-2-2-2-1 as the last six, which fails.
    for (const Case& c : {Case{{3, 1, 3, 2, 2, 1}, true}, Case{{1, 3, 1, 3, 2, 2, 1}, true},
                          Case{{3, 3, 1, 3, 2, 2, 1}, true}, Case{{3, 1, 3, 2, 1}, false},
                          Case{{3, 1, 3, 2, 2, 2, 1}, false}, Case{{3, 1, 2, 3, 2, 2, 1}, false},
                          Case{{1, 3, 2, 2, 1}, false}}) {
        SCOPED_TRACE(::testing::PrintToString(c.presses));
        Room7 r;
        // The button is already fitted, so button 3 can be pressed from the start.
        r.st().item_flag[kButton] = 2;
        r.enter(1);
        r.device();
        for (int k : c.presses) r.orderButton(k);
        EXPECT_EQ(r.st().step[7][2], c.opens ? 2 : 0);
        EXPECT_EQ(r.count(line("word_stage9_17")), c.opens ? 1 : 0);
    }
}

TEST(Room7, ViewOneLooksByTheLight) {
    for (int level : {0, 1}) {
        Room7 r;
        r.light() = level;
        r.enter(1);
        EXPECT_TRUE(r.pictureShown("stage7/img/bg/bg_1_1_" + std::to_string(level) + ".jpg"));
        // The veil must agree with the background chosen for the light level: there at 0, absent
        // at 1.
        EXPECT_EQ(r.veilShown(), level == 0);
    }
}

TEST(Room7, EveryPictureIsDrawn) {
    // Runs each view with the light off and on and the cover shut and up, gathering every undrawn
    // picture so that one failure reports them all.
    Room7 r({.roots = Roots::ArtOnly});
    std::vector<std::string> missing;
    for (int level : {0, 1})
        for (int s1 : {0, 1}) {
            r.light() = level;
            r.st().step[7][1] = s1;
            for (int v = 1; v <= 3; ++v) {
                r.enter(v);
                for (auto& m : r.undrawn()) missing.push_back(m);
            }
        }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
