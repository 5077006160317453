// Room 3, the dining room: the table's close-up spots, the exit door, the kitchen door's
// lights-out lock and passage, the box dial with key 3, and the close-ups of the table (rose,
// memo 5, wine, crystal, eye socket, text panels, fire spot, pan, soup pot and game over 3).
#include <set>

#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Panel cell k (1..16, row by row) at its centre.
std::pair<double, double> cellCentre(int k) {
    // Integer division gives the row and what is left gives the column. Cell 6 has r = 9 / 4 = 2
    // and c = 6 - 4 = 2, so its centre is (140, 230). The grid runs from (100, 190) for cell 1 to
    // (220, 310) for cell 16.
    const int r = (k + 3) / 4, c = k - 4 * (r - 1);
    return {60.0 + 40 * c, 150.0 + 40 * r};
}

// Room 3 with the dining key already held. The helpers reach the close-ups without tapping the
// table and read the result back from the pictures, so a test checks what is drawn as well as the
// stored flags.
struct Room3 : RoomHarness {
    explicit Room3(const HarnessOptions& o = {}) : RoomHarness(3, o) {
        st().key_flag[keyID_dining] = 1;
    }
    // View 1 from the hall, then the close-up `v` (3..7) as its spot opens it.
    void closeUp(int v) {
        // View 1 is entered first, so each call is a complete new visit. The trace is cleared
        // last: sounds and lines from before the close-up, or from its entry, cannot satisfy a
        // later check.
        enterRoom(3, 1, "hall");
        enterNow("stage3.view" + std::to_string(v), {{"old_scene_ID", "stage3.view1"}});
        trace.clear();
    }
    // A tap whose line (if any) is closed; returns the line's trace entry or "".
    std::string say(double x, double y) {
        // The mark is set before the tap, so a line left in the trace by an earlier tap is never
        // returned. If one tap brings several lines, the last one wins.
        const size_t m = mark();
        tap(x, y);
        std::string out;
        for (auto& t : since(m))
            if (t.rfind("line ", 0) == 0) out = t;
        // The line must go first, because the mask is only looked at after closing it. A mask that
        // belongs to an open alert is left alone, so the alert still waits for the test's answer.
        if (lineShown()) closeLine();
        if (o().mask->visible && !rt.e().alerts.open()) tapMask();  // the bag after a pick-up
        return out;
    }
    // False both for a hidden object and for one that was not built at all, so a test for "not
    // shown" does not tell the two apart.
    bool shown(const std::string& name) {
        auto* o = find(name);
        return o && o->visible;
    }
    // Unlike shown(), this needs the object to exist, since the result of find() is used
    // unchecked. `in` names the scene to search when it is not the current one.
    double alpha(const std::string& name, const std::string& in = "") {
        return find(name, in)->alpha;
    }

    // The panel lock.
    void press(int k) {
        // Tapping a cell of a solved panel brings a line. It is closed here so that the next press
        // does not meet it; the trace still holds it for the checks.
        auto [x, y] = cellCentre(k);
        tap(x, y);
        if (lineShown()) closeLine();
    }
    // The lit cells are read from the visible "on_k" pictures and not from game state, so a
    // pattern that is right in memory but drawn wrongly still fails.
    std::set<int> onCells() {
        std::set<int> out;
        for (int k = 1; k <= 16; ++k)
            if (shown("on_" + std::to_string(k))) out.insert(k);
        return out;
    }
    std::string tries() { return dynamic_cast<eng::Text*>(find("tries"))->text; }
    // Opens the panel from the door (close-up 3, sub-view 1).
    void openPanel() { tap(220, 265); }

    // The box dial: taps the digits from the row's start to `code`.
    void dial(std::array<int, 4> code) {
        // Each tap raises a digit by one, so the result equals `code` only if the dial stands at 0
        // 0 0 0. The digits lie at x = 40, 120, 200 and 280; {6, 4, 9, 2} takes 21 taps.
        for (int k = 0; k < 4; ++k)
            for (int n = 0; n < code[static_cast<size_t>(k)]; ++n) tap(80.0 * (k + 1) - 40, 190);
    }
};

// The pattern at the start of a series: all cells but the four corners 1, 4, 13 and 16.
const std::set<int> kStart = {2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15};
// The text the panel shows for n tries left. The circle takes more than one byte in UTF-8, so it
// is appended as a string and not repeated as a char.
std::string circles(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "○";
    return s;
}

}  // namespace

