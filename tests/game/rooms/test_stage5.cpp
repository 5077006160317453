// Room 5, the warehouse: the box drag on the shared anchor, the treasure box, the candle stand,
// the small code lock, the candle in view 4, the door and the transformation-drug event with
// its race against the enemy.
#include <algorithm>
#include <set>

#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

const std::string kFollowUp = "get_transDrug";

struct Room5 : RoomHarness {
    // A fresh game is set at the warehouse's door, as the hall sends the player in; a relaunch
    // on an earlier case's folder keeps what its store holds.
    explicit Room5(const HarnessOptions& o = {}) : RoomHarness(5, o, {.frames = 2}) {
        if (!o.data_dir.empty()) return;
        st().key_flag[1] = 1;
        st().game_step = 3;
        st().brifhtLevel_hall[1] = 1;
        st().stage = 5;
        g().store->SAVE_EVENT(
            {SavePart::RoomAndForm, SavePart::Keys, SavePart::HallLightsAndStory});
    }
    eng::DisplayObject* obj(const std::string& name) { return find(name); }
    eng::DisplayObject* box() { return find("box"); }
    eng::DisplayObject* padlock() { return find("padlock"); }
    int treasureFrame() { return dynamic_cast<eng::Sprite&>(*find("treasure_box")).currentFrame(); }
    // The look a view shows: its sub-view by the state.
    int look() {
        for (int k = 1; k <= 3; ++k)
            if (auto* g = find(scene() + ".sub" + std::to_string(k)); g && g->visible) return k;
        return 0;
    }
    bool veilShown() {
        auto* v = find("darkVeil");
        return v && v->visible;
    }
    void pressFormButton() { tap(100, 75); }
    // Closes lines until none is shown; returns their keys with positions.
    std::vector<std::string> closeAll() {
        std::vector<std::string> out;
        while (lineShown()) {
            out.push_back(lastLine());
            closeLine();
        }
        return out;
    }
    // First half done: the box opened, the darkness fallen, the event waiting for the door view.
    void untilDoorView() {
        step(1) = 2;
        enter(1);
        tap(160, 300);  // the treasure box
        closeLine();    // beat 2: memo 8
        tapMask();      // beat 3
        closeLine();    // beat 4
        closeLine();    // beat 5
        closeLine();    // beat 6: the shake
        wait(800);      // beat 7
        closeLine();    // beat 8
    }
    // The approach begun: view 3 entered from view 2 at beat 8, its first line closed.
    void approach() {
        untilDoorView();
        enterNow("stage5.view3", {{"old_scene_ID", "stage5.view2"}}, 2);
        closeLine();
    }
};

}  // namespace

// ---- view 1: the box drag -------------------------------------------------------------

TEST(Room5Box, DragsSidewaysWithinItsRange) {
    struct Case {
        double to;
        double box_x;  // where the box stands after the drag
        int step1;
    } cases[] = {
        {235, 235, 1},  // to the right end: the treasure box is free
        {225, 225, 0},  // not far enough
        {100, 160, 0},  // left of 160: refused
        {300, 216, 0},  // a swipe past the end: the box stays where it last stood (no clamping)
    };
    for (const Case& c : cases) {
        Room5 r;
        r.enter(1);
        r.rt.drag(160, 342, c.to, 342, 5);
        EXPECT_DOUBLE_EQ(r.box()->x, c.box_x) << c.to;
        EXPECT_EQ(r.step(1), c.step1) << c.to;
        EXPECT_EQ(r.box()->y, 342);
        // Each accepted move sounds; the counter is not written at once.
        EXPECT_EQ(r.count(se(hikizuriSE)) > 0, c.box_x != 160) << c.to;
        EXPECT_EQ(r.row("STEP", "FLAG", 1, 5), 0);
    }
}

