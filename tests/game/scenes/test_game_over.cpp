/*
 * Checks how Game::gameOver ends a play: it switches to the game_over scene, rolls one event back,
 * and clears an open line, menu, form change or poem without running what would have followed.
 * GameOverCase enters a room view, sets the stage and empties the trace, so that what is logged
 * afterwards belongs to the ending. Values in memory are compared with rows of the store to show
 * what is not saved. Waits and taps then check the screen's fades and the way to the title.
 */
#include "../harness.h"
#include "game/scenes/game_over.h"

using namespace ostrel;
using ostrel::testing::Harness;
using ostrel::testing::Roots;
using ostrel::testing::se;

namespace {

struct GameOverCase : Harness {
    // With keys left true a text appears as its key, such as game_over_2. The name test passes
    // false to get the real wording.
    explicit GameOverCase(const std::string& lang = "en", bool keys = true)
        : Harness({.roots = Roots::AssetsAndArt, .lang = lang, .string_keys = keys}) {}
    // Plays in a room view, then the room ends the play with `event_ID`.
    void play(const std::string& view, int room) {
        enter(view, {{"old_scene_ID", "hall"}}, 500, 100);
        st().stage = room;
        trace.clear();
    }
    void endIn(const std::string& view, int room, int event_ID) {
        play(view, room);
        game->gameOver(event_ID);
    }
    // The pointer is used unchecked, so call this only after gameOver; the tests run a frame
    // first.
    GameOverScene& screen() {
        return *static_cast<GameOverScene*>(rt.e().scenes.find("game_over"));
    }
};

}  // namespace

TEST(GameOver, EndsThePlayAndShowsTheScreenAtOnce) {
    GameOverCase g;
    g.st().view = 3;
    // Set to true beforehand so that the later false is a change and not the starting value.
    g.game->timed_event_running = true;
    g.endIn("stage11.view1", 11, 2);
    EXPECT_FALSE(g.game->timed_event_running);
    EXPECT_TRUE(g.has("stop BGM " + std::to_string(stageBGM)));
    EXPECT_TRUE(g.has(se(damageSE)));
    // No transition and a length of 0: the screen replaces the room without a fade.
    EXPECT_TRUE(g.has("scene game_over none 0"));
    EXPECT_EQ(g.st().old_scene_ID, "stage11.view1");
    EXPECT_EQ(g.st().now_scene_ID, "game_over");
    EXPECT_EQ(g.st().stage, 0);
    EXPECT_EQ(g.st().view, 0);
    g.rt.frames(1);
    EXPECT_EQ(g.screen().text()->text, "game_over_2");
    EXPECT_EQ(g.screen().text()->alpha, 0);
    // Nothing of this is saved: the store still names the room.
    EXPECT_NE(g.row("SELECT STAGE FROM SAVE WHERE ID = ?", {1}), 0);
}

TEST(GameOver, DrugEventIsRolledBackInMemoryOnly) {
    struct Case {
        int item1_before, item1_after;
    };
    // Item 1 falls back only from state 3, to 1; states 1 and 2 stay. The other values are rolled
    // back in each case, for example game_step from 4 to 3.
    for (Case c : {Case{3, 1}, Case{2, 2}, Case{1, 1}}) {
        SCOPED_TRACE("item 1 in state " + std::to_string(c.item1_before));
        GameOverCase g;
        g.st().game_step = 4;
        g.st().chara_flag = 2;
        g.st().brifhtLevel_stage[5] = 0;
        g.st().item_flag[1] = c.item1_before;
        g.endIn("stage5.view3", 5, 1);
        EXPECT_EQ(g.st().item_flag[1], c.item1_after);
        EXPECT_EQ(g.st().game_step, 3);
        EXPECT_EQ(g.st().chara_flag, 1);
        EXPECT_EQ(g.st().brifhtLevel_stage[5], 1);
        // Memory holds 1 or 2 here while the store still has 0, so the rollback wrote nothing.
        EXPECT_EQ(g.row("SELECT FLAG FROM ITEM WHERE ID = ?", {1}), 0);
        EXPECT_EQ(g.row("SELECT FLAG FROM GAME_STEP WHERE ID = ?", {3}), 0);
    }
    // Other situations roll nothing back.
    GameOverCase g;
    g.st().game_step = 6;
    g.st().chara_flag = 2;
    g.st().item_flag[1] = 3;
    // Item 1 is in state 3 again, which event 1 would have turned into 1. Event 3 must leave it.
    g.endIn("stage3.view7", 3, 3);
    EXPECT_EQ(g.st().game_step, 6);
    EXPECT_EQ(g.st().chara_flag, 2);
    EXPECT_EQ(g.st().item_flag[1], 3);
}

TEST(GameOver, TitleButtonOnlyAfterBothFades) {
    GameOverCase g;
    g.endIn("stage10.view1", 10, 4);
    g.rt.frames(1);  // the screen is entered
    eng::Button* title = g.screen().titleButton();
    // After 1.5 s the text is fully shown and the picture has not started to appear.
    g.rt.wait(1500);
    EXPECT_EQ(g.screen().text()->alpha, 1);
    EXPECT_EQ(g.screen().picture()->alpha, 0);
    // 3.4 s have passed and the picture's fade is not over, so a tap at the button's place must do
    // nothing. The next 100 ms complete it.
    g.rt.wait(1900);
    g.trace.clear();
    g.rt.tap(160, 360);
    EXPECT_FALSE(title->visible);
    EXPECT_TRUE(g.trace.empty());
    g.rt.wait(100);
    EXPECT_EQ(g.screen().picture()->y, 170);
    EXPECT_EQ(g.screen().picture()->alpha, 1);
    ASSERT_TRUE(title->visible);
    g.rt.tap(160, 360);
    EXPECT_TRUE(g.has(se(gateSE)));
    EXPECT_TRUE(g.has("scene title fade 500"));
    g.rt.wait(600);
    EXPECT_EQ(g.rt.e().scenes.current(), "title");
    EXPECT_EQ(g.st().old_scene_ID, "game_over");
}

