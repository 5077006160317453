// The second floor's first rooms played as a player plays them, by taps alone: from just past
// the drug event through rooms 13, 9, 12, 10 and 11, moving between them through the hall.
#include <array>
#include <map>
#include <string>

#include "../harness.h"
#include "game/frame/sound.h"
#include "game/rooms/common/room.h"

using namespace ostrel;
using ostrel::testing::bgm;
using ostrel::testing::Harness;
using ostrel::testing::HarnessOptions;
using ostrel::testing::line;
using ostrel::testing::Roots;

namespace {

// Rooms' items met on the way.
constexpr int kCandle = 1, kPadlockKey = 2, kPadlock = 3, kPaper = 6, kGlass = 7, kFlame = 8;
constexpr int kRodPiece = 4, kWindKey = 5, kRodPiece2 = 37, kLongRod = 38;
constexpr int kScrewdriver = 9, kDeskKey = 10, kGear1 = 11, kGear2 = 12, kCrystal13 = 13;

struct Play : Harness {
    Play() : Harness(HarnessOptions{.roots = Roots::AssetsAndArt}) {
        // Just past the drug event: rooms 1, 2, 6 and 5 played, the candle lost in the dark.
        auto& s = st();
        s.game_step = 5;
        s.howto_flag = "none";
        s.chara_flag = 1;
        s.brifhtLevel_hall[1] = 1;
        s.brifhtLevel_hall[2] = 0;
        s.key_flag[keyID_warehouse] = 1;
        s.key_flag[keyID_piano] = 1;
        for (int m : {1, 2, 3, 8}) s.notebook_flag[m] = 1;
        for (int r : {1, 2, 5, 6}) s.stage_flag[r] = 1;
        s.step[1][1] = 3;
        s.step[2][1] = 1;
        s.step[2][2] = 1;
        s.step[6][1] = 2;
        s.step[5][1] = 2;
        s.step[5][2] = 1;
        s.step[5][3] = 24;
        s.item_flag[kCandle] = 3;
        for (int i : {kPadlockKey, kPadlock, kPaper, kGlass, kFlame}) s.item_flag[i] = 1;
        s.brifhtLevel_stage[5] = 0;
        s.stage = 5;  // so that part 8 writes room 5's light
        game->store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::View, SavePart::Items,
                                 SavePart::Notebook, SavePart::Keys, SavePart::HallLightsAndStory,
                                 SavePart::SoundSwitches, SavePart::StepCounters,
                                 SavePart::RoomLight, SavePart::HowtoPicture});
        for (int r : {1, 2, 5, 6}) game->store->saveStageEntered(r);
        s.stage = 0;
        enter("hall", {{"old_scene_ID", "title"}});
    }

    // ---- moving about ----
    void settle() { wait(600); }
    void left() {
        tap(35, 450);
        settle();
    }
    void right() {
        tap(285, 450);
        settle();
    }
    // A room's exit door: its alert answered OK, back in the hall.
    void leaveBy(double x, double y) {
        tap(x, y);
        ASSERT_EQ(alert(), "alert_getout | OK | Cancel");
        const size_t m = mark();
        choose(1);
        settle();
        ASSERT_EQ(scene(), "hall");
        // The hall on the room's floor, its music running, the position saved as the hall.
        EXPECT_EQ(st().floor_flag, 2);
        EXPECT_TRUE(has(bgm(stage_selectBGM), m));
        EXPECT_EQ(game->sound.now_BGM, stage_selectBGM);
        EXPECT_EQ(row("SAVE", "STAGE", 1), 0);
        EXPECT_TRUE(o().candle[st().brifhtLevel_hall[2]]->visible);
    }
    // A room button the hall refuses with a line; the hall stays.
    void refused(int n, const std::string& key) {
        const size_t m = mark();
        pressRoom(n);
        settle();
        EXPECT_EQ(scene(), "hall");
        EXPECT_TRUE(has(line(key), m)) << "room " << n << ": " << lastLine();
        closeAll();
    }
    void pressRoom(int n) {
        static const std::map<int, std::pair<double, double>> centre{
            {9, {160, 298}}, {10, {76, 293}}, {11, {244, 215}}, {12, {64, 255}}, {13, {244, 256}}};
        auto [x, y] = centre.at(n);
        tap(x, y);
    }
    // The hall's room buttons by their centres.
    void enterRoomFromHall(int n) {
        ASSERT_EQ(scene(), "hall");
        pressRoom(n);
        settle();
        ASSERT_EQ(scene(), "stage" + std::to_string(n) + ".view1") << lastLine();
    }
    void stairs() {
        tap(160, 181);
        wait(2100);
    }
    // The form button; the change ends with its line.
    void changeForm(int to) {
        tap(100, 75);
        wait(1000);
        ASSERT_EQ(st().chara_flag, to) << lastLine();
        closeAll();
    }

    // ---- the bag ----
    bool bagOpen() { return o().mask->visible && o().mask_flag == "item"; }
    void openBag() {
        if (!bagOpen()) tap(160, 445);
        ASSERT_TRUE(bagOpen());
    }
    // Taps a carried item's slot, scrolling the row first when it lies off screen.
    void tapSlot(int item) {
        openBag();
        int s = o().posi[item];
        ASSERT_GT(s, 0) << item;
        double x = 70.0 * s - 30 - o().scrollView->scrollX();
        if (x < 30 || x > 290) {
            double by = x - 160;
            rt.drag(200, 370, 200 - by, 370, 10);
            x = 70.0 * s - 30 - o().scrollView->scrollX();
        }
        tap(x, 370);
    }
    // Selects a carried item and closes the bag.
    void select(int item) {
        tapSlot(item);
        if (st().itemSelect_flag != item) tapSlot(item);
        ASSERT_EQ(st().itemSelect_flag, item);
        while (lineShown()) tapMask();
        if (bagOpen()) tapMask();
    }
    // Shows `shown` large, selects `with` and touches the large picture.
    void combine(int shown, int with) {
        select(shown);
        tapSlot(shown);
        if (!o().itemView[shown]->visible) tapSlot(shown);
        ASSERT_TRUE(o().itemView[shown]->visible);
        tapSlot(with);
        ASSERT_EQ(st().itemSelect_flag, with);
        tap(160, 220);
    }

    // ---- the rooms ----
    void toFloor2InForm2();
    void room13();
    void room9();
    void room12();
    void room10();
    void room11();
    void checkpoint();
    void clockwork() {
        tap(160, 170);  // the clock face
        tap(160, 380);  // the face opens on the clockwork
        ASSERT_EQ(sub(), 3);
    }
};