TEST(Room5Box, AMoveOfATouchBegunElsewhereIsIgnored) {
    Room5 r;
    r.enter(1);
    // A drag that ends off the box leaves its anchor behind.
    r.rt.down(160, 342);
    r.rt.move(200, 342);
    r.rt.move(310, 342);
    r.rt.up(310, 342);
    ASSERT_DOUBLE_EQ(r.box()->x, 200);
    struct Start {
        const char* what;
        double x, y;
    } starts[] = {
        {"the treasure box", 140, 300}, {"the header", 200, 60}, {"the picture", 60, 200}};
    for (const Start& s : starts) {
        r.rt.down(s.x, s.y);
        r.rt.move(200, 342);
        r.rt.move(230, 342);
        r.rt.up(230, 342);
        EXPECT_DOUBLE_EQ(r.box()->x, 200) << s.what;
    }
    // A touch that begins on the box drags it again from where it stands.
    r.rt.drag(200, 342, 230, 342, 3);
    EXPECT_DOUBLE_EQ(r.box()->x, 230);
    EXPECT_EQ(r.step(1), 1);
}

TEST(Room5Box, TheAsideBoxReachesTheStoreOnlyWithTheSuspendSave) {
    Room5 first;
    first.enter(1);
    first.rt.drag(160, 342, 235, 342, 5);
    ASSERT_EQ(first.step(1), 1);
    {
        Room5 cold({.data_dir = first.dir});
        cold.enter(1);
        EXPECT_DOUBLE_EQ(cold.box()->x, 160);
    }
    first.g().store->SAVE_EVENT(
        {SavePart::SoundSwitches, SavePart::StepCounters});  // the suspend save
    Room5 warm({.data_dir = first.dir});
    warm.enter(1);
    EXPECT_DOUBLE_EQ(warm.box()->x, 235);
}

// ---- view 1: the treasure box, the padlock, the stand -------------------------------

