// The item bag: layout, selection, the scroller hand-over, combinations, the poem and the help.
#include "../harness.h"

using namespace ostrel;
using ostrel::testing::Harness;

namespace {
// Slots are 70 points apart: slot 1 is centred on 40 and slot 4 on 250. An icon's own x is 70 * s,
// 30 more than this, so slot 3 has x 210 and centre 180.
double slotX(int s) { return 70 * s - 30; }  // centre of slot s on screen, unscrolled
constexpr double kSlotY = 370;
constexpr double kLargeX = 160, kLargeY = 220;

// Sets the flags in memory alone: no row is saved, nothing is selected and no pick-up line opens,
// unlike getItem. The tests call it before openBag, so the items are there when the bag is laid
// out.
void carry(Harness& h, std::initializer_list<int> items) {
    for (int n : items) h.st().item_flag[n] = 1;
}
void openBag(Harness& h) {
    h.game->visible_itemBtn(true);
    h.tap(160, 445);
    // A failed ASSERT returns from this helper, not from the test that called it.
    ASSERT_EQ(h.o().mask_flag, "item");
}
}  // namespace

TEST(ItemBag, EmptyBagSaysNoItem) {
    Harness h;
    openBag(h);
    EXPECT_EQ(h.st().itemHave_count, 0);
    EXPECT_TRUE(h.o().selectItemView_bg->visible);
    h.tap(160, 200);
    EXPECT_EQ(h.lastLine(), "line 1 no_item");
}

// Slots go by ascending item number, so picking up 37, 9, 4 gives 4 slot 1, 9 slot 2 and 37 slot
// 3. Three slots of 70 points make the row 210 wide.
TEST(ItemBag, ItemsTakeSlotsInItemOrderWhateverTheOrderOfPickUp) {
    Harness h;
    for (int n : {37, 9, 4}) {
        h.game->getItem(n);
        EXPECT_EQ(h.row("ITEM", "FLAG", n), 1);
        // Closes what the pick-up opened before the next item is taken.
        h.tapMask();
    }
    openBag(h);
    EXPECT_EQ(h.st().itemHave_count, 3);
    EXPECT_EQ(h.o().posi[4], 1);
    EXPECT_EQ(h.o().posi[9], 2);
    EXPECT_EQ(h.o().posi[37], 3);
    EXPECT_EQ(h.o().item[37]->x, 210);
    EXPECT_TRUE(h.o().item_bg[3]->visible);
    EXPECT_FALSE(h.o().item_bg[4]->visible);
    EXPECT_EQ(h.o().scrollView->contentWidth(), 210);
    // The last pick-up is selected and framed.
    EXPECT_EQ(h.st().itemSelect_flag, 4);
    EXPECT_TRUE(h.o().selectItem_bg->visible);
    EXPECT_EQ(h.o().selectItem_bg->x, h.o().item[4]->x);
}

TEST(ItemBag, ASidewaysDragOnAnIconScrollsInsteadOfSelecting) {
    Harness h;
    // Nine items make a row of 9 * 70 = 630 points, long enough to scroll by 100.
    carry(h, {2, 3, 4, 5, 6, 7, 9, 10, 11});
    openBag(h);
    EXPECT_EQ(h.o().scrollView->contentWidth(), 630);
    h.rt.down(slotX(2), kSlotY);
    h.rt.move(slotX(2) - 3, kSlotY);  // within 5 points: still the icon's
    EXPECT_EQ(h.o().scrollView->scrollX(), 0);
    h.rt.move(slotX(2) - 100, kSlotY);
    // The full 100 points from the press count, including the first 3 that did not yet scroll.
    EXPECT_EQ(h.o().scrollView->scrollX(), 100);
    h.rt.up(slotX(2) - 100, kSlotY);
    // Once the scroller has taken the drag, lifting the finger must not select the icon it began
    // on.
    EXPECT_EQ(h.st().itemSelect_flag, 0);
    // A tap after the scroll selects the icon under the finger.
    h.tap(slotX(4), kSlotY);  // slot 4 on screen is slot 5 of the row after 100 points
    // Screen x 250 plus the scroll of 100 is 350 in the row, inside slot 5 (285 to 355), which
    // holds item 6.
    EXPECT_EQ(h.st().itemSelect_flag, 6);
    // A small wobble is still a tap.
    h.rt.down(slotX(1), kSlotY);
    // 4 across and 3 down make 5 points in a straight line, still a tap. Slot 1 on screen now lies
    // over slot 2 of the row, so the selection leaves item 6.
    h.rt.move(slotX(1) + 4, kSlotY + 3);
    h.rt.up(slotX(1) + 4, kSlotY + 3);
    EXPECT_NE(h.st().itemSelect_flag, 6);
}

