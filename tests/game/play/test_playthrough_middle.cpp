// The middle of the game played by taps alone, from the hall after the piano room: the candle
// room, the dining room and its kitchen, the curtain room, the secret room, the knife room and
// the last three crystals in the clock room's socket.
#include <string>
#include <vector>

#include "../harness.h"
#include "game/rooms/common/room.h"

using namespace ostrel;
using ostrel::testing::Harness;
using ostrel::testing::HarnessOptions;
using ostrel::testing::Roots;

namespace {

HarnessOptions withArt() {
    HarnessOptions o;
    o.roots = Roots::AssetsAndArt;
    return o;
}

// Hall buttons and the stairs, by their centres.
struct At {
    double x, y;
};
constexpr At kHallRoom[18] = {{},        {89, 293},  {244, 215}, {76, 218},  {76, 258},
                              {75, 164}, {244, 255}, {244, 293}, {45, 293},  {160, 298},
                              {76, 293}, {244, 215}, {64, 255},  {244, 256}, {244, 293},
                              {76, 215}, {160, 237}, {160, 197}};
constexpr At kStairsUp{160, 181}, kStairsTop{160, 290};

struct Middle : Harness {
    Middle() : Harness(withArt()) {}

    // The state after rooms 1, 2, 6, 5, 13, 9 (crystal 13 in), 12, 10 and 11, as those rooms
    // leave it, back in form 1; written once so the store agrees. The optional poem and the
    // paper read by the flame are left for later.
    void startAfterThePianoRoom() {
        GameState& s = st();
        s.stage = 11;  // just left the piano room: the hall opens on floor 2
        s.game_step = 6;
        s.chara_flag = 1;
        s.howto_flag = "none";
        for (int k : {keyID_warehouse, keyID_dining, keyID_central, keyID_piano, keyID_statue})
            s.key_flag[k] = 1;
        for (int m : {1, 2, 3, 4, 6, 8}) s.notebook_flag[m] = 1;
        for (int r : {1, 2, 5, 6, 9, 10, 11, 12, 13}) s.stage_flag[r] = 1;
        // Carried: padlock key and padlock (5), paper, lens and flame (6), screwdriver (9),
        // crystal 15 (10).
        for (int n : {2, 3, 6, 7, 8, 9, 15}) s.item_flag[n] = 1;
        // Used up: wind key, both rod pieces and the long rod (13); desk key, gear 12 in slot 1,
        // crystal 13 (9); socket item (10); ball and additive (12); score and emblem (11).
        for (int n : {4, 5, 37, 38, 10, 12, 13, 33, 19, 20}) s.item_flag[n] = 2;
        s.item_flag[1] = 3;   // the candle, lost in room 5's darkness
        s.item_flag[11] = 3;  // the door gear in slot 2
        s.item_flag[17] = 3;
        s.item_flag[18] = 3;
        s.itemHave_count = 7;
        s.step[1][1] = 3;  // the drawer open
        s.step[2][1] = 1;
        s.step[2][2] = 1;
        s.step[5][1] = 2;
        s.step[5][2] = 1;
        s.step[5][3] = 24;
        s.step[6][1] = 2;
        s.step[13][1] = 1;
        s.step[13][2] = 1;
        for (int k = 1; k <= 5; ++k) s.step[9][k] = 1;
        s.step[9][3] = 2;
        s.step[12][1] = 1;
        s.step[12][2] = 3;
        s.step[12][3] = 2;
        s.step[12][4] = 1;
        s.step[10][1] = 1;
        s.step[10][2] = 1;  // the chest's code
        s.step[10][3] = 2;  // the symbols set, crystal 15 taken; the letters still read CLEAR
        s.step[11][1] = 1;
        s.step[11][2] = 1;
        s.step[11][3] = 2;
        s.step[11][4] = 1;
        s.step[11][5] = 1;
        s.brifhtLevel_hall[1] = 1;
        s.brifhtLevel_hall[2] = 1;
        s.brifhtLevel_stage[5] = 0;
        s.brifhtLevel_stage[10] = 1;
        s.brifhtLevel_stage[11] = 1;
        ASSERT_TRUE(game->store->SAVE_EVENT(
            {SavePart::RoomAndForm, SavePart::View, SavePart::Items, SavePart::Notebook,
             SavePart::Keys, SavePart::HallLightsAndStory, SavePart::SoundSwitches,
             SavePart::StepCounters, SavePart::RoomLight, SavePart::HowtoPicture}));
        // The rows no part carries, as the first entries wrote them.
        for (int r : {1, 2, 5, 6, 9, 10, 11, 12, 13}) game->store->saveStageEntered(r);
        Harness::enter("hall");
        ASSERT_EQ(scene(), "hall");
        ASSERT_EQ(st().floor_flag, 2);
    }

