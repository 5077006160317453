// The notebook with its index and bookmarks, and the key ring.
#include <algorithm>
#include <array>

#include "../harness.h"

using namespace ostrel;
using ostrel::testing::Harness;

namespace {
constexpr double kIndexX = 135;
double indexY(int n) { return 142 + 30 * n - 15; }
constexpr double kBookmarkX = 300, kIndexMarkY = 187, kHintMarkY = 257;

void openFromHeader(Harness& h) {
    h.st().game_step = 3;
    h.game->visible_header(true);
    h.tap(20, 75);
    ASSERT_TRUE(h.o().notebook->visible);
    ASSERT_EQ(h.o().mask_flag, "notebook");
}
}  // namespace

TEST(Notebook, LabelsBeforeAndAfterFiling) {
    Harness h;
    openFromHeader(h);
    EXPECT_EQ(h.o().indexBtn[2]->label->text, "notebook_index_02: ???");
    EXPECT_FALSE(h.o().notebook_content->visible);
    for (int n = 1; n <= 9; ++n) {
        EXPECT_TRUE(h.o().indexBtn[n]->visible);
        EXPECT_EQ(h.o().indexBtn[n]->y, indexY(n));
    }
    h.tap(kIndexX, indexY(2));
    EXPECT_EQ(h.lastLine(), "line 1 no_notebook");
    h.tap(160, 240);
    h.tapMask();
    EXPECT_FALSE(h.o().notebook->visible);

    h.game->getNotebook(2);
    EXPECT_EQ(h.row("NOTEBOOK", "FLAG", 2), 1);
    EXPECT_EQ(h.o().mask_flag, "notebook");
    EXPECT_EQ(h.o().indexBtn[2]->label->text, "notebook_index_2");
    EXPECT_FALSE(h.o().indexBtn[2]->visible);  // opened on the memo's text
    EXPECT_TRUE(h.o().notebook_content->visible);
    EXPECT_EQ(h.o().notebook_content->text, "notebook_content_2");
    // Index bookmark, then the memo from the index.
    h.tap(kBookmarkX, kIndexMarkY);
    EXPECT_FALSE(h.o().notebook_content->visible);
    EXPECT_TRUE(h.o().indexBtn[2]->visible);
    h.tap(kIndexX, indexY(2));
    EXPECT_TRUE(h.o().notebook_content->visible);
    EXPECT_FALSE(h.o().indexBtn[1]->visible);
}

TEST(Notebook, TheMemoTextIsFilledWithTheName) {
    Harness h;
    h.game->strings.setKeyMode(false);
    h.st().game_step = 2;
    h.game->getNotebook(1);
    EXPECT_NE(h.o().notebook_content->text.find(h.game->strings.charaName()), std::string::npos);
    EXPECT_EQ(h.o().notebook_content->text.find("%s"), std::string::npos);
}

TEST(Notebook, BookmarksDoNothingDuringTheDrugEvent) {
    Harness h;
    h.st().game_step = 4;
    h.enterRoom(5, 1);
    int beats = 0;
    h.answer(Answer::Mask, "get_transDrug", [&] {
        ++beats;
        h.game->notebookOpenClose(false);
    });
    h.game->getNotebook(8);
    h.o().mask_flag = "get_transDrug";
    h.tap(kBookmarkX, kIndexMarkY);
    EXPECT_TRUE(h.o().notebook_content->visible);
    h.tap(kBookmarkX, kHintMarkY);
    EXPECT_FALSE(h.rt.e().alerts.open());
    EXPECT_EQ(beats, 0);
    h.tapMask();
    EXPECT_EQ(beats, 1);
}

TEST(Notebook, HintCancelLeavesTheNotebookOpen) {
    Harness h;
    h.enterRoom(3, 1);
    openFromHeader(h);
    h.tap(kBookmarkX, kHintMarkY);
    ASSERT_TRUE(h.rt.e().alerts.open());
    EXPECT_EQ(h.o().mask_flag, "");  // a tap cannot reach the mask while the alert shows
    EXPECT_EQ(h.rt.e().alerts.topMessage(), "alert_hint_c");
    h.rt.e().alerts.choose(3);
    EXPECT_TRUE(h.o().notebook->visible);
    EXPECT_EQ(h.o().mask_flag, "notebook");
    EXPECT_EQ(h.count("scene hint fade 1000"), 0);
    h.tapMask();
    EXPECT_FALSE(h.o().notebook->visible);
}