// The selected item and the one in the large view are separate states: choosing item 10 leaves 9
// large, and a tap on the large picture speaks of 9. Combinations rest on this pair.
TEST(ItemBag, SelectingAndTheLargeView) {
    Harness h;
    carry(h, {9, 10});
    openBag(h);
    h.tap(slotX(1), kSlotY);
    EXPECT_EQ(h.st().itemSelect_flag, 9);
    EXPECT_TRUE(h.o().itemSelect[9]->visible);
    EXPECT_FALSE(h.o().itemView[9]->visible);
    h.tap(slotX(1), kSlotY);  // the selected one again: large
    EXPECT_TRUE(h.o().itemView[9]->visible);
    h.tap(slotX(2), kSlotY);  // another: selected, the large picture stays
    EXPECT_EQ(h.st().itemSelect_flag, 10);
    EXPECT_FALSE(h.o().itemSelect[9]->visible);
    EXPECT_TRUE(h.o().itemSelect[10]->visible);
    EXPECT_TRUE(h.o().itemView[9]->visible);
    h.tap(kLargeX, kLargeY);
    EXPECT_EQ(h.lastLine(), "line 1 item_9");
}

// A running change counts as the form it leads to: 4 (into form 2) refuses item 8 and 3 (into form
// 1) allows it. Item 9 is selected beforehand to show that a refusal keeps the old selection.
TEST(ItemBag, FormBoundItemsAreRefusedInForm2AndDuringTheChangeToIt) {
    struct Case {
        int form;
        bool refused;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.form);
        Harness h;
        carry(h, {8, 9});
        h.st().chara_flag = c.form;
        h.st().itemSelect_flag = 9;
        openBag(h);
        h.tap(slotX(1), kSlotY);
        if (c.refused) {
            EXPECT_EQ(h.lastLine(), "line 1 item_notuse");
            EXPECT_EQ(h.st().itemSelect_flag, 9);
        } else {
            EXPECT_TRUE(h.lines().empty());
            EXPECT_EQ(h.st().itemSelect_flag, 8);
        }
    }
}

