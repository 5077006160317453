// The end of the game played by touches alone: from the hall with the first two floors done, up
// the stairs to the third floor, room 16's memo, grid, puzzle and fire escape, the finale of room
// 17, and each of the four endings back to the title. The state is set once, before the first
// touch; every case then plays on as a player would.
#include <string>
#include <vector>

#include "../harness.h"
#include "game/rooms/common/room.h"
#include "game/story/story_player.h"

using namespace ostrel;
using ostrel::story::StoryPlayer;
using ostrel::testing::Harness;
using ostrel::testing::line;
using ostrel::testing::Roots;

namespace {

// The items that decide the ending at the last question.
struct Ending {
    int n;
    int knife;    // item 23
    int padlock;  // item 3; 3 is locked on the column of room 8
};

// The 44 tiles that solve the sliding puzzle from its start arrangement.
const std::vector<int> kPuzzleSolution = {
    12, 9, 14, 23, 22, 18, 6,  21, 11, 6,  18, 12, 19, 8,  6,  18, 12, 19, 8, 7,  3,  2,
    1,  6, 7,  8,  18, 12, 16, 17, 21, 16, 17, 22, 23, 24, 25, 20, 15, 10, 9, 14, 19, 18};

struct Endgame : Harness {
    Endgame() : Harness({.roots = Roots::AssetsAndArt}) {}

