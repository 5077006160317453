/*
 * Drives the hall with taps and checks which rooms and stairs it opens for a given form, light and
 * key, what each floor shows, and what is saved. HallCase starts with two lit floors, all rooms
 * visited and no how-to picture, so a test changes only what its rule depends on. That state is
 * set before enterHall, which also passes the stage just left and so decides the floor. Results
 * are then read from the trace, the game state, the scene's objects and the store.
 */
#include "../harness.h"
#include "game/scenes/hall.h"

using namespace ostrel;
using ostrel::testing::bgm;
using ostrel::testing::Harness;
using ostrel::testing::Roots;
using ostrel::testing::se;

namespace {

// A room view as the hall sees it: building it sets `stage` and `view`.
class FakeView : public GameScene {
  public:
    FakeView(Game& g, int room) : GameScene(g), room_(room) {}
    // Nothing is saved here, so the rows a test reads after entering a room come from the hall.
    // The old scene's name is kept for the check that it was the hall.
    void sceneCreate(const eng::Params& p) override {
        game.state.old_scene_ID = p.get("old_scene_ID");
        game.state.now_scene_ID = sceneName();
        game.state.stage = room_;
        game.state.view = 1;
    }

  private:
    int room_;
};

struct HallCase : Harness {
    explicit HallCase(const std::string& lang = "en")
        : Harness({.roots = Roots::AssetsAndArt, .lang = lang}) {
        // Any other value could bring up the how-to picture, which would swallow the first tap of
        // a test.
        st().howto_flag = "none";
        st().brifhtLevel_hall[1] = 1;
        st().brifhtLevel_hall[2] = 1;
        for (int room = 1; room <= stage_count; ++room) {
            st().brifhtLevel_stage[room] = mas_brifhtLevel_stage[room];
            // A visited room shows no bat, so no bat can take a tap meant for a room button.
            st().stage_flag[room] = 1;
        }
    }
    Hall& hall() { return *static_cast<Hall*>(rt.e().scenes.find("hall")); }
    // Enters the hall as if leaving `from_stage`, waits for the fade, forgets the trace.
    void enterHall(int from_stage, const std::string& old = "title", bool keep_trace = false) {
        // The hall reads the stage to choose its floor and then sets it to 0, so it must be
        // written before the entry.
        st().stage = from_stage;
        enter("hall", {{"old_scene_ID", old}}, 500, 100);
        // Pass keep_trace to see what the entry itself logs, such as its music.
        if (!keep_trace) trace.clear();
    }
    // Enters in the form `chara_flag` stands for; a running change (3 or 4) is started with the
    // header's form button once the hall is shown, so that its animation really runs.
    void enterHallInForm(int chara_flag, int from_stage) {
        const bool change = chara_flag == 3 || chara_flag == 4;
        // A change starts from the opposite form: flag 3 leads to form 1 and so begins in form 2,
        // flag 4 begins in form 1.
        st().chara_flag = !change ? chara_flag : chara_flag == 3 ? 2 : 1;
        // The step is only ever raised: a case that asks for 8 keeps 8, since the upper stairs
        // depend on it.
        if (change) st().game_step = std::max(st().game_step, 5);
        enterHall(from_stage);
        if (!change) return;
        press(o().transBtn.get());
        EXPECT_EQ(st().chara_flag, chara_flag);
        // Drops what the form button logged, so that tests see only their own taps.
        trace.clear();
    }
    // Taps the object's own x and y without asking whether it is visible. Tests rely on this to
    // show that hidden or blocked objects do not react.
    void press(eng::DisplayObject* o) { rt.tap(o->x, o->y); }
    void pressRoom(int room) { press(hall().roomButton(room)); }
    void fakeView(int room) {
        // The room number is captured by value because the factory runs later, when this function
        // has returned.
        game->registerScene("stage" + std::to_string(room) + ".view1",
                            [room](Game& g) { return std::make_unique<FakeView>(g, room); });
    }
};

std::string enters(int room) { return "scene stage" + std::to_string(room) + ".view1 fade 500"; }

}  // namespace

