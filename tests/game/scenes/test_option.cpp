/*
 * Checks the option scene: two sound switches, a delete with confirmation, and the button back to
 * the title. A switch changes its flag, picture and sound when the touch ends, but the SOUND table
 * is written only on leaving through the title button. Deleting passes through an alert and then a
 * second alert that reports success or failure. State is set before the scene is entered, since
 * the pictures take their first look from the flags at that moment.
 */
#include "nav_harness.h"

using namespace navtest;

namespace {
const eng::Params kFromTitle{{"old_scene_ID", "title"}};
// Points inside one switch only, and inside the overlaps that the upper switch wins.
constexpr double kMusic[2] = {50, 300};
// Lies in the music picture, 0 to 150 across and 240 to 390 down, and also in the delete picture,
// 120 to 270 across and 150 to 330 down.
constexpr double kMusicOverDelete[2] = {130, 300};
constexpr double kEffects[2] = {200, 440};
// Lies in the music picture and also in the effects picture, which spans 90 to 270 across and 350
// to 480 down.
constexpr double kEffectsOverMusic[2] = {120, 370};
constexpr double kDelete[2] = {200, 200};
constexpr double kTitleBtn[2] = {35, 445};

// The path must name a picture the current scene holds, because the result is used without a null
// check.
bool shown(Nav& n, const char* path) { return n.find(path)->visible; }
}  // namespace

TEST(Option, PicturesAtTheirPlaces) {
    Nav n;
    n.enter("option", kFromTitle);
    // Boxes give left, top, right and bottom. The switches and the delete picture overlap at their
    // corners, so moving one of them also shifts the touch points at the top of the file.
    const std::pair<const char*, Box> cases[] = {
        {"img/sound/sound.png", {0, 90, 320, 480}},
        {"img/titlebar/option_name.png", {205, 60, 295, 90}},
        {"img/sound/data.png", {120, 150, 270, 330}},
        {"img/sound/BGMset.png", {0, 240, 150, 390}},
        {"img/sound/SEset.png", {90, 350, 270, 480}},
        {"img/sound/BGMOFF.png", {0, 240, 170, 360}},
        {"img/sound/SEOFF.png", {90, 350, 270, 480}},
    };
    for (auto& [path, at] : cases) {
        SCOPED_TRACE(path);
        ASSERT_NE(n.find(path), nullptr);
        EXPECT_EQ(Nav::box(*n.find(path)), at);
    }
    eng::Button* t = n.button("titleBtn");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Nav::box(*t), (Box{10, 420, 60, 470}));
    EXPECT_EQ(t->normal_img->path, "img/btn/titleBtn_OFF.png");
    EXPECT_EQ(t->pressed_img->path, "img/btn/titleBtn_ON.png");
}

TEST(Option, OffPicturesFollowTheSwitchesOnEntry) {
    for (int bgm : {0, 1})
        for (int se : {0, 1}) {
            // Labels the round with two digits, music first: 10 is music on with effects off.
            SCOPED_TRACE(bgm * 10 + se);
            Nav n;
            n.st().BGM_flag = bgm;
            n.st().SE_flag = se;
            n.enter("option", kFromTitle);
            EXPECT_EQ(shown(n, "img/sound/BGMOFF.png"), bgm != 1);
            EXPECT_EQ(shown(n, "img/sound/SEOFF.png"), se != 1);
        }
}

