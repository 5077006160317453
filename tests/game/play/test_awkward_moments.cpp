// Ordinary moves made at an awkward moment: a change of scene asked for inside another, a finger
// held across a change, the ways out of play, the first notebook's Hint, the dark space's fade,
// the saves at shutdown and on a hint visit, and the quake's end under the exit alert. Each case
// is played with touches, as a player would come upon it.
#include <string>

#include "../harness.h"
#include "game/frame/sound.h"
#include "game/rooms/common/room.h"

using namespace ostrel;
using ostrel::testing::bgm;
using ostrel::testing::Harness;
using ostrel::testing::HarnessOptions;
using ostrel::testing::Roots;

namespace {

constexpr double kLeftBtn[2] = {35, 450}, kRightBtn[2] = {285, 450};
constexpr double kItemBtn[2] = {160, 445}, kTransBtn[2] = {100, 75}, kNotebookBtn[2] = {20, 75};
constexpr double kHintBookmark[2] = {282, 257}, kHintStrip[2] = {290, 30};
constexpr double kPlay[2] = {160, 250}, kGameOverTitle[2] = {160, 360}, kGate[2] = {160, 190};

struct Awkward : Harness {
    explicit Awkward(const HarnessOptions& o = {}) : Harness(o) {}

    void press(const double (&at)[2]) { tap(at[0], at[1]); }
    void turn(const double (&btn)[2]) {
        press(btn);
        wait(600);
    }
    std::string storedPlace() {
        const int stage = row("SELECT STAGE FROM SAVE WHERE ID = ?", {1});
        const int view = row("SELECT VIEW FROM SAVE WHERE ID = ?", {1});
        return stage == 0 ? "hall"
                          : "stage" + std::to_string(stage) + ".view" + std::to_string(view);
    }
    bool names(const std::string& scene) { return e().scenes.isRegistered(scene); }
    eng::DisplayObject* fullFire() { return findIn(e().topLayer(), "fire_3"); }
    bool anyLargeItem() {
        for (int n = 1; n <= item_count; ++n)
            if (o().itemView[n]->visible) return true;
        return false;
    }

    // Room 16 with its puzzle solved, entered from the hall in form 1 and saved so.
    void atTheGate() {
        GameState& s = st();
        s.game_step = 9;
        s.brifhtLevel_hall[3] = 1;
        s.step[16][1] = 1;
        s.brifhtLevel_stage[16] = 1;
        s.chara_flag = 1;
        s.stage = 16;
        s.view = 1;
        s.stage_flag[16] = 1;
        game->store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::View,
                                 SavePart::HallLightsAndStory, SavePart::StepCounters,
                                 SavePart::RoomLight});
        enterRoom(16, 1, "hall");
    }
    // The gate touched and its line closed: carried into view 3, where the fire grows from now.
    void carriedIntoTheFire() {
        atTheGate();
        press(kGate);
        closeLine();
        wait(600);
        ASSERT_EQ(scene(), "stage16.view3");
        closeLine();  // "word_stage16_8_2"
    }
};

}  // namespace

// ---- a change asked for while another is being made ----------------------------------------

TEST(AwkwardMoments, BackIntoTheFireAsItRunsOutGivesGameOverFiveAndAPlaceThatResumes) {
    ostrel::testing::TempDir keep;
    {
        Awkward h({.data_dir = keep.path()});
        h.carriedIntoTheFire();
        h.turn(kLeftBtn);  // view 2
        h.wait(10000);     // the last 5 s: the full-screen fire fades in
        ASSERT_NE(h.fullFire(), nullptr);
        h.press(kRightBtn);  // back into view 3, whose building ends the fire
        h.wait(600);
        EXPECT_EQ(h.scene(), "game_over");
        EXPECT_FALSE(h.lineShown());
        EXPECT_EQ(h.fullFire(), nullptr);
        EXPECT_TRUE(h.names(h.storedPlace())) << h.storedPlace();
        h.wait(3500);
        ASSERT_NE(h.button("img/btn/titleBtn_OFF.png"), nullptr);
        EXPECT_TRUE(h.button("img/btn/titleBtn_OFF.png")->visible);
        h.press(kGameOverTitle);
        h.wait(600);
        EXPECT_EQ(h.scene(), "title");
    }
    // Relaunched: Play resumes where the store says.
    Awkward again({.data_dir = keep.path()});
    again.enter("title", {{"old_scene_ID", "main"}});
    again.press(kPlay);
    again.wait(600);
    EXPECT_NE(again.scene(), "title");
    EXPECT_TRUE(again.names(again.scene()));
    EXPECT_FALSE(again.has("console no scene named " + again.storedPlace()));
}