TEST(Hall, EntryRulesInTheirOrder) {
    struct Case {
        const char* what;
        int room;
        int form;
        int key_held;  // -1: leave the keys as a new game has them
        int light;     // -1: the room's own start level
        int secret_visited;
        const char* line;  // nullptr: the room is entered
    };
    // Rooms 4, 8 and 17 answer with their own line in the forms tried. For the others the lock
    // comes before light and dark: room 11, bright in form 2, reports the lock without its key and
    // the light once the key is held.
    const Case cases[] = {
        {"kitchen", 4, 1, -1, -1, 0, "word_kitchen"},
        {"kitchen in form 2", 4, 2, -1, -1, 0, "word_kitchen"},
        {"secret room unvisited", 8, 1, -1, -1, 0, "word_secretRoom_0"},
        {"secret room visited", 8, 2, -1, -1, 1, "word_secretRoom_1"},
        {"last room", 17, 2, -1, -1, 0, "word_lastRoom"},
        {"storeroom without key 1", 5, 1, 0, -1, 0, "word_keyLock"},
        {"storeroom with key 1", 5, 1, 1, -1, 0, nullptr},
        {"lock before light: piano room bright, form 2, no key", 11, 2, 0, -1, 0, "word_keyLock"},
        {"lock before dark: clock room dark, form 1, no key", 9, 1, 0, 0, 0, "word_keyLock"},
        {"dark room in form 1", 13, 1, -1, -1, 0, "word_danger_ghost"},
        {"dark room in form 2", 13, 2, -1, -1, 0, nullptr},
        {"library bright in form 2", 2, 2, -1, -1, 0, "word_danger_light"},
        {"study bright in form 2", 6, 2, -1, -1, 0, "word_danger_light"},
        {"fireplace room bright in form 2", 10, 2, -1, -1, 0, "word_danger_light"},
        {"piano room bright in form 2, key held", 11, 2, 1, -1, 0, "word_danger_light"},
        {"library in form 1", 2, 1, -1, -1, 0, nullptr},
        {"fireplace room dimmed, form 2", 10, 2, -1, 1, 0, nullptr},
        {"bathroom in form 2", 12, 2, -1, -1, 0, "word_danger_water"},
        {"bathroom in form 1", 12, 1, -1, -1, 0, nullptr},
        {"coffin room dark in form 1", 16, 1, -1, -1, 0, "word_danger_ghost"},
        {"coffin room dark in form 2", 16, 2, -1, -1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HallCase h;
        h.st().chara_flag = c.form;
        // Replaces the visited mark from the constructor, which would make the unvisited case of
        // room 8 read as visited.
        h.st().stage_flag[8] = c.secret_visited;
        if (c.light >= 0) h.st().brifhtLevel_stage[c.room] = c.light;
        // keyOf gives 0 for a room without a key, and the test then leaves the key flags alone.
        if (c.key_held >= 0 && Hall::keyOf(c.room))
            h.st().key_flag[Hall::keyOf(c.room)] = c.key_held;
        // Coming from the room under test puts the hall on that room's floor, so its button is on
        // show.
        h.enterHall(c.room);
        h.pressRoom(c.room);
        if (c.line) {
            // Comparing the whole list also proves that a refusal shows one line and not several.
            EXPECT_EQ(h.lines("line "), std::vector<std::string>{std::string("line 1 ") + c.line});
            EXPECT_TRUE(h.lines("scene ").empty());
            EXPECT_EQ(h.has(se(gatyaSE)), std::string(c.line) == "word_keyLock");
        } else {
            EXPECT_TRUE(h.lines("line ").empty());
            EXPECT_TRUE(h.has(enters(c.room)));
            EXPECT_TRUE(h.has(se(doorSE)));
            EXPECT_TRUE(h.has("stop BGM " + std::to_string(stage_selectBGM)));
        }
    }
}

TEST(Hall, DoorIconsShowTheLocksAndRoomEightsStandsOnFloorTwo) {
    HallCase h;
    // With this one key held, room 5 shows door_0 while rooms 3 and 7 show door_1.
    h.st().key_flag[keyID_warehouse] = 1;
    h.enterHall(0);
    EXPECT_EQ(h.hall().door(5)->path, "img/hall/door_0.png");
    EXPECT_EQ(h.hall().door(3)->path, "img/hall/door_1.png");
    EXPECT_EQ(h.hall().door(7)->path, "img/hall/door_1.png");
    EXPECT_EQ(h.hall().door(1)->path, "img/hall/door_0.png");
    // Room 8 is split over two floors: its button is on floor 1 and its door icon on floor 2. The
    // second case enters from room 12 to see the other half.
    EXPECT_FALSE(h.hall().door(8)->visible);
    EXPECT_TRUE(h.hall().roomButton(8)->visible);

    HallCase up;
    up.enterHall(12);
    EXPECT_TRUE(up.hall().door(8)->visible);
    EXPECT_FALSE(up.hall().roomButton(8)->visible);
    EXPECT_EQ(up.hall().door(8)->x, 116);
    EXPECT_EQ(up.hall().door(8)->y, 255);
}

// During the 900 ms form change the rules judge the form it leads to, so the change cannot
// finish inside a room that form may not enter.
TEST(Hall, RoomButtonDuringAFormChangeJudgesTheFormItLeadsTo) {
    struct Case {
        int chara_flag, room;
        const char* line;
    };
    // Flag 4 is judged as form 2: refused by the light of room 2 and the water of room 12, let
    // into dark room 13. Flag 3 is judged as form 1 and gets the opposite answers.
    for (Case c : {Case{4, 2, "word_danger_light"}, Case{4, 12, "word_danger_water"},
                   Case{3, 13, "word_danger_ghost"}, Case{4, 13, nullptr}, Case{3, 2, nullptr},
                   Case{3, 12, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.chara_flag) + " at room " + std::to_string(c.room));
        HallCase h;
        h.enterHallInForm(c.chara_flag, c.room);
        h.pressRoom(c.room);
        if (c.line) {
            EXPECT_EQ(h.lines("line "), std::vector<std::string>{std::string("line 1 ") + c.line});
        } else {
            EXPECT_TRUE(h.has(enters(c.room)));
            // The change ends inside the room, in the form the room allows (the room's own
            // showing of the character restarts the animation after its fade).
            h.rt.wait(1500);
            EXPECT_EQ(h.st().chara_flag, settledForm(c.chara_flag));
        }
    }
}

TEST(Hall, EnteringARoomMarksItVisitedAndSavesRoomAndForm) {
    HallCase h;
    h.fakeView(6);
    h.st().stage_flag[6] = 0;
    h.st().chara_flag = 1;
    // Room 6 is on floor 1 and the hall opens on floor 2, so its bat is hidden although the room
    // is unvisited.
    h.enterHall(12);
    // The hall's own entry: the store now resumes in the hall.
    EXPECT_EQ(h.row("SELECT STAGE FROM SAVE WHERE ID = ?", {1}), 0);
    EXPECT_EQ(h.row("SELECT VIEW FROM SAVE WHERE ID = ?", {1}), 0);
    EXPECT_FALSE(h.hall().bat(6)->visible);  // floor 2 is shown
    h.press(h.hall().stairs(1));
    // A floor change takes about 2 s, one to darken and one to clear, so 2100 ms outlasts it.
    h.rt.wait(2100);
    EXPECT_TRUE(h.hall().bat(6)->visible);
    EXPECT_FALSE(h.hall().bat(2)->visible);
    // Seeing the bat does not count as a visit; the mark is written when the room is entered.
    EXPECT_EQ(h.row("SELECT FLAG FROM STAGE WHERE ID = ?", {6}), 0);
    h.pressRoom(6);
    // Written at once, before the fade into the room has ended.
    EXPECT_EQ(h.st().stage_flag[6], 1);
    EXPECT_EQ(h.row("SELECT FLAG FROM STAGE WHERE ID = ?", {6}), 1);
    EXPECT_EQ(h.row("SELECT STAGE FROM SAVE WHERE ID = ?", {1}), 6);
    EXPECT_EQ(h.row("SELECT CHARA FROM SAVE WHERE ID = ?", {1}), 1);
    h.rt.wait(600);
    EXPECT_EQ(h.rt.e().scenes.current(), "stage6.view1");
    EXPECT_EQ(h.st().old_scene_ID, "hall");
}

TEST(Hall, FloorFollowsTheRoomJustLeft) {
    struct Case {
        int stage, floor;
    };
    // The cases sit at the edges of the ranges: stages up to 8 lead to floor 1, 9 to 15 to floor
    // 2, 16 and 17 to floor 3. Stage 0, no room, gives floor 1.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{12, 2}, Case{15, 2},
                   Case{16, 3}, Case{17, 3}}) {
        SCOPED_TRACE("from stage " + std::to_string(c.stage));
        HallCase h;
        // A value other than 0 makes the reset on entry visible.
        h.st().view = 3;
        h.enterHall(c.stage);
        Hall& hall = h.hall();
        EXPECT_EQ(h.st().floor_flag, c.floor);
        EXPECT_EQ(h.st().stage, 0);
        EXPECT_EQ(h.st().view, 0);
        for (int f = 1; f <= 3; ++f) {
            EXPECT_EQ(hall.background(f)->visible, f == c.floor);
            EXPECT_EQ(hall.map(f)->visible, f == c.floor);
        }
        for (int room = 1; room <= stage_count; ++room)
            EXPECT_EQ(hall.roomButton(room)->visible, Hall::floorOf(room) == c.floor) << room;
        // Stairs 1 join floors 1 and 2 and are hidden on floor 3. Stairs 2 also need a high enough
        // game_step.
        EXPECT_EQ(hall.stairs(1)->visible, c.floor != 3);
        EXPECT_FALSE(hall.stairs(2)->visible);  // game_step below 7
    }
}