TEST(Option, SwitchesTheirPicturesAndSounds) {
    struct Case {
        const char* name;
        int bgm, se;
        const double* at;
        int bgm_after, se_after;
        std::vector<std::string> sounds;  // every sound or stop line of the touch
    };
    // The click follows the effects flag as it stands after the touch. Switching effects on is
    // heard, switching them off is silent, and a music switch clicks only if effects are on. Music
    // starts or stops before the click.
    const Case cases[] = {
        {"music on, effects on", 0, 1, kMusic, 1, 1, {"sound BGM 1 -1", "sound SE 1 0"}},
        {"music on, effects off", 0, 0, kMusic, 1, 0, {"sound BGM 1 -1"}},
        {"music off, effects on", 1, 1, kMusic, 0, 1, {"stop BGM 1", "sound SE 1 0"}},
        {"music off, effects off", 1, 0, kMusic, 0, 0, {"stop BGM 1"}},
        {"music switch wins over delete", 1, 0, kMusicOverDelete, 0, 0, {"stop BGM 1"}},
        {"effects on", 1, 0, kEffects, 1, 1, {"sound SE 1 0"}},
        {"effects off", 1, 1, kEffects, 1, 0, {}},
        {"effect switch wins over music", 1, 1, kEffectsOverMusic, 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Nav n;
        n.st().BGM_flag = c.bgm;
        n.st().SE_flag = c.se;
        n.enter("option", kFromTitle);
        size_t m = n.mark();
        n.rt.down(c.at[0], c.at[1]);
        EXPECT_EQ(n.st().BGM_flag, c.bgm);  // nothing before the touch ends
        EXPECT_EQ(n.st().SE_flag, c.se);
        n.rt.up(c.at[0], c.at[1]);
        EXPECT_EQ(n.st().BGM_flag, c.bgm_after);
        EXPECT_EQ(n.st().SE_flag, c.se_after);
        std::vector<std::string> sounds;
        // Searching backwards from position 0 tests for a prefix, so other log lines are left out
        // while the order of the sound lines is kept.
        for (auto& l : n.since(m))
            if (l.rfind("sound ", 0) == 0 || l.rfind("stop ", 0) == 0) sounds.push_back(l);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(shown(n, "img/sound/BGMOFF.png"), c.bgm_after != 1);
        EXPECT_EQ(shown(n, "img/sound/SEOFF.png"), c.se_after != 1);
        // In the overlap with the delete picture this shows that the touch didn't reach the delete
        // as well.
        EXPECT_FALSE(n.e().alerts.open());
    }
}

TEST(Option, LeavingWritesExactlyTheTwoSoundRowsAndKeepsTheTitleMusic) {
    Nav n;
    n.enter("title", {{"old_scene_ID", "main"}});
    n.tap(160, 320);
    n.wait(600);
    ASSERT_EQ(n.scene(), "option");
    n.tap(kEffects[0], kEffects[1]);  // effects off
    EXPECT_EQ(n.rows("SELECT ID, ON_OFF FROM SOUND ORDER BY ID"),
              (std::vector<std::string>{"1:1", "2:1"}));  // not yet written
    size_t m = n.mark();
    n.tap(kTitleBtn[0], kTitleBtn[1]);
    // Read right after the tap with no wait, so the rows must be written before the fade to the
    // title is over.
    EXPECT_EQ(n.rows("SELECT ID, ON_OFF FROM SOUND ORDER BY ID"),
              (std::vector<std::string>{"1:1", "2:0"}));
    // The constant 0 only fills the second column. "2:0" therefore means two rows, which shows
    // that saving replaced the values and added no row.
    EXPECT_EQ(n.rows("SELECT COUNT(*), 0 FROM SOUND"), (std::vector<std::string>{"2:0"}));
    n.wait(600);
    EXPECT_EQ(n.scene(), "title");
    EXPECT_EQ(n.st().old_scene_ID, "option");
    EXPECT_TRUE(n.has("scene title fade 500", m));
    EXPECT_FALSE(n.has("sound BGM 1 -1", m));
    EXPECT_FALSE(n.has("sound SE 27 0", m));  // effects are off now: no gate sound
}

TEST(Option, TitleButtonPlaysTheGateSound) {
    Nav n;
    n.enter("option", kFromTitle);
    size_t m = n.mark();
    n.tap(kTitleBtn[0], kTitleBtn[1]);
    EXPECT_TRUE(n.inOrder({"sound SE 27 0", "scene title fade 500"}, m));
}

TEST(Option, DeleteThenConfirmStartsAfreshWithTheSwitchesKept) {
    Nav n;
    auto& st = n.st();
    st.game_step = 6;
    st.stage = 9;
    st.story_flag[storyID_OP] = 1;
    st.story_flag[storyID_ED2] = 1;
    st.BGM_flag = 0;
    // The progress has to be in the store as well as in memory, so that the delete has something
    // to remove in both.
    ASSERT_TRUE(n.g().store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::HallLightsAndStory}));
    ASSERT_TRUE(n.g().store->saveStorySeen(storyID_OP));
    n.enter("option", kFromTitle);
    size_t m = n.mark();
    n.markMask();
    n.tap(kDelete[0], kDelete[1]);
    EXPECT_TRUE(n.has("sound SE 1 0", m));
    EXPECT_TRUE(n.e().activityIndicator());
    EXPECT_TRUE(n.maskEmptied());
    EXPECT_EQ(n.alert(), "deleteAlert | delete | Cancel");
    n.choose(1);
    // Memory is already reset when the choice returns, while the completion alert is looked for
    // only after the short wait below.
    EXPECT_EQ(st.game_step, 0);
    EXPECT_EQ(st.story_flag[storyID_OP], 0);
    EXPECT_EQ(st.story_flag[storyID_ED2], 0);
    // Music was switched off before the delete and stays off; a general reset to the starting
    // values would have turned it on again.
    EXPECT_EQ(st.BGM_flag, 0);
    EXPECT_EQ(st.SE_flag, 1);
    n.wait(20);
    EXPECT_FALSE(n.e().activityIndicator());
    EXPECT_TRUE(n.inOrder({"sound SE 15 0", "alert delete_complete | OK"}, m));
    n.choose(1);
    EXPECT_FALSE(n.e().alerts.open());
    EXPECT_EQ(n.scene(), "option");

    // Back at the title: Play opens a new game and the story menu is locked again.
    n.tap(kTitleBtn[0], kTitleBtn[1]);
    n.wait(600);
    EXPECT_EQ(n.button("storyBtn")->normal_img->path, "img/btn/storyBtn_OFF_first.png");
    n.tap(160, 390);
    EXPECT_EQ(n.alert(), "storyAlert2 | story_back");
    n.choose(1);
    n.tap(160, 250);
    n.wait(600);
    EXPECT_EQ(n.scene(), "first_event");
    // The title button saved the switches after the delete, so the table holds music off and
    // effects on in the new game.
    EXPECT_EQ(n.rows("SELECT ID, ON_OFF FROM SOUND ORDER BY ID"),
              (std::vector<std::string>{"1:0", "2:1"}));
}

