// The first floor after room 1, played by touches only: the bookshelves (memo 2, the warehouse
// key), the cabinet room (memo 3, the piano-room key, the paper, the glass and the flame) and
// the warehouse with the whole transformation-drug event. Each room is a helper of its own so a
// failure names the room and the puzzle.
#include <array>
#include <map>
#include <string>
#include <utility>

#include "../harness.h"
#include "game/scenes/hall.h"

using namespace ostrel;
using ostrel::testing::Harness;
using ostrel::testing::Roots;

namespace {

struct Floor1 : Harness {
    Floor1() : Harness({.roots = Roots::AssetsAndArt}) {
        // Just out of room 1.
        st().game_step = 2;
        st().brifhtLevel_hall[1] = 1;
        st().notebook_flag[1] = 1;
        st().stage_flag[1] = 1;
        st().step[1][1] = 3;
        st().story_flag[storyID_OP] = 1;
        st().howto_flag = "none";
        st().chara_flag = 1;
        st().stage = 1;
        g().store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::View, SavePart::Items,
                               SavePart::Notebook, SavePart::Keys, SavePart::HallLightsAndStory,
                               SavePart::SoundSwitches, SavePart::StepCounters, SavePart::RoomLight,
                               SavePart::HowtoPicture});
        // The rows no part carries, as the opening wrote them.
        g().store->saveStorySeen(storyID_OP);
        g().store->saveStageEntered(1);
        enter("hall", {{"old_scene_ID", "stage1.view1"}});
    }

    // ---- moving about ----
    void expectScene(const std::string& want) { ASSERT_EQ(scene(), want); }
    void right() {
        tap(285, 450);
        wait(600);
    }
    void left() {
        tap(35, 450);
        wait(600);
    }
    void toRoom(int room) {
        ASSERT_EQ(scene(), "hall");
        auto* b = static_cast<Hall*>(rt.e().scenes.find("hall"))->roomButton(room);
        ASSERT_NE(b, nullptr);
        tap(b->x, b->y);
        wait(600);
        ASSERT_EQ(scene(), "stage" + std::to_string(room) + ".view1") << lastLine();
    }
    // The door of the view shown: OK on the leave alert, back in the hall.
    void leaveBy(double x, double y) {
        tap(x, y);
        ASSERT_EQ(alert(), "alert_getout | OK | Cancel");
        choose(1);
        wait(600);
        ASSERT_EQ(scene(), "hall");
    }
    void expectLine(const std::string& key, int pos = 1) {
        ASSERT_TRUE(lineShown()) << "no line; last: " << lastLine();
        ASSERT_EQ(lastLine(), "line " + std::to_string(pos) + " " + key);
    }
    // Closes the lines and then the menu a pick-up opened.
    void closeAll() {
        while (lineShown()) tapMask();
        if (o().mask->visible) tapMask();
    }

    // ---- the bag ----
    static double slotX(int slot) { return 70.0 * slot - 30; }
    void openBag() {
        tap(160, 445);
        ASSERT_EQ(o().mask_flag, "item");
    }
    // Selects a carried item by a tap on its slot (items lie in number order).
    void selectInBag(int item) {
        openBag();
        ASSERT_GT(o().posi[item], 0) << item;
        if (st().itemSelect_flag != item) tap(slotX(o().posi[item]), 370);
        ASSERT_EQ(st().itemSelect_flag, item);
        tapMask();
        ASSERT_FALSE(o().mask->visible);
    }

    // ---- room 2, the bookshelves ----
    void room2MiddleBookAndMemo2() {
        tap(125, 310);  // the middle book of the low shelf
        for (int p = 0; p <= 5; ++p) tap(160, 260);
        expectLine("word_stage2_3_2");
        closeAll();
        ASSERT_TRUE(find("_notebook")->visible);
        tap(110, 340);
        expectLine("get_notebook");
        tapMask();  // filed; the notebook opens on it
        ASSERT_EQ(st().notebook_flag[2], 1);
        ASSERT_EQ(st().game_step, 2);  // room 1's notebook how-to is not given again
        ASSERT_EQ(o().mask_flag, "notebook");
        tapMask();
        ASSERT_FALSE(o().mask->visible);
    }
    void room2ShelfAndKey() {
        right();
        expectScene("stage2.view2");
        const double book[8][2] = {{0, 0},     {120, 160}, {190, 190}, {80, 220},
                                   {210, 250}, {105, 280}, {190, 310}, {80, 340}};
        for (int i : {3, 1, 5, 7, 4}) tap(book[i][0] + 20, book[i][1] + 20);
        ASSERT_EQ(st().step[2][2], 1);
        wait(1500);
        tap(160, 270);  // the key on the lift
        expectLine("word_stage2_1");
        ASSERT_EQ(st().key_flag[keyID_warehouse], 1);
        tapMask();
        expectLine("word_howto_key", 2);  // the first key tells how keys work
        ASSERT_EQ(st().game_step, 3);
        closeAll();
        ASSERT_FALSE(o().arrow->visible);
        ASSERT_TRUE(o().keyBtn->visible);
    }
    void room2Leave() {
        right();
        expectScene("stage2.view3");
        leaveBy(190, 300);
    }

    // ---- room 6, the cabinet room ----
    void room6PaperGlassAndMemo3() {
        tap(90, 370);  // the drawer
        tap(90, 380);  // the paper
        expectLine("word_stage6_4");
        closeAll();
        tap(90, 316);   // the open drawer shuts
        tap(230, 390);  // memo 3
        expectLine("get_notebook");
        tapMask();
        ASSERT_EQ(st().notebook_flag[3], 1);
        ASSERT_EQ(o().mask_flag, "notebook");
        closeAll();
        ASSERT_EQ(st().game_step, 3);
        tap(200, 330);  // the close-up
        tap(160, 180);  // the glass
        expectLine("word_stage6_3");
        closeAll();
        down();
        ASSERT_EQ(st().item_flag[6], 1);
        ASSERT_EQ(st().item_flag[7], 1);
    }
    void room6FirstCode() {
        right();
        right();
        expectScene("stage6.view3");
        selectInBag(7);
        tap(170, 210);  // above the door
        expectLine("word_stage6_1_3");
        closeAll();
        ASSERT_EQ(st().step[6][1], 1);
    }
    void dial(std::array<int, 4> code) {
        tap(140, 235);  // the dial, set at 0000 on each visit
        for (int k = 1; k <= 4; ++k)
            for (int i = 0; i < code[k - 1]; ++i) tap(80.0 * k - 40, 250);
        expectLine("word_stage6_5_2");
        closeAll();
        down();
    }
    void room6FlameDrawer() {
        left();
        expectScene("stage6.view2");
        dial({3, 7, 4, 5});
        tap(130, 320);  // drawer A
        tap(90, 300);   // the lighter
        expectLine("word_stage6_6");
        closeAll();
        tap(130, 320);  // shut
        ASSERT_EQ(st().item_flag[8], 1);
    }
    void room6SecondCode() {
        right();
        expectScene("stage6.view3");
        selectInBag(8);
        tap(80, 200);  // the left of the wall
        expectLine("word_stage6_2_2");
        closeAll();
        ASSERT_EQ(st().step[6][1], 2);
    }
    void room6KeyDrawer() {
        left();
        expectScene("stage6.view2");
        dial({8, 0, 9, 6});
        tap(130, 320);  // drawer B
        tap(90, 340);   // the key
        expectLine("word_stage6_7");
        closeAll();
        tap(130, 320);
        ASSERT_EQ(st().key_flag[keyID_piano], 1);
    }
    void room6PaperOverTheFlame() {
        openBag();
        const int paper = o().posi[6], flame = o().posi[8];
        ASSERT_GT(paper, 0);
        ASSERT_GT(flame, 0);
        tap(slotX(paper), 370);  // selected
        tap(slotX(paper), 370);  // large
        ASSERT_TRUE(o().itemView[6]->visible);
        tap(slotX(flame), 370);
        ASSERT_EQ(st().itemSelect_flag, 8);
        tap(160, 220);
        expectLine("get_item_31");
        tapMask();
        tap(160, 220);  // the new paper read
        expectLine("item_31");
        closeAll();
        ASSERT_EQ(st().item_flag[31], 1);
    }
    void room6Leave() {
        right();
        expectScene("stage6.view3");
        leaveBy(190, 330);
    }

    // ---- room 5, the warehouse ----
    void room5Candle() {
        left();
        expectScene("stage5.view4");
        tap(216, 150);
        expectLine("word_stage5_4");
        closeAll();
        ASSERT_EQ(st().item_flag[1], 1);
    }
    void room5CodeBox() {
        left();
        left();
        expectScene("stage5.view2");
        for (auto [x, n] : {std::pair{100.0, 1}, {140.0, 6}, {180.0, 8}, {220.0, 2}})
            for (int i = 0; i < n; ++i) tap(x, 270);
        expectLine("word_stage5_13_2");
        closeAll();
        tap(160, 270);
        expectLine("word_stage5_14");
        closeAll();
        ASSERT_EQ(st().item_flag[2], 1);
    }
    void room5BoxAsideAndPadlock() {
        left();
        expectScene("stage5.view1");
        rt.drag(160, 342, 235, 342, 5);
        ASSERT_EQ(st().step[5][1], 1);
        selectInBag(2);
        tap(160, 300);
        expectLine("word_stage5_10_2");
        closeAll();
        tap(150, 395);
        expectLine("word_stage5_11");
        closeAll();
        ASSERT_EQ(st().item_flag[3], 1);
    }
    void room5TreasureBoxAndTheDarkness() {
        tap(160, 300);
        expectLine("word_stage5_15");
        tapMask();  // memo 8, the notebook opens on it
        ASSERT_EQ(st().notebook_flag[8], 1);
        tapMask();
        expectLine("word_stage5_16");
        tapMask();
        expectLine("word_howto_transDrug", 2);
        tapMask();
        expectLine("word_stage5_17");
        ASSERT_EQ(st().brifhtLevel_stage[5], 0);
        tapMask();
        wait(800);  // the shake
        expectLine("word_stage5_18");
        tapMask();
        ASSERT_FALSE(lineShown());
    }
    void room5TheDrink() {
        right();
        right();
        expectScene("stage5.view3");
        expectLine("word_stage5_19");
        tapMask();
        tap(100, 75);  // the form button
        ASSERT_EQ(alert(), "word_stage5_22 | word_stage5_23 | Cancel");
        choose(1);
        wait(2000);
        ASSERT_EQ(st().chara_flag, 2);
        expectLine("word_stage5_25");
        closeAll();
        ASSERT_FALSE(g().timed_event_running);
    }
    // What the header's menus show at the end: the memos filed, the keys held.
    void notebookAndKeyRing() {
        tap(20, 75);
        ASSERT_EQ(o().mask_flag, "notebook");
        for (int m : {1, 2, 3, 8})
            EXPECT_EQ(o().indexBtn[m]->label->text, "notebook_index_" + std::to_string(m));
        for (int m : {4, 5, 6, 7, 9})
            EXPECT_EQ(o().indexBtn[m]->label->text,
                      "notebook_index_0" + std::to_string(m) + ": ???");
        tapMask();
        ASSERT_FALSE(o().mask->visible);
        tap(59, 75);
        ASSERT_EQ(o().mask_flag, "key");
        for (int k = 1; k <= key_count; ++k)
            EXPECT_EQ(o().key[k]->visible, k == keyID_warehouse || k == keyID_piano) << k;
        tapMask();
        ASSERT_FALSE(o().mask->visible);
    }
};

}  // namespace