void Play::toFloor2InForm2() {
    ASSERT_EQ(st().floor_flag, 1);
    // Form 1 may not climb to the dark floor.
    tap(160, 181);
    EXPECT_EQ(lastLine(), line("word_danger_hall_2"));
    closeAll();
    changeForm(2);
    stairs();
    ASSERT_EQ(st().floor_flag, 2);
    // Room 9 waits for room 13's key.
    refused(9, "word_keyLock");
}

void Play::room13() {
    enterRoomFromHall(13);
    right();  // view 2: the first rod piece, two touches
    tap(90, 250);
    ASSERT_EQ(sub(), 4);
    tapClose(125, 220);
    tapClose(125, 220);
    ASSERT_EQ(st().item_flag[kRodPiece], 1);
    down();
    right();
    right();  // view 4: the second piece on the floor
    tapClose(160, 220);
    ASSERT_EQ(st().item_flag[kRodPiece2], 1);
    combine(kRodPiece, kRodPiece2);
    EXPECT_EQ(lastLine(), line("get_item_38"));
    closeAll();
    ASSERT_EQ(st().item_flag[kLongRod], 1);
    ASSERT_EQ(st().item_flag[kRodPiece], 2);
    ASSERT_EQ(st().item_flag[kRodPiece2], 2);

    right();
    right();  // view 2: the long rod frees the wind-up key
    tap(150, 345);
    ASSERT_EQ(sub(), 2);
    select(kLongRod);
    tapClose(160, 220);
    ASSERT_EQ(st().item_flag[kWindKey], 1);
    down();
    tap(180, 280);  // the music box
    ASSERT_EQ(sub(), 3);
    select(kWindKey);
    tapClose(170, 250);
    ASSERT_EQ(st().item_flag[kWindKey], 2);
    tapClose(170, 250);
    ASSERT_EQ(st().step[13][1], 1);
    down();

    left();  // view 1: the moon to the right
    tap(160, 190);
    rt.drag(160, 180, 215, 180, 5);
    closeAll();
    ASSERT_EQ(st().step[13][2], 2);
    down();
    right();  // view 2: the slot in the light takes the rod
    tap(270, 180);
    ASSERT_EQ(sub(), 5);
    select(kLongRod);
    tapClose(200, 220);
    ASSERT_EQ(st().item_flag[kLongRod], 2);
    down();
    left();  // view 1: the moon to the left
    tap(160, 190);
    rt.drag(220, 180, 105, 180, 5);
    closeAll();
    ASSERT_EQ(st().step[13][2], 1);
    down();
    left();  // view 4: the key uncovered
    ASSERT_EQ(sub(), 2);
    tap(120, 300);
    EXPECT_EQ(lastLine(), line("word_stage13_6"));
    closeAll();
    ASSERT_EQ(st().key_flag[keyID_central], 1);
    left();  // view 3: the door
    leaveBy(190, 300);
}