TEST(Option, DeleteCancelledKeepsEverything) {
    Nav n;
    n.st().game_step = 6;
    n.st().story_flag[storyID_OP] = 1;
    ASSERT_TRUE(n.g().store->SAVE_EVENT({SavePart::HallLightsAndStory}));
    ASSERT_TRUE(n.g().store->saveStorySeen(storyID_OP));
    n.enter("option", kFromTitle);
    n.markMask();
    n.tap(kDelete[0], kDelete[1]);
    // Button 2 is Cancel, as the alert lists delete first.
    n.choose(2);
    EXPECT_FALSE(n.e().activityIndicator());
    EXPECT_TRUE(n.maskEmptied());
    n.wait(100);
    EXPECT_FALSE(n.e().alerts.open());
    EXPECT_EQ(n.st().game_step, 6);
    // Loading again replaces the values in memory with the stored ones, so the two checks after it
    // speak for the file and not for what the test set itself.
    n.g().store->LOAD_EVENT();
    EXPECT_EQ(n.st().game_step, 6);
    EXPECT_EQ(n.st().story_flag[storyID_OP], 1);
}

// A store that refuses the delete (read-only, or full when the delete commits) says so and
// leaves the game as it was, in memory and in the file.
TEST(Option, FailedDeleteIsToldAndKeepsTheGame) {
    struct Case {
        const char* name;
        const char* statement;  // the first statement that fails
        int code;
    } cases[] = {{"read-only store", "UPDATE", SQLITE_READONLY},
                 {"full store", "COMMIT", SQLITE_FULL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nav n;
        auto& st = n.st();
        st.game_step = 6;
        st.stage = 9;
        st.story_flag[storyID_OP] = 1;
        ASSERT_TRUE(n.g().store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::HallLightsAndStory}));
        ASSERT_TRUE(n.g().store->saveStorySeen(storyID_OP));
        n.enter("option", kFromTitle);
        const std::string prefix = c.statement;
        // The hook sees the text of a statement and returns the result code to pretend for it.
        // With "UPDATE" the delete fails at its first change; with "COMMIT" the changes have been
        // made but must not last. The lambda holds its own copy of the prefix, so it doesn't
        // depend on the table row.
        n.g().store->setFaultHook([prefix, code = c.code](const std::string& sql) {
            return sql.rfind(prefix, 0) == 0 ? code : SQLITE_OK;
        });
        size_t m = n.mark();
        n.tap(kDelete[0], kDelete[1]);
        n.choose(1);
        n.wait(20);
        EXPECT_TRUE(n.has("alert delete_failed | OK", m));
        EXPECT_FALSE(n.has("alert delete_complete | OK", m));
        n.choose(1);
        EXPECT_FALSE(n.o().mask->visible);
        // Memory may be reset only once the store has accepted the delete; otherwise the running
        // game would differ from the saved one.
        EXPECT_EQ(st.game_step, 6);
        EXPECT_EQ(st.stage, 9);
        EXPECT_EQ(st.story_flag[storyID_OP], 1);
        // The hook is removed before the rows are read, so the last three checks see the store
        // without pretended errors and show that nothing of the failed delete was kept.
        n.g().store->setFaultHook(nullptr);
        EXPECT_EQ(n.row("GAME_STEP", "FLAG", 3), 6);
        EXPECT_EQ(n.row("STORY", "FLAG", storyID_OP), 1);
        EXPECT_EQ(n.row("SAVE", "STAGE", 1), 9);
    }
}