TEST(Notebook, HintButtonsCloseTheNotebookHideTheOverlayAndGo) {
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        Harness h;
        h.enterRoom(3, 1);
        openFromHeader(h);
        h.tap(kBookmarkX, kHintMarkY);
        h.rt.e().alerts.choose(button);
        EXPECT_FALSE(h.o().notebook->visible);
        EXPECT_FALSE(h.o().mask->visible);
        for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{
                 h.o().header_bg.get(), h.o().notebookBtn.get(), h.o().chara.get(),
                 h.o().itemBtn.get(), h.o().leftBtn.get(), h.o().rightBtn.get()})
            EXPECT_FALSE(o->visible) << o->name;
        EXPECT_EQ(h.o().mask_flag, "");
        EXPECT_EQ(h.count("scene hint fade 1000"), 1);
    }
}

// A finger held on the notebook button while a tap opens the bag opens both menus. From the
// choice of a hint visit until the player is back, nothing of the overlay shows over the
// viewer, and neither the overlay nor the room takes a touch, the fades included.
TEST(Notebook, AHintVisitLeavesNoMenuOpenAndNothingOfPlayTakesATouch) {
    Harness h;
    h.enterRoom(3, 1);
    h.st().game_step = 3;
    h.game->visible_header(true);
    h.game->itemMenuOpenClose(false);
    ASSERT_TRUE(h.o().itemBtn->visible);
    h.tap(160, 445);  // the item button: the bag opens
    // And the notebook over it, as no touch can open it now: the visit closes them all.
    h.o().mask_flag = "notebook";
    h.o().notebookOpenClose(true);
    ASSERT_TRUE(h.o().scrollView->visible);
    ASSERT_TRUE(h.o().notebook->visible);
    h.tap(kBookmarkX, kHintMarkY);
    ASSERT_TRUE(h.rt.e().alerts.open());
    const size_t m = h.mark();
    h.rt.e().alerts.choose(2);
    auto overlayShown = [&] {
        std::string shown;
        for (const auto& c : h.rt.e().overlayLayer().children())
            if (c->shown()) shown += c->name + " ";
        return shown;
    };
    // The overlay's buttons and menus, the room's spots, the viewer's close strip.
    const std::pair<double, double> taps[] = {{160, 445}, {160, 250}, {35, 450}, {20, 75},
                                              {300, 257}, {160, 150}, {290, 30}};
    for (int frame = 0; frame < 3; ++frame) {
        for (auto [x, y] : taps) h.tap(x, y);
        EXPECT_EQ(overlayShown(), "");
        h.wait(300);
    }
    h.wait(200);
    ASSERT_EQ(h.scene(), "hint");
    EXPECT_EQ(overlayShown(), "");
    h.tap(290, 30);  // back: the overlay shows again while the room fades in
    ASSERT_TRUE(h.rt.e().scenes.transitioning());
    ASSERT_TRUE(h.o().itemBtn->visible);
    for (auto [x, y] : taps) h.tap(x, y);
    EXPECT_FALSE(h.o().scrollView->visible);
    EXPECT_FALSE(h.o().notebook->visible);
    EXPECT_TRUE(h.lines().empty()) << h.lastLine();
    EXPECT_EQ(h.count("scene hint fade 1000", m), 1);
    EXPECT_EQ(h.count("scene stage3.view1 fade 500", m), 1);
    EXPECT_EQ(h.lines("scene ").size(), 2u);
    h.wait(600);
    ASSERT_EQ(h.scene(), "stage3.view1");
    h.tap(160, 445);  // back in play: the bag opens again
    EXPECT_TRUE(h.o().scrollView->visible);
}

TEST(Notebook, TheHintBookmarkWaitsWhileATimedEventRuns) {
    Harness h;
    openFromHeader(h);
    EXPECT_FALSE(h.hintDimmed());
    h.game->timed_event_running = true;
    // Dimmed at once, over the open notebook; the Index bookmark keeps its look.
    EXPECT_TRUE(h.hintDimmed());
    EXPECT_EQ(h.o().bookmark[1]->alpha, 1);
    const size_t m = h.mark();
    h.tap(kBookmarkX, kHintMarkY);
    EXPECT_FALSE(h.rt.e().alerts.open());
    EXPECT_EQ(h.o().mask_flag, "notebook");
    EXPECT_EQ(h.since(m), std::vector<std::string>{});  // no line, no sound
    h.game->timed_event_running = false;
    EXPECT_FALSE(h.hintDimmed());
    h.tap(kBookmarkX, kHintMarkY);
    EXPECT_TRUE(h.rt.e().alerts.open());
    h.rt.e().alerts.choose(3);

    // Only that refusal dims it: with another mask key the bookmarks do nothing, as always,
    // and look as always.
    h.o().mask_flag = "get_transDrug";
    EXPECT_FALSE(h.hintDimmed());
    h.tap(kBookmarkX, kHintMarkY);
    EXPECT_FALSE(h.rt.e().alerts.open());

    // The way out of play clears the mark, and the look with it.
    h.game->timed_event_running = true;
    h.game->leavePlay();
    EXPECT_FALSE(h.hintDimmed());
}