    // ---- moving about ----
    void settle() {
        for (int i = 0; i < 20; ++i) {
            wait(50);
            if (e().alerts.open()) return;
            if (lineShown()) {
                tapMask();
            } else if (o().mask->visible &&
                       (o().mask_flag == "item" || o().mask_flag == "notebook" ||
                        o().mask_flag == "stage4_cage")) {
                tapMask();
            } else {
                return;
            }
        }
    }
    // A tap, then every line it brings closed and a pick-up's bag put away.
    void t(double x, double y) {
        tap(x, y);
        settle();
    }
    void right() {
        tap(285, 450);
        wait(600);
        settle();
    }
    void left() {
        tap(35, 450);
        wait(600);
        settle();
    }
    void down() {
        Harness::down();
        wait(50);
        settle();
    }
    // Until the scene is `name` or the views run out.
    void turnTo(const std::string& name) {
        for (int i = 0; i < 5 && scene() != name; ++i) right();
        ASSERT_EQ(scene(), name);
    }
    void fromHall(int room) {
        ASSERT_EQ(scene(), "hall");
        tap(kHallRoom[room].x, kHallRoom[room].y);
        wait(600);
        settle();
        ASSERT_EQ(scene(), "stage" + std::to_string(room) + ".view1");
    }
    void toFloor(int floor) {
        ASSERT_EQ(scene(), "hall");
        if (st().floor_flag == floor) return;
        tap(kStairsUp.x, kStairsUp.y);
        wait(2200);
        settle();
        ASSERT_EQ(st().floor_flag, floor);
    }
    // The exit door at (x, y), and OK.
    void leaveBy(double x, double y) {
        tap(x, y);
        ASSERT_TRUE(e().alerts.open()) << lastLine();
        ASSERT_EQ(alert(), "alert_getout | OK | Cancel");
        choose(1);
        wait(700);
        settle();
        ASSERT_EQ(scene(), "hall");
    }

    // ---- the bag ----
    void openBag() {
        tap(160, 445);
        ASSERT_EQ(o().mask_flag, "item");
    }
    // Taps an item's icon in the open bag, scrolling the row first when it lies off screen.
    void tapIcon(int item) {
        ASSERT_EQ(st().item_flag[item], 1) << "item " << item << " not carried";
        double x = o().item[item]->x - 30 - o().scrollView->scrollX();
        if (x < 20 || x > 300) {
            const double by = x - 180;
            rt.down(250, 370);
            rt.move(250 - by / 2, 370);
            rt.move(250 - by, 370);
            rt.up(250 - by, 370);
            x = o().item[item]->x - 30 - o().scrollView->scrollX();
        }
        tap(x, 370);
    }
    void select(int item) {
        if (st().itemSelect_flag == item) return;
        openBag();
        tapIcon(item);
        ASSERT_EQ(st().itemSelect_flag, item);
        tapMask();
        wait(50);
    }
    // Shows `shown` large, selects `with` and taps the large picture.
    void combine(int shown, int with) {
        openBag();
        tapIcon(shown);
        if (st().itemSelect_flag == shown && !o().itemView[shown]->visible) tapIcon(shown);
        ASSERT_TRUE(o().itemView[shown]->visible);
        tapIcon(with);
        ASSERT_EQ(st().itemSelect_flag, with);
        tap(160, 220);
        settle();
    }
    // The form button, the change run to its end.
    void changeForm() {
        const int before = settledForm(st().chara_flag);
        tap(100, 75);
        wait(3000);
        settle();
        ASSERT_EQ(st().chara_flag, before == 1 ? 2 : 1);
    }