// Walks the spots of view 1 one by one, each from a new harness. Most open a close-up, the last
// only says a line, and the target string decides which set of checks applies.
TEST(Room3, TableSpotsOpenTheirCloseUpsAndTheDownButtonComesBack) {
    struct Case {
        double x, y;
        const char* to;  // a scene, or a line key
    };
    const Case cases[] = {
        {30, 200, "stage3.view3"},  {190, 190, "stage3.view5"},  {90, 260, "stage3.view6"},
        {220, 290, "stage3.view7"}, {190, 250, "stage3.view4"},  // the box lies above close-up 7
        {160, 230, "stage3.view4"}, {220, 310, "word_stage3_6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Room3 r;
        r.enterRoom(3, 1, "hall");
        EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
        r.tap(c.x, c.y);
        const std::string to = c.to;
        // A prefix test: a target starting with "stage3." is a scene, anything else is the key of
        // a line.
        if (to.rfind("stage3.", 0) == 0) {
            EXPECT_TRUE(r.has("scene " + to + " none 0"));
            // The change has no effect and no duration, so a single frame is enough to arrive; the
            // fades elsewhere need a wait.
            r.rt.frames(1);
            ASSERT_EQ(r.scene(), to);
            // Room and view stay at 3 and 1 inside a close-up. Only the ring buttons go, and they
            // must be back once the down button has returned to view 1.
            EXPECT_EQ(r.st().stage, 3);
            EXPECT_EQ(r.st().view, 1);
            EXPECT_FALSE(r.o().leftBtn->visible);
            EXPECT_FALSE(r.has(kRoomMusic));
            EXPECT_EQ(r.count("console SAVE_EVENT"),
                      0);  // a close-up never becomes the resume place
            r.down();
            r.rt.frames(1);
            EXPECT_EQ(r.scene(), "stage3.view1");
            EXPECT_TRUE(r.o().leftBtn->visible);
            EXPECT_TRUE(r.o().rightBtn->visible);
        } else {
            EXPECT_EQ(r.lastLine(), line(to));
            EXPECT_EQ(r.scene(), "stage3.view1");
        }
    }
}

TEST(Room3, ViewOneShowsTheFireLightAndSavesRoomAndViewWhenReachedFromTheKitchen) {
    Room3 r;
    r.enterRoom(3, 1, "hall");
    EXPECT_FALSE(r.shown("light"));
    // The fire flag is set after the first entry and before the second, so the light can only
    // appear because view 1 reads the flag when it is entered.
    r.st().step[3][3] = 1;
    // Header and ring buttons are hidden by hand, which is how the passage between the two rooms
    // leaves them. The checks below then show that view 1 itself brings them back.
    r.g().visible_header(false);
    r.g().visible_leftBtn_rightBtn(false, false);
    r.enterNow("stage3.view1", {{"old_scene_ID", "stage4.view2"}, {"passage", "kitchen"}});
    EXPECT_TRUE(r.shown("light"));
    EXPECT_EQ(r.row("SAVE", "STAGE", 1), 3);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
    EXPECT_TRUE(r.o().header_bg->visible);
    EXPECT_TRUE(r.o().leftBtn->visible);
    EXPECT_FALSE(r.has(kRoomMusic));
}

TEST(Room3, ExitDoorHasNoRule) {
    Room3 r;
    // Form 2 is set on purpose: the door asks its question and lets the player out whatever the
    // form.
    r.st().chara_flag = 2;
    r.enterRoom(3, 2, "hall");
    r.tap(190, 300);
    ASSERT_EQ(r.alert(), "alert_getout | OK | Cancel");
    r.choose(1);
    r.wait(600);
    EXPECT_EQ(r.scene(), "hall");
}

// Solves the panel with four different sets, the first one out of order. Order does not matter,
// because switching a cell twice cancels out and only the number of switches per cell counts.
TEST(Room3, EachSixCellSetSolvesThePanelOnTheSixthPress) {
    const std::vector<std::vector<int>> sets = {
        {13, 1, 12, 6, 10, 8},  // {1, 6, 8, 10, 12, 13} in another order
        {1, 4, 6, 7, 14, 15},
        {2, 3, 10, 11, 13, 16},
        {4, 5, 7, 9, 11, 16},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.front());
        Room3 r;
        r.closeUp(3);
        r.openPanel();
        ASSERT_EQ(r.sub(), 2);
        EXPECT_EQ(r.onCells(), kStart);
        EXPECT_EQ(r.tries(), circles(6));
        // Stops one short of the end, so five presses leave one circle and no solution. The sixth
        // is made separately, after the trace is cleared, to see exactly what it sets off.
        for (size_t i = 0; i + 1 < set.size(); ++i) r.press(set[i]);
        EXPECT_EQ(r.tries(), circles(1));
        EXPECT_EQ(r.st().step[3][1], 0);
        r.trace.clear();
        r.press(set.back());
        // The solving press still makes the normal press sound, then the success sound and the
        // line. No miss sound may follow, although this press also spends the last try.
        EXPECT_TRUE(r.inOrder({se(setSE), se(getSE), line("word_stage3_1_3")}));
        EXPECT_FALSE(r.has(se(missSE)));
        EXPECT_EQ(r.tries(), "OPEN");
        EXPECT_EQ(r.st().step[3][1], 1);
        EXPECT_EQ(r.row("STEP", "FLAG", 1, 3), 1);
        for (int k = 1; k <= 16; ++k) EXPECT_TRUE(r.shown("solved_" + std::to_string(k)));
        // Solved means all lit, not all dark. If every cell switches itself and its side
        // neighbours, as cell 1 does, then 1, 6, 8, 10, 12 and 13 switch each corner once and the
        // other cells twice or not at all, which fills the four gaps of kStart. The "on" pictures
        // then give way to the "solved" ones, so this set is empty.
        EXPECT_TRUE(r.onCells().empty());
        // Solved: a press only says so.
        r.trace.clear();
        r.press(6);
        EXPECT_EQ(r.lines(), std::vector<std::string>{line("word_stage3_1_2")});
        EXPECT_FALSE(r.has(se(setSE)));
        r.down();
        EXPECT_EQ(r.sub(), 1);
        EXPECT_TRUE(r.shown("clear_panel"));
    }
}