void Play::room9() {
    enterRoomFromHall(9);
    left();  // view 4: the desk
    tapClose(150, 240);
    ASSERT_EQ(st().notebook_flag[4], 1);
    tap(210, 340);  // the lower drawer's dial: 1-0-0-9
    ASSERT_EQ(sub(), 2);
    tap(40, 250);
    for (int i = 0; i < 9; ++i) tap(300, 250);
    EXPECT_EQ(lastLine(), line("word_stage9_4_3"));
    closeAll();
    down();
    tap(210, 340);
    tapClose(200, 340);
    ASSERT_EQ(st().item_flag[kScrewdriver], 1);

    right();  // view 1: the screw, then the clockwork and the desk key
    tap(160, 170);
    ASSERT_EQ(sub(), 2);
    select(kScrewdriver);
    tapClose(290, 260);
    ASSERT_EQ(st().step[9][1], 1);
    tap(290, 260);
    ASSERT_EQ(sub(), 3);
    tapClose(160, 200);
    ASSERT_EQ(st().item_flag[kDeskKey], 1);
    down();
    tap(160, 350);  // the arrow panel
    ASSERT_EQ(sub(), 4);
    for (auto [x, y] : {std::pair{160, 175},
                        {245, 260},
                        {75, 260},
                        {160, 175},
                        {245, 260},
                        {160, 345},
                        {160, 345}})
        tapClose(x, y);
    ASSERT_EQ(st().step[9][2], 1);
    down();

    left();  // view 4: the upper drawer
    select(kDeskKey);
    tapClose(210, 280);
    ASSERT_EQ(st().item_flag[kDeskKey], 2);
    tap(210, 280);
    tapClose(200, 300);
    tap(200, 350);

    right();
    right();  // view 2: the sliding door and the first gear
    tap(140, 330);
    ASSERT_EQ(sub(), 2);
    rt.drag(200, 250, 420, 250, 11);
    tapClose(140, 260);
    ASSERT_EQ(st().item_flag[kGear1], 1);
    down();
    left();  // view 1: the first gear in the right slot
    clockwork();
    select(kGear1);
    tapClose(210, 250);
    ASSERT_EQ(st().item_flag[kGear1], 3);
    down();
    right();  // view 2: the wall stands open
    tap(50, 300);
    ASSERT_EQ(sub(), 3);
    tapClose(130, 331);
    ASSERT_EQ(st().item_flag[kGear2], 1);
    tap(200, 200);
    ASSERT_EQ(sub(), 1);
    tap(90, 120);  // form 2 walks into the dark space
    settle();
    ASSERT_EQ(scene(), "stage9.view5");
    for (int i = 0; i < 5; ++i) tap(110, 248);
    for (int i = 0; i < 6; ++i) tap(210, 248);
    for (int i = 0; i < 5; ++i) tap(110, 248);
    EXPECT_EQ(lastLine(), line("word_stage9_17"));
    closeAll();
    tapClose(160, 250);
    ASSERT_EQ(st().item_flag[kCrystal13], 1);
    down();
    settle();
    ASSERT_EQ(scene(), "stage9.view2");
    left();  // view 1: the second gear in the left slot
    clockwork();
    select(kGear2);
    tapClose(110, 250);
    ASSERT_EQ(st().item_flag[kGear2], 2);
    down();
    right();
    right();  // view 3: the crystal in the socket lights the second floor
    select(kCrystal13);
    tap(90, 220);
    EXPECT_EQ(lastLine(), line("word_stage9_13_1"));
    closeAll();
    ASSERT_EQ(st().game_step, 6);
    ASSERT_EQ(st().brifhtLevel_hall[2], 1);
    leaveBy(200, 300);
    EXPECT_TRUE(o().candle[1]->visible);  // the hall's candle burns for the lit floor
    EXPECT_FALSE(o().candle[0]->visible);
}