    int step(int room, int k) { return st().step[room][k]; }
    // A close-up entered from its room view by the spot at (x, y).
    void closeUp(double x, double y, const std::string& name) {
        t(x, y);
        ASSERT_EQ(scene(), name);
    }
    void back(const std::string& name) {
        down();
        ASSERT_EQ(scene(), name);
    }

    // ---- room 14: the candle room ----
    void candleRoom() {
        toFloor(2);
        fromHall(14);
        select(8);
        for (double x : {80, 160, 240}) t(x, 220);  // candles 1, 3, 5: the left door
        ASSERT_EQ(step(14, 1), 1);
        t(240, 220);  // 5 out, 4 in: the right door too
        t(200, 220);
        ASSERT_EQ(step(14, 1), 3);
        right();
        ASSERT_EQ(scene(), "stage14.view2");
        t(120, 320);  // left door
        t(160, 380);  // memo 7
        ASSERT_EQ(st().notebook_flag[7], 1);
        t(160, 186);  // crystal switch 3
        down();
        t(200, 320);  // right door
        t(140, 330);  // crystal switch 2
        select(7);
        t(130, 200);  // the faint picture
        ASSERT_EQ(step(14, 5), 1);
        down();
        t(160, 200);  // the card buttons
        for (At c : {At{250, 250}, At{70, 250}, At{160, 160}, At{160, 334}, At{160, 160}})
            t(c.x, c.y);
        ASSERT_EQ(step(14, 4), 1);
        down();
        turnTo("stage14.view4");
        t(160, 190);  // the picture
        for (At k : {At{250, 225}, At{70, 225}, At{250, 225}, At{160, 300}, At{250, 225},
                     At{160, 140}, At{70, 225}})
            t(k.x, k.y);
        wait(300);
        ASSERT_EQ(step(14, 3), 1);
        select(9);
        t(200, 225);  // the cover off
        ASSERT_EQ(step(14, 3), 2);
        t(160, 225);  // crystal switch 1
        ASSERT_EQ(step(14, 2), 7);
        down();
        turnTo("stage14.view2");
        t(160, 200);
        t(160, 250);  // the crystal
        ASSERT_EQ(st().item_flag[16], 1);
        down();
        turnTo("stage14.view3");
        leaveBy(190, 300);
    }

    // ---- room 3: the dining room ----
    void diningRoomTable() {
        toFloor(1);
        fromHall(3);
        closeUp(190, 190, "stage3.view5");  // the end of the table
        t(60, 230);                         // the rose
        ASSERT_EQ(st().item_flag[24], 1);
        t(160, 320);  // memo 5
        ASSERT_EQ(st().notebook_flag[5], 1);
        t(160, 380);  // look down
        t(150, 290);  // the wine
        ASSERT_EQ(st().item_flag[25], 1);
        select(7);
        t(60, 280);  // the faint text under it
        down();
        back("stage3.view1");
        closeUp(220, 290, "stage3.view7");
        t(160, 180);  // the faint text by the pot
        ASSERT_EQ(step(3, 5), 3);
        back("stage3.view1");
        closeUp(90, 260, "stage3.view6");
        select(8);
        t(90, 200);  // the fire spot
        ASSERT_EQ(step(3, 3), 1);
        select(25);
        t(220, 300);  // wine on the powder
        ASSERT_EQ(step(3, 4), 1);
        ASSERT_EQ(st().item_flag[25], 1);  // still some for the kitchen
        t(225, 240);                       // the small crystal
        ASSERT_EQ(st().item_flag[26], 1);
        back("stage3.view1");
        closeUp(190, 190, "stage3.view5");
        t(160, 130);  // look up
        select(26);
        t(200, 210);  // into the eye socket
        ASSERT_EQ(st().item_flag[26], 2);
        down();
        back("stage3.view1");
        closeUp(160, 230, "stage3.view4");
        t(160, 250);  // the dial: 6 4 9 2
        const int code[4] = {6, 4, 9, 2};
        for (int k = 0; k < 4; ++k)
            for (int n = 0; n < code[k]; ++n) t(80.0 * (k + 1) - 40, 190);
        ASSERT_EQ(step(3, 2), 1);
        down();
        t(160, 250);  // the box opens
        t(160, 240);  // key 3
        ASSERT_EQ(st().key_flag[keyID_room2], 1);
        back("stage3.view1");
    }
    void kitchenDoor() {
        closeUp(30, 200, "stage3.view3");
        t(220, 265);  // the panel
        for (int k : {1, 4, 6, 7, 14, 15}) {
            const int r = (k + 3) / 4, c = k - 4 * (r - 1);
            t(60.0 + 40 * c, 150.0 + 40 * r);
        }
        ASSERT_EQ(step(3, 1), 1);
        down();
        tap(120, 300);
        ASSERT_EQ(alert(), "word_stage3_2 | OK | Cancel");
        choose(1);
        wait(600);
        settle();
        ASSERT_EQ(scene(), "stage4.view1");
    }

