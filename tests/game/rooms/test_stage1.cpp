#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {
// Room 1 entered as from the opening or the hall: music and overlay on.
struct Room1 : RoomHarness {
    explicit Room1(int game_step = 1) : RoomHarness(1, {}, {.frames = 2, .fresh_trace = false}) {
        st().game_step = game_step;
        if (game_step >= 1) st().step[1][1] = 1;
    }
    // Pulls ropes in order, each after the last has reached the bottom.
    void pull(std::initializer_list<int> ropes) {
        for (int k : ropes) {
            tap(64.0 * k, 200);
            rt.wait(520);  // the pull reaches the bottom
            if (lineShown()) closeLine();
            rt.wait(520);  // and comes back
        }
    }
};
}  // namespace

TEST(Room1, EntrySavesMusicAndOverlay) {
    Room1 r;
    r.enter(1, "hall");
    EXPECT_EQ(r.st().stage, 1);
    EXPECT_EQ(r.st().view, 1);
    EXPECT_EQ(r.count("sound BGM 2 -1"), 1);
    EXPECT_TRUE(r.o().leftBtn->visible);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
    // Turning to view 2 keeps the music and the overlay as they are.
    r.trace.clear();
    r.tap(285, 450);  // right button
    r.rt.wait(600);
    EXPECT_EQ(r.rt.e().scenes.current(), "stage1.view2");
    EXPECT_EQ(r.count("sound BGM 2 -1"), 0);
    EXPECT_EQ(r.st().view, 2);
    // And back: view 1 saves room, form and view every time.
    r.trace.clear();
    r.tap(35, 450);
    r.rt.wait(600);
    EXPECT_EQ(r.rt.e().scenes.current(), "stage1.view1");
    EXPECT_EQ(r.count("console SAVE_EVENT"), 1);
}

TEST(Room1, NotebookStartsTheHowToChain) {
    Room1 r(0);
    r.enter(1, "first_event");
    r.tap(160, 250);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage1_9");
    r.closeLine();  // runs first_notebook: the notebook opens on memo 1
    EXPECT_EQ(r.st().notebook_flag[1], 1);
    EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 1), 1);
    EXPECT_EQ(r.o().mask_flag, "notebook");
    r.tapMask();  // closing the notebook at game_step 0 starts the how-to
    EXPECT_EQ(r.lastLine(), "line 1 word_stage1_10");
    r.closeLine();
    EXPECT_EQ(r.st().game_step, 1);
    EXPECT_EQ(r.lastLine(), "line 2 word_howto_notebook");
    // The notebook is gone from the room; the screw beneath now answers.
    r.closeLine();
    r.closeLine();
    r.trace.clear();
    r.tap(160, 250);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage1_7");
}

TEST(Room1, ScrewThenDrawer) {
    Room1 r;
    r.enter(1);
    r.tapThenClose(200, 290);  // the drawer spot while the screw is in
    EXPECT_EQ(r.lines().back(), "line 1 word_stage1_4");
    r.tapThenClose(160, 250);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage1_7");
    EXPECT_EQ(r.st().step[1][1], 1);
    r.tapThenClose(160, 250);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage1_8");
    EXPECT_EQ(r.st().step[1][1], 2);
    EXPECT_EQ(r.row("STEP", "FLAG", 1, 1), 2);
    r.tapThenClose(200, 290);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage1_5");
    EXPECT_EQ(r.st().step[1][1], 3);
    // The open drawer covers the spot.
    r.tapThenClose(200, 290);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage1_6");
    // A new visit: the first touch of the screw says its first line again... once it is out,
    // it only says it is out.
    r.enter(2);
    r.enter(1);
    r.trace.clear();
    r.tapThenClose(160, 250);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage1_8");
}

TEST(Room1, FirstScrewTouchOfEachVisit) {
    Room1 r;
    r.enter(1);
    r.tapThenClose(160, 250);
    r.enter(2);
    r.enter(1);
    r.trace.clear();
    r.tapThenClose(160, 250);
    EXPECT_EQ(r.lines().back(), "line 1 word_stage1_7");
    EXPECT_EQ(r.st().step[1][1], 1);
}

TEST(Room1, RopeOrders) {
    struct Case {
        std::vector<int> ropes;
        bool solved;
    };
    for (const Case& c : {Case{{3, 1, 2, 4}, true}, Case{{3, 1, 3, 1, 2, 4}, true},
                          Case{{3, 1, 1, 2, 4}, false}, Case{{1, 2, 3, 4}, false}}) {
        Room1 r;
        r.enter(2);
        r.tap(284, 180);  // the ropes corner
        EXPECT_EQ(r.room()->shownSub(), 2);
        for (int k : c.ropes) r.pull({k});
        EXPECT_EQ(r.st().brifhtLevel_hall[1], c.solved ? 1 : 0);
        EXPECT_EQ(r.count("line 1 word_stage1_2"), c.solved ? 1 : 0);
        if (c.solved) {
            EXPECT_EQ(r.row("GAME_STEP", "FLAG", 1), 1);
            r.trace.clear();
            r.tap(64, 200);
            EXPECT_EQ(r.lastLine(), "line 1 word_stage1_3");
        }
    }
}

