#include "game/frame/overlay.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Cells 1..9 of the number grid, row by row.
double cellX(int c) { return 110 + 50.0 * ((c - 1) % 3); }
double cellY(int c) { return 200 + 50.0 * ((c - 1) / 3); }

// The 44 touches that solve the puzzle from its start arrangement.
const std::vector<int> kSolution = {12, 9,  14, 23, 22, 18, 6,  21, 11, 6,  18, 12, 19, 8,  6,
                                    18, 12, 19, 8,  7,  3,  2,  1,  6,  7,  8,  18, 12, 16, 17,
                                    21, 16, 17, 22, 23, 24, 25, 20, 15, 10, 9,  14, 19, 18};

struct Room16 : RoomHarness {
    explicit Room16(const HarnessOptions& o = {})
        : RoomHarness(16, o, {.frames = 2, .fresh_trace = false}) {
        st().game_step = 8;
        st().brifhtLevel_hall[3] = 1;
        st().chara_flag = 2;
    }
    bool shown(const std::string& name) {
        auto* o = find(name);
        return o && o->visible;
    }
    std::string cell(int c) {
        return static_cast<eng::Text*>(find("cell_" + std::to_string(c)))->text;
    }
    void tapCell(int c) {
        tap(cellX(c), cellY(c));
        if (lineShown()) closeLine();
    }
    // View 1's left (2) or right (3) coffin, its lid opened, then its inside (4 or 5).
    void openInside(int coffin) {
        enter(1);
        tap(coffin == 2 ? 40 : 280, 200);
        ASSERT_EQ(sub(), coffin);
        tap(160, 200);  // the closed lid
        ASSERT_TRUE(shown("coffin_cover_2"));
        tap(140, 210);  // the inside, left free by the open lid
        ASSERT_EQ(sub(), coffin + 2);
        wait(50);
    }
    void tapTile(int k) {
        auto* t = find("tile_" + std::to_string(k));
        tap(t->x, t->y);
        wait(600);
        if (lineShown()) closeLine();
    }
    int cellOf(int k) { return row("PANEL_POSI", "POSI", k); }
    void solvePuzzle() {
        st().chara_flag = 1;
        light() = 1;
        openInside(3);
        for (int k : kSolution) tapTile(k);
    }
    // The puzzle solved and the room lit: the gate starts the fire.
    void fireStarted() {
        step(1) = 1;
        st().game_step = 9;
        light() = 1;
        st().chara_flag = 1;
        enter(1);
        tap(160, 190);  // the gate
    }
    // The fire's first line closed: the slide to view 3, which is built at once.
    void carried() {
        fireStarted();
        closeLine();
        wait(600);
        ASSERT_EQ(scene(), "stage16.view3");
    }
    void turn(bool left) {
        if (left)
            o().leftBtnEvent();
        else
            o().rightBtnEvent();
        wait(600);
    }
    eng::DisplayObject* fullFire() { return findIn(e().topLayer(), "fire_3"); }
};

}  // namespace

// ---- the number grid ------------------------------------------------------------------

TEST(Room16, TheNumberGridLightsTheRoom) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        bool lit;
    };
    const Case cases[] = {
        {"the answer", {1, 3, 7, 5, 6, 8}, true},
        {"the sixth digit in the wrong cell", {1, 3, 7, 5, 6, 9}, false},
        {"a cell touched twice", {1, 3, 3}, false},
        {"a wrong cell first", {2, 3, 7, 5, 6, 8}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room16 r;
        r.openInside(2);
        EXPECT_FALSE(r.o().chara->visible);  // hidden behind the grid
        const size_t m = r.mark();
        for (int k : c.cells) r.tapCell(k);
        EXPECT_EQ(r.light(), c.lit ? 1 : 0);
        EXPECT_EQ(r.row("BRIFHT", "FLAG", 16), c.lit ? 1 : 0);
        EXPECT_EQ(r.count(se(setSE), m), static_cast<int>(c.cells.size()));
        EXPECT_EQ(r.count(se(missSE), m), c.lit ? 0 : 1);
        EXPECT_EQ(r.count("line 1 word_stage16_5_5", m), c.lit ? 1 : 0);
        EXPECT_EQ(r.shown("darkVeil"), !c.lit);
        if (c.lit) {
            EXPECT_EQ(r.cell(1) + r.cell(3) + r.cell(7) + r.cell(5) + r.cell(6) + r.cell(8),
                      "123456");
        } else {
            for (int k = 1; k <= 9; ++k) EXPECT_EQ(r.cell(k), " ");
        }
    }
}

