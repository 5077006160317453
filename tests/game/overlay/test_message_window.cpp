// The message window, the mask, their follow-up tables, the how-to chain and room answers.
#include "../harness.h"

using namespace ostrel;
using ostrel::testing::Harness;

// The finger goes down before the line exists, so its release arrives with a line already showing.
// That release must not count as the closing tap; only a new press and release closes the line and
// its frame.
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

// The second argument of wordOpen picks the frame: 1 puts the text at y 418, 2 at y 112. Opening
// frame 2 leaves frame 1 up, so two taps are needed to clear both, while the single text goes with
// the first.
TEST(MessageWindow, PositionsAndTheTwoFrames) {
    Harness h;
    h.game->wordOpen("a", 1);
    EXPECT_EQ(h.o().word->y, 418);
    int runs = 0;
    h.answer(Answer::Line, "stage17Event", [&] { ++runs; });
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
    // Still 1: the first tap used up the follow-up key, so closing the frame left behind runs
    // nothing.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(h.o().wordSpace[1]->visible);
}

// The answer sets the key and opens a line from inside the closing tap. This holds only if the
// window has finished hiding itself and clearing the key before it runs the answer; done
// afterwards, either step would wipe out what the answer just set. Traced: tap 1 makes beat 1 and
// opens "beat1", tap 2 makes beat 2 and opens "beat2", tap 3 makes beat 3 and opens nothing.
TEST(MessageWindow, AFollowUpCanOpenTheNextLineAtOnce) {
    Harness h;
    int beat = 0;
    h.answer(Answer::Line, "stage11_trap", [&] {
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
    // game_step is the value before the tap and after the value expected once the line closes.
    // Steps 0 and 2 both jump to 3; 3 and 6 stay as they are, so a player further on is never set
    // back.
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
        // Shown beforehand so that the cases without a how-to prove the tap hides the arrow, not
        // merely that it was never shown.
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
            // The new step reaches the store as well as memory, so the how-to does not depend on a
            // later save.
            EXPECT_EQ(h.row("GAME_STEP", "FLAG", 3), 3);
            h.tap(160, 240);  // the how-to line closes with no row: the arrow goes
            EXPECT_FALSE(h.o().arrow->visible);
        } else {
            EXPECT_EQ(h.lines().size(), 1u);
            EXPECT_EQ(h.count("sound SE 2 0"), 0);
        }
    }
}

// A line's follow-up looks first at the view on screen, then falls back to the newest registration
// of the same key. With view 2 showing, neither answer is its own, so v3 wins over v1 by being
// registered later.
TEST(MessageWindow, TheViewOnScreenAnswersAFollowUpFirstThenTheLatest) {
    struct Case {
        int on_screen;
        std::string answers;
    };
    // Views 1 and 3 answer "k"; view 2 does not, so the latest registration (view 3) does.
    for (const Case& c : {Case{1, "v1"}, Case{3, "v3"}, Case{2, "v3"}}) {
        SCOPED_TRACE(c.on_screen);
        Harness h;
        std::vector<std::string> called;
        h.enterRoom(2, 1);
        h.answer(Answer::Line, "k", [&] { called.push_back("v1"); });
        h.enterRoom(2, 3);
        h.answer(Answer::Line, "k", [&] { called.push_back("v3"); });
        // Entered again, view 1 would be rebuilt without its answer: show it without that.
        if (c.on_screen == 1) h.rt.e().scenes.changeScene("stage2.view1", eng::Effect::None, 0);
        if (c.on_screen == 2) h.enterRoom(2, 2);
        h.rt.frames(1);
        ASSERT_EQ(h.scene(), "stage2.view" + std::to_string(c.on_screen));
        h.game->setWordFlag("k");
        h.game->wordOpen("a line", 1);
        h.tap(160, 240);
        EXPECT_EQ(called, std::vector<std::string>{c.answers});
        EXPECT_EQ(h.game->wordFlag(), "");
    }
}

// The arrow is shown first so the test can see it go. A key without an answer still closes the
// line and leaves a console message naming the key.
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
    // A full-screen rectangle in the scene layer, under the mask, counts the touches that get
    // through. Its handler returns true, so it would take the tap if it were reached.
    auto spot = eng::newRect(&h.rt.e().sceneLayer(), 160, 240, 320, 480);
    spot->on_touch = [&](eng::TouchEvent&) { return ++below, true; };
    h.game->maskTrue(0, 0, 0, 0.8);
    h.tap(160, 240);
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(h.o().mask->visible);
    EXPECT_EQ(h.o().mask->alpha, 0.8);
    // The handler holds a reference to the local counter, which is destroyed before the harness,
    // so the rectangle is taken out while the counter still exists.
    spot->removeSelf();
}

// The test registers no answer here: room 5's view supplies it. The tap moves step[5][3] from 2 to
// 3 and opens the next line.
TEST(Mask, GetTransDrugClosesTheNotebookAndTakesTheEventsNextBeat) {
    Harness h;
    h.enterRoom(5, 1);
    h.st().step[5][3] = 2;  // the beat that filed memo 8 and set the key
    h.game->getNotebook(8);
    h.game->setMaskFlag("get_transDrug");
    h.tapMask();
    EXPECT_FALSE(h.o().notebook->visible);
    EXPECT_FALSE(h.o().mask->visible);
    EXPECT_EQ(h.o().mask_flag, "");
    EXPECT_EQ(h.st().step[5][3], 3);
    EXPECT_EQ(h.lastLine(), "line 1 word_stage5_16");
    // The mask key is cleared, but the same name is now the line's key, so closing this line leads
    // to the event's next beat.
    EXPECT_EQ(h.game->wordFlag(), "get_transDrug");
}