TEST(Room5TreasureBox, LockedUnlockedOpened) {
    Room5 r;
    r.step(1) = 1;
    r.enter(1);
    EXPECT_EQ(r.treasureFrame(), 1);
    EXPECT_FALSE(r.padlock()->visible);
    r.tap(160, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_10_3");
    EXPECT_TRUE(r.has(se(gatyaSE)));
    r.closeLine();
    // Another item opens nothing.
    r.select(1);
    r.tap(160, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_10_3");
    r.closeLine();
    r.select(2);
    r.tap(160, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_10_2");
    EXPECT_TRUE(r.has(se(lockSE)));
    EXPECT_EQ(r.treasureFrame(), 2);
    EXPECT_TRUE(r.padlock()->visible);
    EXPECT_EQ(r.step(1), 2);
    EXPECT_EQ(r.row("STEP", "FLAG", 1, 5), 2);
    EXPECT_EQ(r.st().item_flag[2], 1);  // the key stays in the bag
    EXPECT_EQ(r.st().itemSelect_flag, 2);
    r.closeLine();
    // The padlock, once.
    r.tap(150, 395);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_11");
    EXPECT_EQ(r.st().item_flag[3], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 3), 1);
    EXPECT_FALSE(r.padlock()->visible);
    r.closeLine();
    r.tapMask();  // the bag
    // Built again: unlocked, the padlock gone, the box aside.
    r.enter(1);
    EXPECT_EQ(r.treasureFrame(), 2);
    EXPECT_FALSE(r.padlock()->visible);
    EXPECT_DOUBLE_EQ(r.box()->x, 235);
    r.tap(160, 300);
    EXPECT_TRUE(r.has(se(getSE)));
    EXPECT_EQ(r.treasureFrame(), 3);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_15");
    EXPECT_EQ(r.step(3), 1);
}

TEST(Room5TreasureBox, ThePadlockLeftOnTheBoxCanBeTakenAfterTheEvent) {
    Room5 r;
    r.step(1) = 2;
    r.st().game_step = 5;
    r.st().chara_flag = 2;
    r.st().brifhtLevel_stage[5] = 0;
    r.enter(1);
    EXPECT_EQ(r.treasureFrame(), 3);
    EXPECT_TRUE(r.veilShown());
    r.tap(160, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_10_1");
    r.closeLine();
    ASSERT_TRUE(r.padlock()->visible);
    r.tap(150, 395);
    EXPECT_EQ(r.st().item_flag[3], 1);
}

TEST(Room5Stand, TheCandleOnTheStandInTheLightAndTheDark) {
    Room5 r;
    r.step(1) = 1;
    r.enter(1);
    EXPECT_EQ(r.look(), 1);
    struct Tap {
        double x, y;
        const char* line;
    };
    auto taps = [&r](std::initializer_list<Tap> list) {
        for (const Tap& t : list) {
            r.trace.clear();
            r.tap(t.x, t.y);
            EXPECT_EQ(r.lastLine(),
                      std::string(t.line).empty() ? "" : "line 1 " + std::string(t.line))
                << t.x << "," << t.y;
            if (r.lineShown()) r.closeLine();
        }
    };
    // The picture's upper part answers unless a spot beneath answers too.
    taps({{60, 200, "word_stage5_9"},
          {60, 380, ""},
          {230, 260, "word_stage5_7"},
          {150, 390, "word_stage5_12"}});
    r.select(1);
    r.tap(230, 260);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_6");
    EXPECT_TRUE(r.has(se(fireSE)));
    EXPECT_EQ(r.st().item_flag[1], 2);
    EXPECT_EQ(r.row("ITEM", "FLAG", 1), 2);
    EXPECT_EQ(r.look(), 2);
    r.closeLine();
    // Burning and lit: the left of the stand takes its touches, the picture is silent.
    taps({{170, 260, "word_stage5_8"},
          {200, 260, "word_stage5_8"},
          {240, 260, "word_stage5_6"},
          {60, 200, ""}});
    // In the dark the candle still burns there.
    r.st().brifhtLevel_stage[5] = 0;
    r.enter(1);
    EXPECT_EQ(r.look(), 3);
    EXPECT_TRUE(r.veilShown());
    taps({{240, 260, "word_stage5_5"}, {200, 260, "word_stage5_5"}, {170, 260, "word_stage5_9"}});
}

// ---- view 2: the code box -------------------------------------------------------------

TEST(Room5CodeBox, DigitsByBandAndTheCode) {
    Room5 r;
    r.enter(2);
    EXPECT_EQ(r.look(), 1);
    r.tap(160, 220);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_13_1");
    r.closeLine();
    // Taps at 120 turn the first digit, past it the second; 200 the third, past it the fourth.
    // Every row short of 1 6 8 2 gives no feedback.
    struct Turn {
        double x;
        int times;
    } turns[] = {{80, 1}, {120.5, 3}, {160, 3}, {180, 4}, {200, 4}, {200.5, 1}};
    for (const Turn& t : turns)
        for (int i = 0; i < t.times; ++i) r.tap(t.x, 270);
    EXPECT_FALSE(r.lineShown());
    EXPECT_EQ(r.step(2), 0);
    EXPECT_EQ(r.look(), 1);
    r.trace.clear();
    r.tap(240, 270);  // 1 6 8 2
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_13_2");
    EXPECT_TRUE(r.has(se(lockSE)));
    EXPECT_EQ(r.step(2), 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 2, 5), 0);  // only the suspend save writes it
    EXPECT_EQ(r.look(), 2);
    r.closeLine();
    // The key inside, once; then the box is empty.
    r.tap(160, 270);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_14");
    EXPECT_EQ(r.st().item_flag[2], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 2), 1);
    EXPECT_EQ(r.look(), 3);
    r.closeLine();
    r.tapMask();
    r.tap(160, 270);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_10_1");
    EXPECT_EQ(r.st().item_flag[2], 1);
}

TEST(Room5CodeBox, ADigitRowStartsAt0000AndAColdStartShutsTheBoxWithTheKeyKept) {
    Room5 r;
    r.step(2) = 1;
    r.st().item_flag[2] = 1;
    r.enter(2);
    EXPECT_EQ(r.look(), 3);  // open and empty: no dial
    r.step(2) = 0;           // as after a cold start without the suspend save
    r.enter(2);
    EXPECT_EQ(r.look(), 1);
    for (auto [x, n] : {std::pair{100.0, 1}, {140.0, 6}, {180.0, 8}, {220.0, 2}})
        for (int i = 0; i < n; ++i) r.tap(x, 270);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_13_2");
    EXPECT_EQ(r.look(), 3);
}

// ---- view 3: the door and the enemy outside the event --------------------------------

TEST(Room5Door, ThePictureTheDoorAndTheEnemyAfterTheEvent) {
    Room5 r;
    r.enter(3);
    EXPECT_EQ(r.look(), 1);
    r.tap(40, 200);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_1");
    r.closeLine();
    r.tap(280, 200);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_2_1");
    r.closeLine();
    r.tap(160, 200);
    EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
    r.choose(1);
    r.wait(600);
    EXPECT_EQ(r.scene(), "hall");
    // After the event: dark, the enemy stands by the door and speaks at the top.
    Room5 after;
    after.st().game_step = 5;
    after.st().chara_flag = 2;
    after.st().brifhtLevel_stage[5] = 0;
    after.enter(3);
    EXPECT_EQ(after.look(), 2);
    EXPECT_TRUE(after.veilShown());
    after.tap(90, 300);
    EXPECT_EQ(after.lastLine(), "line 2 word_enemy_1");
    after.closeLine();
    after.tap(280, 200);
    EXPECT_EQ(after.lastLine(), "line 1 word_stage5_2_0");
}

// ---- view 4: the candle ---------------------------------------------------------------

TEST(Room5Candle, TakenOnlyWhileLitAndDrawnInTheDarkWhileItLies) {
    Room5 r;
    r.enter(4);
    EXPECT_EQ(r.look(), 1);
    r.tap(216, 150);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_4");
    EXPECT_EQ(r.st().item_flag[1], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 1), 1);
    EXPECT_EQ(r.look(), 2);
    r.closeLine();
    r.tapMask();
    r.trace.clear();
    r.tap(216, 150);
    EXPECT_FALSE(r.lineShown());
    r.tap(40, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_2_1");
    r.closeLine();
    r.enter(4);
    EXPECT_EQ(r.look(), 2);
    // Dark: the candle still lying there shows in the dark picture and cannot be taken.
    for (int state : {0, 3}) {
        Room5 d;
        d.st().item_flag[1] = state;
        d.st().brifhtLevel_stage[5] = 0;
        d.enter(4);
        EXPECT_EQ(d.look(), 3);
        EXPECT_FALSE(d.veilShown());
        std::set<std::string> paths;
        for (auto& c : static_cast<eng::Group*>(d.find("stage5.view4.sub3"))->children())
            if (c->kind == eng::Kind::Image) paths.insert(static_cast<eng::Image&>(*c).path);
        EXPECT_EQ(
            paths.count(state == 0 ? "stage5/img/bg/bg_4_3_2.jpg" : "stage5/img/bg/bg_4_3.jpg"),
            1u);
        d.tap(216, 150);
        EXPECT_FALSE(d.lineShown());
        EXPECT_EQ(d.st().item_flag[1], state);
        d.tap(40, 300);
        EXPECT_EQ(d.lastLine(), "line 1 word_stage5_2_0");
    }
}

// ---- the drug event, first half ------------------------------------------------------

TEST(Room5DrugEvent, FirstHalfInViewOne) {
    for (int candle : {1, 2}) {  // carried, or burning on the stand
        Room5 r;
        r.step(1) = 2;
        r.st().item_flag[1] = candle;
        r.enter(1);
        r.tap(160, 300);
        EXPECT_EQ(r.lastLine(), "line 1 word_stage5_15");
        EXPECT_FALSE(r.o().leftBtn->visible);
        EXPECT_TRUE(r.g().timed_event_running);
        EXPECT_TRUE(r.hintDimmed());
        EXPECT_EQ(r.g().wordFlag(), kFollowUp);
        r.closeLine();
        // Beat 2: memo 8, filed by the event.
        EXPECT_EQ(r.st().notebook_flag[8], 1);
        EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 8), 1);
        EXPECT_EQ(r.g().maskFlag(), kFollowUp);
        EXPECT_EQ(r.step(3), 2);
        r.tapMask();
        EXPECT_EQ(r.lastLine(), "line 1 word_stage5_16");
        EXPECT_EQ(r.g().maskFlag(), "");
        r.closeLine();
        // Beat 4: the form button and its pointer.
        EXPECT_EQ(r.lastLine(), "line 2 word_howto_transDrug");
        EXPECT_TRUE(r.o().arrow->visible);
        EXPECT_EQ(r.o().arrow->x, 100);
        EXPECT_EQ(r.o().arrow->y, 90);
        EXPECT_EQ(r.st().game_step, 4);
        EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 3);  // 4 is never written
        EXPECT_TRUE(r.o().transBtn->visible);
        r.trace.clear();
        r.closeLine();
        // Beat 5: the darkness.
        EXPECT_FALSE(r.o().arrow->visible);
        EXPECT_TRUE(r.inOrder(
            {"stop BGM " + std::to_string(stageBGM), se(fireSE), "line 1 word_stage5_17"}));
        EXPECT_EQ(r.st().brifhtLevel_stage[5], 0);
        EXPECT_EQ(r.row("BRIFHT", "FLAG", 5), 0);
        EXPECT_TRUE(r.o().candle[0]->visible);
        EXPECT_TRUE(r.veilShown());
        EXPECT_EQ(r.st().item_flag[1], candle == 1 ? 3 : 2);
        EXPECT_EQ(r.row("ITEM", "FLAG", 1), candle == 1 ? 3 : 0);
        EXPECT_EQ(r.look(), candle == 1 ? 1 : 3);
        r.closeLine();
        // Beat 6: the shake, 700 ms, then beat 7.
        EXPECT_TRUE(r.has(se(downSE)));
        r.wait(120);
        EXPECT_NE(r.rt.e().scenes.find("stage5.view1")->view().x, 0);
        EXPECT_FALSE(r.lineShown());
        // The treasure box answers during the shake; beat 7 still follows.
        r.tap(160, 300);
        EXPECT_EQ(r.lastLine(), "line 1 word_stage5_10_1");
        r.wait(600);
        EXPECT_EQ(r.rt.e().scenes.find("stage5.view1")->view().x, 0);
        EXPECT_EQ(r.lastLine(), "line 1 word_stage5_18");
        r.closeLine();
        // Beat 8: the view buttons back; the event waits for view 3.
        EXPECT_EQ(r.step(3), 8);
        EXPECT_TRUE(r.o().leftBtn->visible);
        EXPECT_TRUE(r.o().rightBtn->visible);
        EXPECT_FALSE(r.lineShown());
        EXPECT_TRUE(r.g().timed_event_running);
    }
}