// ---- a touch held across a change -------------------------------------------------------------

TEST(AwkwardMoments, AFingerHeldAcrossTheFiresEndActsOnNothing) {
    enum class Held { BagIcon, ItemButton, ViewButton };
    for (Held held : {Held::BagIcon, Held::ItemButton, Held::ViewButton}) {
        SCOPED_TRACE(static_cast<int>(held));
        Awkward h;
        h.st().item_flag[39] = 1;
        h.st().itemSelect_flag = 39;  // a second tap on its icon would show it large
        h.carriedIntoTheFire();
        if (held == Held::BagIcon) {
            h.press(kItemBtn);
            ASSERT_TRUE(h.o().scrollView->visible);
            h.rt.down(40, 370);  // the icon in the first slot
        } else {
            h.rt.down(held == Held::ItemButton ? kItemBtn[0] : kRightBtn[0],
                      held == Held::ItemButton ? kItemBtn[1] : kRightBtn[1]);
        }
        h.wait(15500);
        ASSERT_EQ(h.scene(), "game_over");
        h.rt.up(40, 370);
        h.wait(100);
        EXPECT_FALSE(h.anyLargeItem());
        EXPECT_FALSE(h.o().scrollView->visible);
        EXPECT_FALSE(h.o().mask->visible);
        EXPECT_EQ(h.scene(), "game_over");
        h.wait(3500);
        h.press(kGameOverTitle);
        h.wait(600);
        ASSERT_EQ(h.scene(), "title");
        EXPECT_FALSE(h.anyLargeItem());
        h.press(kPlay);  // nothing covers it
        h.wait(600);
        EXPECT_EQ(h.scene(), "hall");
    }
}

// ---- one way out of play ---------------------------------------------------------------------

TEST(AwkwardMoments, TheHallsTitleButtonDuringAFormChangeLeavesNoLineAndNoSave) {
    Awkward h;
    h.st().game_step = 5;
    h.st().chara_flag = 1;
    h.st().howto_flag = "none";
    h.g().store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::View, SavePart::HallLightsAndStory,
                             SavePart::HowtoPicture});
    h.enter("hall", {{"old_scene_ID", "title"}});
    const int stored = h.row("SELECT CHARA FROM SAVE WHERE ID = ?", {1});
    h.press(kTransBtn);
    ASSERT_EQ(h.st().chara_flag, 4);
    h.wait(300);
    const size_t m = h.mark();
    h.tap(35, 445);  // the hall's title button
    h.wait(2000);
    EXPECT_EQ(h.scene(), "title");
    EXPECT_FALSE(h.lineShown());
    EXPECT_FALSE(h.has("line 1 word_trans_2", m));
    EXPECT_FALSE(h.has("console SAVE_EVENT", m));
    EXPECT_EQ(h.row("SELECT CHARA FROM SAVE WHERE ID = ?", {1}), stored);
    EXPECT_EQ(h.st().chara_flag, 2);  // settled on the form it led to
}

TEST(AwkwardMoments, ThePoemsQuestionOpenWhenAGameOverComesIsGoneAndItsAnswerDoesNothing) {
    Awkward h;
    h.st().item_flag[39] = 1;
    h.st().itemSelect_flag = 39;
    h.carriedIntoTheFire();
    h.press(kItemBtn);
    h.tap(40, 370);   // the selected poem: shown large
    h.tap(160, 220);  // the large poem asks
    ASSERT_EQ(h.alert(), "item_39 | OK | Cancel");
    h.wait(15500);
    ASSERT_EQ(h.scene(), "game_over");
    const size_t m = h.mark();
    if (h.e().alerts.open()) h.choose(1);  // "OK", late
    EXPECT_EQ(h.alert(), "");
    h.wait(36000);
    EXPECT_FALSE(h.o().poem->visible);
    EXPECT_FALSE(h.has("line 1 word_poem", m));
    EXPECT_FALSE(h.has(bgm(poemBGM), m));
}

// ---- the first notebook's Hint ---------------------------------------------------------------

