#include "game/frame/sound.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

struct Room6 : RoomHarness {
    explicit Room6(const HarnessOptions& o = {}) : RoomHarness(6, o) {}
    // View 1.
    void drawer() { tap(90, 370); }      // the shut drawer
    void openDrawer() { tap(90, 316); }  // the open drawer, 54 higher
    void closeUp() { tap(200, 330); }    // clear of the memo and the character
    // View 2.
    void cabinet() { tap(130, 320); }
    void dialSpot() { tap(140, 235); }
    // Turns digit k (1..4) on `n` times.
    void turn(int k, int n) {
        for (int i = 0; i < n; ++i) tap(80.0 * k - 40, 250);
    }
    void dialTo(std::array<int, 4> from, std::array<int, 4> to) {
        for (int k = 1; k <= 4; ++k) turn(k, (to[k - 1] - from[k - 1] + 10) % 10);
    }
    // View 3.
    void spotA() { tap(170, 210); }
    void spotB() { tap(80, 200); }
    int wallShown() {
        for (int n = 1; n <= 3; ++n)
            if (pictureShown("stage6/img/bg/bg_3_" + std::to_string(n) + ".jpg")) return n;
        return 0;
    }
};

}  // namespace

TEST(Room6, DrawerPaperAndCloseUp) {
    Room6 r;
    r.enter(1);
    EXPECT_EQ(r.sub(), 1);
    EXPECT_FALSE(r.downShown());
    r.drawer();
    EXPECT_EQ(r.sub(), 2);
    EXPECT_TRUE(r.viewButtonsShown());  // a drawer is no close-up
    EXPECT_FALSE(r.lineShown());        // and makes no sound
    EXPECT_EQ(r.count(se(hikizuriSE)), 0);
    r.tap(90, 380);  // the paper
    EXPECT_EQ(r.lastLine(), line("word_stage6_4"));
    EXPECT_EQ(r.st().item_flag[6], 1);
    EXPECT_EQ(r.st().itemSelect_flag, 6);
    EXPECT_EQ(r.row("ITEM", "FLAG", 6), 1);
    r.closeAll();
    r.tap(90, 380);  // taken: where it lay, nothing answers
    EXPECT_FALSE(r.lineShown());
    r.openDrawer();
    EXPECT_EQ(r.sub(), 1);
    r.openDrawer();  // the spot went back down
    EXPECT_EQ(r.sub(), 1);

    r.closeUp();
    EXPECT_EQ(r.sub(), 3);
    EXPECT_TRUE(r.viewButtonsHidden());
    EXPECT_TRUE(r.downShown());
    EXPECT_FALSE(r.find("memo")->shown());
    r.drawer();  // where the drawer lies in the room view: nothing
    EXPECT_EQ(r.sub(), 3);
    EXPECT_FALSE(r.lineShown());
    r.tap(160, 180);  // the glass
    EXPECT_EQ(r.lastLine(), line("word_stage6_3"));
    EXPECT_EQ(r.st().item_flag[7], 1);
    r.closeAll();
    r.down();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.viewButtonsShown());
    EXPECT_FALSE(r.downShown());
    EXPECT_TRUE(r.find("memo")->shown());

    // Taken once only: the next visit draws neither.
    r.revisit(1);
    r.drawer();
    EXPECT_FALSE(r.pictureShown("stage6/img/object/paper.png"));
    r.openDrawer();
    r.closeUp();
    EXPECT_FALSE(r.pictureShown("img/item/item_7.png"));
}

TEST(Room6, CloseUpFromTheOpenDrawerComesBackShut) {
    Room6 r;
    r.enter(1);
    r.drawer();
    ASSERT_EQ(r.sub(), 2);
    r.closeUp();
    EXPECT_EQ(r.sub(), 3);
    r.down();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.pictureShown("stage6/img/bg/bg_1_1.jpg"));
    r.drawer();  // one tap opens it again
    EXPECT_EQ(r.sub(), 2);
}