TEST(Room5DrugEvent, TheFormButtonAndTheDoorDoNothingBeforeTheApproach) {
    Room5 r;
    r.untilDoorView();
    r.trace.clear();
    r.pressFormButton();
    EXPECT_EQ(r.step(3), 8);
    EXPECT_FALSE(r.rt.e().alerts.open());
    // View 2 and view 4 on the way do not move the event; the door view starts the approach.
    r.tap(285, 450);
    r.wait(600);
    EXPECT_EQ(r.scene(), "stage5.view2");
    EXPECT_EQ(r.step(3), 8);
    EXPECT_TRUE(r.g().timed_event_running);
    r.tap(285, 450);
    r.wait(600);
    EXPECT_EQ(r.scene(), "stage5.view3");
    EXPECT_EQ(r.step(3), 9);
    EXPECT_EQ(r.look(), 2);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_19");
    r.closeLine();
    r.tap(160, 150);  // the door, above the enemy
    EXPECT_EQ(r.alert(), "");
}

TEST(Room5DrugEvent, TheHintBookmarkDoesNothingWhileTheEventRuns) {
    Room5 r;
    r.approach();
    r.tap(20, 75);  // the notebook button
    ASSERT_EQ(r.g().maskFlag(), "notebook");
    r.tap(282, 257);  // the Hint bookmark
    EXPECT_EQ(r.alert(), "");
    r.tapMask();
    EXPECT_EQ(r.scene(), "stage5.view3");
}