TEST(AwkwardMoments, TheFirstNotebooksHintKeepsTheHowToForTheWayBack) {
    Awkward h;
    h.enterRoom(1, 1, "first_event");
    ASSERT_EQ(h.st().game_step, 0);
    h.tap(160, 250);  // the notebook lying in the room
    h.closeLine();    // it is picked up: the notebook opens on memo 1
    ASSERT_TRUE(h.o().notebook->visible);
    h.press(kHintBookmark);
    ASSERT_EQ(h.alert(), "alert_hint_c | hint_simple | hint_detail | hint_cancel");
    h.choose(2);
    h.wait(1100);
    ASSERT_EQ(h.scene(), "hint");
    // Nothing of the overlay covers the viewer's close strip.
    EXPECT_FALSE(h.lineShown());
    EXPECT_FALSE(h.o().header_bg->visible);
    EXPECT_FALSE(h.o().mask->visible);
    h.press(kHintStrip);
    h.wait(600);
    ASSERT_EQ(h.scene(), "stage1.view1");
    // Back in the room with the notebook closed: now the how-to chain begins.
    EXPECT_EQ(h.lastLine(), "line 1 word_stage1_10");
    h.closeLine();
    EXPECT_EQ(h.st().game_step, 1);
    EXPECT_TRUE(h.o().header_bg->visible);
    EXPECT_EQ(h.st().step[1][1], 1);
    // The notebook is in hand, not lying in the rebuilt room: the spot is the screw's.
    while (h.lineShown()) h.closeLine();
    h.tap(160, 250);
    EXPECT_EQ(h.lastLine(), "line 1 word_stage1_7");
}

// ---- room 9's dark space -----------------------------------------------------------------------

TEST(AwkwardMoments, AViewButtonDuringTheFadeIntoTheDarkSpaceTakesNoTouch) {
    Awkward h;
    GameState& s = h.st();
    s.game_step = 6;
    s.chara_flag = 2;
    s.step[9][2] = 1;  // the arrow lock solved
    s.step[9][5] = 1;  // a gear in slot 2: the wall stands open
    s.item_flag[11] = 3;
    h.enterRoom(9, 2, "hall");
    h.tap(90, 120);  // the top strip: up into the dark
    h.wait(200);
    h.press(kRightBtn);
    h.press(kLeftBtn);
    h.wait(800);
    // The light follows the view that is shown.
    const bool dark = h.scene() == "stage9.view5";
    EXPECT_TRUE(dark) << h.scene();
    EXPECT_EQ(s.brifhtLevel_stage[9], dark ? 0 : 1);
    h.tap(35, 450);  // the dark space's down button
    h.wait(800);
    ASSERT_EQ(h.scene(), "stage9.view2");
    EXPECT_EQ(s.brifhtLevel_stage[9], 1);
    EXPECT_EQ(h.row("BRIFHT", "FLAG", 9), 1);
    EXPECT_TRUE(h.o().leftBtn->visible);
    EXPECT_TRUE(h.o().rightBtn->visible);
}

// ---- saves at shutdown and on a hint visit ---------------------------------------------------

TEST(AwkwardMoments, RoomSeventeenKeepsItsPlaceThroughAHintVisitAndAnExit) {
    for (bool by_back_key : {false, true}) {
        SCOPED_TRACE(by_back_key ? "OK in the quit alert" : "application exit");
        ostrel::testing::TempDir keep;
        {
            Awkward h({.boot = ostrel::testing::Boot::Launch, .data_dir = keep.path()});
            h.wait(4200);  // the logo, then the title
            GameState& s = h.st();
            s.game_step = 9;
            s.stage = 16;
            h.g().store->SAVE_EVENT(
                {SavePart::RoomAndForm, SavePart::View, SavePart::HallLightsAndStory});
            h.g().changeScene("stage17.view1", eng::Effect::Fade, 500,
                              {{"old_scene_ID", "stage16.view1"}});
            h.wait(600);
            // The finale to its question, declined, then a change into form 2 saves room 17.
            for (int i = 0; i < 200 && !h.e().alerts.open(); ++i) {
                if (h.lineShown())
                    h.closeLine();
                else
                    h.tap(160, 250);
                h.wait(500);
            }
            ASSERT_EQ(h.alert(), "word_stage17_16_1 | OK | Cancel");
            h.choose(2);
            h.closeLine();
            h.press(kTransBtn);
            h.wait(1000);
            ASSERT_EQ(s.chara_flag, 2);
            h.closeLine();
            ASSERT_EQ(h.storedPlace(), "stage17.view1");

            // The notebook's Hint from room 17, and back.
            h.press(kNotebookBtn);
            h.press(kHintBookmark);
            h.choose(2);
            h.wait(1100);
            ASSERT_EQ(h.scene(), "hint");
            EXPECT_EQ(h.storedPlace(), "stage17.view1");
            h.press(kHintStrip);
            h.wait(600);
            ASSERT_EQ(h.scene(), "stage17.view1");
            EXPECT_EQ(s.step[17][1], 1);  // built again from its first beat
            EXPECT_EQ(s.chara_flag, 1);
            EXPECT_EQ(h.storedPlace(), "stage17.view1");

            // Leaving the application writes only the sound switches and the step counters.
            const size_t m = h.mark();
            if (by_back_key) {
                h.e().key("back", eng::KeyPhase::Down);
                h.e().key("back", eng::KeyPhase::Up);
                ASSERT_EQ(h.alert(), "alert_exit | OK | Cancel");
                h.choose(1);
                EXPECT_TRUE(h.e().quitRequested());
            } else {
                h.e().lifecycle(eng::Lifecycle::Exit);
            }
            EXPECT_EQ(h.count("console SAVE_EVENT", m), 1);
        }
        // The shutdown that followed ran no room's leave: the relaunch resumes in room 17.
        Awkward again({.data_dir = keep.path()});
        EXPECT_EQ(again.storedPlace(), "stage17.view1");
        again.enter("title", {{"old_scene_ID", "main"}});
        again.press(kPlay);
        again.wait(600);
        EXPECT_EQ(again.scene(), "stage17.view1");
    }
}

