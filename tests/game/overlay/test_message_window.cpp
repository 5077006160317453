// The message window, the mask, their follow-up tables, the how-to chain and room callbacks.
#include "../harness.h"

using namespace ostrel;
using ostrel::testing::Harness;

TEST(MessageWindow, TheReleaseThatOpenedALineDoesNotCloseIt) {
    Harness h;
    h.rt.down(160, 240);  // on a hotspot: the room opens a line while the finger rests
    h.game->wordOpen(h.game->getString("no_item"), 1);
    EXPECT_EQ(h.lastLine(), "line 1 no_item");
    h.rt.up(160, 240);
    EXPECT_TRUE(h.lineShown());
    EXPECT_TRUE(h.o().wordSpace[1]->visible);
    h.tap(160, 240);
    EXPECT_FALSE(h.lineShown());
    EXPECT_FALSE(h.o().wordSpace[1]->visible);
}

TEST(MessageWindow, PositionsAndTheTwoFrames) {
    Harness h;
    h.game->wordOpen("a", 1);
    EXPECT_EQ(h.o().word->y, 418);
    int runs = 0;
    ASSERT_TRUE(h.game->callbacks.add(77, "stage17Event", [&] { ++runs; }));
    h.o().word_flag = "stage17Event";
    h.game->wordOpen("b", 2);
    EXPECT_EQ(h.o().word->y, 112);
    EXPECT_TRUE(h.o().wordSpace[1]->visible && h.o().wordSpace[2]->visible);
    // The upper frame takes the tap: it and the text go, and the follow-up runs.
    h.tap(160, 240);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(h.o().wordSpace[2]->visible);
    EXPECT_TRUE(h.o().wordSpace[1]->visible);
    EXPECT_FALSE(h.lineShown());
    // The remaining frame closes with no follow-up.
    h.tap(160, 240);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(h.o().wordSpace[1]->visible);
}

TEST(MessageWindow, AFollowUpCanOpenTheNextLineAtOnce) {
    Harness h;
    int beat = 0;
    h.game->callbacks.add(5, "stage11_trapEvent", [&] {
        ++beat;
        if (beat < 3) {
            h.o().word_flag = "stage11_trap";
            h.game->wordOpen("beat" + std::to_string(beat), 1);
        }
    });
    h.o().word_flag = "stage11_trap";
    h.game->wordOpen("start", 1);
    for (int i = 0; i < 3; ++i) h.tap(100, 100);
    EXPECT_EQ(beat, 3);
    EXPECT_EQ(h.lines(),
              (std::vector<std::string>{"line 1 start", "line 1 beat1", "line 1 beat2"}));
    EXPECT_FALSE(h.lineShown());
    EXPECT_EQ(h.o().word_flag, "");
}

TEST(MessageWindow, GetKeyRunsTheKeyHowToOnlyBelowGameStep3) {
    struct Case {
        int game_step;
        int after;
        bool howto;
    };
    for (const Case c :
         {Case{2, 3, true}, Case{0, 3, true}, Case{3, 3, false}, Case{6, 6, false}}) {
        SCOPED_TRACE(c.game_step);
        Harness h;
        h.st().game_step = c.game_step;
        h.o().arrow->visible = true;
        h.o().word_flag = "get_key";
        h.game->wordOpen("found a key", 1);
        h.tap(160, 240);
        EXPECT_EQ(h.st().game_step, c.after);
        EXPECT_EQ(h.o().arrow->visible, c.howto);
        if (c.howto) {
            EXPECT_EQ(h.lastLine(), "line 2 word_howto_key");
            EXPECT_EQ(h.o().arrow->x, 55);
            EXPECT_EQ(h.o().arrow->y, 90);
            EXPECT_TRUE(h.o().keyBtn->visible);
            EXPECT_EQ(h.o().word_flag, "howto_key");
            EXPECT_EQ(h.row("GAME_STEP", "FLAG", 3), 3);
            h.tap(160, 240);  // the how-to line closes with no row: the arrow goes
            EXPECT_FALSE(h.o().arrow->visible);
        } else {
            EXPECT_EQ(h.lines().size(), 1u);
            EXPECT_EQ(h.count("sound SE 2 0"), 0);
        }
    }
}

TEST(MessageWindow, GetTransDrugCallsTheBeatOfViews1And3Only) {
    for (int view : {1, 2, 3, 4}) {
        SCOPED_TRACE(view);
        Harness h;
        std::vector<std::string> called;
        h.game->callbacks.add(9, "getTransDrug_1", [&] { called.push_back("1"); });
        h.game->callbacks.add(9, "getTransDrug_2", [&] { called.push_back("2"); });
        h.st().view = view;
        h.o().word_flag = "get_transDrug";
        h.game->wordOpen("drink", 1);
        h.tap(160, 240);
        std::vector<std::string> want;
        if (view == 1) want = {"1"};
        if (view == 3) want = {"2"};
        EXPECT_EQ(called, want);
        EXPECT_EQ(h.o().word_flag, "");
    }
}

TEST(MessageWindow, AFollowUpNoSceneRegisteredHidesTheArrowAndSaysSo) {
    Harness h;
    h.o().arrow->visible = true;
    h.o().word_flag = "first_notebook";
    h.game->wordOpen("a notebook", 1);
    h.tap(160, 240);
    EXPECT_FALSE(h.o().arrow->visible);
    EXPECT_EQ(h.count("console no room has registered first_notebook"), 1);
}