    // ---- room 4: the kitchen ----
    void kitchen() {
        closeUp(110, 330, "stage4.view6");  // the recipe
        t(140, 250);
        t(140, 325);
        for (int page = 0; page < 5; ++page) t(160, 260);
        ASSERT_EQ(step(4, 1), 1);
        back("stage4.view1");
        closeUp(80, 170, "stage4.view4");  // the stove
        select(25);
        t(160, 200);  // wine in the pot
        t(110, 360);  // the knob
        ASSERT_EQ(step(4, 1), 3);
        ASSERT_EQ(st().item_flag[25], 2);  // the second pour used it up
        back("stage4.view1");
        closeUp(30, 300, "stage4.view3");  // the cupboard: lower, upper, upper, lower, lower
        for (At p : {At{225, 294}, At{225, 194}, At{225, 194}, At{225, 294}, At{225, 294}})
            t(p.x, p.y);
        ASSERT_EQ(step(4, 5), 1);
        t(120, 250);
        t(160, 290);  // the garlic
        ASSERT_EQ(st().item_flag[27], 1);
        back("stage4.view1");
        closeUp(150, 190, "stage4.view5");  // the water
        t(100, 240);                        // the bottle off the scale
        ASSERT_EQ(st().item_flag[28], 1);
        for (At p :
             {At{240, 280}, At{240, 280}, At{40, 150}, At{160, 140}, At{240, 280}, At{160, 140}})
            t(p.x, p.y);
        ASSERT_EQ(step(4, 2), 900);
        back("stage4.view1");
        closeUp(290, 150, "stage4.view7");  // the plate
        t(160, 200);                        // the bone; the cage drops
        ASSERT_EQ(st().item_flag[29], 1);
        select(28);
        t(160, 200);  // the bottle in its place
        ASSERT_EQ(st().item_flag[28], 2);
        right();
        t(160, 230);  // the way back
        wait(100);
        ASSERT_EQ(scene(), "stage4.view1");
        closeUp(80, 170, "stage4.view4");
        select(27);
        t(160, 200);
        select(29);
        t(160, 200);
        ASSERT_EQ(step(4, 1), 4);
        t(60, 280);  // the extract
        ASSERT_EQ(st().item_flag[30], 1);
        back("stage4.view1");
        right();
        ASSERT_EQ(scene(), "stage4.view2");
        tap(190, 300);
        ASSERT_EQ(alert(), "alert_getout | OK | Cancel");
        choose(1);
        wait(600);
        settle();
        ASSERT_EQ(scene(), "stage3.view1");
        right();
        ASSERT_EQ(scene(), "stage3.view2");
        leaveBy(190, 300);
    }