// ---- the drug event, second half -----------------------------------------------------

TEST(Room5DrugEvent, TheApproachTheDrinkTheChangeAndTheDialogue) {
    Room5 r;
    r.untilDoorView();
    r.trace.clear();
    r.enterNow("stage5.view3", {{"old_scene_ID", "stage5.view2"}}, 2);
    // Beat 9.
    EXPECT_TRUE(r.inOrder({"stop BGM " + std::to_string(stageBGM), bgm(kisyuBGM), se(shockSE),
                           se(footstep2SE, -1), "line 1 word_stage5_19"}));
    EXPECT_FALSE(r.o().leftBtn->visible);
    EXPECT_FALSE(r.o().rightBtn->visible);
    auto* enemy = r.find("enemy");
    ASSERT_TRUE(enemy->shown());
    EXPECT_EQ(enemy->x, 160);
    EXPECT_EQ(enemy->anchor_y, 0.2);
    r.closeLine();
    r.wait(2000);
    EXPECT_GT(enemy->xscale, 1.0);
    EXPECT_GT(enemy->y, 260);  // bobbing
    // A tap on the enemy, with and without an item; the door beneath gets nothing.
    r.tap(160, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_20");
    r.closeLine();
    r.select(3);
    r.tap(160, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_21");
    r.closeLine();
    EXPECT_EQ(r.alert(), "");
    // Beat 10, and Cancel: the counter waits at 10, the next press asks again.
    r.pressFormButton();
    EXPECT_EQ(r.step(3), 10);
    EXPECT_EQ(r.alert(), "word_stage5_22 | word_stage5_23 | Cancel");
    r.choose(2);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_24");
    EXPECT_EQ(r.step(3), 10);
    r.closeLine();
    r.pressFormButton();
    EXPECT_EQ(r.step(3), 10);
    ASSERT_EQ(r.alert(), "word_stage5_22 | word_stage5_23 | Cancel");
    // The drink: nothing of the event's end is written yet.
    r.trace.clear();
    r.choose(1);
    EXPECT_TRUE(r.inOrder(
        {"stop BGM " + std::to_string(kisyuBGM), "stop SE " + std::to_string(footstep2SE)}));
    EXPECT_EQ(r.step(3), 11);
    EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 3);
    EXPECT_NE(r.cell("SELECT FLAG FROM HOWTO WHERE ID = 1").value_or(""), "trans");
    EXPECT_EQ(r.st().game_step, 4);
    EXPECT_EQ(r.st().itemSelect_flag, 0);
    EXPECT_FALSE(r.o().header_bg->visible);
    EXPECT_FALSE(r.o().itemBtn->visible);
    EXPECT_FALSE(r.o().itemSelect[3]->visible);
    const double scale = enemy->xscale;
    r.wait(500);
    EXPECT_EQ(enemy->xscale, scale);  // the growth is held
    auto& chara = *r.o().chara;
    EXPECT_GT(chara.xscale, 0.5);
    r.wait(520);
    // The glide's end: the change into form 2.
    EXPECT_EQ(chara.x, 160);
    EXPECT_EQ(chara.y, 240);
    EXPECT_EQ(chara.xscale, 1);
    EXPECT_TRUE(r.has(se(wingSE)));
    EXPECT_EQ(r.st().chara_flag, 4);
    EXPECT_FALSE(r.lineShown());
    r.wait(950);
    EXPECT_EQ(r.st().chara_flag, 2);
    EXPECT_EQ(r.step(3), 12);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage5_25");
    r.trace.clear();
    r.closeLine();
    // Beat 13: back in place.
    EXPECT_EQ(enemy->xscale, 1);
    EXPECT_EQ(enemy->x, 160);
    EXPECT_EQ(enemy->y, 260);
    EXPECT_TRUE(r.has(bgm(stageBGM)));
    EXPECT_EQ(chara.xscale, 0.5);
    EXPECT_EQ(chara.anchor_x, 1);
    EXPECT_EQ(chara.x, 315);
    EXPECT_EQ(chara.y, 475);
    EXPECT_TRUE(r.o().header_bg->visible);
    EXPECT_TRUE(r.o().itemBtn->visible);
    // The dialogue, each line's close the next beat; the store learns of it only at beat 23.
    std::vector<std::string> lines;
    auto next = [&] {
        lines.push_back(r.lastLine());
        r.closeLine();
    };
    while (r.step(3) < 19) {
        EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 3) << r.step(3);
        next();
    }
    lines.push_back(r.lastLine());
    r.trace.clear();
    r.wait(3000);
    EXPECT_EQ(r.count(se(enemySE)), 0);  // the enemy stands still: its bob makes no sound
    r.closeLine();                       // beat 20 sounds the enemy once, by itself
    EXPECT_EQ(r.step(3), 20);
    EXPECT_TRUE(r.inOrder({se(enemySE), "line 2 word_stage5_33"}));
    r.wait(3000);
    EXPECT_EQ(r.count(se(enemySE)), 1);
    while (r.step(3) < 23) next();
    EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 5);
    EXPECT_EQ(r.cell("SELECT FLAG FROM HOWTO WHERE ID = 1").value_or(""), "trans");
    next();
    std::vector<std::string> want = {
        "line 1 word_stage5_26", "line 2 word_stage5_27", "line 1 word_stage5_28",
        "line 2 word_stage5_29", "line 1 word_stage5_30", "line 2 word_stage5_31",
        "line 2 word_stage5_32", "line 2 word_stage5_33", "line 1 word_stage5_34",
        "line 1 word_stage5_35", "line 1 word_stage5_36"};
    EXPECT_EQ(lines, want);
    // Beat 23 and the last close.
    EXPECT_EQ(r.st().game_step, 5);
    EXPECT_EQ(r.st().howto_flag, "trans");
    EXPECT_EQ(r.step(3), 24);
    EXPECT_FALSE(r.g().timed_event_running);
    EXPECT_FALSE(r.hintDimmed());
    EXPECT_FALSE(r.o().leftBtn->visible);  // hidden until the next entry from the hall
    r.trace.clear();
    r.tap(160, 150);
    EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
    r.choose(2);
    r.wait(30000);
    EXPECT_EQ(r.scene(), "stage5.view3");  // no game over after the race was won
}