TEST(Room16, LeavingTheGridInTheDarkBlanksAPartialEntry) {
    Room16 r;
    r.openInside(2);
    r.tapCell(1);
    r.tapCell(3);
    EXPECT_EQ(r.cell(3), "2");
    r.tap(35, 450);  // down: the coffin again, its lid open
    EXPECT_EQ(r.sub(), 2);
    EXPECT_TRUE(r.shown("coffin_cover_2"));
    EXPECT_FALSE(r.shown("coffin_cover_1"));
    EXPECT_TRUE(r.o().chara->visible);
    r.tap(140, 210);
    EXPECT_EQ(r.cell(1), " ");
    EXPECT_EQ(r.cell(3), " ");
    // The count starts again at 1.
    r.tapCell(1);
    EXPECT_EQ(r.cell(1), "1");
}

TEST(Room16, TheLitGridAnswersByForm) {
    struct Case {
        int form;
        int answer;  // 0 no alert, else the button chosen
        const char* line;
        int light_after;
    };
    const Case cases[] = {
        {1, 0, "line 1 word_stage16_5_1", 1},
        {2, 2, "", 1},
        {2, 1, "line 1 word_stage16_5_2", 0},
        {4, 0, "", 1},  // a change of form running: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.form << " " << c.answer);
        Room16 r;
        r.light() = 1;
        r.st().chara_flag = c.form;
        r.openInside(2);
        EXPECT_EQ(r.cell(5), "4");  // the digits show on every visit
        const size_t m = r.mark();
        r.tap(cellX(5), cellY(5));
        if (c.answer) {
            EXPECT_EQ(r.alert(), "word_stage16_5_3 | OK | Cancel");
            r.choose(c.answer);
        } else {
            EXPECT_EQ(r.alert(), "");
        }
        EXPECT_EQ(r.count(c.line, m), std::string(c.line).empty() ? 0 : 1);
        if (std::string(c.line).empty()) {
            EXPECT_FALSE(r.lineShown());
        }
        EXPECT_EQ(r.light(), c.light_after);
        EXPECT_EQ(r.shown("darkVeil"), c.light_after == 0);
        if (c.light_after == 0) {
            EXPECT_EQ(r.row("BRIFHT", "FLAG", 16), 0);
            EXPECT_EQ(r.cell(5), " ");
        }
    }
}

TEST(Room16, LeavingViewOneClosesThePutOutAlertUnanswered) {
    Room16 r;
    r.light() = 1;
    r.openInside(2);
    r.tap(cellX(5), cellY(5));
    ASSERT_EQ(r.alert(), "word_stage16_5_3 | OK | Cancel");
    r.g().gameOver(5);
    r.wait(100);
    ASSERT_EQ(r.scene(), "game_over");
    EXPECT_EQ(r.alert(), "");
    EXPECT_FALSE(r.e().alerts.choose(1));
    EXPECT_EQ(r.light(), 1);
    EXPECT_FALSE(r.has("line 1 word_stage16_5_2"));
}

TEST(Room16, DuringTheFireTheGridOnlySaysThereIsNoTime) {
    Room16 r;
    r.light() = 2;
    r.st().chara_flag = 1;
    r.openInside(2);
    r.tapCell(1);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage16_5_4");
    EXPECT_EQ(r.light(), 2);
}

// ---- the coffins of views 2 and 4 -------------------------------------------------------