    // ---- room 7: the curtain room ----
    void curtainRoom() {
        fromHall(7);
        turnTo("stage7.view3");
        t(90, 230);  // the cover opens the panel
        for (int k : {2, 3, 7, 8, 10, 12})
            t(100.0 + 40 * ((k - 1) % 4), 190.0 + 40 * ((k - 1) / 4));
        ASSERT_EQ(step(7, 1), 1);
        down();
        t(90, 230);  // light off: the curtain's secret
        ASSERT_EQ(st().brifhtLevel_stage[7], 0);
        t(90, 230);  // and on again, or form 1 cannot turn
        ASSERT_EQ(st().brifhtLevel_stage[7], 1);
        left();
        ASSERT_EQ(scene(), "stage7.view2");
        t(260, 150);  // the rope, held down by the padlock
        select(3);
        rt.down(160, 200);
        rt.up(160, 200);
        settle();
        ASSERT_EQ(st().item_flag[3], 2);
        select(2);  // and the padlock taken back for the secret room
        t(170, 370);
        ASSERT_EQ(st().item_flag[3], 1);
        down();
        t(160, 285);  // the covered dial: 5 9 6 0
        for (auto [k, n] : {std::pair{1, 5}, std::pair{2, 9}, std::pair{3, 6}})
            for (int i = 0; i < n; ++i) t(80.0 * k - 40, 250);
        ASSERT_EQ(step(7, 2), 1);
        down();
        t(160, 285);  // the cover opens
        t(160, 300);  // the button
        ASSERT_EQ(st().item_flag[32], 1);
        left();
        ASSERT_EQ(scene(), "stage7.view1");
        t(110, 180);  // the device
        select(32);
        t(160, 340);
        ASSERT_EQ(st().item_flag[32], 2);
        for (int k : {3, 1, 3, 2, 2, 1}) t(k == 1 ? 80 : k == 2 ? 240 : 160, k == 3 ? 340 : 200);
        ASSERT_EQ(step(7, 2), 2);
        t(160, 260);  // crystal 14
        ASSERT_EQ(st().item_flag[14], 1);
        down();
        turnTo("stage7.view3");
        leaveBy(230, 380);
    }

    // ---- room 8: the secret room, through room 10's fireplace ----
    void throughTheFireplace() {
        toFloor(2);
        changeForm();  // the passage takes form 2
        fromHall(10);
        t(160, 240);  // the fireplace's back wall: CLEAR to SMITH
        ASSERT_EQ(sub(), 4);
        const int taps[5] = {16, 1, 4, 19, 16};
        for (int k = 1; k <= 5; ++k)
            for (int i = 0; i < taps[k - 1]; ++i) t(40 + 40.0 * k, 240);
        tap(160, 295);  // enter: the wall rises
        ASSERT_EQ(step(10, 3), 3);
        wait(1800);
        settle();
        tap(160, 240);
        ASSERT_EQ(alert(), "word_stage10_1_2 | OK | Cancel");
        choose(1);
        wait(1200);
        settle();
        ASSERT_EQ(scene(), "stage8.view1");
    }
    void secretRoom() {
        turnTo("stage8.view3");
        select(9);
        t(40, 180);  // the key cover
        ASSERT_EQ(step(8, 1), 1);
        t(40, 210);  // the key
        ASSERT_EQ(st().item_flag[34], 1);
        t(160, 360);  // the wall buttons: L L R R R L R
        for (char c : std::string("LLRRRLR")) t(c == 'L' ? 100 : 220, 240);
        ASSERT_EQ(step(8, 2), 1);
        down();
        turnTo("stage8.view2");
        select(34);
        t(160, 235);  // the keyhole
        ASSERT_EQ(st().item_flag[34], 2);
        constexpr double eye[6][2] = {{160, 150}, {80, 200},  {240, 200},
                                      {80, 270},  {240, 270}, {160, 320}};
        auto eyes = [&](std::initializer_list<int> taps) {
            int i = 0;
            for (int n : taps) {
                for (int k = 0; k < n; ++k) t(eye[i][0], eye[i][1]);
                ++i;
            }
        };
        eyes({0, 1, 2, 3, 3, 0});  // the drug's code
        ASSERT_EQ(step(8, 2), 2);
        eyes({4, 1, 4, 3, 2, 2});  // the floor's, one on from the new look
        ASSERT_EQ(step(8, 1), 2);
        turnTo("stage8.view1");
        t(110, 180);  // the drug
        ASSERT_EQ(st().item_flag[35], 1);
        combine(30, 35);  // the kitchen's extract and the drug: the cure
        ASSERT_EQ(st().item_flag[36], 1);
        ASSERT_EQ(st().item_flag[30], 2);
        ASSERT_EQ(st().item_flag[35], 2);
        tap(125, 310);  // the open floor
        ASSERT_EQ(alert(), "word_stage8_2 | OK | Cancel");
        choose(1);
        wait(1200);
        ASSERT_EQ(scene(), "stage8.view4");
        select(3);
        t(100, 320);  // the padlock on the column's foot
        ASSERT_EQ(st().item_flag[3], 3);
        tap(35, 450);
        wait(1200);
        ASSERT_EQ(scene(), "stage8.view1");
        turnTo("stage8.view3");
        tap(160, 190);  // the passage back
        ASSERT_EQ(alert(), "word_stage8_1 | OK | Cancel");
        choose(1);
        wait(1200);
        settle();
        ASSERT_EQ(scene(), "stage10.view1");
        turnTo("stage10.view3");
        leaveBy(190, 300);
    }