TEST(Room3, SpentSeriesStartsAgainAndTriesOutlastGoingBackToTheDoor) {
    Room3 r;
    r.closeUp(3);
    r.openPanel();
    r.press(1);
    // Cell 1 switches itself and its neighbours 2 and 5.
    EXPECT_EQ(r.onCells(), std::set<int>({1, 3, 6, 7, 8, 9, 10, 11, 12, 14, 15}));
    // With cell 1 these make five presses, so one try is left.
    for (int k : {2, 3, 5, 9}) r.press(k);
    EXPECT_EQ(r.tries(), circles(1));
    // Back at the door and into the panel again: the start pattern, but one try left.
    r.down();
    EXPECT_EQ(r.sub(), 1);
    r.openPanel();
    EXPECT_EQ(r.onCells(), kStart);
    EXPECT_EQ(r.tries(), circles(1));
    r.trace.clear();
    // The sixth press fails: the miss sound follows the press sound, and both the tries and the
    // pattern go back to the start.
    r.press(16);
    EXPECT_TRUE(r.inOrder({se(setSE), se(missSE)}));
    EXPECT_EQ(r.tries(), circles(6));
    EXPECT_EQ(r.onCells(), kStart);
    // Six presses that do not solve it restart the series too.
    r.trace.clear();
    // The miss sound must come once, on the sixth press, and not on each press that fails to solve
    // the panel.
    for (int k : {1, 2, 3, 4, 5, 6}) r.press(k);
    EXPECT_EQ(r.count(se(missSE)), 1);
    EXPECT_EQ(r.tries(), circles(6));
    EXPECT_EQ(r.onCells(), kStart);
    EXPECT_EQ(r.st().step[3][1], 0);
    // A new visit starts with six tries.
    r.press(1);
    // One try has just been spent, yet the new visit shows six again. The count survives a change
    // of sub-view but not a new entry to the close-up.
    r.closeUp(3);
    r.openPanel();
    EXPECT_EQ(r.tries(), circles(6));
}

TEST(Room3, SolvedPanelIsBuiltSolved) {
    Room3 r;
    // Set before the close-up is entered and with no press made, so the solved look can come only
    // from the stored flag.
    r.st().step[3][1] = 1;
    r.closeUp(3);
    EXPECT_TRUE(r.shown("clear_panel"));
    r.openPanel();
    EXPECT_EQ(r.tries(), "OPEN");
    EXPECT_TRUE(r.onCells().empty());
    for (int k = 1; k <= 16; ++k) EXPECT_TRUE(r.shown("solved_" + std::to_string(k)));
}

// Takes the door through its three answers in turn: locked with a rattle and a line, a question
// answered with Cancel, and the same question answered with OK, which starts the passage.
TEST(Room3, KitchenDoorLockedThenAskedThenThePassage) {
    Room3 r;
    r.closeUp(3);
    r.tap(120, 300);
    EXPECT_TRUE(r.inOrder({se(gatyaSE), line("word_stage3_1_1")}));
    EXPECT_EQ(r.alert(), "");
    r.closeLine();

    r.st().step[3][1] = 1;
    r.closeUp(3);
    r.tap(120, 300);
    ASSERT_EQ(r.alert(), "word_stage3_2 | OK | Cancel");
    r.choose(2);
    EXPECT_FALSE(r.o().mask->visible);
    // Longer than the 500 ms fade of the passage, so a change started in spite of Cancel would
    // have ended in the kitchen by now.
    r.wait(600);
    EXPECT_EQ(r.scene(), "stage3.view3");
    EXPECT_EQ(r.st().stage_flag[4], 0);
    EXPECT_FALSE(r.has(se(doorSE)));

    r.tap(120, 300);
    r.choose(1);
    // The visited mark is set in memory and in its table row as soon as OK is chosen, before the
    // fade has finished.
    EXPECT_EQ(r.st().stage_flag[4], 1);
    EXPECT_EQ(r.row("STAGE", "FLAG", 4), 1);
    EXPECT_TRUE(r.inOrder({se(doorSE), "scene stage4.view1 fade 500"}));
    EXPECT_FALSE(r.has(kMusicStop));
    // During the fade the header and ring buttons are gone while the character and the item button
    // stay. The music must not stop either, as both rooms are joined by this door.
    EXPECT_FALSE(r.o().header_bg->visible);
    EXPECT_FALSE(r.o().leftBtn->visible);
    EXPECT_FALSE(r.o().rightBtn->visible);
    EXPECT_TRUE(r.o().chara->visible);
    EXPECT_TRUE(r.o().itemBtn->visible);
    r.wait(550);
    // The kitchen now takes its room and view.
    EXPECT_EQ(r.scene(), "stage4.view1");
    EXPECT_EQ(r.st().stage, 4);
    EXPECT_EQ(r.st().view, 1);
    EXPECT_FALSE(r.has(kMusicStop));
}

TEST(Room3, ThePassageMakesTheKitchenSaveRoomAndView) {
    Room3 r;
    r.st().step[3][1] = 1;
    r.closeUp(3);
    // Checked before the door is used, so that the 4 found afterwards must have been written by
    // the passage.
    EXPECT_NE(r.row("SAVE", "STAGE", 1), 4);
    r.tap(120, 300);
    r.choose(1);
    r.wait(550);
    ASSERT_EQ(r.scene(), "stage4.view1");
    EXPECT_EQ(r.row("SAVE", "STAGE", 1), 4);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
    EXPECT_EQ(r.row("SAVE", "CHARA", 1), r.st().chara_flag);
    EXPECT_TRUE(r.o().header_bg->visible);
    EXPECT_TRUE(r.o().leftBtn->visible);
    EXPECT_TRUE(r.o().rightBtn->visible);
    // The save is written and the controls return, but the room music is not started a second
    // time.
    EXPECT_FALSE(r.has(kRoomMusic));
}