TEST(Room16, EachCoffinHasItsNumberAndItsLine) {
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        Room16 r;
        r.enter(k <= 3 ? 2 : 4);
        const double x = 55 + 100.0 * ((k - 1) % 3);
        r.tap(x, 220);
        ASSERT_EQ(r.sub(), 2);
        EXPECT_FALSE(r.o().leftBtn->visible);
        auto* closed = static_cast<eng::Sprite*>(r.find("hint_num_1"));
        EXPECT_TRUE(closed->visible);
        EXPECT_EQ(closed->currentFrame(), k);
        r.tap(160, 300);  // the closed lid opens in the dark
        EXPECT_TRUE(r.shown("coffin_cover_2"));
        EXPECT_EQ(static_cast<eng::Sprite*>(r.find("hint_num_2"))->currentFrame(), k);
        r.tap(140, 300);  // the inside
        EXPECT_EQ(r.lastLine(), "line 2 word_stage16_1_" + std::to_string(k));
        r.closeLine();
        r.tap(35, 450);  // down: the row again, lid closed on the next coffin
        EXPECT_EQ(r.sub(), 1);
        EXPECT_TRUE(r.o().leftBtn->visible);
        r.tap(x, 220);
        EXPECT_TRUE(r.shown("coffin_cover_1"));
        EXPECT_FALSE(r.shown("coffin_cover_2"));
        EXPECT_EQ(r.count(se(okuSE)), 1);
    }
}

TEST(Room16, LitCoffinLidsOnlyShiftButViewOnesOpen) {
    for (int l : {1, 2}) {
        SCOPED_TRACE(l);
        Room16 r;
        r.light() = l;
        r.st().chara_flag = 1;
        r.enter(4);
        r.tap(160, 220);
        r.tap(160, 300);
        EXPECT_EQ(r.lastLine(), "line 1 word_stage16_2");
        EXPECT_EQ(r.count(se(zureSE)), 1);
        EXPECT_TRUE(r.shown("coffin_cover_1"));
        r.closeLine();
        r.tap(140, 300);  // the inside stays under the lid
        EXPECT_EQ(r.count("line 1 word_stage16_2"), 2);
        r.closeLine();
        // View 1's coffin lids open in any light.
        r.enter(1);
        r.tap(40, 200);
        r.tap(160, 200);
        EXPECT_TRUE(r.shown("coffin_cover_2"));
        r.tap(250, 200);  // and close again
        EXPECT_TRUE(r.shown("coffin_cover_1"));
        EXPECT_EQ(r.count(se(okuSE)), 2);
        r.tap(35, 450);
        EXPECT_EQ(r.sub(), 1);
        EXPECT_FALSE(r.shown("coffin_cover_1"));
    }
}

TEST(Room16, MemoNineIsFiledOnce) {
    Room16 r;
    r.enter(1);
    r.tap(160, 380);
    EXPECT_EQ(r.lastLine(), "line 1 get_notebook");
    r.tap(160, 380);  // the line is still open: the tap closes it
    EXPECT_EQ(r.st().notebook_flag[9], 1);
    EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 9), 1);
    EXPECT_FALSE(r.shown("memo"));
    r.enter(1);
    EXPECT_FALSE(r.shown("memo"));
}

// ---- the sliding puzzle -----------------------------------------------------------------

// The solving move and what it settles land at the move itself: a glide cut short (the app
// closed within its 500 ms) leaves a solved room in the store, and a board left solved by an
// older store settles when the view is built.
TEST(Room16, TheSolvingMoveSettlesTheRoomAtOnce) {
    Room16 r;
    r.st().chara_flag = 1;
    r.light() = 1;
    // One move from home: tile 18 on cell 13, the gap on cell 18.
    for (int k = 1; k <= 25; ++k) r.st().panel_posi[k] = k;
    r.st().panel_posi[18] = 13;
    r.st().panel_posi[13] = 18;
    r.g().store->resetPanelPositions();
    r.openInside(3);
    auto* t = r.find("tile_18");
    r.tap(t->x, t->y);  // no time for the glide
    EXPECT_EQ(r.row("STEP", "FLAG", 1, 16), 1);
    EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 9);
    EXPECT_EQ(r.cellOf(18), 18);
    EXPECT_FALSE(r.has("line 1 word_stage16_7_3"));
    r.wait(600);  // the glide's end shows the whole picture
    EXPECT_EQ(r.lastLine(), "line 1 word_stage16_7_3");
    EXPECT_TRUE(r.shown("tile_13"));

    Room16 old;
    for (int k = 1; k <= 25; ++k) old.st().panel_posi[k] = k;
    old.g().store->resetPanelPositions();
    old.enter(1);
    EXPECT_EQ(old.step(1), 1);
    EXPECT_EQ(old.st().game_step, 9);
    EXPECT_EQ(old.row("STEP", "FLAG", 1, 16), 1);
    EXPECT_EQ(old.row("GAME_STEP", "FLAG", 3), 9);
}