TEST(Hall, BackgroundsFollowTheFloorsLight) {
    HallCase h;
    h.st().brifhtLevel_hall[1] = 1;
    h.st().brifhtLevel_hall[2] = 0;
    h.st().brifhtLevel_hall[3] = 0;
    // The pictures of all three floors are chosen on entry by floor and light, so bg_hall_2_0 can
    // be checked while floor 1 is shown.
    h.enterHall(0);
    EXPECT_EQ(h.hall().background(1)->path, "img/hall/bg_hall_1_1.jpg");
    EXPECT_EQ(h.hall().background(2)->path, "img/hall/bg_hall_2_0.jpg");
    EXPECT_EQ(h.hall().background(3)->path, "img/hall/bg_hall_3_0.jpg");
}

TEST(Hall, StairsRules) {
    struct Case {
        const char* what;
        int from_stage, game_step, chara_flag, hall2_light, stairs;
        const char* line;  // nullptr: the floor changes
        int floor_after;
    };
    // Only the way up can be refused: form 1 may go down from a dark floor 2 but not up to it.
    // Stairs 2 run straight between floors 1 and 3. A running change is judged by the form it
    // leads to.
    const Case cases[] = {
        {"up to a dark floor 2 in form 1", 0, 5, 1, 0, 1, "word_danger_hall_2", 1},
        {"up to a dark floor 2 in form 2", 0, 5, 2, 0, 1, nullptr, 2},
        {"up to a lit floor 2 in form 1", 0, 5, 1, 1, 1, nullptr, 2},
        {"down from floor 2, dark, form 1", 12, 5, 1, 0, 1, nullptr, 1},
        {"up to floor 3 in form 1", 0, 8, 1, 1, 2, "word_danger_hall_3", 1},
        {"up to floor 3 in form 2", 0, 8, 2, 1, 2, nullptr, 3},
        {"down from floor 3 in form 1", 16, 8, 1, 1, 2, nullptr, 1},
        {"running change to form 1 at a dark floor 2", 0, 5, 3, 0, 1, "word_danger_hall_2", 1},
        {"running change to form 2 at a dark floor 2", 0, 5, 4, 0, 1, nullptr, 2},
        {"running change to form 1 at floor 3", 0, 8, 3, 1, 2, "word_danger_hall_3", 1},
        {"running change to form 2 at floor 3", 0, 8, 4, 1, 2, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HallCase h;
        // Set before the entry, where the hall decides which stairs to show. The floor 3 rows use
        // 8 because 7 would bring the announcement instead.
        h.st().game_step = c.game_step;
        h.st().brifhtLevel_hall[2] = c.hall2_light;
        h.enterHallInForm(c.chara_flag, c.from_stage);
        // A tap on hidden stairs would do nothing, and a refusal would then fail for the wrong
        // reason.
        ASSERT_TRUE(h.hall().stairs(c.stairs)->visible);
        h.press(h.hall().stairs(c.stairs));
        if (c.line) {
            EXPECT_EQ(h.lines("line "), std::vector<std::string>{std::string("line 1 ") + c.line});
            EXPECT_FALSE(h.has(se(footstepSE, 2)));
        } else {
            EXPECT_TRUE(h.lines("line ").empty());
            EXPECT_TRUE(h.has(se(footstepSE, 2)));
        }
        // Refused cases wait as well, so a floor change that started in spite of the line would
        // show.
        h.rt.wait(2100);
        EXPECT_EQ(h.st().floor_flag, c.floor_after);
    }
}

TEST(Hall, ThirdFloorIsAnnouncedOnceAtGameStepSeven) {
    HallCase h;
    h.st().game_step = 7;
    h.st().chara_flag = 1;
    h.enterHall(0);
    Hall& hall = h.hall();
    ASSERT_TRUE(hall.stairs(2)->visible);
    // At step 7 the first press only announces the floor and raises the step to 8, in memory and
    // in the store. The wait below shows that no floor change follows.
    h.press(hall.stairs(2));
    EXPECT_EQ(h.lines("line "), std::vector<std::string>{"line 1 word_new_floor"});
    EXPECT_EQ(h.st().game_step, 8);
    EXPECT_EQ(h.row("SELECT FLAG FROM GAME_STEP WHERE ID = ?", {3}), 8);
    h.rt.wait(2100);
    EXPECT_EQ(h.st().floor_flag, 1);
    h.closeLine();
    // The second press: refused in form 1, up in form 2.
    h.trace.clear();
    h.press(hall.stairs(2));
    EXPECT_EQ(h.lines("line "), std::vector<std::string>{"line 1 word_danger_hall_3"});
    h.closeLine();
    // The form is written directly, without an animation or a new entry: the stairs read it when
    // they are pressed.
    h.st().chara_flag = 2;
    h.press(hall.stairs(2));
    h.rt.wait(2100);
    EXPECT_EQ(h.st().floor_flag, 3);
    // Stairs 2 stay on floor 3 as the way back down.
    EXPECT_TRUE(hall.stairs(2)->visible);
    EXPECT_FALSE(hall.stairs(1)->visible);
}

TEST(Hall, NothingReactsDuringTheFloorChange) {
    HallCase h;
    h.st().brifhtLevel_hall[2] = 1;
    // Leaves room 14 unvisited so that its bat is there to be pressed once floor 2 appears.
    h.st().stage_flag[14] = 0;
    h.enterHall(0);
    Hall& hall = h.hall();
    h.press(hall.stairs(1));
    // While the change runs, the flag holds the target floor as a negative number: -2 now, 2 once
    // the floors have switched.
    EXPECT_EQ(h.st().floor_flag, -2);
    eng::Rect& mask = *h.o().mask;
    EXPECT_TRUE(mask.visible);
    h.rt.wait(400);
    // The mask darkens over about one second, so 400 ms give 0.4. The tolerance allows for whole
    // frames.
    EXPECT_NEAR(mask.alpha, 0.4, 0.05);
    // Still floor 1 on screen: its buttons, map, bats and the toggle do nothing.
    h.pressRoom(2);
    h.rt.tap(160, 360);  // the map
    h.press(hall.minimiseToggle());
    h.press(hall.stairs(1));
    // 400 + 700 = 1100 ms: the floors have just switched and the mask has begun to clear.
    h.rt.wait(700);
    EXPECT_EQ(h.st().floor_flag, 2);
    EXPECT_TRUE(hall.roomButton(14)->visible);
    EXPECT_FALSE(hall.roomButton(2)->visible);
    // Floor 2 is shown while the mask clears: still nothing.
    h.pressRoom(14);
    h.press(hall.bat(14));
    h.press(hall.titleButton());
    EXPECT_TRUE(h.lines("line ").empty());
    EXPECT_TRUE(h.lines("scene ").empty());
    EXPECT_FALSE(hall.minimised());
    // The trace was emptied before the first press, so one footstep proves that the second press
    // on the stairs was ignored.
    EXPECT_EQ(h.lines("sound SE " + std::to_string(footstepSE)).size(), 1u);
    h.rt.wait(1000);
    EXPECT_FALSE(hall.changingFloor());
    EXPECT_FALSE(mask.visible);
    // The same press that did nothing during the change now enters the room, so it was the change
    // that blocked it.
    h.pressRoom(14);
    EXPECT_TRUE(h.has(enters(14)));
}

TEST(Hall, BatsMapAndMinimise) {
    HallCase h;
    h.st().stage_flag[3] = 0;
    h.st().key_flag[keyID_dining] = 1;
    h.enterHall(0);
    Hall& hall = h.hall();
    EXPECT_TRUE(hall.bat(3)->visible);
    EXPECT_FALSE(hall.bat(2)->visible);
    // The bat swallows the touch: the room behind it is not entered.
    h.press(hall.bat(3));
    EXPECT_EQ(h.lines("line "), std::vector<std::string>{"line 1 word_batTouch"});
    EXPECT_TRUE(h.lines("scene ").empty());
    h.closeLine();
    h.trace.clear();
    h.rt.tap(160, 360);
    EXPECT_EQ(h.lines("line "), std::vector<std::string>{"line 1 word_mapTouch"});
    h.closeLine();

    h.press(hall.minimiseToggle());
    EXPECT_EQ(hall.minimiseToggle()->alpha, 0.6);
    // Minimising turns the hall's controls transparent instead of moving them. The taps below land
    // where they still stand and must have no effect.
    EXPECT_EQ(hall.roomButton(3)->alpha, 0);
    EXPECT_EQ(hall.map(1)->alpha, 0);
    EXPECT_EQ(hall.stairs(1)->alpha, 0);
    h.trace.clear();
    h.pressRoom(2);
    h.rt.tap(160, 360);
    EXPECT_TRUE(h.lines("line ").empty());
    EXPECT_TRUE(h.lines("scene ").empty());
    h.press(hall.minimiseToggle());
    EXPECT_EQ(hall.minimiseToggle()->alpha, 0.8);
    // Each kind of object returns to its own value: 0.6 for buttons and the map, 1 for doors and
    // bats. One shared value would not restore the screen.
    EXPECT_EQ(hall.roomButton(3)->alpha, 0.6);
    EXPECT_EQ(hall.map(1)->alpha, 0.6);
    EXPECT_EQ(hall.door(3)->alpha, 1);
    EXPECT_EQ(hall.bat(3)->alpha, 1);
    h.pressRoom(2);
    EXPECT_TRUE(h.has(enters(2)));
}

TEST(Hall, HowToPictureIsShownOncePerFlag) {
    struct Case {
        const char* flag;
        const char* lang;
        const char* path;
    };
    for (Case c : {Case{"hall", "en", "img/howto/howto_hall_en.png"},
                   Case{"trans", "ja", "img/howto/howto_trans_ja.png"}}) {
        SCOPED_TRACE(c.path);
        HallCase h(c.lang);
        // Replaces the constructor's value before the entry, where the picture is made. Flag and
        // language form its file name: hall and en give howto_hall_en.png.
        h.st().howto_flag = c.flag;
        h.enterHall(0, "title", true);
        Hall* hall = &h.hall();
        ASSERT_NE(hall->howto(), nullptr);
        EXPECT_EQ(hall->howto()->path, c.path);
        // The picture hangs in the top layer and not in the scene, which is why the end of the
        // test checks that the layer is empty.
        EXPECT_EQ(hall->howto()->parent(), &h.rt.e().topLayer());
        EXPECT_TRUE(h.has(se(getSE)));
        // The flag is cleared and saved when the picture appears, not when it is dismissed, so
        // leaving early does not bring it back.
        EXPECT_EQ(h.st().howto_flag, "none");
        EXPECT_EQ(h.cell("SELECT FLAG FROM HOWTO WHERE ID = ?", {1}),
                  std::optional<std::string>("none"));
        // It swallows every touch until one ends on it.
        h.trace.clear();
        // This tap only removes the picture. The same tap repeated below reaches the room button.
        h.pressRoom(2);
        EXPECT_TRUE(h.lines("scene ").empty());
        EXPECT_EQ(hall->howto(), nullptr);
        h.pressRoom(2);
        EXPECT_TRUE(h.has(enters(2)));
        // The next visit shows no picture.
        h.enterHall(2);
        EXPECT_EQ(h.hall().howto(), nullptr);
        EXPECT_EQ(h.rt.e().topLayer().numChildren(), 0u);
    }
}

TEST(Hall, MusicAndTheWayToTheTitle) {
    {
        HallCase h;
        // The trace is kept because the music starts during the entry.
        h.enterHall(0, "title", true);
        EXPECT_TRUE(h.has(bgm(stage_selectBGM)));
        h.trace.clear();
        h.press(h.hall().titleButton());
        EXPECT_TRUE(h.has(se(gateSE)));
        EXPECT_TRUE(h.has("stop BGM " + std::to_string(stage_selectBGM)));
        EXPECT_TRUE(h.has("scene title fade 500"));
        // The 500 ms fade has to end before the title records the scene it was entered from.
        h.rt.wait(600);
        EXPECT_EQ(h.st().old_scene_ID, "hall");
    }
    {
        HallCase h;
        // Coming from the hint screen the hall must not start its music again, while coming from
        // the title it does.
        h.enterHall(0, "hint", true);
        EXPECT_TRUE(h.lines("sound BGM").empty());
    }
}