TEST(Room3, LaterPassagesLeaveTheVisitedMarkAlone) {
    Room3 r;
    r.st().step[3][1] = 1;
    r.st().stage_flag[4] = 1;
    // Memory says 1 and the row says 0, a mismatch made on purpose. If the passage wrote the mark
    // again, the row would turn to 1; finding 0 at the end proves that it did not.
    r.exec("UPDATE STAGE SET FLAG = 0 WHERE ID = 4");  // a row the passage must not write again
    r.closeUp(3);
    r.tap(120, 300);
    r.choose(1);
    r.wait(550);
    EXPECT_EQ(r.scene(), "stage4.view1");
    EXPECT_EQ(r.st().stage_flag[4], 1);
    EXPECT_EQ(r.row("STAGE", "FLAG", 4), 0);
}

TEST(Room3, AGameOverClosesTheDoorAlertUnanswered) {
    Room3 r;
    r.st().step[3][1] = 1;
    r.closeUp(3);
    r.tap(120, 300);
    ASSERT_TRUE(r.rt.e().alerts.open());
    // The game over comes while the question is still open. The alert must close without running
    // its OK action, which is why the kitchen's visited mark is still 0 at the end.
    r.g().gameOver(5);
    r.rt.frames(2);
    EXPECT_FALSE(r.rt.e().alerts.open());
    r.wait(600);
    EXPECT_EQ(r.scene(), "game_over");
    EXPECT_EQ(r.st().stage_flag[4], 0);
}

// Follows the box through its sub-views: 1 is the closed box, 3 the dial and 2 the open box with
// the key.
TEST(Room3, BoxDialOpensTheBoxWithKeyThree) {
    Room3 r;
    r.closeUp(4);
    r.tap(160, 250);
    ASSERT_EQ(r.sub(), 3);
    // One step short of the code: 20 taps and no line. The next tap turns the last digit from 1 to
    // 2 and opens the lock at once, with no button to confirm.
    r.dial({6, 4, 9, 1});
    EXPECT_TRUE(r.lines().empty());
    r.tap(280, 190);  // the fourth digit to 2
    EXPECT_TRUE(r.inOrder({se(lockSE), line("word_stage6_5_2")}));
    EXPECT_EQ(r.st().step[3][2], 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 2, 3), 1);
    r.closeLine();
    EXPECT_EQ(r.sub(), 3);  // the dial stays
    // From the dial the down button only goes back to the closed box, still in this close-up. From
    // the open box, further below, it leads straight to view 1.
    r.down();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_EQ(r.scene(), "stage3.view4");
    r.trace.clear();
    r.tap(160, 250);
    EXPECT_TRUE(r.has(se(setSE)));
    ASSERT_EQ(r.sub(), 2);
    ASSERT_TRUE(r.shown("key"));
    r.tap(160, 240);
    EXPECT_TRUE(r.has(se(getSE)));
    EXPECT_EQ(r.lastLine(), line("word_stage3_4"));
    EXPECT_EQ(r.g().wordFlag(), "get_key");
    EXPECT_EQ(r.st().key_flag[keyID_room2], 1);
    EXPECT_EQ(r.row("KEY", "FLAG", keyID_room2), 1);
    EXPECT_FALSE(r.shown("key"));
    r.closeLine();
    EXPECT_EQ(r.say(100, 200), line("word_stage3_5_2"));
    r.down();
    r.rt.frames(1);
    EXPECT_EQ(r.scene(), "stage3.view1");
    EXPECT_TRUE(r.o().leftBtn->visible);
}

TEST(Room3, BoxOnLaterVisitsAndTheDialStartsAtZero) {
    Room3 r;
    r.closeUp(4);
    r.tap(160, 250);
    // Leaves a 1 on the first digit. If it outlived the visit, the six taps of dial() would end at
    // 7 and the lock would stay shut.
    r.tap(40, 190);  // first digit to 1, then a new visit
    r.closeUp(4);
    r.tap(160, 250);
    r.dial({6, 4, 9, 2});
    EXPECT_EQ(r.count(se(lockSE)), 1);
    EXPECT_EQ(r.st().step[3][2], 1);
    r.closeLine();
    // Later visits: open at once, the key until it is taken; the spot beside it answers too.
    r.closeUp(4);
    r.tap(160, 250);
    ASSERT_EQ(r.sub(), 2);
    EXPECT_TRUE(r.shown("key"));
    EXPECT_EQ(r.say(100, 200), line("word_stage3_5_1"));
    // The same open box with the key already held: the key is not drawn, and its place now gives
    // the line for an empty box.
    r.st().key_flag[keyID_room2] = 1;
    r.closeUp(4);
    r.tap(160, 250);
    EXPECT_FALSE(r.shown("key"));
    EXPECT_EQ(r.say(160, 240), line("word_stage3_5_2"));
}