    // ---- the start: the first two floors done ----
    void start(const Ending& e) {
        GameState& s = st();
        s.game_step = 7;
        s.chara_flag = 1;
        s.stage = 0;
        s.view = 0;
        s.howto_flag = "none";
        s.story_flag[storyID_OP] = 1;
        for (int room = 1; room <= 15; ++room) s.stage_flag[room] = 1;
        for (int room = 1; room <= 15; ++room) s.brifhtLevel_stage[room] = 1;
        for (int k = 1; k <= key_count; ++k) s.key_flag[k] = 1;
        for (int m = 1; m <= 8; ++m) s.notebook_flag[m] = 1;
        s.brifhtLevel_hall[1] = 1;
        s.brifhtLevel_hall[2] = 1;
        // Used up on the way, but for what the last rooms and the endings still need.
        for (int i = 1; i <= item_count; ++i) s.item_flag[i] = 2;
        s.item_flag[36] = 1;  // the cure, mixed from items 30 and 35
        s.item_flag[39] = 1;  // the poem
        s.item_flag[23] = e.knife;
        s.item_flag[3] = e.padlock;
        s.itemSelect_flag = 0;
        game->store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::View, SavePart::Items,
                                 SavePart::Notebook, SavePart::Keys, SavePart::HallLightsAndStory,
                                 SavePart::SoundSwitches, SavePart::StepCounters,
                                 SavePart::RoomLight, SavePart::HowtoPicture});
        // The rows no part carries, as the first entries wrote them.
        for (int room = 1; room <= 15; ++room) game->store->saveStageEntered(room);
        enter("hall", {{"old_scene_ID", "title"}});
        ASSERT_EQ(scene(), "hall");
        ASSERT_EQ(s.floor_flag, 1);
    }

    void closeAnyLine() {
        while (lineShown()) tapMask();
    }
    void pressTransform() { tap(100, 75); }
    // A change of form, to its end and its line.
    void changeForm(int to) {
        pressTransform();
        wait(1100);
        ASSERT_EQ(st().chara_flag, to) << lastLine();
        closeAnyLine();
    }

    // ---- the hall ----
    void tapStairs2() { tap(160, 290); }
    void toThirdFloor() {
        tapStairs2();  // the first press only announces the new floor
        ASSERT_EQ(lastLine(), line("word_new_floor"));
        EXPECT_EQ(st().game_step, 8);
        EXPECT_EQ(row("GAME_STEP", "FLAG", 3), 8);
        EXPECT_EQ(st().floor_flag, 1);
        closeLine();
        tapStairs2();  // form 1 may not climb to the dark floor
        ASSERT_EQ(lastLine(), line("word_danger_hall_3"));
        closeLine();
        changeForm(2);
        tapStairs2();
        wait(2100);
        ASSERT_EQ(st().floor_flag, 3);
    }
    void enterRoom16() {
        tap(160, 237);
        wait(600);
        ASSERT_EQ(scene(), "stage16.view1");
        EXPECT_EQ(st().stage_flag[16], 1);
        EXPECT_EQ(row("STAGE", "FLAG", 16), 1);
    }

    // ---- room 16 ----
    // View 1's left (2) or right (3) coffin, its lid opened, then its inside (4 or 5).
    void openInside(int coffin) {
        ASSERT_EQ(scene(), "stage16.view1");
        tap(coffin == 2 ? 40 : 280, 200);
        ASSERT_EQ(sub(), coffin);
        tap(160, 200);  // the lid
        tap(140, 210);  // the inside
        ASSERT_EQ(sub(), coffin + 2);
        wait(50);
    }
    void backToWall() {
        down();
        down();
        ASSERT_EQ(sub(), 1);
    }
    void memo9() {
        tap(160, 380);
        ASSERT_EQ(lastLine(), line("get_notebook"));
        closeLine();
        ASSERT_EQ(o().mask_flag, "notebook");  // the memo opens in the notebook
        tapMask();
        ASSERT_FALSE(o().mask->visible);
        EXPECT_EQ(st().notebook_flag[9], 1);
        EXPECT_EQ(row("NOTEBOOK", "FLAG", 9), 1);
    }
    void numberGrid() {
        openInside(2);
        for (int c : {1, 3, 7, 5, 6, 8}) {
            tap(110 + 50.0 * ((c - 1) % 3), 200 + 50.0 * ((c - 1) / 3));
            if (c != 8) closeAnyLine();
        }
        ASSERT_EQ(lastLine(), line("word_stage16_5_5"));
        closeLine();
        ASSERT_EQ(st().brifhtLevel_stage[16], 1);
        EXPECT_EQ(row("BRIFHT", "FLAG", 16), 1);
        backToWall();
    }
    void slidingPuzzle() {
        changeForm(1);  // the tiles move for form 1 only
        openInside(3);
        for (int k : kPuzzleSolution) {
            auto* t = find("tile_" + std::to_string(k));
            ASSERT_NE(t, nullptr) << k;
            tap(t->x, t->y);
            wait(600);
            if (st().game_step != 9) closeAnyLine();
        }
        ASSERT_EQ(lastLine(), line("word_stage16_7_3"));
        closeLine();
        EXPECT_EQ(st().game_step, 9);
        EXPECT_EQ(row("GAME_STEP", "FLAG", 3), 9);
        backToWall();
    }
    void fireEscape() {
        tap(160, 190);  // the gate opens on the fire
        ASSERT_EQ(lastLine(), line("word_stage16_8_1"));
        closeLine();
        wait(600);
        ASSERT_EQ(scene(), "stage16.view3");
        ASSERT_EQ(lastLine(), line("word_stage16_8_2"));
        closeLine();
        for (int k = 0; k < 2; ++k) {
            tap(285, 450);  // right: to view 4, then view 1
            wait(600);
        }
        ASSERT_EQ(scene(), "stage16.view1");
        tap(160, 190);
        ASSERT_EQ(alert(), "word_stage16_4_3 | OK | Cancel");
        choose(1);
        wait(600);
        ASSERT_EQ(scene(), "stage17.view1");
        EXPECT_EQ(row("STAGE", "FLAG", 17), 1);
    }
    void room16() {
        enterRoom16();
        memo9();
        numberGrid();
        slidingPuzzle();
        fireEscape();
    }

    // ---- room 17 ----
    void touchPicture() { tap(160, 250); }
    int beat() { return st().step[17][1]; }
    void finale() {
        wait(2000);  // the curtains open
        touchPicture();
        closeLine();
        wait(3000);  // the master fades in
        touchPicture();
        while (lineShown()) {
            closeLine();
            if (beat() == 10) wait(1500);  // the wings
        }
        ASSERT_EQ(beat(), 18);
        ASSERT_EQ(alert(), "word_stage17_16_1 | OK | Cancel");
        choose(2);  // not yet: first the form
        closeAnyLine();
        changeForm(2);
        touchPicture();
        ASSERT_EQ(alert(), "word_stage17_16_1 | OK | Cancel");
        choose(1);
        wait(600);
    }

    // ---- the endings ----
    StoryPlayer* player() { return dynamic_cast<StoryPlayer*>(e().scenes.find(scene())); }
    template <typename F>
    bool waitFor(F done, double limit_ms = 20000) {
        for (double t = 0; !done() && t < limit_ms; t += eng::Engine::kFrameMs) rt.frames(1);
        return done();
    }
    // Taps the pages on, each once it takes a tap, until `stop` holds or the story has ended.
    template <typename F>
    void tapPagesUntil(F stop) {
        while (!stop() && scene().rfind("ED.", 0) == 0 && !player()->ended()) {
            StoryPlayer* p = player();
            const std::string sc = scene();
            const int pg = p->page();
            ASSERT_TRUE(waitFor([&] {
                return scene() != sc || player()->page() != pg || player()->overlay->alpha == 1.0 ||
                       stop();
            })) << sc
                << " page " << pg << " never takes a tap";
            if (scene() != sc || player()->page() != pg || stop()) continue;
            tap(160, 300);
        }
    }
    void toTitle() {
        tapPagesUntil([] { return false; });
        wait(600);
        ASSERT_EQ(scene(), "title");
    }
    // Selects `item` in the bag, scrolled to its slot, and closes the bag.
    void selectInBag(int item) {
        tap(160, 445);
        ASSERT_EQ(o().mask_flag, "item");
        const int slot = o().posi[item];
        ASSERT_GT(slot, 0) << item;
        tap(70 * slot - 30 - o().scrollView->scrollX(), 370);
        ASSERT_EQ(st().itemSelect_flag, item);
        closeAnyLine();
        tapMask();
        ASSERT_NE(o().mask_flag, "item");
    }
    // Ending 3's page 19: one wrong item first; then the cure, or the poem that ends the choice.
    void ending3Choice(bool cure) {
        tapPagesUntil([&] { return player()->page() == 19; });
        ASSERT_EQ(player()->page(), 19);
        ASSERT_TRUE(waitFor([&] { return o().itemBtn->visible; }));
        selectInBag(23);
        touchPicture();
        ASSERT_EQ(lastLine(), line("ED3_text_14"));
        closeLine();
        selectInBag(cure ? 36 : 39);
        touchPicture();
        if (cure) {
            wait(600);
            ASSERT_EQ(scene(), "ED.ed_4");
            EXPECT_EQ(player()->page(), 19);
        } else {
            EXPECT_EQ(player()->page(), 20);
            EXPECT_EQ(player()->text->text, "ED3_text_17");
        }
    }
    void ending4ToTitle() {
        tapPagesUntil([&] { return player()->page() == 47; });
        ASSERT_EQ(player()->page(), 47);
        auto btn = player()->object("title button");
        ASSERT_TRUE(waitFor([&] { return btn->visible; }, 12000));
        tap(35, 445);
        wait(600);
        ASSERT_EQ(scene(), "title");
    }

    // ---- the checkpoint ----
    void checkpoint(int n) {
        EXPECT_EQ(st().story_flag[n], 1);
        EXPECT_EQ(row("STORY", "FLAG", n), 1);
        EXPECT_EQ(alert(), "reviewAlert | review_OK | review_Cancel");
        EXPECT_EQ(row("SAVE", "STAGE", 1), 0);
        EXPECT_EQ(row("SAVE", "VIEW", 1), 0);
        EXPECT_EQ(row("GAME_STEP", "FLAG", 3), 9);
        for (int m = 1; m <= notebook_count; ++m) EXPECT_EQ(row("NOTEBOOK", "FLAG", m), 1) << m;
        // Not now; Play leads back to the hall, and so does a fresh start.
        choose(2);
        tap(160, 250);
        wait(600);
        EXPECT_EQ(scene(), "hall");
        Harness cold({.roots = Roots::AssetsAndArt, .data_dir = dir});
        EXPECT_EQ(cold.st().stage, 0);
        EXPECT_EQ(cold.st().game_step, 9);
        EXPECT_EQ(cold.st().story_flag[n], 1);
    }

    void playToEnding(const Ending& e) {
        start(e);
        toThirdFloor();
        room16();
        finale();
        ASSERT_EQ(scene(), "ED.ed_" + std::to_string(e.n));
        EXPECT_EQ(st().stage, 0);
    }
};

}  // namespace