    // ---- room 15: the knife room ----
    void knifeRoomNightWork() {
        ASSERT_EQ(settledForm(st().chara_flag), 2);
        fromHall(15);
        t(125, 260);  // the horn, twice
        t(125, 260);
        ASSERT_EQ(step(15, 1), 1);
        t(105, 210);  // the paper, taken by its top
        t(160, 120);
        ASSERT_EQ(st().item_flag[22], 1);
        turnTo("stage15.view4");
        t(160, 250);  // the mirror's dials: 2 7 4
        for (auto [y, n] : {std::pair{170.0, 2}, std::pair{250.0, 7}, std::pair{330.0, 4}})
            for (int i = 0; i < n; ++i) t(160, y);
        ASSERT_EQ(step(15, 2), 1);
        down();
        turnTo("stage15.view2");
        t(160, 280);  // the wall, as the mirror shows it
        for (int c : {2, 4, 6, 9, 11}) t(c <= 6 ? 128 : 192, 110 + 40.0 * ((c - 1) % 6 + 1));
        ASSERT_EQ(step(15, 2), 2);
        down();
        turnTo("stage15.view3");
        t(140, 300);  // the knob, twice
        t(140, 300);
        ASSERT_EQ(st().item_flag[21], 1);
    }
    void knifeRoomDayWork() {
        changeForm();
        turnTo("stage15.view4");
        select(8);
        t(260, 140);  // the candle: the fifth condition
        ASSERT_EQ(step(15, 3), 1);
        wait(2200);  // the cover rises
        turnTo("stage15.view1");
        t(160, 200);  // the knife
        ASSERT_EQ(st().item_flag[23], 1);
        turnTo("stage15.view3");
        select(21);
        t(140, 300);  // the knob back on the door
        ASSERT_EQ(st().item_flag[21], 0);
        leaveBy(200, 200);
    }

    // ---- room 9: the last three crystals ----
    void clockRoomCrystals() {
        fromHall(9);
        turnTo("stage9.view3");
        for (int c : {14, 15}) {
            select(c);
            t(90, 220);
            ASSERT_EQ(st().item_flag[c], 2);
        }
        select(16);
        tap(90, 220);
        wait(600);  // the house shakes
        settle();
        ASSERT_EQ(st().item_flag[16], 2);
        ASSERT_EQ(st().game_step, 7);
        ASSERT_TRUE(has("line 1 word_stage9_20"));
        leaveBy(190, 300);
    }
    void thirdFloorStairs() {
        toFloor(1);
        tap(kStairsTop.x, kStairsTop.y);
        ASSERT_EQ(lastLine(), "line 1 word_new_floor");
        settle();
        ASSERT_EQ(st().game_step, 8);
    }
};

}  // namespace