TEST(Room6, MemoThree) {
    Room6 r;
    r.enter(1);
    r.tap(230, 390);
    EXPECT_EQ(r.lastLine(), line("get_notebook"));
    r.closeLine();  // get_memo_3 files it and opens the notebook
    EXPECT_EQ(r.st().notebook_flag[3], 1);
    EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 3), 1);
    EXPECT_FALSE(r.find("memo")->shown());
    r.closeAll();
    // Back from the close-up it stays gone, and the next visit does not draw it.
    r.closeUp();
    r.down();
    EXPECT_FALSE(r.find("memo")->shown());
    r.revisit(1);
    EXPECT_FALSE(r.find("memo")->shown());
}

TEST(Room6, CabinetOpensByTheDigitsAsTheyStand) {
    Room6 r;
    r.enter(2);
    EXPECT_FALSE(r.downShown());
    r.cabinet();
    EXPECT_EQ(r.lastLine(), line("word_stage6_5_1"));
    EXPECT_EQ(r.count(se(gatyaSE)), 1);
    r.closeLine();

    r.dialSpot();
    EXPECT_EQ(r.sub(), 4);
    EXPECT_TRUE(r.viewButtonsHidden());
    EXPECT_TRUE(r.downShown());
    r.trace.clear();
    r.dialTo({0, 0, 0, 0}, {3, 7, 4, 5});
    // The match is told at once; nothing opens in the close-up.
    EXPECT_EQ(r.lines(), std::vector<std::string>{line("word_stage6_5_2")});
    EXPECT_EQ(r.count(se(lockSE)), 1);
    EXPECT_EQ(r.sub(), 4);
    r.closeLine();
    r.cabinet();  // the cabinet's place in the close-up: the dial's band does not reach it
    EXPECT_EQ(r.sub(), 4);
    r.down();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.viewButtonsShown());
    EXPECT_FALSE(r.downShown());

    r.trace.clear();
    r.cabinet();  // drawer A
    EXPECT_EQ(r.sub(), 2);
    EXPECT_EQ(r.count(se(hikizuriSE)), 1);
    EXPECT_FALSE(r.lineShown());
    r.tap(90, 300);  // the lighter
    EXPECT_EQ(r.lastLine(), line("word_stage6_6"));
    EXPECT_EQ(r.st().item_flag[8], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 8), 1);
    r.closeAll();
    r.cabinet();  // shuts it
    EXPECT_EQ(r.sub(), 1);

    r.dialSpot();
    r.dialTo({3, 7, 4, 5}, {8, 0, 9, 6});
    EXPECT_EQ(r.lastLine(), line("word_stage6_5_2"));
    r.closeLine();
    r.down();
    r.cabinet();  // drawer B
    EXPECT_EQ(r.sub(), 3);
    r.trace.clear();
    r.tap(90, 340);  // the key
    EXPECT_EQ(r.lastLine(), line("word_stage6_7"));
    EXPECT_EQ(r.count(se(getSE)), 1);
    EXPECT_EQ(r.st().key_flag[keyID_piano], 1);
    EXPECT_EQ(r.row("KEY", "FLAG", keyID_piano), 1);
    EXPECT_EQ(r.g().wordFlag(), "get_key");
    r.closeAll();
    r.cabinet();
    EXPECT_EQ(r.sub(), 1);

    // A new visit: drawers shut, dial at 0000, the cabinet locked; what was taken stays taken.
    r.revisit(2);
    EXPECT_EQ(r.sub(), 1);
    r.cabinet();
    EXPECT_EQ(r.lastLine(), line("word_stage6_5_1"));
    r.closeLine();
    r.dialSpot();
    r.dialTo({0, 0, 0, 0}, {8, 0, 9, 6});
    r.closeLine();
    r.down();
    r.cabinet();
    EXPECT_FALSE(r.pictureShown("img/item/key.png"));
}