// The strip is split into bands 80 wide like the digits above it, and each band includes its right
// edge: x = 80 still belongs to the first, 80.5 to the second. Touching the strip must not solve
// the dial.
TEST(Room3, ClueStripAnswersByTheDialsBands) {
    struct Case {
        double x;
        const char* key;
    };
    for (Case c : {Case{10, "word_stage3_3_1"}, Case{80, "word_stage3_3_1"},
                   Case{80.5, "word_stage3_3_2"}, Case{160, "word_stage3_3_2"},
                   Case{240, "word_stage3_3_3"}, Case{245, "word_stage3_3_4"}}) {
        SCOPED_TRACE(c.x);
        Room3 r;
        r.closeUp(4);
        r.tap(160, 250);
        r.tap(c.x, 280);
        EXPECT_EQ(r.lastLine(), line(c.key));
        EXPECT_EQ(r.st().step[3][2], 0);
    }
}

TEST(Room3, TableEndRoseMemoAndFruit) {
    Room3 r;
    r.closeUp(5);
    r.tap(60, 230);
    EXPECT_EQ(r.lastLine(), line("word_stage3_7_24"));
    EXPECT_EQ(r.st().item_flag[24], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 24), 1);
    r.closeLine();
    r.tapMask();  // the bag
    r.tap(160, 320);
    EXPECT_EQ(r.lastLine(), line("get_notebook"));
    r.closeLine();
    EXPECT_EQ(r.st().notebook_flag[5], 1);
    EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 5), 1);
    EXPECT_FALSE(r.shown("memo"));
    r.tapMask();  // the notebook
    // The fruit moves to and fro; the spot under it answers only while it is moved.
    EXPECT_EQ(r.say(270, 250), line("word_stage3_8_1"));
    // The first tap here moves the fruit from fruit_1 to fruit_2 without a word. The second, on
    // the same point, finds the spot that the fruit had covered. A tap on its new place then moves
    // it back.
    EXPECT_EQ(r.say(225, 275), "");
    EXPECT_TRUE(r.shown("fruit_2"));
    EXPECT_EQ(r.say(225, 275), line("word_stage3_6"));
    EXPECT_EQ(r.say(190, 220), "");
    EXPECT_TRUE(r.shown("fruit_1"));
    EXPECT_FALSE(r.shown("fruit_2"));
    // Taken and filed: not drawn again.
    r.closeUp(5);
    EXPECT_FALSE(r.shown("rose_1"));
    EXPECT_FALSE(r.shown("memo"));
    EXPECT_TRUE(r.shown("fruit_1"));
    // The rose's place now gives another line and no second rose.
    EXPECT_EQ(r.say(60, 230), line("word_stage3_8_2"));
    EXPECT_EQ(r.say(160, 320), "");
    EXPECT_EQ(r.st().item_flag[24], 1);
}

TEST(Room3, EyeSocketTakesTheCrystal) {
    Room3 r;
    // Starts with the wrong item selected, so the socket must refuse it and stay empty before the
    // crystal, item 26, is tried.
    r.carry(25);
    r.closeUp(5);
    r.tap(160, 130);
    ASSERT_EQ(r.sub(), 2);
    EXPECT_FALSE(r.shown("eye"));
    EXPECT_EQ(r.say(200, 210), line("word_stage3_9_3"));  // the wrong item
    EXPECT_EQ(r.say(90, 210), line("word_stage3_8_4"));
    EXPECT_EQ(r.say(150, 320), line("word_stage3_8_3"));
    r.carry(26);
    r.trace.clear();
    EXPECT_EQ(r.say(200, 210), line("word_stage3_9_2"));
    EXPECT_TRUE(r.has(se(setSE)));
    EXPECT_TRUE(r.shown("eye"));
    // A used-up item gets flag 2 and is no longer selected. The flag is what makes the eye appear
    // on the next visit.
    EXPECT_EQ(r.st().item_flag[26], 2);
    EXPECT_EQ(r.row("ITEM", "FLAG", 26), 2);
    EXPECT_EQ(r.st().itemSelect_flag, 0);
    EXPECT_EQ(r.say(200, 210), line("word_stage3_9_1"));
    r.down();
    EXPECT_EQ(r.sub(), 1);
    EXPECT_EQ(r.scene(), "stage3.view5");
    r.closeUp(5);
    r.tap(160, 130);
    EXPECT_TRUE(r.shown("eye"));
}

TEST(Room3, WineLiesOnTheFaintTextUntilTaken) {
    Room3 r;
    r.carry(7);
    r.closeUp(5);
    r.tap(160, 380);
    ASSERT_EQ(r.sub(), 3);
    EXPECT_DOUBLE_EQ(r.alpha("pass_2"), 0.2);
    // Beside the bottle nothing happens; on it, the lens or not, the wine is taken.
    EXPECT_EQ(r.say(60, 280), "");
    EXPECT_EQ(r.st().step[3][5], 0);
    EXPECT_EQ(r.say(150, 290), line("word_stage3_7_25"));
    EXPECT_EQ(r.st().item_flag[25], 1);
    EXPECT_EQ(r.st().step[3][5], 0);
    // Picking up the wine also selects it, so the lens is no longer in use. That is why the next
    // tap reads the panel without it, and why the lens is selected again by hand below.
    EXPECT_EQ(r.st().itemSelect_flag, 25);
    EXPECT_EQ(r.say(150, 290), line("word_stage3_12_2"));  // the panel, read without the lens
    r.st().itemSelect_flag = 7;
    r.trace.clear();
    EXPECT_EQ(r.say(60, 280), line("word_stage3_12_1"));
    EXPECT_TRUE(r.has(se(getSE)));
    EXPECT_DOUBLE_EQ(r.alpha("pass_2"), 1);
    // This panel adds 2 to the progress value and the one in close-up 7 adds 1, so the value tells
    // which of them have been read.
    EXPECT_EQ(r.st().step[3][5], 2);
    EXPECT_EQ(r.row("STEP", "FLAG", 5, 3), 2);
    EXPECT_EQ(r.st().itemSelect_flag, 7);  // the lens stays in the bag, selected
    EXPECT_EQ(r.say(60, 280), line("word_stage3_12_3"));
    EXPECT_EQ(r.st().step[3][5], 2);
    r.down();
    EXPECT_EQ(r.sub(), 1);
    r.closeUp(5);
    r.tap(160, 380);
    EXPECT_FALSE(r.shown("wine"));
    EXPECT_DOUBLE_EQ(r.alpha("pass_2"), 1);
}