TEST(Mask, AnEmptyFlagSwallowsTheTapAndNothingElse) {
    Harness h;
    int below = 0;
    auto spot = eng::newRect(&h.rt.e().sceneLayer(), 160, 240, 320, 480);
    spot->on_touch = [&](eng::TouchEvent&) { return ++below, true; };
    h.game->maskTrue(0, 0, 0, 0.8);
    h.tap(160, 240);
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(h.o().mask->visible);
    EXPECT_EQ(h.o().mask->alpha, 0.8);
    spot->removeSelf();
}

TEST(Mask, GetTransDrugClosesTheNotebookAndAdvancesTheEventOnce) {
    Harness h;
    h.st().game_step = 4;
    h.st().view = 1;
    int beats = 0;
    h.game->callbacks.add(3, "getTransDrug_1", [&] { ++beats; });
    h.game->getNotebook(8);
    h.o().mask_flag = "get_transDrug";
    h.tapMask();
    EXPECT_EQ(beats, 1);
    EXPECT_FALSE(h.o().notebook->visible);
    EXPECT_FALSE(h.o().mask->visible);
    EXPECT_EQ(h.o().mask_flag, "");
    h.tapMask();  // the mask is gone: nothing more
    EXPECT_EQ(beats, 1);
}

TEST(Mask, StageCageClosesTheBagThenCallsTheRoom) {
    Harness h;
    bool bag_open_when_called = true;
    h.game->callbacks.add(3, "stage4_cageEvent",
                          [&] { bag_open_when_called = h.o().scrollView->visible; });
    h.game->getItem(29);
    h.o().mask_flag = "stage4_cage";
    h.tapMask();
    EXPECT_FALSE(bag_open_when_called);
    EXPECT_FALSE(h.o().mask->visible);
}

TEST(HowTo, TheWholeChainWithItsSavesAndArrowPlaces) {
    Harness h;
    h.enterRoom(1, 1);
    ASSERT_EQ(h.st().game_step, 0);
    h.game->callbacks.add(h.rt.e().scenes.find("stage1.view1")->owner(), "first_notebook",
                          [&] { h.game->getNotebook(1); });
    h.o().word_flag = "first_notebook";
    h.game->wordOpen("a notebook lies here", 1);
    h.tap(160, 240);
    EXPECT_TRUE(h.o().notebook->visible);
    EXPECT_EQ(h.row("NOTEBOOK", "FLAG", 1), 1);
    EXPECT_EQ(h.o().notebook_content->text, "notebook_content_1");

    h.tapMask();  // closing the notebook at game_step 0
    EXPECT_FALSE(h.o().notebook->visible);
    EXPECT_EQ(h.lastLine(), "line 1 word_stage1_10");
    EXPECT_EQ(h.o().word_flag, "get_notebook");

    h.tap(160, 240);
    EXPECT_EQ(h.st().game_step, 1);
    EXPECT_EQ(h.st().step[1][1], 1);
    EXPECT_EQ(h.row("STEP", "FLAG", 1, 1), 0);  // the room saves its own counter
    EXPECT_EQ(h.row("GAME_STEP", "FLAG", 3), 1);
    EXPECT_TRUE(h.o().header_bg->visible);
    EXPECT_TRUE(h.o().notebookBtn->visible);
    EXPECT_FALSE(h.o().keyBtn->visible);
    EXPECT_EQ(h.lastLine(), "line 2 word_howto_notebook");
    EXPECT_TRUE(h.o().arrow->visible);
    EXPECT_EQ(h.o().arrow->x, 20);
    EXPECT_EQ(h.o().arrow->y, 90);

    h.tap(160, 240);
    EXPECT_EQ(h.lastLine(), "line 2 word_howto_brifhtLevel");
    EXPECT_EQ(h.o().arrow->x, 310);
    EXPECT_TRUE(h.o().arrow->visible);
    EXPECT_EQ(h.count("sound SE 2 0"), 2 + 1);  // getNotebook, then two steps

    h.tap(160, 240);
    EXPECT_FALSE(h.o().arrow->visible);
    EXPECT_FALSE(h.lineShown());

    // A later memo starts nothing when its notebook closes.
    h.game->getNotebook(5);
    h.tapMask();
    EXPECT_FALSE(h.lineShown());
    EXPECT_EQ(h.st().game_step, 1);
}

TEST(RoomCallbacks, GoWithTheSceneThatRegisteredThem) {
    Harness h;
    h.enterRoom(2, 1);
    eng::Scene* v1 = h.rt.e().scenes.find("stage2.view1");
    std::vector<std::string> called;
    h.game->callbacks.add(v1->owner(), "get_memo_2", [&] { called.push_back("v1"); });
    h.enterRoom(2, 2);
    eng::Scene* v2 = h.rt.e().scenes.find("stage2.view2");
    h.game->callbacks.add(v2->owner(), "get_memo_2", [&] { called.push_back("v2"); });
    EXPECT_TRUE(h.game->callbacks.call("get_memo_2"));  // the latest answers
    h.rt.e().scenes.discardScene("stage2.view2");
    EXPECT_TRUE(h.game->callbacks.call("get_memo_2"));
    EXPECT_EQ(called, (std::vector<std::string>{"v2", "v1"}));
    // Re-entering a view discards it first: its old handlers go (the view's own answers now).
    h.enterRoom(2, 1);
    called.clear();
    h.game->callbacks.call("get_memo_2");
    EXPECT_TRUE(called.empty());
    EXPECT_FALSE(h.game->callbacks.add(1, "get_memo_8", [] {}));  // memo 8 has no pick-up
}