TEST(ItemBag, CombinationsWorkOneWayOnly) {
    struct Case {
        int shown, selected;
        std::string line;
        std::vector<int> used, kept;
        int made;
    };
    // The item in the large view is matched with the selected one, in that order: 4 large with 37
    // selected makes 38, while 37 large with 4 selected just gives the line of 37 and uses up
    // nothing. Making 31 spends item 6 but keeps 8.
    const Case cases[] = {
        {4, 37, "line 1 get_item_38", {4, 37}, {}, 38},
        {6, 8, "line 1 get_item_31", {6}, {8}, 31},
        {30, 35, "line 1 get_item_36", {30, 35}, {}, 36},
        {37, 4, "line 1 item_37", {}, {4, 37}, 0},
        {8, 6, "line 1 item_8", {}, {6, 8}, 0},
        {35, 30, "line 1 item_35", {}, {30, 35}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Harness h;
        carry(h, {c.shown, c.selected});
        openBag(h);
        // Set directly, so that any pair can be shown and selected without the taps that would
        // lead there.
        h.o().itemView[c.shown]->visible = true;
        h.st().itemSelect_flag = c.selected;
        h.tap(kLargeX, kLargeY);
        EXPECT_EQ(h.lastLine(), c.line);
        for (int n : c.used) {
            // Flag 2 marks a spent item, as against 1 for one carried; it must reach the store as
            // well as the memory.
            EXPECT_EQ(h.st().item_flag[n], 2) << n;
            EXPECT_EQ(h.row("ITEM", "FLAG", n), 2) << n;
        }
        for (int n : c.kept) EXPECT_EQ(h.st().item_flag[n], 1) << n;
        if (c.made) {
            EXPECT_EQ(h.st().item_flag[c.made], 1);
            EXPECT_EQ(h.row("ITEM", "FLAG", c.made), 1);
            EXPECT_EQ(h.st().itemSelect_flag, c.made);
            EXPECT_TRUE(h.o().itemView[c.made]->visible);
            // Item 8 stays in the bag and takes slot 1, which puts 31 in slot 2. The other two
            // products are left alone in slot 1.
            EXPECT_EQ(h.o().posi[c.made], c.made == 31 ? 2 : 1);  // the bag is laid out again
        }
    }
}

TEST(ItemBag, LostItemKeepsAnotherSelection) {
    Harness h;
    carry(h, {9, 10});
    h.st().itemSelect_flag = 9;
    h.game->visible_itemBtn(true);
    // The second argument is the flag the item is left with, 2 here and 0 below. The selection is
    // cleared when the lost item is the selected one.
    h.game->lostItem(10, 2);
    EXPECT_EQ(h.st().itemSelect_flag, 9);
    EXPECT_TRUE(h.o().itemSelect[9]->visible);
    EXPECT_EQ(h.row("ITEM", "FLAG", 10), 2);
    h.game->lostItem(9, 0);
    EXPECT_EQ(h.st().itemSelect_flag, 0);
    EXPECT_FALSE(h.o().itemSelect[9]->visible);
    EXPECT_EQ(h.row("ITEM", "FLAG", 9), 0);
}

namespace {
// A tap on the large item 39 opens a question instead of a line; button 1 starts the poem and
// button 2 declines.
void startPoem(Harness& h) {
    carry(h, {39, 9});
    h.st().itemSelect_flag = 9;
    openBag(h);
    h.o().itemView[39]->visible = true;
    h.tap(kLargeX, kLargeY);
    ASSERT_TRUE(h.rt.e().alerts.open());
    EXPECT_EQ(h.rt.e().alerts.topMessage(), "item_39");
}
}  // namespace

TEST(Poem, ScrollsWithItsMusicPausesWhileTouchedAndResumesTheRoomMusic) {
    Harness h;
    h.game->playSounds(stageBGM, "BGM", -1);
    startPoem(h);
    h.trace.clear();
    h.rt.e().alerts.choose(1);
    EXPECT_EQ(h.count("stop BGM 2"), 1);
    EXPECT_EQ(h.count("sound BGM 6 -1"), 1);
    EXPECT_TRUE(h.o().poem->visible);
    EXPECT_EQ(h.o().poem->y, 480);
    h.rt.wait(900);
    EXPECT_EQ(h.o().poem->y, 480);  // the delay
    // 900 + 17100 ms is 18 s; less the first second of delay, 17 of the 34 s of scrolling have
    // passed. Half of the 780 points is 390, so the poem stands near y 90.
    h.rt.wait(17100);               // 18 s in: halfway up
    EXPECT_NEAR(h.o().poem->y, 480 - 780.0 * 17 / 34, 2);
    // A resting finger holds it; the touch reaches nothing beneath.
    h.rt.down(160, 240);
    const double held = h.o().poem->y;
    // Time under the finger does not count towards the scroll, so the end moves back by these 5 s.
    h.rt.wait(5000);
    EXPECT_EQ(h.o().poem->y, held);
    h.rt.up(160, 240);
    EXPECT_TRUE(h.o().scrollView->visible);
    // 18 + 16.9 = 34.9 s of running time, just short of 1 + 34 = 35; the 200 ms that follow pass
    // the end.
    h.rt.wait(16900);
    EXPECT_TRUE(h.o().poem->visible);
    h.rt.wait(200);
    EXPECT_FALSE(h.o().poem->visible);
    EXPECT_FALSE(h.o().poem_bg->visible);
    EXPECT_EQ(h.count("stop BGM 6"), 1);
    // Being last in the trace, the line comes after the room's music has been started again.
    EXPECT_EQ(h.trace.back(), "line 1 word_poem");
    EXPECT_EQ(h.count("sound BGM 2 -1"), 1);
    EXPECT_EQ(h.game->sound.now_BGM, stageBGM);
    EXPECT_EQ(h.o().poem_music, 0);
    EXPECT_TRUE(h.o().scrollView->visible);  // the bag is still open
}

TEST(Poem, SilentWithMusicOffAndCancelDoesNothing) {
    Harness h;
    h.st().BGM_flag = 0;
    h.game->playSounds(stageBGM, "BGM", -1);
    startPoem(h);
    h.rt.e().alerts.choose(2);
    EXPECT_FALSE(h.o().poem->visible);
    // Declining leaves the bag and the large picture open, so the same tap asks again.
    h.tap(kLargeX, kLargeY);
    h.rt.e().alerts.choose(1);
    // Longer than the 35 s the poem takes, so it runs to its end and its closing line without
    // music.
    h.rt.wait(36000);
    for (const auto& t : h.trace) EXPECT_NE(t.rfind("sound BGM", 0), 0u) << t;
    EXPECT_EQ(h.lastLine(), "line 1 word_poem");
}

// The three pages form a ring: left from 1 goes to 3, right from 3 back to 1.
TEST(ItemHelp, OpensOnPage1WrapsBothWaysAndClosesWithTheBag) {
    Harness h;
    openBag(h);
    h.tap(40, 105);
    EXPECT_EQ(h.st().howto_item_flag, 1);
    EXPECT_TRUE(h.o().howto_item[1]->visible);
    EXPECT_TRUE(h.o().howto_item_leftBtn->visible);
    h.tap(100, 395);
    EXPECT_EQ(h.st().howto_item_flag, 3);
    EXPECT_TRUE(h.o().howto_item[3]->visible);
    EXPECT_FALSE(h.o().howto_item[1]->visible);
    h.tap(220, 395);
    EXPECT_EQ(h.st().howto_item_flag, 1);
    h.tap(220, 395);
    EXPECT_EQ(h.st().howto_item_flag, 2);
    h.tap(160, 200);  // a tap on the page closes the help
    EXPECT_EQ(h.st().howto_item_flag, 0);
    EXPECT_FALSE(h.o().howto_item[2]->visible);
    h.tap(40, 105);
    // The help has to be open here, or the checks after closing and reopening the bag would prove
    // nothing.
    ASSERT_EQ(h.st().howto_item_flag, 1);
    h.game->itemMenuOpenClose(false);
    h.game->itemMenuOpenClose(true);
    EXPECT_EQ(h.st().howto_item_flag, 0);
    for (int p = 1; p <= 3; ++p) EXPECT_FALSE(h.o().howto_item[p]->visible);
    EXPECT_FALSE(h.o().howto_item_rightBtn->visible);
}