TEST(PlaythroughEndgame, Ending1WithoutTheKnife) {
    Endgame g;
    g.playToEnding({1, 0, 3});
    g.toTitle();
    g.checkpoint(1);
}

TEST(PlaythroughEndgame, Ending2WithThePadlockNotOnTheColumn) {
    Endgame g;
    g.playToEnding({2, 1, 1});
    g.toTitle();
    g.checkpoint(2);
    // From the hall the way to the finale is open again: the gate still starts the fire.
    g.changeForm(2);
    g.tapStairs2();
    g.wait(2100);
    ASSERT_EQ(g.st().floor_flag, 3);
    g.enterRoom16();
    g.changeForm(1);
    g.fireEscape();
    g.finale();
    ASSERT_EQ(g.scene(), "ED.ed_2");
    g.toTitle();
    EXPECT_EQ(g.alert(), "reviewAlert | review_OK | review_Cancel");
}

TEST(PlaythroughEndgame, Ending3WhenTheChoiceIsLost) {
    Endgame g;
    g.playToEnding({3, 1, 3});
    g.ending3Choice(false);
    g.toTitle();
    g.checkpoint(3);
    EXPECT_EQ(g.row("STORY", "FLAG", 4), 0);
}

TEST(PlaythroughEndgame, Ending4FromEnding3WithTheCure) {
    Endgame g;
    g.playToEnding({3, 1, 3});
    g.ending3Choice(true);
    g.ending4ToTitle();
    g.checkpoint(4);
    EXPECT_EQ(g.row("STORY", "FLAG", 3), 0);
}