void Play::room12() {
    ASSERT_EQ(st().floor_flag, 2);  // back from room 9 on its floor
    refused(12, "word_danger_water");
    refused(10, "word_danger_light");  // its fire burns
    refused(11, "word_danger_light");  // under its chandelier
    changeForm(1);                     // the second floor is lit now: the hall allows the change
    enterRoomFromHall(12);
    tapClose(200, 210);  // the stopper, two touches
    tapClose(200, 210);
    tap(260, 160);  // the mirror aside
    tap(240, 240);
    tapClose(200, 260);
    ASSERT_EQ(st().item_flag[17], 1);
    down();
    right();  // view 2: the box
    tap(40, 330);
    for (int b : {1, 2, 1, 1, 2, 1}) tap(b == 1 ? 110 : 210, 240);
    closeAll();
    tap(60, 350);
    tapClose(160, 260);
    ASSERT_EQ(st().item_flag[18], 1);
    down();
    right();  // view 3: the panel
    tap(215, 350);
    for (int k : {3, 5, 9, 1, 2, 8}) tap(90 + 70.0 * ((k - 1) % 3), 190 + 70.0 * ((k - 1) / 3));
    wait(1100);
    closeAll();
    down();
    right();  // view 4: the ball in the drain
    select(17);
    tapClose(45, 320);
    right();  // view 1: the tap runs
    tapClose(90, 310);
    left();
    left();  // view 3: the dials to hot
    tap(215, 350);
    for (int d : {1, 2, 3})
        for (int i = 0; i < (d == 1 ? 4 : d == 2 ? 5 : 2); ++i) tap(40 + 60.0 * d, 260);
    EXPECT_EQ(lastLine(), line("word_stage12_10_1"));
    closeAll();
    down();
    right();  // view 4: the additive in the hot water, then the key
    select(18);
    tapClose(160, 240);
    tapClose(160, 330);
    tapClose(160, 330);
    ASSERT_EQ(st().key_flag[keyID_dining], 1);
    left();
    left();  // view 2: the door
    leaveBy(160, 200);
}

void Play::room10() {
    // The fire burns: the room is bright, form 1 comes in.
    enterRoomFromHall(10);
    tapClose(190, 320);  // memo 6
    ASSERT_EQ(st().notebook_flag[6], 1);
    left();  // view 4: the chest's lower drawer, 4-7-2-5
    tap(210, 340);
    ASSERT_EQ(sub(), 2);
    for (auto [x, n] : {std::pair{40.0, 4}, {120.0, 7}, {200.0, 2}, {280.0, 5}})
        for (int i = 0; i < n; ++i) tap(x, 250);
    EXPECT_EQ(lastLine(), line("word_stage10_3"));
    closeAll();
    tap(210, 340);
    tapClose(200, 330);
    ASSERT_EQ(st().item_flag[33], 1);
    tap(210, 380);  // the open drawer shut again
    tap(210, 280);  // the upper drawer's moons: columns 4, 2 and 5
    ASSERT_EQ(sub(), 3);
    tap(208, 200);
    tap(112, 250);
    tap(256, 300);
    EXPECT_EQ(lastLine(), line("word_stage10_3"));
    closeAll();
    ASSERT_EQ(st().step[10][1], 1);
    tap(210, 280);
    tapClose(210, 290);  // only a look inside
    tap(210, 380);
    right();
    right();  // view 2: the socket puts the fire out
    tap(160, 140);
    ASSERT_EQ(sub(), 2);
    select(33);
    tapClose(160, 250);
    ASSERT_EQ(st().item_flag[33], 2);
    for (char t : {'R', 'L', 'R', 'R', 'L', 'L'}) tapClose(t == 'L' ? 100 : 220, 260);
    ASSERT_EQ(st().brifhtLevel_stage[10], 1);
    down();
    changeForm(2);  // the bricks need form 2
    left();         // view 1: the fireplace
    tap(160, 240);
    ASSERT_EQ(sub(), 4);
    tapClose(160, 270);
    ASSERT_EQ(st().step[10][3], 1);
    for (int k = 1; k <= 5; ++k)
        for (int i = 0; i < std::array{2, 4, 1, 0, 3}[static_cast<size_t>(k - 1)]; ++i)
            tap(40 + 40.0 * k, 240);
    tap(160, 295);  // enter
    EXPECT_EQ(lastLine(), line("word_stage10_12"));
    closeAll();
    ASSERT_EQ(st().step[10][3], 2);
    down();
    tap(160, 140);  // the crystal's close-up
    tapClose(160, 155);
    ASSERT_EQ(st().item_flag[15], 1);
    down();
    left();
    left();  // view 3: the door
    leaveBy(190, 300);
}

