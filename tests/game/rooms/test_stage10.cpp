#include "game/frame/overlay.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

struct Room10 : RoomHarness {
    explicit Room10(const HarnessOptions& o = {})
        : RoomHarness(10, o, {.frames = 2, .fresh_trace = false}) {
        st().brifhtLevel_hall[2] = 1;
    }
    void taps(double x, double y, int n) {
        for (int i = 0; i < n; ++i) tap(x, y);
    }
    void fireOut() { st().brifhtLevel_stage[10] = 1; }
    // The back-wall close-up, bricks pushed: the symbol dials and the enter button.
    void openBackWall(int wall_step) {
        fireOut();
        step(3) = wall_step;
        enter(1);
        tap(160, 240);  // the fireplace
        ASSERT_EQ(room()->shownSub(), 4);
    }
    void dials(std::array<int, 5> n) {
        for (int k = 1; k <= 5; ++k) taps(40 + 40.0 * k, 240, n[static_cast<size_t>(k - 1)]);
    }
    void pressEnter() { tap(160, 295); }
    // The letters at SMITH: one press raises the wall, and the way down is touched.
    void raiseWallAndTouchTheWayDown() {
        openBackWall(3);
        pressEnter();
        wait(1750);
        closeLine();
        tap(160, 240);
    }
};

}  // namespace

// While the fire burns the table, the door and the chest lie under the warm tint, on top of
// everything the view draws; once it is out, none does.
TEST(Room10, TheWarmTintLiesOverEveryOtherViewWhileTheFireBurns) {
    for (int level : {2, 1})
        for (int view : {2, 3, 4}) {
            SCOPED_TRACE("light " + std::to_string(level) + ", view " + std::to_string(view));
            Room10 r;
            r.st().brifhtLevel_stage[10] = level;
            r.enter(view);
            auto* tint = r.find("warmTint");
            ASSERT_NE(tint, nullptr);
            EXPECT_EQ(tint->visible, level == 2);
            // Only the down button, below the band, comes after it.
            const auto& kids = r.room()->view().children();
            auto at = std::find_if(kids.begin(), kids.end(),
                                   [tint](const eng::ObjPtr& o) { return o.get() == tint; });
            for (++at; at != kids.end(); ++at) EXPECT_GT((*at)->y, 411);
        }
}

TEST(Room10, WhileTheFireBurnsOnlyTheFireplaceRefuses) {
    Room10 r;
    r.enter(1);
    EXPECT_EQ(r.st().stage, 10);
    EXPECT_TRUE(r.find("warmTint")->visible);
    r.tap(160, 240);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage10_1_1");
    r.closeLine();
    EXPECT_EQ(r.room()->shownSub(), 1);
    r.tap(160, 140);  // the crystal still opens its close-up
    EXPECT_EQ(r.room()->shownSub(), 2);
    r.tapThenClose(160, 155);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage9_15");
    EXPECT_EQ(r.st().item_flag[15], 0);
    r.tap(35, 450);   // down
    r.tap(130, 320);  // the low close-up answers every touch with its line
    EXPECT_EQ(r.room()->shownSub(), 3);
    r.tapThenClose(200, 200);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage10_2");
    r.tap(35, 450);
    r.tap(190, 320);  // memo 6
    EXPECT_EQ(r.lastLine(), "line 1 get_notebook");
    r.closeLine();
    EXPECT_EQ(r.st().notebook_flag[6], 1);
    EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 6), 1);
}