TEST(Room3, TextPanelsInEitherOrderEndAtThree) {
    struct Case {
        int first;  // close-up 5 or 7
        int after_first;
    };
    for (Case c : {Case{7, 1}, Case{5, 2}}) {
        SCOPED_TRACE(c.first);
        Room3 r;
        // Needed for close-up 5: with the bottle still on the panel, the tap with the lens would
        // reveal nothing.
        r.st().item_flag[25] = 1;  // the wine is off the panel
        r.carry(7);
        // The two panels are reached differently: in close-up 5 a tap first opens the sub-view
        // with the text, in close-up 7 the text is there at once.
        auto reveal = [&r](int v) {
            r.closeUp(v);
            if (v == 5) {
                r.tap(160, 380);
                return r.say(60, 280);
            }
            return r.say(160, 180);
        };
        EXPECT_EQ(reveal(c.first), line("word_stage3_12_1"));
        EXPECT_EQ(r.st().step[3][5], c.after_first);
        EXPECT_EQ(reveal(c.first == 5 ? 7 : 5), line("word_stage3_12_1"));
        // Either order gives the same sum, 1 + 2 or 2 + 1, and the row must hold it too.
        EXPECT_EQ(r.st().step[3][5], 3);
        EXPECT_EQ(r.row("STEP", "FLAG", 5, 3), 3);
    }
}

// With the lens the answers go 12_1, 12_3 and then 12_4 for good. A new visit begins at 12_3
// again, so the stored value remembers only that the text was revealed, while the step from 12_3
// to 12_4 belongs to the visit.
TEST(Room3, PotPanelAnswersOnceThenAgain) {
    Room3 r;
    r.closeUp(7);
    EXPECT_DOUBLE_EQ(r.alpha("pass"), 0.2);
    EXPECT_EQ(r.say(160, 180), line("word_stage3_12_2"));
    r.carry(7);
    EXPECT_EQ(r.say(160, 180), line("word_stage3_12_1"));
    EXPECT_DOUBLE_EQ(r.alpha("pass"), 1);
    EXPECT_EQ(r.st().step[3][5], 1);
    EXPECT_EQ(r.say(160, 180), line("word_stage3_12_3"));
    EXPECT_EQ(r.say(160, 180), line("word_stage3_12_4"));
    EXPECT_EQ(r.say(160, 180), line("word_stage3_12_4"));
    EXPECT_EQ(r.say(145, 250), line("word_stage3_14"));
    r.closeUp(7);
    EXPECT_DOUBLE_EQ(r.alpha("pass"), 1);
    EXPECT_EQ(r.say(160, 180), line("word_stage3_12_3"));
    EXPECT_EQ(r.st().step[3][5], 1);
}

TEST(Room3, WinePouredOnThePowderFirstOrSecond) {
    struct Case {
        int kitchen_pot;  // step[4][1]
        bool used_up;
    };
    // The kitchen pot decides whether the bottle is spent. At 0 or 1 the wine stays in the bag and
    // selected; at 2 or 4 it gets flag 2, the selection is cleared and the line has a second part
    // about losing it.
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{4, true}}) {
        SCOPED_TRACE(c.kitchen_pot);
        Room3 r;
        r.st().step[4][1] = c.kitchen_pot;
        r.closeUp(6);
        EXPECT_TRUE(r.shown("powder"));
        EXPECT_FALSE(r.shown("wine_glass"));
        EXPECT_FALSE(r.shown("wine_crystal"));
        EXPECT_EQ(r.say(220, 300), line("word_stage3_11_3"));
        r.carry(24);  // another item
        EXPECT_EQ(r.say(220, 300), line("word_stage3_11_3"));
        r.carry(25);
        r.trace.clear();
        EXPECT_EQ(r.say(220, 300),
                  c.used_up ? line("word_stage3_11_2\nword_lost_wine") : line("word_stage3_11_2"));
        EXPECT_TRUE(r.has(se(sosoguSE)));
        EXPECT_FALSE(r.shown("powder"));
        EXPECT_TRUE(r.shown("wine_glass"));
        EXPECT_TRUE(r.shown("wine_crystal"));
        EXPECT_EQ(r.st().step[3][4], 1);
        EXPECT_EQ(r.row("STEP", "FLAG", 4, 3), 1);
        EXPECT_EQ(r.st().item_flag[25], c.used_up ? 2 : 1);
        if (c.used_up) {
            EXPECT_EQ(r.row("ITEM", "FLAG", 25), 2);
        }
        EXPECT_EQ(r.st().itemSelect_flag, c.used_up ? 0 : 25);
        // A second touch pours nothing.
        r.trace.clear();
        // The wine is still selected in the first two cases, so it is the stored flag and not an
        // empty hand that prevents a second pouring.
        EXPECT_EQ(r.say(220, 330), line("word_stage3_11_1"));
        EXPECT_FALSE(r.has(se(sosoguSE)));
        EXPECT_EQ(r.st().item_flag[25], c.used_up ? 2 : 1);
    }
}