TEST(Room1, RopesRefuseBeforeTheHowToAndWhileMoving) {
    Room1 r(0);
    r.enter(2);
    r.tap(284, 180);
    r.tap(64, 200);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage1_11");
    r.closeLine();
    r.rt.wait(600);
    EXPECT_EQ(r.count("sound SE 39 0"), 0);  // nothing moved
    Room1 m;
    m.enter(2);
    m.tap(284, 180);
    m.tap(192, 200);  // rope 3
    m.rt.wait(100);
    m.tap(192, 200);  // still moving: ignored
    m.rt.wait(450);
    EXPECT_EQ(m.count("sound SE 39 0"), 1);
}

TEST(Room1, DoorAndMonster) {
    Room1 r;
    r.enter(2);
    r.tapThenClose(100, 350);  // the door while floor 1 is dark
    EXPECT_EQ(r.lines().back(), "line 1 word_stage1_1");
    r.tap(110, 190);  // the window: the monster comes
    EXPECT_EQ(r.room()->shownSub(), 3);
    EXPECT_FALSE(r.o().leftBtn->visible);
    r.rt.wait(720);
    EXPECT_EQ(r.count("sound SE 31 0"), 1);
    r.tap(35, 450);  // down
    EXPECT_EQ(r.room()->shownSub(), 1);
    EXPECT_TRUE(r.o().leftBtn->visible);
    // Lit floor: the door asks to leave; Cancel stays, OK leaves and raises game_step.
    r.st().brifhtLevel_hall[1] = 1;
    r.tap(110, 190);
    EXPECT_TRUE(r.rt.e().alerts.open());
    r.rt.e().alerts.choose(2);
    EXPECT_EQ(r.rt.e().scenes.current(), "stage1.view2");
    r.tap(100, 350);
    r.rt.e().alerts.choose(1);
    EXPECT_EQ(r.st().game_step, 2);
    EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 2);
    r.rt.wait(600);
    EXPECT_EQ(r.rt.e().scenes.current(), "hall");
    // Leaving again keeps a higher game_step.
    r.st().game_step = 5;
    r.enter(2);
    r.tap(100, 350);
    r.rt.e().alerts.choose(1);
    EXPECT_EQ(r.st().game_step, 5);
}

TEST(Room1, TheMonsterOpenedASecondTimeStandsAtOnceAndSoundsAfter700) {
    Room1 r;
    r.enter(2);
    r.tap(110, 190);  // the window, first time: it comes up and sounds at the end
    auto* monster = r.find("enemy");
    ASSERT_NE(monster, nullptr);
    r.rt.wait(480);
    EXPECT_EQ(monster->y, 480);  // still waiting out its 500 ms
    r.rt.wait(240);
    EXPECT_EQ(monster->y, 90);
    EXPECT_EQ(monster->xscale, 1);
    EXPECT_EQ(r.count("sound SE 31 0"), 1);
    r.tap(35, 450);  // down
    // Second time in the same visit: already in place, no tween; the sound after 700 ms.
    const size_t m = r.mark();
    r.tap(110, 190);
    EXPECT_EQ(r.room()->shownSub(), 3);
    EXPECT_EQ(monster->y, 90);
    EXPECT_EQ(monster->xscale, 1);
    r.rt.wait(680);
    EXPECT_EQ(r.count("sound SE 31 0", m), 0);
    r.rt.wait(40);
    EXPECT_EQ(r.count("sound SE 31 0", m), 1);
    // Closed again, it makes no more sound.
    r.tap(35, 450);
    r.rt.wait(1000);
    EXPECT_EQ(r.count("sound SE 31 0", m), 1);
    // A new visit starts over: the monster below the screen again.
    r.enter(2);
    EXPECT_EQ(r.find("enemy")->y, 480);
}

TEST(Room1, ExitAlertLeftOpenByAGameOverDoesNothing) {
    Room1 r;
    r.st().brifhtLevel_hall[1] = 1;
    r.enter(2);
    r.tap(100, 350);
    ASSERT_TRUE(r.rt.e().alerts.open());
    r.game->gameOver(5);
    r.rt.wait(100);
    ASSERT_EQ(r.rt.e().scenes.current(), "game_over");
    r.rt.e().alerts.choose(1);  // OK, answered over the game-over screen
    r.rt.wait(600);
    EXPECT_EQ(r.rt.e().scenes.current(), "game_over");
    EXPECT_EQ(r.st().game_step, 1);
    // And once the view is gone altogether.
    r.enter(2);
    r.tap(100, 350);
    r.rt.e().scenes.discardScene("stage1.view2");
    r.rt.e().scenes.collect();
    r.rt.e().alerts.choose(1);
    EXPECT_EQ(r.st().game_step, 1);
}