TEST(GameOver, OpenLineAndMenuAreClearedWithoutTheirFollowUps) {
    // The empty name covers a line that is open with no menu and no mask behind it.
    for (const char* menu : {"notebook", "get_transDrug", "key", "item", ""}) {
        SCOPED_TRACE(menu);
        GameOverCase g;
        g.st().game_step = 5;
        g.play("stage11.view1", 11);
        Overlay& o = g.o();
        const std::string m = menu;
        g.game->setMaskFlag(m);
        if (!m.empty()) g.game->maskTrue(0, 0, 0, 0.8);
        if (m == "notebook" || m == "get_transDrug") g.game->notebookOpenClose(true);
        if (m == "key") g.game->keyMenuOpenClose(true);
        if (m == "item") g.game->itemMenuOpenClose(true);
        int follow_ups = 0;
        // The callback counts its own runs and returns true. The word flag set below has the same
        // name, which ties the open line to it.
        g.game->rooms.add(g.rt.e().scenes.find("stage11.view1")->owner(), Answer::Line,
                          "stage11_trap", [&](int) { return ++follow_ups, true; });
        g.game->setWordFlag("stage11_trap");
        g.game->wordOpen("word_stage11_5_1", 1);
        g.game->gameOver(2);
        EXPECT_EQ(g.game->wordFlag(), "");
        EXPECT_EQ(g.game->maskFlag(), "");
        EXPECT_FALSE(o.word->visible);
        EXPECT_FALSE(o.wordSpace[1]->visible);
        EXPECT_FALSE(o.mask->visible);
        EXPECT_FALSE(o.notebook->visible);
        EXPECT_FALSE(o.key_bg[1]->visible);
        EXPECT_FALSE(o.scrollView->visible);
        // Both fades end within about 3.5 s, so the title button is ready. A line that had
        // survived would get its chance to run the follow-up from the two taps.
        g.rt.wait(4000);
        g.rt.tap(160, 430);
        g.rt.tap(160, 360);
        EXPECT_EQ(follow_ups, 0);
        EXPECT_EQ(g.rt.e().scenes.current(), "title");  // the title button took the tap
    }
}

TEST(GameOver, RunningFormChangeIsSettledWithoutItsLineOrSave) {
    // 3 and 4 stand for a running change, to form 1 and to form 2.
    for (int flag : {3, 4}) {
        GameOverCase g;
        g.st().game_step = 6;
        g.play("stage16.view2", 16);
        const int stored = g.row("SELECT CHARA FROM SAVE WHERE ID = ?", {1});
        // As the form button starts it.
        g.st().chara_flag = flag;
        g.game->visible_chara(true);
        // The change is caught part way. The 2 s wait after the ending would let a surviving
        // animation finish and show its line.
        g.rt.wait(300);
        g.game->gameOver(5);
        g.rt.wait(2000);
        EXPECT_EQ(g.st().chara_flag, settledForm(flag));
        EXPECT_TRUE(g.lines("line ").empty());
        EXPECT_EQ(g.row("SELECT CHARA FROM SAVE WHERE ID = ?", {1}), stored);
    }
}

TEST(GameOver, TextIsFilledWithTheName) {
    struct Case {
        const char* lang;
        const char* name;
    };
    for (Case c : {Case{"en", "Allen"}, Case{"ja", "アレン"}}) {
        for (int event = 1; event <= 6; ++event) {
            SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(event));
            GameOverCase g(c.lang, false);
            g.endIn("stage17.view1", 17, event);
            g.rt.frames(1);
            const std::string& t = g.screen().text()->text;
            EXPECT_NE(t.find(c.name), std::string::npos) << t;
            // A remaining %s would mean that the name was never put into the text.
            EXPECT_EQ(t.find("%s"), std::string::npos) << t;
            EXPECT_EQ(t.find("!!MISSING!!"), std::string::npos);
        }
    }
}

TEST(GameOver, RunningPoemEndsWithoutItsLineOrItsMusic) {
    GameOverCase g;
    g.play("stage16.view2", 16);
    g.o().poemStart();
    g.rt.wait(2000);
    // Without a poem really running, the checks below would pass for nothing.
    ASSERT_TRUE(g.o().poemRunning());
    g.game->gameOver(5);
    EXPECT_FALSE(g.o().poemRunning());
    EXPECT_FALSE(g.o().poem->visible);
    EXPECT_FALSE(g.o().poem_bg->visible);
    g.trace.clear();
    g.rt.wait(40000);  // past the poem's whole move
    EXPECT_TRUE(g.lines("line ").empty());
    // rfind with position 0 matches only at the start, so npos means the entry does not begin with
    // that prefix.
    for (const auto& t : g.trace) EXPECT_EQ(t.rfind("sound BGM", 0), std::string::npos) << t;
}