TEST(Room16, TheSolutionSolvesThePuzzleAndOpensTheGate) {
    Room16 r;
    r.solvePuzzle();
    EXPECT_EQ(r.count("line 1 word_stage16_7_3"), 1);
    EXPECT_EQ(r.step(1), 1);
    EXPECT_EQ(r.st().game_step, 9);
    EXPECT_EQ(r.row("STEP", "FLAG", 1, 16), 1);
    EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 9);
    for (int k = 1; k <= 25; ++k) EXPECT_EQ(r.cellOf(k), k) << k;
    EXPECT_TRUE(r.shown("tile_13"));
    for (int k = 1; k <= 25; ++k) EXPECT_FALSE(r.shown("tile_number_" + std::to_string(k)));
    // Afterwards Hint does nothing; tiles and Reset say the picture is whole.
    r.tap(25, 105);
    EXPECT_FALSE(r.shown("tile_number_1"));
    r.tapTile(1);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage16_7_2");
    r.tap(295, 105);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage16_7_2");
    r.closeLine();
    EXPECT_EQ(r.cellOf(1), 1);
    // A later visit shows the whole picture.
    r.openInside(3);
    EXPECT_TRUE(r.shown("tile_13"));
    EXPECT_DOUBLE_EQ(r.find("tile_13")->x, 160);
    // Down to the coffin, down to the wall: the gate now starts the fire.
    r.tap(35, 450);
    r.tap(35, 450);
    ASSERT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.o().chara->visible);
    r.tap(160, 190);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage16_8_1");
}

TEST(Room16, NightFormCannotSlideButCanReset) {
    Room16 r;
    r.light() = 1;
    r.openInside(3);
    r.tapTile(12);  // beside the gap, but form 2
    EXPECT_EQ(r.lastLine(), "line 1 word_stage16_7_1");
    EXPECT_EQ(r.cellOf(12), 14);
    r.exec("UPDATE PANEL_POSI SET POSI = 13 WHERE ID = 12");
    r.exec("UPDATE PANEL_POSI SET POSI = 14 WHERE ID = 13");
    r.tap(295, 105);  // Reset
    EXPECT_EQ(r.cellOf(12), 14);
    EXPECT_EQ(r.cellOf(13), 13);
    EXPECT_EQ(r.count(se(setSE)), 1);
}