TEST(Room6, DialBandsAndWrongCodes) {
    Room6 r;
    r.enter(2);
    r.dialSpot();
    struct Case {
        double x;
        int digit;
    };
    for (Case c : {Case{0, 1}, Case{80, 1}, Case{80.5, 2}, Case{160, 2}, Case{240, 3},
                   Case{240.5, 4}, Case{330, 4}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(rooms::Dial::digitFor(c.x), c.digit);
    }
    r.trace.clear();
    r.turn(1, 13);  // 9 wraps to 0: digit 1 reads 3
    r.turn(2, 7);
    r.turn(3, 4);
    r.turn(4, 4);  // 3-7-4-4: no feedback
    EXPECT_TRUE(r.lines().empty());
    EXPECT_EQ(r.count(se(lockSE)), 0);
    r.turn(4, 1);
    EXPECT_EQ(r.lastLine(), line("word_stage6_5_2"));
    // Nothing about the dial is saved.
    EXPECT_EQ(r.row("STEP", "FLAG", 1, 6), 0);
}

TEST(Room6, WallSpots) {
    struct Case {
        const char* spot;
        int selected;
        int step_before;
        const char* line;
        int step_after;
    };
    const Case cases[] = {
        {"A", 0, 0, "word_stage6_1_0", 0}, {"A", 8, 0, "word_stage6_1_0", 0},
        {"A", 7, 0, "word_stage6_1_3", 1}, {"A", 7, 1, "word_stage6_1_1", 1},
        {"A", 0, 2, "word_stage6_1_2", 2}, {"A", 7, 2, "word_stage6_1_2", 2},
        {"B", 0, 0, "word_stage6_2_1", 0}, {"B", 7, 1, "word_stage6_2_1", 1},
        {"B", 8, 0, "word_stage6_2_2", 2}, {"B", 8, 1, "word_stage6_2_2", 2},
        {"B", 8, 2, "word_stage6_2_0", 2}, {"B", 0, 2, "word_stage6_2_0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spot) + " item " + std::to_string(c.selected) + " step " +
                     std::to_string(c.step_before));
        Room6 r;
        r.st().step[6][1] = c.step_before;
        if (c.selected) r.select(c.selected);
        r.enter(3);
        EXPECT_EQ(r.wallShown(), c.step_before + 1);
        if (c.spot[0] == 'A')
            r.spotA();
        else
            r.spotB();
        EXPECT_EQ(r.lastLine(), line(c.line));
        EXPECT_EQ(r.st().step[6][1], c.step_after);
        EXPECT_EQ(r.wallShown(), c.step_after + 1);
        const bool changed = c.step_after != c.step_before;
        EXPECT_EQ(r.count(se(getSE)), changed ? 1 : 0);
        if (changed) {
            EXPECT_EQ(r.row("STEP", "FLAG", 1, 6), c.step_after);
        }
        // The glass and the flame stay in the bag, still selected.
        EXPECT_EQ(r.st().itemSelect_flag, c.selected);
        if (c.selected) {
            EXPECT_EQ(r.st().item_flag[c.selected], 1);
        }
    }
}

TEST(Room6, DoorHasNoRule) {
    Room6 r;
    r.st().brifhtLevel_hall[1] = 0;  // even a dark floor does not turn form 1 back here
    r.enter(3);
    r.tap(190, 330);
    EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
    r.choose(2);
    EXPECT_EQ(r.scene(), "stage6.view3");
    EXPECT_TRUE(r.viewButtonsShown());
    r.tap(190, 330);
    r.choose(1);
    r.wait(600);
    EXPECT_EQ(r.scene(), "hall");
}

TEST(Room6, EveryPictureIsDrawn) {
    Room6 r({.roots = Roots::ArtOnly});
    std::vector<std::string> missing;
    for (int step : {0, 1, 2}) {
        r.st().step[6][1] = step;
        for (int v = 1; v <= 3; ++v) {
            r.enter(v);
            for (auto& m : r.undrawn()) missing.push_back(m);
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