TEST(Room10, TheSocketTurnsTheFireOut) {
    struct Case {
        const char* name;
        std::vector<char> turns;
        bool out;
    };
    const Case cases[] = {
        {"the order", {'R', 'L', 'R', 'R', 'L', 'L'}, true},
        {"right, left, right, left, then the rest", {'R', 'L', 'R', 'L', 'R', 'R', 'L', 'L'}, true},
        {"a wrong start", {'L', 'R', 'L', 'R', 'R', 'L'}, false},
        {"left too early", {'R', 'L', 'L', 'R', 'R', 'L'}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room10 r;
        r.st().item_flag[33] = 1;
        r.enter(2);
        r.tap(160, 140);  // the socket spot
        ASSERT_EQ(r.room()->shownSub(), 2);
        r.tapThenClose(100, 260);
        EXPECT_EQ(r.lines().back(), "line 1 word_stage10_8");
        r.tapThenClose(160, 250);
        EXPECT_EQ(r.lines().back(), "line 1 word_stage10_9_2");
        r.st().itemSelect_flag = 33;
        r.tapThenClose(160, 250);
        EXPECT_EQ(r.lines().back(), "line 1 word_stage10_9_1");
        EXPECT_EQ(r.st().item_flag[33], 2);
        EXPECT_EQ(r.row("ITEM", "FLAG", 33), 2);
        for (char t : c.turns) r.tapThenClose(t == 'L' ? 100 : 220, 260);
        EXPECT_EQ(r.st().brifhtLevel_stage[10], c.out ? 1 : 2);
        EXPECT_EQ(r.count("line 1 word_stage10_10_1"), c.out ? 1 : 0);
        if (!c.out) continue;
        EXPECT_EQ(r.row("BRIFHT", "FLAG", 10), 1);
        EXPECT_FALSE(r.find("warmTint")->visible);
        r.tapThenClose(220, 260);
        EXPECT_EQ(r.lines().back(), "line 1 word_stage10_10_2");
        r.tapThenClose(160, 250);
        EXPECT_EQ(r.lines().back(), "line 1 word_stage10_9_3");
    }
}

TEST(Room10, TheMiddleOfTheSocketAndItsEdgesTurnNothing) {
    Room10 r;
    r.st().item_flag[33] = 2;
    r.enter(2);
    r.tap(160, 140);
    r.tapThenClose(160, 300);  // between x 140 and 180
    r.tapThenClose(100, 210);  // on the excluded edge
    EXPECT_EQ(r.count(se(setSE)), 0);
    r.tapThenClose(100, 260);
    EXPECT_EQ(r.count(se(setSE)), 1);
}

TEST(Room10, TheDiary) {
    Room10 r;
    r.enter(2);
    r.tap(160, 250);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage10_7");
    r.closeLine();  // opens the pages
    ASSERT_EQ(r.room()->shownSub(), 3);
    r.wait(50);
    EXPECT_FALSE(r.o().chara->visible);  // hidden while reading
    for (int page = 1; page <= 5; ++page) r.tap(160, 250);
    EXPECT_FALSE(r.lineShown());
    r.tap(160, 250);  // past the last page
    EXPECT_EQ(r.lastLine(), "line 1 word_stage10_15");
    r.closeLine();
    EXPECT_EQ(r.room()->shownSub(), 1);
    EXPECT_TRUE(r.o().chara->visible);
    EXPECT_EQ(r.count(se(paperSE)), 7);
    // Left with the down button on page 3: the next reading starts again at page 0.
    r.tap(160, 250);
    r.closeLine();
    r.tap(160, 250);
    r.tap(160, 250);
    r.tap(35, 450);
    EXPECT_EQ(r.room()->shownSub(), 1);
    EXPECT_TRUE(r.o().chara->visible);
    EXPECT_EQ(r.count("line 1 word_stage10_15"), 1);
}

TEST(Room10, TheChest) {
    Room10 r;
    r.enter(4);
    r.tapThenClose(156, 170);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage10_6");
    r.tap(210, 340);  // the lower drawer: its number lock
    ASSERT_EQ(r.room()->shownSub(), 2);
    for (auto [x, n] : {std::pair{40.0, 4}, {120.0, 7}, {200.0, 2}, {280.0, 5}}) r.taps(x, 250, n);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage10_3");
    r.closeLine();
    EXPECT_EQ(r.step(2), 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 2, 10), 1);
    EXPECT_EQ(r.room()->shownSub(), 1);  // closed by itself
    r.tap(210, 340);
    EXPECT_TRUE(r.find("stage10/img/object/item.png")->visible);
    r.tap(200, 330);  // item 33
    EXPECT_EQ(r.st().item_flag[33], 1);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage10_5");
    // The upper drawer's moons: top to column 4, middle to 2, bottom to 5.
    Room10 m;
    m.enter(4);
    m.tap(210, 280);
    ASSERT_EQ(m.room()->shownSub(), 3);
    m.tap(208, 200);
    m.tap(112, 250);
    EXPECT_EQ(m.step(1), 0);
    m.tap(256, 300);
    EXPECT_EQ(m.lastLine(), "line 1 word_stage10_3");
    m.closeLine();
    EXPECT_EQ(m.step(1), 1);
    m.tap(210, 280);  // now the drawer itself
    m.tapThenClose(210, 290);
    EXPECT_EQ(m.lines().back(), "line 1 word_stage10_4");
    m.tap(210, 380);  // its lower part closes it
    EXPECT_FALSE(m.find("drawer_1")->visible);
}