TEST(Room3, CrystalInTheGlassIsTakenOnce) {
    Room3 r;
    r.st().item_flag[25] = 2;
    r.st().step[3][4] = 1;
    r.closeUp(6);
    ASSERT_TRUE(r.shown("wine_crystal"));
    EXPECT_EQ(r.say(225, 240), line("word_stage3_7_26"));
    EXPECT_EQ(r.st().item_flag[26], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 26), 1);
    EXPECT_FALSE(r.shown("wine_crystal"));
    EXPECT_EQ(r.say(225, 240), line("word_stage3_11_1"));
    // Both a crystal in the bag (1) and one already used (2) must keep the glass from offering it
    // again, while the glass itself stays.
    for (int state : {1, 2}) {
        r.st().item_flag[26] = state;
        r.closeUp(6);
        EXPECT_TRUE(r.shown("wine_glass"));
        EXPECT_FALSE(r.shown("wine_crystal"));
        EXPECT_EQ(r.say(225, 240), line("word_stage3_11_1"));
    }
}

TEST(Room3, FlameLightsTheFireSpot) {
    Room3 r;
    r.closeUp(6);
    EXPECT_FALSE(r.shown("light_pass"));
    EXPECT_EQ(r.say(90, 200), line("word_stage3_10_2"));
    EXPECT_EQ(r.say(90, 260), line("word_stage3_10_2"));
    r.carry(8);
    r.trace.clear();
    EXPECT_EQ(r.say(90, 200), line("word_stage3_10_1"));
    EXPECT_TRUE(r.has(se(fireSE)));
    EXPECT_TRUE(r.shown("light_pass"));
    EXPECT_EQ(r.st().step[3][3], 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 3, 3), 1);
    // The flame is not consumed: it stays selected with flag 1, unlike the rose or the crystal.
    EXPECT_EQ(r.st().itemSelect_flag, 8);
    EXPECT_EQ(r.st().item_flag[8], 1);
    r.trace.clear();
    EXPECT_EQ(r.say(90, 200), line("word_stage3_10_3"));
    EXPECT_FALSE(r.has(se(fireSE)));
    EXPECT_EQ(r.say(90, 260), line("word_stage3_10_4"));
    r.down();
    r.rt.frames(1);
    ASSERT_EQ(r.scene(), "stage3.view1");
    EXPECT_TRUE(r.shown("light"));
}

TEST(Room3, PanLiftsAndTheInsectRunsOncePerVisit) {
    Room3 r;
    r.closeUp(6);
    auto* pan = r.find("pan");
    auto* insect = r.find("insect");
    // Positions are compared by centre, so the numbers below do not depend on the size of the
    // pictures.
    auto centre = [](eng::DisplayObject* o) {
        return std::pair{o->x + o->width / 2, o->y + o->height / 2};
    };
    EXPECT_EQ(centre(pan), (std::pair{110.0, 360.0}));
    EXPECT_EQ(centre(insect).first, 110);
    r.tap(110, 370);
    // The pan jumps up by 100, from 360 to 260, within the tap itself, while the insect needs time
    // to run from 110 to -40, beyond the left edge.
    EXPECT_EQ(centre(pan).second, 260);
    r.wait(150);
    EXPECT_EQ(centre(insect).first, -40);
    r.tap(110, 260);
    EXPECT_EQ(centre(pan).second, 360);
    EXPECT_EQ(r.scene(), "stage3.view6");
    r.closeUp(6);
    // Both objects are looked up again, since closeUp() has entered the view anew and the earlier
    // pointers belong to the last visit.
    EXPECT_EQ(centre(r.find("insect")).first, 110);
    EXPECT_EQ(centre(r.find("pan")).second, 360);
}

TEST(Room3, SoupAlertOffersTheRoseOnlyWhileItIsSelected) {
    struct Case {
        int selected;
        const char* alert;
    };
    for (Case c :
         {Case{0, "soupAlert | Cancel | soupAlert_1"}, Case{25, "soupAlert | Cancel | soupAlert_1"},
          Case{24, "soupAlert | Cancel | soupAlert_1 | soupAlert_2"}}) {
        SCOPED_TRACE(c.selected);
        Room3 r;
        if (c.selected) r.carry(c.selected);
        r.closeUp(7);
        r.tap(120, 350);
        EXPECT_EQ(r.alert(), c.alert);
        // Choices count from 1 in the order of the alert text: 1 is Cancel, 2 eats the soup and 3,
        // offered only with the rose selected, puts it in. Cancel must leave the rose in the bag.
        r.choose(1);  // Cancel
        EXPECT_FALSE(r.o().mask->visible);
        EXPECT_TRUE(r.lines().empty());
        EXPECT_EQ(r.scene(), "stage3.view7");
        EXPECT_EQ(r.st().item_flag[24], c.selected == 24 ? 1 : 0);
    }
}