// One finger rests on a button while another opens a menu: the mask comes up over the resting
// finger's button, which then acts on nothing when it is let go.
TEST(MenuButtons, AButtonHeldWhileAnotherOpensAMenuActsOnNothing) {
    constexpr std::pair<double, double> kNotebookBtn{20, 75}, kKeyBtn{59, 75}, kItemBtn{160, 445},
        kLeftBtn{35, 450};
    struct Case {
        const char* name;
        std::pair<double, double> held, tapped;
        const char* menu;  // the one open at the end
    };
    for (const Case& c : {Case{"bag held, notebook tapped", kItemBtn, kNotebookBtn, "notebook"},
                          Case{"notebook held, bag tapped", kNotebookBtn, kItemBtn, "item"},
                          Case{"key ring held, notebook tapped", kKeyBtn, kNotebookBtn, "notebook"},
                          Case{"view button held, bag tapped", kLeftBtn, kItemBtn, "item"}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.st().game_step = 3;
        h.enterRoom(3, 1);
        h.game->visible_header(true);
        ASSERT_TRUE(h.o().itemBtn->visible && h.o().keyBtn->visible && h.o().leftBtn->visible);
        const std::array<eng::Button*, 4> buttons{h.o().notebookBtn.get(), h.o().keyBtn.get(),
                                                  h.o().itemBtn.get(), h.o().leftBtn.get()};
        h.rt.down(c.held.first, c.held.second, 1);
        ASSERT_EQ(std::count_if(buttons.begin(), buttons.end(),
                                [](eng::Button* b) { return b->isPressed(); }),
                  1);
        h.tap(c.tapped.first, c.tapped.second);
        // The resting button looks released the moment the mask covers it.
        for (eng::Button* b : buttons) EXPECT_FALSE(b->isPressed()) << b->id;
        h.wait(100);
        h.rt.up(c.held.first, c.held.second, 1);
        h.wait(600);
        EXPECT_EQ(h.o().mask_flag, c.menu);
        EXPECT_TRUE(h.o().mask->visible);
        const bool notebook = c.menu == std::string("notebook");
        EXPECT_EQ(h.o().notebook->visible, notebook);
        EXPECT_EQ(h.o().scrollView->visible, !notebook);
        EXPECT_FALSE(h.o().key_bg[1]->visible);
        EXPECT_EQ(h.scene(), "stage3.view1");
        EXPECT_TRUE(h.lines().empty()) << h.lastLine();
        // The mask closes the one menu as usual, and the screen is play again.
        h.tapMask();
        EXPECT_FALSE(h.o().mask->visible || h.o().notebook->visible || h.o().scrollView->visible);
        EXPECT_EQ(h.o().mask_flag, "");
    }
}

TEST(KeyRing, OnlyHeldKeysShowAndEachSlotSaysItsLine) {
    Harness h;
    h.st().game_step = 3;
    h.st().key_flag[keyID_piano] = 1;
    h.game->visible_header(true);
    h.tap(59, 75);
    EXPECT_EQ(h.o().mask_flag, "key");
    for (int k = 1; k <= 6; ++k) {
        EXPECT_TRUE(h.o().key_bg[k]->visible);
        EXPECT_EQ(h.o().key[k]->visible, k == keyID_piano) << k;
    }
    EXPECT_EQ(h.o().key[5]->x, 160);
    EXPECT_EQ(h.o().key[5]->y, 260);
    h.tap(65, 190);
    EXPECT_EQ(h.lastLine(), "line 1 no_key");
    h.tap(160, 240);
    h.tap(160, 260);
    EXPECT_EQ(h.lastLine(), "line 1 key_5");
    h.tap(160, 240);
    h.tapMask();
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(h.o().key_bg[k]->visible || h.o().key[k]->visible);
    EXPECT_FALSE(h.o().mask->visible);
    EXPECT_EQ(h.o().mask_flag, "");
}