TEST(PlaythroughMiddle, FromThePianoRoomToTheThirdFloorStairs) {
    Middle p;
    p.startAfterThePianoRoom();
    ASSERT_NO_FATAL_FAILURE(p.candleRoom());
    ASSERT_NO_FATAL_FAILURE(p.diningRoomTable());
    ASSERT_NO_FATAL_FAILURE(p.kitchenDoor());
    ASSERT_NO_FATAL_FAILURE(p.kitchen());
    ASSERT_NO_FATAL_FAILURE(p.curtainRoom());
    ASSERT_NO_FATAL_FAILURE(p.throughTheFireplace());
    ASSERT_NO_FATAL_FAILURE(p.secretRoom());
    ASSERT_NO_FATAL_FAILURE(p.knifeRoomNightWork());
    ASSERT_NO_FATAL_FAILURE(p.knifeRoomDayWork());
    ASSERT_NO_FATAL_FAILURE(p.clockRoomCrystals());
    ASSERT_NO_FATAL_FAILURE(p.thirdFloorStairs());

    // The checkpoint, in the state and in the store.
    const GameState& s = p.st();
    EXPECT_EQ(s.game_step, 8);
    EXPECT_EQ(p.row("GAME_STEP", "FLAG", 3), 8);
    EXPECT_EQ(p.row("GAME_STEP", "FLAG", 2), 1);  // the second floor stays lit
    for (int c : {13, 14, 15, 16}) {
        EXPECT_EQ(s.item_flag[c], 2) << c;
        EXPECT_EQ(p.row("ITEM", "FLAG", c), 2) << c;
    }
    for (int m : {5, 7}) {
        EXPECT_EQ(s.notebook_flag[m], 1) << m;
        EXPECT_EQ(p.row("NOTEBOOK", "FLAG", m), 1) << m;
    }
    EXPECT_EQ(s.item_flag[23], 1);
    EXPECT_EQ(p.row("ITEM", "FLAG", 23), 1);
    // What the endings read later: the padlock on the column and the cure carried.
    EXPECT_EQ(s.item_flag[3], 3);
    EXPECT_EQ(p.row("ITEM", "FLAG", 3), 3);
    EXPECT_EQ(s.item_flag[36], 1);  // the cure, mixed in the bag
    EXPECT_EQ(p.row("ITEM", "FLAG", 36), 1);
    EXPECT_EQ(s.key_flag[keyID_room2], 1);
    // Every item, key and memo row, and the counters of the rooms played, as the state has them.
    for (int n = 1; n <= item_count; ++n)
        EXPECT_EQ(p.row("ITEM", "FLAG", n), s.item_flag[n]) << "item " << n;
    for (int k = 1; k <= key_count; ++k)
        EXPECT_EQ(p.row("KEY", "FLAG", k), s.key_flag[k]) << "key " << k;
    for (int m = 1; m <= notebook_count; ++m)
        EXPECT_EQ(p.row("NOTEBOOK", "FLAG", m), s.notebook_flag[m]) << "memo " << m;
    for (int r : {3, 4, 7, 8, 9, 14, 15})
        for (int k = 1; k <= step_count[r]; ++k)
            EXPECT_EQ(p.row("STEP", "FLAG", k, r), s.step[r][k])
                << "room " << r << " counter " << k;

    // A cold start from that store is at the same point of the story.
    HarnessOptions again = withArt();
    again.data_dir = p.dir;
    Harness cold(again);
    cold.game->store->LOAD_EVENT();
    const GameState& c = cold.st();
    EXPECT_EQ(c.game_step, 8);
    EXPECT_EQ(c.item_flag, s.item_flag);
    EXPECT_EQ(c.key_flag, s.key_flag);
    EXPECT_EQ(c.notebook_flag, s.notebook_flag);
    EXPECT_EQ(c.brifhtLevel_hall, s.brifhtLevel_hall);
    for (int r : {3, 4, 7, 8, 9, 14, 15})
        EXPECT_EQ(c.brifhtLevel_stage[r], s.brifhtLevel_stage[r]) << r;
}