void Play::room11() {
    // Room 10's fire is out: form 2 may come back in; room 11 is still bright.
    refused(11, "word_danger_light");
    changeForm(1);
    enterRoomFromHall(11);
    auto play = [this](const std::string& notes) {
        tap(70, 285);
        ASSERT_EQ(sub(), 2);
        rt.frames(1);
        const std::string white = "CDEFGAB";
        for (char n : notes) {
            tap(45.0 * (static_cast<double>(white.find(n)) + 1) - 20.5, 360);
            closeAll();
        }
        down();
    };
    right();  // view 2: the note box, E F A B
    tap(90, 190);
    ASSERT_EQ(sub(), 2);
    for (auto [x, n] : {std::pair{100.0, 2}, {140.0, 3}, {180.0, 5}, {220.0, 6}})
        for (int i = 0; i < n; ++i) tap(x, 270);
    EXPECT_EQ(lastLine(), line("word_stage11_10_2"));
    closeAll();
    tapClose(160, 225);
    ASSERT_EQ(st().item_flag[19], 1);
    down();
    left();  // view 1: the score on the stand, then melody 1
    tap(70, 285);
    select(19);
    tapClose(160, 120);
    ASSERT_EQ(st().item_flag[19], 2);
    down();
    play("DFAAB");
    ASSERT_EQ(st().step[11][1], 1);
    right();  // view 2: the chandelier put out
    tapClose(160, 315);
    ASSERT_EQ(st().brifhtLevel_stage[11], 1);
    wait(1500);
    changeForm(2);
    left();  // view 1: the emblem; form 2 survives the trap
    tap(200, 245);
    tap(130, 200);
    closeAll();
    ASSERT_EQ(st().item_flag[20], 1);
    ASSERT_EQ(st().step[11][2], 1);
    down();
    play("ADFADF");
    ASSERT_EQ(st().step[11][3], 1);
    right();  // view 2: the picture moved; the emblem in its slot
    select(20);
    tapClose(160, 160);
    ASSERT_EQ(st().item_flag[20], 2);
    left();  // view 1: melody 3 drops key 6
    play("DEFGCDGE");
    tap(160, 380);
    EXPECT_EQ(lastLine(), line("word_stage11_15"));
    closeAll();
    ASSERT_EQ(st().key_flag[keyID_statue], 1);
    left();  // view 3: the door
    leaveBy(190, 300);
}