TEST(Room5DrugEvent, TooSlowEndsInGameOverOneAndRollsTheEventBack) {
    for (bool alert_open : {false, true}) {
        Room5 r;
        r.st().item_flag[1] = 1;
        r.approach();
        ASSERT_EQ(r.st().item_flag[1], 3);
        if (alert_open) {
            r.pressFormButton();
            ASSERT_TRUE(r.rt.e().alerts.open());
        }
        r.trace.clear();
        r.wait(20000);
        EXPECT_EQ(r.scene(), "stage5.view3");
        r.wait(600);
        EXPECT_EQ(r.scene(), "game_over");
        EXPECT_FALSE(r.rt.e().alerts.open());
        EXPECT_FALSE(r.has("line 1 word_stage5_24"));  // the alert ran none of its buttons
        EXPECT_TRUE(r.has("stop SE " + std::to_string(footstep2SE)));
        EXPECT_EQ(r.step(3), 0);
        EXPECT_FALSE(r.g().timed_event_running);
        EXPECT_FALSE(r.o().mask->visible);
        // Rolled back in memory by the game over.
        EXPECT_EQ(r.st().brifhtLevel_stage[5], 1);
        EXPECT_EQ(r.st().game_step, 3);
        EXPECT_EQ(r.st().chara_flag, 1);
        EXPECT_EQ(r.st().item_flag[1], 1);
        EXPECT_EQ(r.st().notebook_flag[8], 1);
        // The next visit starts again at the treasure box, still unlocked.
        r.enter(1, "hall");
        EXPECT_EQ(r.treasureFrame(), 2);
        EXPECT_FALSE(r.veilShown());
        r.tap(160, 300);
        EXPECT_EQ(r.lastLine(), "line 1 word_stage5_15");
        EXPECT_EQ(r.step(3), 1);
    }
}