// ---- the quake under the exit alert ----------------------------------------------------------

TEST(AwkwardMoments, TheQuakesEndUnderTheExitAlertOpensNoLine) {
    Awkward h;
    GameState& s = h.st();
    s.game_step = 6;
    s.chara_flag = 1;
    s.brifhtLevel_hall[2] = 1;
    s.item_flag[14] = s.item_flag[15] = 2;
    s.item_flag[16] = 1;
    s.itemSelect_flag = 16;
    h.enterRoom(9, 3, "hall");
    h.tap(90, 220);  // the last crystal into the socket: the quake
    h.wait(100);
    h.tap(200, 350);  // the door, within the quake
    ASSERT_EQ(h.alert(), "alert_getout | OK | Cancel");
    h.wait(600);  // the quake ends under the alert
    EXPECT_FALSE(h.lineShown());
    EXPECT_FALSE(h.has("line 1 word_stage9_20"));
    EXPECT_TRUE(h.o().leftBtn->visible);  // the view is still shown: its buttons come back
    EXPECT_EQ(h.row("GAME_STEP", "FLAG", 3), 7);
    h.choose(1);
    h.wait(600);
    ASSERT_EQ(h.scene(), "hall");
    EXPECT_FALSE(h.lineShown());
}

// ---- what random play came upon besides ----------------------------------------------------

TEST(AwkwardMoments, TheHallSendsThePlayerInWithAPlaceThatResumesThroughoutTheFade) {
    Awkward h;
    h.st().game_step = 5;
    h.st().howto_flag = "none";
    h.st().brifhtLevel_hall[1] = 1;
    h.enter("hall", {{"old_scene_ID", "title"}});
    ASSERT_EQ(h.storedPlace(), "hall");
    h.tap(90, 293);  // room 1's door
    ASSERT_TRUE(h.e().scenes.transitioning());
    // Quit or killed now, the store must still name a scene.
    EXPECT_EQ(h.storedPlace(), "stage1.view1");
    h.wait(600);
    EXPECT_EQ(h.storedPlace(), "stage1.view1");
}

TEST(AwkwardMoments, AFormChangeThatEndsDuringAHintVisitIsSavedWithoutItsLine) {
    Awkward h;
    GameState& s = h.st();
    s.game_step = 5;
    s.chara_flag = 1;
    s.brifhtLevel_hall[1] = 1;
    h.enterRoom(6, 1, "hall");
    s.brifhtLevel_stage[6] = 1;  // dim: either form may change here
    h.press(kTransBtn);
    ASSERT_EQ(s.chara_flag, 4);
    h.press(kNotebookBtn);
    h.press(kHintBookmark);
    h.choose(2);
    h.wait(1100);
    ASSERT_EQ(h.scene(), "hint");
    EXPECT_EQ(s.chara_flag, 2);
    EXPECT_FALSE(h.lineShown());
    EXPECT_EQ(h.row("SELECT CHARA FROM SAVE WHERE ID = ?", {1}), 2);
}