TEST(Mask, StageCageClosesTheBagThenCallsTheRoom) {
    Harness h;
    // Starts true so the test fails if the answer is never called. The answer closes the bag
    // itself before it reads this.
    bool bag_open_when_called = true;
    h.answer(Answer::Mask, "stage4_cage", [&] {
        h.game->itemMenuOpenClose(false);
        bag_open_when_called = h.o().scrollView->visible;
    });
    h.game->getItem(29);
    h.o().mask_flag = "stage4_cage";
    h.tapMask();
    EXPECT_FALSE(bag_open_when_called);
    EXPECT_FALSE(h.o().mask->visible);
}

// Unlike a line's follow-up, a mask key does not fall back to the latest registration: view 1's
// answer stays silent while view 2 is showing.
TEST(Mask, AFrameKeyRunsItsRowThenTheAnswerOfTheViewOnScreenOnly) {
    Harness h;
    std::vector<std::string> called;
    h.enterRoom(2, 1);
    h.answer(Answer::Mask, "item",
             [&] { called.push_back(h.o().scrollView->visible ? "open" : "closed"); });
    h.enterRoom(2, 2);
    // View 1 is still built but not on screen: the frame's row alone closes the bag.
    h.game->maskTrue(0, 0, 0, 0.8);
    h.game->setMaskFlag("item");
    h.game->itemMenuOpenClose(true);
    h.tapMask();
    EXPECT_FALSE(h.o().scrollView->visible);
    EXPECT_TRUE(called.empty());
    h.answer(Answer::Mask, "item",
             [&] { called.push_back(h.o().scrollView->visible ? "open" : "closed"); });
    h.game->maskTrue(0, 0, 0, 0.8);
    h.game->setMaskFlag("item");
    h.game->itemMenuOpenClose(true);
    h.tapMask();
    // "closed" proves the order: the frame's own row had already shut the bag when view 2's answer
    // ran.
    EXPECT_EQ(called, std::vector<std::string>{"closed"});
}

TEST(HowTo, TheWholeChainWithItsSavesAndArrowPlaces) {
    Harness h;
    h.enterRoom(1, 1);
    ASSERT_EQ(h.st().game_step, 0);
    // This answer belongs to the view on screen and files memo 1, which opens the notebook and
    // starts the chain.
    h.answer(Answer::Line, "first_notebook", [&] { h.game->getNotebook(1); });
    h.o().word_flag = "first_notebook";
    h.game->wordOpen("a notebook lies here", 1);
    h.tap(160, 240);
    EXPECT_TRUE(h.o().notebook->visible);
    EXPECT_EQ(h.row("NOTEBOOK", "FLAG", 1), 1);
    EXPECT_EQ(h.o().notebook_content->text, "notebook_content_1");

    h.tapMask();  // closing the notebook at game_step 0
    EXPECT_FALSE(h.o().notebook->visible);
    EXPECT_EQ(h.lastLine(), "line 1 word_stage1_10");
    // The key set with this line carries the chain on: the next tap raises game_step to 1 and
    // shows the header.
    EXPECT_EQ(h.o().word_flag, "get_notebook");

    h.tap(160, 240);
    EXPECT_EQ(h.st().game_step, 1);
    EXPECT_EQ(h.st().step[1][1], 1);
    EXPECT_EQ(h.row("STEP", "FLAG", 1, 1), 0);  // the room saves its own counter
    EXPECT_EQ(h.row("GAME_STEP", "FLAG", 3), 1);
    EXPECT_TRUE(h.o().header_bg->visible);
    EXPECT_TRUE(h.o().notebookBtn->visible);
    // Only the notebook button appears at this stage; the key button comes with the key how-to,
    // which moves game_step to 3.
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
    // The chain hangs on game_step being 0 when the notebook closes. It is 1 by now, so memo 5
    // closes quietly.
    EXPECT_EQ(h.st().game_step, 1);
}

TEST(RoomAnswers, GoWithTheSceneThatRegisteredThem) {
    Harness h;
    h.enterRoom(2, 1);
    eng::Scene* v1 = h.rt.e().scenes.find("stage2.view1");
    std::vector<std::string> called;
    // The last argument ties the answer to a scene's owner, so that it is dropped when that scene
    // is discarded.
    h.answer(
        Answer::Line, "get_memo_2", [&] { called.push_back("v1"); }, v1->owner());
    h.enterRoom(2, 2);
    eng::Scene* v2 = h.rt.e().scenes.find("stage2.view2");
    h.answer(
        Answer::Line, "get_memo_2", [&] { called.push_back("v2"); }, v2->owner());
    EXPECT_TRUE(h.game->rooms.runLatest(Answer::Line, "get_memo_2"));  // the latest answers
    h.rt.e().scenes.discardScene("stage2.view2");
    // With view 2 discarded its answer is gone, and the older one from view 1 becomes the latest
    // again. The calls are therefore v2, then v1.
    EXPECT_TRUE(h.game->rooms.runLatest(Answer::Line, "get_memo_2"));
    EXPECT_EQ(called, (std::vector<std::string>{"v2", "v1"}));
    // Re-entering a view discards it first: its old answers go (the view's own answer now).
    h.enterRoom(2, 1);
    called.clear();
    h.game->rooms.runLatest(Answer::Line, "get_memo_2");
    EXPECT_TRUE(called.empty());
    // A view answers each moment once: registering again replaces its answer.
    h.answer(Answer::Line, "k", [&] { called.push_back("first"); });
    h.answer(Answer::Line, "k", [&] { called.push_back("second"); });
    // askView returns true when the view on screen had an answer. Just "second" is recorded, so a
    // repeated registration neither queues nor runs both.
    EXPECT_TRUE(h.game->askView(Answer::Line, "k"));
    EXPECT_EQ(called, std::vector<std::string>{"second"});
}