TEST(Room5DrugEvent, TheDrinkInTheLastHalfSecondStopsTheGrowth) {
    Room5 r;
    r.approach();
    r.wait(20200);
    r.pressFormButton();
    ASSERT_TRUE(r.rt.e().alerts.open());
    r.choose(1);
    auto* enemy = r.find("enemy");
    const double held = enemy->xscale;
    EXPECT_GT(held, 2.5);
    EXPECT_LT(held, 5);
    r.wait(1000);
    EXPECT_EQ(enemy->xscale, held);
    EXPECT_EQ(r.scene(), "stage5.view3");
    r.wait(1000);
    r.closeLine();  // beat 12's line: beat 13 shrinks the enemy
    EXPECT_EQ(enemy->xscale, 1);
}

TEST(Room5DrugEvent, AColdStartDuringTheChangeOrTheDialoguePlaysTheEventAgain) {
    for (int beat : {11, 12, 17, 22}) {
        SCOPED_TRACE(beat);
        Room5 first;
        first.st().item_flag[1] = 1;
        first.approach();
        first.pressFormButton();
        first.choose(1);
        first.wait(3000);  // the change; the dialogue begins
        while (first.step(3) < beat && first.lineShown()) first.closeLine();
        ASSERT_EQ(first.step(3), std::max(beat, 12));
        // Killed now: the store still holds the game before the event, as the load repairs it.
        Room5 cold({.data_dir = first.dir});
        EXPECT_EQ(cold.st().game_step, 3);
        EXPECT_NE(cold.st().howto_flag, "trans");
        EXPECT_EQ(cold.st().brifhtLevel_stage[5], 1);
        EXPECT_EQ(cold.st().notebook_flag[8], 0);
        EXPECT_EQ(cold.st().item_flag[1], 1);
        EXPECT_EQ(cold.st().chara_flag, 1);
        EXPECT_EQ(cold.step(3), 0);
    }
}