// Where the stretch leaves the game, in memory and in the store alike.
void Play::checkpoint() {
    EXPECT_EQ(scene(), "hall");
    EXPECT_GE(st().game_step, 6);
    EXPECT_GE(row("GAME_STEP", "FLAG", 3), 6);
    EXPECT_EQ(st().brifhtLevel_hall[2], 1);
    EXPECT_EQ(row("GAME_STEP", "FLAG", 2), 1);
    for (int k = 1; k <= key_count; ++k) {
        const int want = k == keyID_room2 ? 0 : 1;
        EXPECT_EQ(st().key_flag[k], want) << "key " << k;
        EXPECT_EQ(row("KEY", "FLAG", k), want) << "key " << k;
    }
    for (int m = 1; m <= notebook_count; ++m) {
        const int want = m == 5 || m == 7 || m == 9 ? 0 : 1;
        EXPECT_EQ(st().notebook_flag[m], want) << "memo " << m;
        EXPECT_EQ(row("NOTEBOOK", "FLAG", m), want) << "memo " << m;
    }
    // Carried (1), used up or set in place (2, 3), or never met (0).
    const std::map<int, int> items{
        {kCandle, 3}, {kPadlockKey, 1}, {kPadlock, 1},   {kRodPiece, 2},    {kWindKey, 2},
        {kPaper, 1},  {kGlass, 1},      {kFlame, 1},     {kScrewdriver, 1}, {kDeskKey, 2},
        {kGear1, 3},  {kGear2, 2},      {kCrystal13, 2}, {15, 1},           {17, 3},
        {18, 3},      {19, 2},          {20, 2},         {33, 2},           {kRodPiece2, 2},
        {kLongRod, 2}};
    for (int i = 1; i <= item_count; ++i) {
        const int want = items.count(i) ? items.at(i) : 0;
        EXPECT_EQ(st().item_flag[i], want) << "item " << i;
        EXPECT_EQ(row("ITEM", "FLAG", i), want) << "item " << i;
    }
    for (int r : {1, 2, 5, 6, 9, 10, 11, 12, 13}) {
        EXPECT_EQ(st().stage_flag[r], 1) << "room " << r;
        EXPECT_EQ(row("STAGE", "FLAG", r), 1) << "room " << r;
    }
    for (auto [r, light] : {std::pair{5, 0}, {9, 1}, {10, 1}, {11, 1}, {13, 0}}) {
        EXPECT_EQ(st().brifhtLevel_stage[r], light) << "room " << r;
        EXPECT_EQ(row("BRIFHT", "FLAG", r), light) << "room " << r;
    }
    EXPECT_EQ(row("SAVE", "STAGE", 1), 0);
    EXPECT_EQ(row("SAVE", "CHARA", 1), st().chara_flag);
}

// A cold start on the same store finds the game where the stretch left it.
void expectReloadsAs(const Play& p) {
    Harness again(HarnessOptions{.roots = Roots::AssetsAndArt, .data_dir = p.dir});
    GameState loaded = again.st(), played = p.game->state;
    // Room 12's view 4 counts the tap as closed over a full tub (2) without writing it; the
    // store keeps the running tap (3). Either way the tub holds its water.
    EXPECT_EQ(played.step[12][2], 2);
    EXPECT_EQ(loaded.step[12][2], 3);
    loaded.step[12][2] = played.step[12][2];
    for (GameState* s : {&loaded, &played}) {
        // Scene bookkeeping and the bag's selection are not part of a save.
        s->old_scene_ID.clear();
        s->now_scene_ID.clear();
        s->now_loading_flag = 0;
        s->itemSelect_flag = 0;
        s->itemHave_count = 0;
        s->floor_flag = 0;
        s->view = 0;
    }
    for (int r = 1; r <= stage_count; ++r)
        for (int k = 1; k <= step_count[r]; ++k)
            EXPECT_EQ(loaded.step[r][k], played.step[r][k]) << "step[" << r << "][" << k << "]";
    for (int i = 1; i <= item_count; ++i)
        EXPECT_EQ(loaded.item_flag[i], played.item_flag[i]) << "item " << i;
    EXPECT_TRUE(loaded == played);
}

}  // namespace

TEST(PlaythroughFloor2a, FromTheDrugEventThroughTheSecondFloorsFirstRooms) {
    Play p;
    ASSERT_EQ(p.scene(), "hall");
    {
        SCOPED_TRACE("to floor 2");
        p.toFloor2InForm2();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("room 13");
        p.room13();
    }
    if (HasFatalFailure()) return;
    EXPECT_EQ(p.row("KEY", "FLAG", keyID_central), 1);
    {
        SCOPED_TRACE("room 9");
        p.room9();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("room 12");
        p.room12();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("room 10");
        p.room10();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("room 11");
        p.room11();
    }
    if (HasFatalFailure()) return;
    p.checkpoint();
    expectReloadsAs(p);
}