TEST(Room10, BricksNeedTheNightForm) {
    for (int form : {1, 3, 2, 4}) {
        SCOPED_TRACE(form);
        Room10 r;
        r.st().chara_flag = form;
        r.openBackWall(0);
        r.tapThenClose(160, 270);
        const bool pushed = form != 1;  // every form but the settled form 1, changes included
        EXPECT_EQ(r.lines().back(),
                  pushed ? "line 1 word_stage10_11_2" : "line 1 word_stage10_11_1");
        EXPECT_EQ(r.step(3), pushed ? 1 : 0);
        if (pushed) {
            EXPECT_EQ(r.row("STEP", "FLAG", 3, 10), 1);
        }
    }
}

TEST(Room10, SymbolsThenLetters) {
    Room10 r;
    r.st().chara_flag = 2;
    r.openBackWall(1);
    r.tapThenClose(95, 170);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage10_17_1");
    r.dials({1, 1, 1, 1, 1});
    r.pressEnter();
    EXPECT_EQ(r.lastLine(), "line 1 word_stage10_14");
    r.closeLine();
    r.dials({1, 3, 0, 4, 2});  // from 2,2,2,2,2: to 3, 5, 2, 1, 4
    r.pressEnter();
    EXPECT_EQ(r.lastLine(), "line 1 word_stage10_12");
    r.closeLine();
    EXPECT_EQ(r.step(3), 2);
    EXPECT_EQ(r.row("STEP", "FLAG", 3, 10), 2);
    r.tapThenClose(95, 170);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage10_17_2");
    // The crystal comes free.
    r.tap(35, 450);
    r.tap(160, 140);
    r.tapThenClose(160, 155);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage9_16");
    EXPECT_EQ(r.st().item_flag[15], 1);
}

TEST(Room10, SmithOpensThePassageInTheNightForm) {
    Room10 r;
    r.st().chara_flag = 2;
    r.openBackWall(2);
    r.dials({16, 1, 4, 19, 16});  // C L E A R to S M I T H
    r.pressEnter();
    EXPECT_EQ(r.step(3), 3);
    EXPECT_EQ(r.room()->shownSub(), 1);
    EXPECT_TRUE(r.o().leftBtn->visible);
    r.tap(160, 240);  // the wall is still rising: nothing
    EXPECT_FALSE(r.lineShown());
    EXPECT_FALSE(r.e().alerts.open());
    r.wait(1750);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage10_13");
    r.closeLine();
    r.tap(160, 240);
    ASSERT_EQ(r.alert(), "word_stage10_1_2 | OK | Cancel");
    r.choose(2);
    EXPECT_EQ(r.scene(), "stage10.view1");
    r.tap(160, 240);
    r.choose(1);
    EXPECT_EQ(r.st().stage_flag[8], 1);
    EXPECT_EQ(r.row("STAGE", "FLAG", 8), 1);
    EXPECT_TRUE(r.has("stop BGM 2"));
    EXPECT_TRUE(r.has("sound SE 13 2"));
    r.wait(1100);
    EXPECT_EQ(r.scene(), "stage8.view1");
    // Back from room 8 on a later visit: the letters stand at SMITH, one press raises the wall.
    Room10 again;
    again.st().chara_flag = 1;
    again.raiseWallAndTouchTheWayDown();
    EXPECT_EQ(again.lastLine(), "line 1 word_stage10_1_3");  // form 1 may not go down
}