TEST(Room16, OnlyATileBesideTheGapMovesAndRowsDoNotWrap) {
    struct Case {
        const char* name;
        int swap_with;   // the tile whose cell the gap takes
        int fixed_tile;  // on a cell beside the gap's number but across the row's end
        int moving_tile;
    };
    // Start: tile 1 on cell 6, tile 5 on cell 5, tile 2 on cell 1, tile 4 on cell 4.
    const Case cases[] = {
        {"gap on cell 6", 1, 5, 2},
        {"gap on cell 5", 5, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room16 r;
        const int gap_cell = c.swap_with == 1 ? 6 : 5;
        r.st().panel_posi[c.swap_with] = 13;
        r.st().panel_posi[13] = gap_cell;
        r.g().store->resetPanelPositions();
        r.st().chara_flag = 1;
        r.light() = 1;
        r.openInside(3);
        const int fixed_cell = r.cellOf(c.fixed_tile);
        const size_t m = r.mark();
        r.tapTile(c.fixed_tile);
        EXPECT_EQ(r.cellOf(c.fixed_tile), fixed_cell);
        EXPECT_TRUE(r.since(m).empty());  // no sound, no line
        const int from = r.cellOf(c.moving_tile);
        r.tapTile(c.moving_tile);
        EXPECT_EQ(r.cellOf(c.moving_tile), gap_cell);
        EXPECT_EQ(r.cellOf(13), from);
        EXPECT_DOUBLE_EQ(r.find("tile_" + std::to_string(c.moving_tile))->x,
                         60 + 50.0 * ((gap_cell - 1) % 5));
    }
}

TEST(Room16, TheArrangementSurvivesLeavingAndResetBringsTheStartBack) {
    ostrel::testing::TempDir keep;
    {
        Room16 r({.data_dir = keep.path()});
        r.st().chara_flag = 1;
        r.light() = 1;
        r.openInside(3);
        r.tapTile(12);  // cell 14 into the gap on 13
        EXPECT_EQ(r.cellOf(12), 13);
        EXPECT_EQ(r.cellOf(13), 14);
        r.enter(2);
        r.openInside(3);
        EXPECT_DOUBLE_EQ(r.find("tile_12")->x, 160);  // cell 13
    }
    Room16 r({.data_dir = keep.path()});
    EXPECT_EQ(r.cellOf(12), 13);
    r.st().chara_flag = 1;
    r.light() = 1;
    r.openInside(3);
    EXPECT_DOUBLE_EQ(r.find("tile_12")->x, 160);
    r.tap(25, 105);  // Hint
    EXPECT_TRUE(r.shown("tile_number_1"));
    EXPECT_FALSE(r.shown("tile_number_13"));
    // White numbers over pale pieces (candles, the moon) read only with their dark rim.
    for (int k = 1; k <= 25; ++k) {
        auto* n = dynamic_cast<eng::Text*>(r.find("tile_number_" + std::to_string(k)));
        ASSERT_NE(n, nullptr) << k;
        EXPECT_GT(n->shadow.a, 0.5f) << k;
        EXPECT_LT(n->shadow.r + n->shadow.g + n->shadow.b, 0.3f) << k;
    }
    r.tap(25, 105);
    EXPECT_FALSE(r.shown("tile_number_1"));
    r.tap(295, 105);  // Reset
    const PanelPositions start = kPanelStartPosi;
    for (int k = 1; k <= 25; ++k) EXPECT_EQ(r.cellOf(k), start[k]) << k;
    EXPECT_DOUBLE_EQ(r.find("tile_12")->x, 210);  // cell 14, at once
    r.tapTile(12);
    EXPECT_EQ(r.cellOf(12), 13);
}

TEST(Room16, ATileTouchedWhileItGlidesGoesBack) {
    Room16 r;
    r.st().chara_flag = 1;
    r.light() = 1;
    r.openInside(3);
    r.tap(210, 250);  // tile 12, cell 14
    r.wait(200);
    auto* t = r.find("tile_12");
    r.tap(t->x, t->y);
    r.wait(600);
    EXPECT_EQ(r.cellOf(12), 14);
    EXPECT_DOUBLE_EQ(r.find("tile_12")->x, 210);
}

// ---- the gate and the fire --------------------------------------------------------------

TEST(Room16, TheGateBeforeThePuzzle) {
    for (int form : {1, 2}) {
        Room16 r;
        r.st().chara_flag = form;
        r.light() = 1;
        r.enter(1);
        r.tap(160, 190);
        EXPECT_EQ(r.lastLine(), form == 2 ? "line 1 word_stage16_4_1" : "line 1 word_stage16_4_2");
        EXPECT_EQ(r.step(3), 0);
    }
    Room16 solved;
    solved.step(1) = 1;
    solved.light() = 1;
    solved.enter(1);
    solved.tap(160, 190);
    EXPECT_EQ(solved.lastLine(), "line 1 word_stage16_4_1");
}

TEST(Room16, TheGateSetsTheRoomOnFire) {
    Room16 r;
    r.fireStarted();
    EXPECT_EQ(r.lastLine(), "line 1 word_stage16_8_1");
    EXPECT_EQ(r.step(3), 1);
    EXPECT_EQ(r.light(), 2);
    EXPECT_NE(r.row("BRIFHT", "FLAG", 16), 2);  // memory only
    EXPECT_TRUE(r.g().timed_event_running);
    EXPECT_TRUE(r.hintDimmed());
    EXPECT_TRUE(r.shown("warmTint"));
    EXPECT_EQ(r.count(se(fireSE)), 1);
    r.closeLine();
    r.wait(600);
    EXPECT_EQ(r.scene(), "stage16.view3");
    EXPECT_EQ(r.lastLine(), "line 1 word_stage16_8_2");
    EXPECT_EQ(r.step(3), 3);
    EXPECT_TRUE(r.has("stop BGM 2"));
    EXPECT_TRUE(r.has("sound BGM 5 -1"));
    EXPECT_TRUE(r.shown("fire_layer_2"));
    EXPECT_GT(r.find("fire_layer_3")->alpha, 0.0);
    EXPECT_LT(r.find("fire_layer_3")->alpha, 1.0);
}

TEST(Room16, AFormChangeRunningAtTheGateIsCutShort) {
    Room16 r;
    r.step(1) = 1;
    r.light() = 1;
    r.st().chara_flag = 4;
    r.enter(1);
    r.tap(160, 190);
    EXPECT_EQ(r.st().chara_flag, 1);
    EXPECT_EQ(r.o().chara->sequence(), "1");
    EXPECT_EQ(r.step(3), 1);
}

TEST(Room16, DuringTheFireTheFormAndTheDoorRefuse) {
    Room16 r;
    r.carried();
    r.closeLine();
    r.o().transform();
    EXPECT_EQ(r.lastLine(), "line 1 word_danger_light_2");
    EXPECT_EQ(r.st().chara_flag, 1);
    r.closeLine();
    // The fire covers the door and the walls.
    for (auto [x, y] : {std::pair{160.0, 150.0}, {80.0, 240.0}, {160.0, 370.0}}) {
        r.tap(x, y);
        EXPECT_EQ(r.lastLine(), "line 1 word_stage16_9");
        r.closeLine();
    }
    EXPECT_EQ(r.scene(), "stage16.view3");
}

TEST(Room16, TheExitDoorTurnsForm1BackAndLetsForm2Out) {
    for (int form : {1, 2, 3}) {
        SCOPED_TRACE(form);
        Room16 r;
        r.light() = form == 2 ? 0 : 1;
        r.st().chara_flag = form;
        r.enter(3);
        r.tap(160, 150);
        if (form == 1) {
            EXPECT_EQ(r.lastLine(), "line 1 word_danger_hall_3_2");
        }
        if (form == 2) {
            EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
        }
        if (form == 3) {
            EXPECT_FALSE(r.lineShown());
            EXPECT_EQ(r.alert(), "");
        }
    }
    // At light 2 the wall spots say nothing.
    Room16 r;
    r.light() = 2;
    r.st().chara_flag = 1;
    r.enter(3);
    r.tap(80, 240);
    EXPECT_FALSE(r.lineShown());
}

TEST(Room16, BackToTheGateInTimeEntersRoom17) {
    Room16 r;
    r.carried();
    r.closeLine();
    r.turn(false);  // 3 to 4 to 1
    r.turn(false);
    ASSERT_EQ(r.scene(), "stage16.view1");
    r.tap(160, 190);
    EXPECT_EQ(r.alert(), "word_stage16_4_3 | OK | Cancel");
    r.choose(1);
    r.wait(600);
    EXPECT_EQ(r.scene(), "stage17.view1");
    EXPECT_EQ(r.step(3), 0);
    EXPECT_EQ(r.light(), 1);
    EXPECT_FALSE(r.g().timed_event_running);
    EXPECT_FALSE(r.hintDimmed());
    EXPECT_TRUE(r.has("stop BGM 5"));
    EXPECT_EQ(r.st().stage_flag[17], 1);
    EXPECT_EQ(r.row("STAGE", "FLAG", 17), 1);
    // The fade that was running finds the fire over: no game over, nothing left on top.
    r.wait(16000);
    EXPECT_EQ(r.scene(), "stage17.view1");
    EXPECT_EQ(r.step(3), 0);
    EXPECT_EQ(r.fullFire(), nullptr);
}

TEST(Room16, TheFireWinsInWhicheverViewThePlayerStands) {
    for (int view : {3, 2, 1}) {
        SCOPED_TRACE(view);
        Room16 r;
        r.carried();
        r.closeLine();
        if (view <= 2) r.turn(true);
        if (view == 1) r.turn(true);
        ASSERT_EQ(r.scene(), "stage16.view" + std::to_string(view));
        r.wait(view == 3 ? 10000 : view == 2 ? 9400 : 8800);  // 10.6 s in: the full-screen fire

        ASSERT_NE(r.fullFire(), nullptr);
        EXPECT_LT(r.fullFire()->alpha, 0.5);
        EXPECT_EQ(r.scene(), "stage16.view" + std::to_string(view));
        r.wait(5500);
        EXPECT_EQ(r.scene(), "game_over");
        EXPECT_EQ(r.step(3), 0);
        EXPECT_EQ(r.light(), 1);
        EXPECT_FALSE(r.g().timed_event_running);
        EXPECT_EQ(r.fullFire(), nullptr);
    }
}

TEST(Room16, CancelLeavesTheFireAndItsEndDismissesTheAlert) {
    Room16 r;
    r.carried();
    r.closeLine();
    r.turn(true);
    r.turn(true);
    r.wait(9000);  // the full-screen fire is fading in: the gate is reached through it
    r.tap(160, 190);
    EXPECT_EQ(r.alert(), "word_stage16_4_3 | OK | Cancel");
    r.choose(2);
    EXPECT_EQ(r.step(3), 5);
    r.tap(160, 190);
    EXPECT_NE(r.alert(), "");
    r.wait(5000);
    EXPECT_EQ(r.alert(), "");
    EXPECT_EQ(r.scene(), "game_over");
}

TEST(Room16, ComingBackToView3CutsTheRunningFadeShort) {
    Room16 r;
    r.carried();
    r.closeLine();
    r.turn(true);  // view 2
    r.wait(1000);
    r.turn(false);  // view 3 again, about 2 s into layer 3's fade
    EXPECT_EQ(r.count("line 1 word_stage16_8_2"), 2);
    EXPECT_EQ(r.step(3), 4);
    EXPECT_DOUBLE_EQ(r.find("fire_layer_2")->alpha, 1.0);
    EXPECT_DOUBLE_EQ(r.find("fire_layer_3")->alpha, 1.0);
    EXPECT_LT(r.find("fire_layer_4")->alpha, 1.0);
    EXPECT_EQ(r.count("sound BGM 5 -1"), 1);
    r.closeLine();
    r.wait(9000);
    EXPECT_EQ(r.scene(), "stage16.view3");
    r.wait(1500);
    EXPECT_EQ(r.scene(), "game_over");
}

TEST(Room16, TheFireKeepsItsTimeWhenView3IsGone) {
    Room16 r;
    r.carried();
    r.closeLine();
    r.turn(true);  // view 2, layer 3 fading in view 3
    r.e().scenes.discardScene("stage16.view3");
    r.wait(4500);  // layer 3's fade ends; layer 4's has nowhere to be shown
    EXPECT_EQ(r.step(3), 4);
    r.wait(5000);
    EXPECT_EQ(r.step(3), 5);
    ASSERT_NE(r.fullFire(), nullptr);
    r.wait(5500);
    EXPECT_EQ(r.scene(), "game_over");
}

TEST(Room16, AfterTheFireTheGateStartsItAgain) {
    Room16 r;
    r.carried();
    r.wait(16000);
    ASSERT_EQ(r.scene(), "game_over");
    r.enter(1);
    r.tap(160, 190);
    EXPECT_EQ(r.step(3), 1);
    EXPECT_EQ(r.count("line 1 word_stage16_8_1"), 2);
}

TEST(Room16, AFireCutOffByClosingTheGameIsGoneOnTheNextStart) {
    ostrel::testing::TempDir keep;
    {
        Room16 r({.data_dir = keep.path()});
        r.carried();
        r.g().store->SAVE_EVENT(
            {SavePart::StepCounters,
             SavePart::RoomLight});  // every counter and the light, as they stand
    }
    Room16 r({.data_dir = keep.path()});
    EXPECT_EQ(r.step(3), 0);
    EXPECT_EQ(r.light(), 1);
    r.enter(3);
    EXPECT_EQ(r.find("fire_layer_2"), nullptr);
    EXPECT_FALSE(r.shown("warmTint"));
}

TEST(Room16, TheWallSpotsByLight) {
    for (int l : {0, 1}) {
        Room16 r;
        r.light() = l;
        r.enter(3);
        EXPECT_EQ(r.shown("fire_1"), l == 1);
        r.tap(240, 240);
        EXPECT_EQ(r.lastLine(), l == 0 ? "line 1 word_stage16_3_1" : "line 1 word_stage16_3_2");
    }
}

TEST(Room16, EveryPictureTheViewsAskForHasBeenDrawn) {
    Room16 r({.roots = Roots::ArtOnly});
    std::set<std::string> missing;
    auto collect = [&] {
        for (auto& p : r.missingPictures()) missing.insert(p);
    };
    for (int l : {0, 1, 2})
        for (int v = 1; v <= 4; ++v) {
            r.light() = l;
            r.enter(v);
            collect();
        }
    r.carried();
    collect();
    r.wait(11000);
    if (auto* f = r.fullFire())
        if (!r.e().resourcePath(static_cast<eng::Image*>(f)->path)) missing.insert("fire_3");
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << list;
}