TEST(Room5DrugEvent, AColdStartAfterTheLastBeatResumesInTheDarkInTheStoredForm) {
    Room5 first;
    first.approach();
    first.pressFormButton();
    first.choose(1);
    first.wait(3000);
    while (first.step(3) < 23) first.closeLine();
    Room5 cold({.data_dir = first.dir});
    EXPECT_EQ(cold.st().game_step, 5);
    EXPECT_EQ(cold.st().howto_flag, "trans");
    EXPECT_EQ(cold.st().brifhtLevel_stage[5], 0);
    EXPECT_EQ(cold.st().notebook_flag[8], 1);
    EXPECT_EQ(cold.st().chara_flag, 1);  // the new form is not written by the event
    EXPECT_EQ(cold.st().view, 3);
    cold.st().game_step = 5;
    cold.enter(3, "title");
    EXPECT_EQ(cold.find("enemy")->x, 90);
    cold.wait(25000);
    EXPECT_EQ(cold.scene(), "stage5.view3");
    // The form button changes her into form 2 in the dark room, and the door leads out.
    cold.pressFormButton();
    cold.wait(1000);
    EXPECT_EQ(cold.st().chara_flag, 2);
    cold.closeAll();
    cold.tap(160, 150);
    EXPECT_EQ(cold.alert(), "alert_getout | OK | Cancel");
}

TEST(Room5DrugEvent, AColdStartBeforeTheDrinkStartsTheEventAgain) {
    Room5 first;
    first.st().item_flag[1] = 1;
    first.approach();
    Room5 cold({.data_dir = first.dir});
    EXPECT_EQ(cold.st().game_step, 3);
    EXPECT_EQ(cold.st().brifhtLevel_stage[5], 1);
    EXPECT_EQ(cold.st().item_flag[1], 1);
    EXPECT_EQ(cold.step(3), 0);
}

// ---- pictures -------------------------------------------------------------------------

TEST(Room5Pictures, EveryPictureTheViewsAskForHasBeenDrawn) {
    Room5 r({.roots = Roots::ArtOnly});
    std::set<std::string> paths;
    for (int light : {1, 0})
        for (int candle : {0, 1, 2})
            for (int open : {0, 1}) {
                r.st().brifhtLevel_stage[5] = light;
                r.st().item_flag[1] = candle;
                r.st().item_flag[2] = open;
                r.step(2) = open;
                r.st().game_step = light ? 3 : 4;
                for (int v = 1; v <= 4; ++v) {
                    r.enterNow("stage5.view" + std::to_string(v),
                               {{"old_scene_ID", "stage5.view1"}}, 1);
                    ostrel::testing::collectPictures(r.rt.e().root(), paths);
                }
            }
    std::string missing;
    for (const auto& p : paths)
        if (!p.empty() && !r.rt.e().resourcePath(p)) missing += "\n  " + p;
    EXPECT_TRUE(missing.empty()) << missing;
    EXPECT_TRUE(paths.count("stage5/img/bg/bg_4_3_2.jpg"));
    EXPECT_TRUE(paths.count("stage5/img/object/treasure_box.png"));
}