TEST(Room10, AGameOverClosesThePassageAlertUnanswered) {
    Room10 r;
    r.st().chara_flag = 2;
    r.raiseWallAndTouchTheWayDown();
    ASSERT_EQ(r.alert(), "word_stage10_1_2 | OK | Cancel");
    r.g().gameOver(5);
    r.wait(100);
    ASSERT_EQ(r.scene(), "game_over");
    EXPECT_FALSE(r.rt.e().alerts.open());
    r.trace.clear();
    r.wait(1100);
    EXPECT_EQ(r.scene(), "game_over");
    EXPECT_EQ(r.st().stage_flag[8], 0);
    EXPECT_FALSE(r.has(se(footstepSE, 2)));
}

TEST(Room10, AllenBurnsTheHouse) {
    Room10 r;
    r.openBackWall(2);
    r.dials({24, 0, 7, 4, 22});  // C L E A R to A L L E N
    r.pressEnter();
    EXPECT_TRUE(r.g().timed_event_running);
    EXPECT_TRUE(r.hintDimmed());
    EXPECT_TRUE(r.has(se(fireSE)));
    r.wait(1900);
    EXPECT_EQ(r.scene(), "stage10.view1");
    r.wait(200);
    EXPECT_EQ(r.scene(), "game_over");
    EXPECT_FALSE(r.g().timed_event_running);
    EXPECT_FALSE(r.hintDimmed());
}

TEST(Room10, AliceBringsThePoemOnceTheChestIsOpen) {
    for (int chest : {0, 1}) {
        SCOPED_TRACE(chest);
        Room10 r;
        r.step(2) = chest;
        r.openBackWall(2);
        r.dials({24, 0, 4, 2, 13});  // C L E A R to A L I C E
        size_t m = r.mark();
        r.pressEnter();
        r.wait(200);
        if (chest == 0) {
            EXPECT_TRUE(r.since(m).empty());
            continue;
        }
        EXPECT_EQ(r.lastLine(), "line 1 word_stage10_16_1");
        r.closeLine();
        EXPECT_EQ(r.step(2), 2);
        EXPECT_EQ(r.row("STEP", "FLAG", 2, 10), 2);
        r.tap(160, 290);  // the paper, lying over the enter button
        EXPECT_EQ(r.st().item_flag[39], 1);
        EXPECT_EQ(r.lastLine(), "line 1 word_stage10_16_2");
        r.closeLine();
        r.tapMask();
        r.pressEnter();
        EXPECT_EQ(r.lastLine(), "line 1 word_stage10_16_3");
    }
}

TEST(Room10, ArrivingFromTheSecretRoom) {
    Room10 r;
    r.enter(1, "stage8.view3", eng::Params{{"passage", "secret"}});
    EXPECT_TRUE(r.has("sound BGM 2 -1"));
    EXPECT_TRUE(r.o().header_bg->visible);
    EXPECT_EQ(r.row("SAVE", "STAGE", 1), 10);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
}

TEST(Room10, EveryPictureTheViewsAskForHasBeenDrawn) {
    Room10 r({.roots = Roots::ArtOnly});
    std::set<std::string> missing;
    for (int light : {2, 1})
        for (int wall : {0, 1, 2, 3}) {
            r.st().brifhtLevel_stage[10] = light;
            r.step(3) = wall;
            r.step(2) = wall >= 2 ? 2 : 0;
            for (int v = 1; v <= 4; ++v) {
                r.enter(v);
                for (auto& p : r.missingPictures()) missing.insert(p);
            }
        }
    // The fire that fills the band when the wrong name is entered.
    r.openBackWall(2);
    r.dials({24, 0, 7, 4, 22});
    r.pressEnter();
    for (auto& p : r.missingPictures()) missing.insert(p);
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << list;
}