TEST(Room3, EatingTheSoupEndsTheGameInFormOne) {
    struct Case {
        int form;
        bool game_over;
    };
    // Only the settled form 1: a change still running towards it (3) is not poisoned.
    for (Case c : {Case{1, true}, Case{3, false}, Case{2, false}, Case{4, false}}) {
        SCOPED_TRACE(c.form);
        Room3 r;
        r.closeUp(7);
        // Set just before the alert opens, so it is the form at the moment of eating that counts.
        r.st().chara_flag = c.form;
        r.tap(120, 350);
        r.choose(2);
        EXPECT_FALSE(r.o().mask->visible);
        EXPECT_EQ(r.g().maskFlag(), "");
        r.rt.frames(2);
        if (c.game_over) {
            EXPECT_TRUE(r.has("scene game_over none 0"));
            EXPECT_EQ(r.scene(), "game_over");
            EXPECT_TRUE(r.has(kMusicStop));
            EXPECT_FALSE(r.o().header_bg->visible);
            EXPECT_FALSE(r.o().chara->visible);
            EXPECT_TRUE(r.lines().empty());
        } else {
            EXPECT_EQ(r.lines(), std::vector<std::string>{line("word_stage3_13_3")});
            EXPECT_EQ(r.scene(), "stage3.view7");
            EXPECT_EQ(r.st().chara_flag, c.form);
        }
    }
}

TEST(Room3, RoseIntoThePotMakesTheSoupForGood) {
    Room3 r;
    r.carry(24);
    r.closeUp(7);
    EXPECT_FALSE(r.shown("soup"));
    r.tap(120, 350);
    r.choose(3);
    EXPECT_TRUE(r.inOrder({se(getSE), line("word_stage3_13_2")}));
    // The rose is spent and stored as soon as the choice is made, before the fades have begun, so
    // leaving early cannot give it back.
    EXPECT_EQ(r.st().item_flag[24], 2);
    EXPECT_EQ(r.row("ITEM", "FLAG", 24), 2);
    EXPECT_EQ(r.st().itemSelect_flag, 0);
    EXPECT_TRUE(r.shown("soup"));
    EXPECT_TRUE(r.shown("rose_2"));
    EXPECT_DOUBLE_EQ(r.alpha("soup"), 0);
    EXPECT_DOUBLE_EQ(r.alpha("rose_2"), 1);
    r.closeLine();
    r.wait(450);
    EXPECT_DOUBLE_EQ(r.alpha("soup"), 0);  // the fades wait 500 ms
    // By now 2050 ms have passed since the line closed, which covers the 500 ms delay and the
    // whole cross-fade from the rose to the soup.
    r.wait(1600);
    EXPECT_DOUBLE_EQ(r.alpha("soup"), 1);
    EXPECT_DOUBLE_EQ(r.alpha("rose_2"), 0);
    EXPECT_EQ(r.say(120, 350), line("word_stage3_13_1"));
    EXPECT_EQ(r.alert(), "");
    r.closeUp(7);
    EXPECT_TRUE(r.shown("soup"));
    EXPECT_DOUBLE_EQ(r.alpha("soup"), 1);
    // On a later visit there is nothing to fade: the spent rose alone makes the view show the
    // finished soup.
    EXPECT_FALSE(r.shown("rose_2"));
    EXPECT_EQ(r.say(120, 350), line("word_stage3_13_1"));
}

TEST(Room3, LeavingThePotStopsItsFades) {
    Room3 r;
    r.carry(24);
    r.closeUp(7);
    r.tap(120, 350);
    r.choose(3);
    r.closeLine();
    r.wait(1000);  // half-way through
    r.down();
    r.rt.frames(1);
    ASSERT_EQ(r.scene(), "stage3.view1");
    // The scene is named because view 1 is now current; the view just left still exists and can be
    // read.
    const double soup = r.alpha("soup", "stage3.view7");
    EXPECT_GT(soup, 0);
    EXPECT_LT(soup, 1);
    // Longer than the rest of the fade, so if it were still running the alpha would have reached
    // 1.
    r.wait(1500);
    EXPECT_DOUBLE_EQ(r.alpha("soup", "stage3.view7"), soup);
}

TEST(Room3, EveryPictureOfTheRoomHasBeenDrawn) {
    // Only the rendered art: every picture must come from a source under art/.
    Room3 r({.roots = Roots::ArtOnly});
    std::set<std::string> paths;
    auto visitAll = [&] {
        for (int v = 1; v <= 7; ++v) {
            r.enterNow("stage3.view" + std::to_string(v), {{"old_scene_ID", "stage3.view1"}});
            ostrel::testing::collectPictures(r.room()->view(), paths);
        }
    };
    visitAll();  // untouched
    // Step 5 gets 3, meaning both text panels read; the other four are simple done flags.
    for (int k = 1; k <= 5; ++k) r.st().step[3][k] = k == 5 ? 3 : 1;
    for (int item : {24, 26}) r.st().item_flag[item] = 2;
    visitAll();  // everything done, the key still in the box
    // Missing pictures are gathered first, so one failure names them all.
    std::vector<std::string> missing;
    for (const auto& p : paths)
        if (!r.rt.e().resourcePath(p)) missing.push_back(p);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    // A lower bound of 12 + 23 = 35 keeps the check above from passing merely because few pictures
    // were collected.
    EXPECT_GE(paths.size(), 35u);  // 12 backgrounds, 23 objects, the dial digits
}