TEST(PlaythroughFloor1, BookshelvesCabinetRoomAndWarehouse) {
    Floor1 p;
    ASSERT_EQ(p.scene(), "hall");
    {
        SCOPED_TRACE("room 2");
        ASSERT_NO_FATAL_FAILURE(p.toRoom(2));
        ASSERT_NO_FATAL_FAILURE(p.room2MiddleBookAndMemo2());
        ASSERT_NO_FATAL_FAILURE(p.room2ShelfAndKey());
        ASSERT_NO_FATAL_FAILURE(p.room2Leave());
    }
    {
        SCOPED_TRACE("room 6");
        ASSERT_NO_FATAL_FAILURE(p.toRoom(6));
        ASSERT_NO_FATAL_FAILURE(p.room6PaperGlassAndMemo3());
        ASSERT_NO_FATAL_FAILURE(p.room6FirstCode());
        ASSERT_NO_FATAL_FAILURE(p.room6FlameDrawer());
        ASSERT_NO_FATAL_FAILURE(p.room6SecondCode());
        ASSERT_NO_FATAL_FAILURE(p.room6KeyDrawer());
        ASSERT_NO_FATAL_FAILURE(p.room6PaperOverTheFlame());
        ASSERT_NO_FATAL_FAILURE(p.room6Leave());
    }
    {
        SCOPED_TRACE("room 5");
        ASSERT_NO_FATAL_FAILURE(p.toRoom(5));
        ASSERT_NO_FATAL_FAILURE(p.room5Candle());
        ASSERT_NO_FATAL_FAILURE(p.room5CodeBox());
        ASSERT_NO_FATAL_FAILURE(p.room5BoxAsideAndPadlock());
        ASSERT_NO_FATAL_FAILURE(p.room5TreasureBoxAndTheDarkness());
        ASSERT_NO_FATAL_FAILURE(p.room5TheDrink());
        ASSERT_NO_FATAL_FAILURE(p.notebookAndKeyRing());
    }

    // The checkpoint, in memory and in the store.
    EXPECT_FALSE(p.has("line 2 word_howto_notebook"));
    EXPECT_TRUE(p.o().transBtn->visible);
    auto& s = p.st();
    EXPECT_EQ(s.game_step, 5);
    EXPECT_EQ(s.howto_flag, "trans");
    EXPECT_EQ(s.chara_flag, 2);
    EXPECT_EQ(s.brifhtLevel_stage[5], 0);
    EXPECT_EQ(p.row("GAME_STEP", "FLAG", 3), 5);
    EXPECT_EQ(p.cell("SELECT FLAG FROM HOWTO WHERE ID = 1").value_or(""), "trans");
    EXPECT_EQ(p.row("BRIFHT", "FLAG", 5), 0);
    for (int k = 1; k <= key_count; ++k) {
        const int held = k == keyID_warehouse || k == keyID_piano ? 1 : 0;
        EXPECT_EQ(s.key_flag[k], held) << "key " << k;
        EXPECT_EQ(p.row("KEY", "FLAG", k), held) << "key " << k;
    }
    for (int m = 1; m <= notebook_count; ++m) {
        const int filed = m == 1 || m == 2 || m == 3 || m == 8 ? 1 : 0;
        EXPECT_EQ(s.notebook_flag[m], filed) << "memo " << m;
        EXPECT_EQ(p.row("NOTEBOOK", "FLAG", m), filed) << "memo " << m;
    }
    // Candle burnt out in the dark, padlock key kept, padlock, paper read over the flame
    // (the flame kept), glass kept.
    const std::map<int, int> items{{1, 3}, {2, 1}, {3, 1}, {6, 2}, {7, 1}, {8, 1}, {31, 1}};
    for (int n = 1; n <= item_count; ++n) {
        const int want = items.count(n) ? items.at(n) : 0;
        EXPECT_EQ(s.item_flag[n], want) << "item " << n;
        EXPECT_EQ(p.row("ITEM", "FLAG", n), want) << "item " << n;
    }
    EXPECT_EQ(p.row("STORY", "FLAG", storyID_OP), 1);
    for (int room : {1, 2, 5, 6}) EXPECT_EQ(p.row("STAGE", "FLAG", room), 1) << "room " << room;
    EXPECT_EQ(p.row("SELECT STAGE FROM SAVE WHERE ID = ?", {1}), 5);
    EXPECT_EQ(p.row("SELECT VIEW FROM SAVE WHERE ID = ?", {1}), 3);
    EXPECT_EQ(p.row("STEP", "FLAG", 1, 2), 1);
    EXPECT_EQ(p.row("STEP", "FLAG", 2, 2), 1);
    EXPECT_EQ(p.row("STEP", "FLAG", 1, 6), 2);
}
