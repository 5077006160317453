// Room 4, the kitchen: its ring and door, the cupboard lock, the cooking chain, the recipe,
// the water measuring and the turning view with its plate and cage.
#include <set>

#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Indexes into item_flag, and the keys of the saved ITEM rows. A flag of 1 means carried. For
// garlic and bone, 0 is still in place and 2 is in the pot; for the bottle, 0 is on the scale and
// 2 is on the plate in view 7.
constexpr int kWine = 25, kGarlic = 27, kBottle = 28, kBone = 29, kExtract = 30;

struct Point {
    double x, y;
};
// View 1's spots, and points inside the close-ups.
constexpr Point kCupboardSpot{30, 300}, kStoveSpot{80, 170}, kWaterSpot{150, 190},
    kRecipeSpot{110, 330}, kPlateViewSpot{290, 150};
// The two lock points stand for the presses 1 (upper) and 2 (lower) in the lock tests.
// kCloseCupboard and kGarlicPic only make sense once a tap on kCupboardDoor has opened the
// unlocked cupboard.
constexpr Point kLockUp{225, 194}, kLockDown{225, 294}, kCupboardDoor{120, 250},
    kCloseCupboard{40, 300}, kGarlicPic{160, 290};
// kFlameBelowPot lies 65 under kPot and is touched on purpose in two states: with the fire burning
// the flame answers there, without it the pot does.
constexpr Point kPot{160, 200}, kKnob{110, 360}, kFlameBelowPot{160, 265}, kExtractBottle{60, 280},
    kStoveCorner{290, 150};
constexpr Point kShelf{140, 250}, kBook{140, 325}, kBackToShelf{270, 200}, kPage{160, 260};
constexpr Point kSink{240, 280}, kScale{100, 240}, kFillA{40, 150}, kFillB{160, 140},
    kEmptyA{40, 290}, kEmptyB{160, 290};
constexpr Point kPlate{160, 200}, kWayOut{160, 230};
// kLeftBtn and kDownBtn share one position. The view decides which of them answers: the close-ups
// hide the left button, and there the touch goes back down.
constexpr Point kRightBtn{285, 450}, kLeftBtn{35, 450}, kDownBtn{35, 450};

// Fixes the harness to room 4 and starts in form 1, because the garlic and the water refuse the
// other forms. Tests that need another form overwrite chara_flag afterwards.
struct Kitchen : RoomHarness {
    explicit Kitchen(const HarnessOptions& o = {}) : RoomHarness(4, o) { st().chara_flag = 1; }
    // This overload hides the base class's two-number tap, so the call below has to name
    // RoomHarness. The frame after it lets the touch take effect before a test looks at the
    // result.
    void tap(Point p) {
        RoomHarness::tap(p.x, p.y);
        rt.frames(1);
    }
    // Taps and closes the line it opened, and the bag behind it.
    void tapThenClose(Point p) {
        tap(p);
        settle();
    }
    // One touch can leave several things to close: taking the bone gives its line, then the bag,
    // then the cage's line, three taps in all. The limit of 4 makes a mask that never closes end
    // in a failed check instead of an endless loop.
    void settle() {
        for (int i = 0; i < 4 && (lineShown() || o().mask->visible); ++i) tapMask();
        rt.frames(1);
    }
    void kitchen(const std::string& from = "hall") { enter(1, from); }
    // From the kitchen into one of its close-ups or the turning view.
    void open(Point spot) {
        // Enters view 1 anew, so state set beforehand is picked up. The trace is cleared after the
        // tap, which leaves lines(), count() and inOrder() to see only what happens once the
        // close-up is open. No line is closed here.
        kitchen();
        tap(spot);
        trace.clear();
    }
    // False both for a hidden object and for a name that is not on the scene, so a misspelt name
    // would pass an EXPECT_FALSE unnoticed.
    bool shown(const std::string& name) {
        eng::DisplayObject* d = find(name);
        return d && d->shown();
    }
    std::string text(const std::string& name) {
        // A missing object and one that is not a Text both give "?", so the comparison in the test
        // fails with a readable value rather than crashing on a null pointer.
        auto* t = dynamic_cast<eng::Text*>(find(name));
        return t ? t->text : "?";
    }
};

}  // namespace

// ---- the ring ------------------------------------------------------------------------------

TEST(Room4, KitchenSpotsOpenTheirViews) {
    struct Case {
        Point at;
        const char* scene;
    };
    // The last three points lie where two spots overlap. For example {60, 200} must open the
    // cupboard's view3 and not the stove's view4, so changing the order of the spots in the room
    // shows up here.
    for (Case c : {Case{kCupboardSpot, "stage4.view3"}, Case{kStoveSpot, "stage4.view4"},
                   Case{kWaterSpot, "stage4.view5"}, Case{kRecipeSpot, "stage4.view6"},
                   Case{kPlateViewSpot, "stage4.view7"},
                   // Overlaps: the spot listed first lies on top.
                   Case{{60, 200}, "stage4.view3"}, Case{{107, 160}, "stage4.view4"},
                   Case{{100, 265}, "stage4.view4"}}) {
        SCOPED_TRACE(c.scene);
        Kitchen k;
        k.kitchen();
        k.tap(c.at);
        // "none 0" is the transition: a close-up appears at once, unlike the door to the dining
        // room, which fades for 500.
        EXPECT_TRUE(k.has("scene " + std::string(c.scene) + " none 0"));
        EXPECT_EQ(k.scene(), c.scene);
    }
}

TEST(Room4, CloseUpsKeepTheRoomAndGoBackDown) {
    for (Point spot : {kCupboardSpot, kStoveSpot, kWaterSpot, kRecipeSpot}) {
        Kitchen k;
        k.kitchen();
        k.open(spot);
        EXPECT_EQ(k.st().stage, 4);
        // A close-up is a scene of its own but not a new position in the room: the view number
        // stays at 1 while view3 to view6 are open.
        EXPECT_EQ(k.st().view, 1);
        EXPECT_FALSE(k.o().leftBtn->visible);
        EXPECT_FALSE(k.o().rightBtn->visible);
        EXPECT_EQ(k.count("console SAVE_EVENT"), 0);
        k.tap(kDownBtn);
        EXPECT_EQ(k.scene(), "stage4.view1");
        EXPECT_TRUE(k.o().leftBtn->visible);
        EXPECT_TRUE(k.o().rightBtn->visible);
        // The trace was last cleared with the close-up already open, so this count covers the way
        // back into view 1, which must not start the music again.
        EXPECT_EQ(k.count("sound BGM 2 -1"), 0);  // the music runs on
    }
}

TEST(Room4, KitchenPicturesFollowTheState) {
    Kitchen k;
    k.kitchen();
    EXPECT_TRUE(k.shown("bottle_1"));
    EXPECT_FALSE(k.shown("fire_1"));
    // The state is changed behind the scene's back, so the kitchen is entered a second time to
    // have its pictures built from the new values. Counter 3 is the stage at which the fire burns.
    k.st().item_flag[kBottle] = 2;
    k.st().step[4][1] = 3;
    k.kitchen();
    EXPECT_FALSE(k.shown("bottle_1"));
    EXPECT_TRUE(k.shown("fire_1"));
}

TEST(Room4, ThroughThePanelDoorSavesTheRoomAndShowsTheHeader) {
    // With the passage's word and without it: arriving from the dining room's door is enough.
    for (bool tagged : {true, false}) {
        SCOPED_TRACE(tagged);
        Kitchen k;
        k.enterRoom(3, 1, "hall");
        k.st().stage = 3;
        // Puts room 3 in the saved rows and hides the header and both buttons. Without this the
        // checks below could pass on values left from before, and not because the entry saved and
        // showed them itself.
        k.g().store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::View});
        k.g().visible_header(false);
        k.g().visible_leftBtn_rightBtn(false, false);
        eng::Params p{{"old_scene_ID", "stage3.view3"}};
        if (tagged) p.set("passage", "kitchen");
        k.trace.clear();
        k.enter("stage4.view1", p);
        EXPECT_EQ(k.row("SAVE", "STAGE", 1), 4);
        EXPECT_EQ(k.row("SAVE", "VIEW", 1), 1);
        EXPECT_TRUE(k.o().header_bg->visible);
        EXPECT_TRUE(k.o().leftBtn->visible);
        EXPECT_TRUE(k.o().rightBtn->visible);
        // The trace was cleared just before the entry, so this says that the arrival itself does
        // not restart the music.
        EXPECT_EQ(k.count("sound BGM 2 -1"), 0);
    }
}

TEST(Room4, TheDoorLeadsBackIntoTheDiningRoom) {
    Kitchen k;
    k.enterRoom(4, 2, "hall");
    k.tap({190, 300});
    ASSERT_EQ(k.alert(), "alert_getout | OK | Cancel");
    // Choices count from 1 in the order of the alert's text, so 2 is Cancel and 1 is OK.
    // Cancelling has to leave the view as it was, with the header still up, and the door must ask
    // again on the next touch.
    k.choose(2);
    EXPECT_FALSE(k.o().mask->visible);
    EXPECT_EQ(k.scene(), "stage4.view2");
    EXPECT_TRUE(k.o().header_bg->visible);
    k.tap({190, 300});
    k.choose(1);
    EXPECT_TRUE(k.has(se(doorSE)));
    // Checked before any waiting: the header and the buttons go as soon as OK is chosen, not when
    // the fade ends.
    EXPECT_FALSE(k.o().header_bg->visible);
    EXPECT_FALSE(k.o().leftBtn->visible);
    EXPECT_TRUE(k.has("scene stage3.view1 fade 500"));
    EXPECT_FALSE(k.has("stop BGM 2"));
    // Outlasts the fade of 500, after which the dining room is the current scene.
    k.wait(550);
    EXPECT_EQ(k.scene(), "stage3.view1");
}

// ---- the cupboard --------------------------------------------------------------------------

TEST(Room4, CupboardLockCountsThePresses) {
    struct Case {
        std::vector<int> presses;  // 1 upper, 2 lower
        bool opens;
    };
    // The lock wants 2, 1, 1, 2, 2. In the second case the third upper press clears the count, the
    // next lower press starts it at 1 and the last one starts it at 1 again, so it stays shut. The
    // third case goes on with a full 2, 1, 1, 2, 2 after its reset and opens. In {2, 1, 2, 2} the
    // second lower press comes one upper press too early and only restarts the count.
    for (const Case& c : {Case{{2, 1, 1, 2, 2}, true},
                          Case{{2, 1, 1, 1, 2, 2}, false},          // a third upper press resets
                          Case{{2, 1, 1, 1, 2, 1, 1, 2, 2}, true},  // ... and the count starts over
                          Case{{2, 2, 1, 1, 2, 2}, true},           // a lower press restarts at 1
                          Case{{1, 2, 1, 1, 2, 2}, true}, Case{{2, 1, 2, 2}, false},
                          Case{{2, 1, 1, 2, 1, 2}, false}}) {
        Kitchen k;
        k.open(kCupboardSpot);
        for (int p : c.presses) k.tap(p == 1 ? kLockUp : kLockDown);
        EXPECT_EQ(k.st().step[4][5], c.opens ? 1 : 0);
        EXPECT_EQ(k.count(se(lockSE)), c.opens ? 1 : 0);
        EXPECT_EQ(k.count(line("word_stage4_2_1")), c.opens ? 1 : 0);
        if (c.opens) {
            // The opened lock must also reach the saved row, since step[4][5] is what later visits
            // go by.
            EXPECT_EQ(k.stepRow(5), 1);
        }
    }
}

TEST(Room4, CupboardOpensOnceUnlockedAndItsCountBelongsToTheVisit) {
    Kitchen k;
    k.open(kCupboardSpot);
    k.tapThenClose(kCupboardDoor);
    EXPECT_TRUE(k.inOrder({se(gatyaSE), line("word_stage4_1")}));
    // Three right presses out of five. Had the count survived leaving, the two lower presses of
    // the next visit would complete 2, 1, 1, 2, 2 and open the lock, which the check on step[4][5]
    // rules out.
    for (Point p : {kLockDown, kLockUp, kLockUp}) k.tap(p);
    // Leaving halfway: the next visit counts from 0 again.
    k.tap(kDownBtn);
    k.tap(kCupboardSpot);
    for (Point p : {kLockDown, kLockDown}) k.tap(p);
    EXPECT_EQ(k.st().step[4][5], 0);
    // The count stands at 1 from the last lower press, and the first press here restarts it at 1,
    // so no reset is needed. Each tap is followed by closing because the fifth one opens a line.
    for (Point p : {kLockDown, kLockUp, kLockUp, kLockDown, kLockDown}) k.tapThenClose(p);
    ASSERT_EQ(k.st().step[4][5], 1);
    k.trace.clear();
    // With the lock open both buttons give the same answer and no longer count. The trace was
    // cleared first so that lines() holds just these two.
    k.tapThenClose(kLockUp);
    k.tapThenClose(kLockDown);
    EXPECT_EQ(k.lines(),
              (std::vector<std::string>{line("word_stage4_2_2"), line("word_stage4_2_2")}));
    k.tap(kCupboardDoor);
    EXPECT_TRUE(k.has(se(closeSE)));
    EXPECT_TRUE(k.shown("garlic_1"));
    k.tap(kCloseCupboard);
    EXPECT_FALSE(k.shown("garlic_1"));
    // Opening and closing the cupboard play the same sound, hence two since the trace was cleared.
    EXPECT_EQ(k.count(se(closeSE)), 2);
    // Unlocked stays unlocked; the down button leaves from the open cupboard too.
    k.kitchen();
    k.tap(kCupboardSpot);
    k.tap(kCupboardDoor);
    ASSERT_TRUE(k.shown("garlic_1"));
    k.tap(kDownBtn);
    EXPECT_EQ(k.scene(), "stage4.view1");
}

TEST(Room4, GarlicIsTakenInFormOneOnly) {
    struct Case {
        int chara_flag;
        bool takes;
    };
    // Only the settled form 1: a change from 2 to 1 still running is refused.
    for (Case c : {Case{1, true}, Case{2, false}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.chara_flag);
        Kitchen k;
        k.st().step[4][5] = 1;
        k.open(kCupboardSpot);
        k.tap(kCupboardDoor);
        // Set after the cupboard is open, so the refusal comes from the form at the moment of the
        // touch and not from the form on entry.
        k.st().chara_flag = c.chara_flag;
        k.tap(kGarlicPic);
        EXPECT_TRUE(k.has(line(c.takes ? "word_stage4_3_1" : "word_stage4_3_2")));
        EXPECT_EQ(k.st().item_flag[kGarlic], c.takes ? 1 : 0);
        EXPECT_EQ(k.row("ITEM", "FLAG", kGarlic), c.takes ? 1 : 0);
        // The picture is checked only after the line and the bag are closed. A refusal leaves the
        // garlic in the cupboard, where it can be tried again.
        k.settle();
        EXPECT_EQ(k.shown("garlic_1"), !c.takes);
    }
    // Taken, it is not there on the next visit.
    Kitchen k;
    k.st().step[4][5] = 1;
    k.st().item_flag[kGarlic] = 1;
    k.open(kCupboardSpot);
    k.tap(kCupboardDoor);
    EXPECT_FALSE(k.shown("garlic_1"));
}

// ---- the stove -----------------------------------------------------------------------------

TEST(Room4, CookingChainGivesTheExtract) {
    // step[4][1] is the counter of the cooking: 0 before the recipe is read, 1 after it, 2 with
    // the wine in the pot, 3 with the fire lit, 4 when the extract is done. Garlic and bone may go
    // in either order, so the whole chain is run both ways.
    for (bool garlic_first : {true, false}) {
        SCOPED_TRACE(garlic_first);
        Kitchen k;
        k.st().step[4][1] = 1;
        // The wine is carried and selected; false carries the other two without selecting them, so
        // the first touch of the pot pours the wine.
        k.carry(kWine);
        k.carry(kGarlic, false);
        k.carry(kBone, false);
        k.open(kStoveSpot);
        k.tapThenClose(kPot);
        EXPECT_EQ(k.st().step[4][1], 2);
        EXPECT_EQ(k.stepRow(1), 2);
        EXPECT_TRUE(k.shown("wine"));
        EXPECT_EQ(k.st().item_flag[kWine], 1);  // kept for the dining room's powder
        k.tapThenClose(kKnob);
        EXPECT_TRUE(k.inOrder({line("word_stage4_6_2"), se(fireSE)}));
        EXPECT_EQ(k.stepRow(1), 3);
        EXPECT_TRUE(k.shown("fire_2"));
        // From here on the test picks the item by writing itemSelect_flag directly, without going
        // through the bag.
        const int first = garlic_first ? kGarlic : kBone, second = garlic_first ? kBone : kGarlic;
        k.st().itemSelect_flag = first;
        k.tapThenClose(kPot);
        EXPECT_EQ(k.lines().back(), line(garlic_first ? "word_stage4_5_3" : "word_stage4_5_4"));
        EXPECT_EQ(k.row("ITEM", "FLAG", first), 2);
        // The first ingredient does not move the counter. Its item flag of 2 is the record that it
        // is in the pot, and by that the second one can tell that nothing is left to add and take
        // the counter from 3 to 4.
        EXPECT_EQ(k.st().step[4][1], 3);
        EXPECT_FALSE(k.shown("extract_2"));
        k.st().itemSelect_flag = second;
        k.trace.clear();
        k.tapThenClose(kPot);
        // The second one finishes the cooking at once.
        EXPECT_EQ(k.lines(), std::vector<std::string>{line("word_stage4_5_6")});
        EXPECT_TRUE(k.has(se(botyaSE)));
        EXPECT_TRUE(k.has(se(getSE)));
        EXPECT_EQ(k.stepRow(1), 4);
        for (const char* pic :
             {"wine", "extract_2", "bone_2", "garlic_2", "extract", "bottle_extract"})
            EXPECT_TRUE(k.shown(pic)) << pic;
        // Taking the extract removes the bottle and its contents from beside the pot, while
        // extract_2 stays, as the next visit shows.
        k.tap(kExtractBottle);
        EXPECT_EQ(k.lastLine(), line("word_stage4_4_2"));
        EXPECT_EQ(k.row("ITEM", "FLAG", kExtract), 1);
        EXPECT_FALSE(k.shown("extract"));
        EXPECT_FALSE(k.shown("bottle_extract"));
        k.settle();
        // Rebuilt on the next visit from the counter and the items.
        k.kitchen();
        k.tap(kStoveSpot);
        for (const char* pic : {"wine", "extract_2", "bone_2", "garlic_2", "fire_2"})
            EXPECT_TRUE(k.shown(pic)) << pic;
        EXPECT_FALSE(k.shown("extract"));
        EXPECT_FALSE(k.shown("bottle_extract"));
    }
}

TEST(Room4, PotKnobAndBottleAnswerEachStage) {
    struct Case {
        int s;
        int selected;
        Point at;
        const char* key;
        int s_after;
    };
    // Each row gives the counter, the selected item, the touch, the expected line and the counter
    // afterwards. The counter stays the same in all of them: these are the touches that only get
    // an answer. The wine gets the same reply at 2 and at 4, since it is already in the pot. Some
    // keys are shared with other spots: the lit knob answers with the opened lock's
    // word_stage4_2_2, and the corner with a word of room 3.
    for (Case c : {
             Case{0, kWine, kPot, "word_stage4_5_1", 0},  // before the recipe, even with the wine
             Case{0, 0, kPot, "word_stage4_5_1", 0},
             Case{1, 0, kPot, "word_stage4_5_5", 1},
             Case{1, kBone, kPot, "word_stage4_5_5", 1},
             Case{2, kWine, kPot, "word_stage4_5_7", 2},
             Case{2, kGarlic, kPot, "word_stage4_5_8", 2},  // garlic before the fire
             Case{3, 0, kPot, "word_stage4_5_8", 3},
             Case{4, kWine, kPot, "word_stage4_5_7", 4},
             Case{4, 0, kPot, "word_stage4_5_9", 4},
             Case{0, 0, kKnob, "word_stage4_6_1", 0},
             Case{1, 0, kKnob, "word_stage4_6_1", 1},
             Case{3, 0, kKnob, "word_stage4_2_2", 3},
             Case{3, 0, kFlameBelowPot, "word_stage4_7", 3},  // the flame covers the pot's foot
             Case{2, 0, kFlameBelowPot, "word_stage4_5_8", 2},
             Case{3, 0, kExtractBottle, "word_stage4_4_1", 3},
             Case{0, 0, kStoveCorner, "word_stage3_6", 0},
         }) {
        SCOPED_TRACE(c.key);
        Kitchen k;
        k.st().step[4][1] = c.s;
        if (c.selected) k.carry(c.selected);
        k.open(kStoveSpot);
        k.tap(c.at);
        EXPECT_EQ(k.lines(), std::vector<std::string>{line(c.key)});
        EXPECT_EQ(k.st().step[4][1], c.s_after);
        if (c.selected) {
            // A refused item stays carried; only a step that really uses it may change its flag.
            EXPECT_EQ(k.st().item_flag[c.selected], 1);
        }
    }
}

TEST(Room4, TheSecondPourUsesTheWineUp) {
    Kitchen k;
    k.st().step[4][1] = 1;
    // The wine has two uses, one in each room, and step[3][4] records the other one. Whichever
    // pour comes second sets the item to 2 and clears the selection; in the cooking chain above
    // this flag is not set and the wine stays at 1.
    k.st().step[3][4] = 1;  // already poured on the dining room's powder
    k.carry(kWine);
    k.open(kStoveSpot);
    k.tap(kPot);
    // Both words arrive in a single line, joined by a newline, so the expected text is written out
    // in full here.
    EXPECT_EQ(k.lastLine(), "line 1 word_stage4_5_2\nword_lost_wine");
    EXPECT_EQ(k.row("ITEM", "FLAG", kWine), 2);
    EXPECT_EQ(k.st().itemSelect_flag, 0);
    EXPECT_EQ(k.st().step[4][1], 2);
}

// ---- the recipe ----------------------------------------------------------------------------

TEST(Room4, ReadingTheRecipeToTheEnd) {
    Kitchen k;
    k.open(kRecipeSpot);
    // Goes to the shelf, back and to the shelf again before opening the book, so the book has to
    // work after a detour too.
    k.tap(kShelf);
    k.tap(kBackToShelf);
    k.tap(kShelf);
    k.tap(kBook);
    EXPECT_TRUE(k.has(se(paperSE)));
    EXPECT_EQ(k.text("page"), "book_stage4_0");
    EXPECT_FALSE(k.o().chara->visible);
    // Opening shows page 0, and four touches lead to page 4. The counter is still 0 with the last
    // page on screen, because only closing the book past it counts as having read the recipe.
    for (int page = 1; page <= 4; ++page) {
        k.tap(kPage);
        EXPECT_EQ(k.text("page"), "book_stage4_" + std::to_string(page));
    }
    EXPECT_EQ(k.st().step[4][1], 0);
    k.tap(kPage);  // past the last page the book closes
    EXPECT_EQ(k.lastLine(), line("word_stage4_8"));
    // One for opening, four for turning and one for closing.
    EXPECT_EQ(k.count(se(paperSE)), 6);
    EXPECT_EQ(k.st().step[4][1], 1);
    EXPECT_EQ(k.stepRow(1), 1);
    EXPECT_TRUE(k.o().chara->visible);
    EXPECT_FALSE(k.shown("page"));
    // Read again later, it leaves the pot's counter alone.
    k.settle();
    // 3 stands for a pot already on the fire. If a second reading set the counter to 1 again, the
    // cooking would be thrown back to before the wine.
    k.st().step[4][1] = 3;
    k.tap(kBook);
    for (int t = 0; t < 5; ++t) k.tap(kPage);
    EXPECT_EQ(k.st().step[4][1], 3);
}

TEST(Room4, LeavingAPageStartsTheBookAgain) {
    Kitchen k;
    k.open(kRecipeSpot);
    k.tap(kShelf);
    k.tap(kBook);
    k.tap(kPage);
    k.tap(kPage);
    k.tap(kDownBtn);  // from a page back to the book
    // The pages belong to view6 itself, so the down button first closes the page within the same
    // scene and only leaves for the kitchen from the book.
    EXPECT_EQ(k.scene(), "stage4.view6");
    EXPECT_TRUE(k.o().chara->visible);
    EXPECT_FALSE(k.shown("page"));
    k.tap(kBook);
    EXPECT_EQ(k.text("page"), "book_stage4_0");
    // Three pages seen, then left: an unfinished reading must not unlock the pot.
    EXPECT_EQ(k.st().step[4][1], 0);
    k.tap(kDownBtn);
    k.tap(kDownBtn);  // from the book to the kitchen
    EXPECT_EQ(k.scene(), "stage4.view1");
}

TEST(Room4, TheCharacterStaysOffAPage) {
    Kitchen k;
    k.open(kRecipeSpot);
    k.tap(kShelf);
    k.tap(kBook);
    // No touch happens between these steps, only frames pass. So the page has to keep checking the
    // form while it is open: it leaves her visible during 4 and hides her once the form has
    // settled at 2, although visible_chara(true) was called.
    k.st().chara_flag = 4;  // a change still running may show her
    k.g().visible_chara(true);
    k.rt.frames(2);
    EXPECT_TRUE(k.o().chara->visible);
    k.st().chara_flag = 2;  // the change is over
    k.rt.frames(2);
    EXPECT_FALSE(k.o().chara->visible);
    // Back on the book she may show.
    k.tap(kDownBtn);
    k.rt.frames(2);
    EXPECT_TRUE(k.o().chara->visible);
}

// ---- water ---------------------------------------------------------------------------------

TEST(Room4, MeasuringNineHundredGrams) {
    Kitchen k;
    k.open(kWaterSpot);
    // Item flag 0 is the bottle standing on the scale. Empty, it weighs 100g, and that is why 900g
    // of water must read 1000g at the end.
    EXPECT_TRUE(k.shown("bottle_3"));
    EXPECT_EQ(k.text("scaleLabel"), "100g");
    EXPECT_EQ(k.text("jugALabel"), "0g");
    k.tap(kScale);
    EXPECT_EQ(k.lastLine(), line("word_stage4_15_1"));
    EXPECT_EQ(k.row("ITEM", "FLAG", kBottle), 1);
    EXPECT_EQ(k.st().itemSelect_flag, kBottle);
    EXPECT_EQ(k.text("scaleLabel"), "0g");
    k.settle();
    struct Move {
        Point at;
        const char* key;
        int bottle, a, b;
    };
    // The bottle holds 1100, jug A 500 and jug B 800. Filling A leaves 600, which all goes into B.
    // The bottle is filled again to 1100; B has room for only 200 more, and 900 remain. The first
    // touch of the sink just opens the tap, which then keeps running, so the later refill takes
    // one touch.
    for (Move m :
         {Move{kSink, "word_stage4_14_1", 0, 0, 0}, Move{kSink, "word_stage4_13_1", 1100, 0, 0},
          Move{kFillA, "word_stage4_16_1", 600, 500, 0},
          Move{kFillB, "word_stage4_16_1", 0, 500, 600},
          Move{kSink, "word_stage4_13_1", 1100, 500, 600},
          Move{kFillB, "word_stage4_16_1", 900, 500, 800}}) {
        SCOPED_TRACE(m.key);
        k.tapThenClose(m.at);
        EXPECT_EQ(k.lines().back(), line(m.key));
        EXPECT_EQ(k.st().step[4][2], m.bottle);
        // step[4][2], [3] and [4] hold the bottle, jug A and jug B. All three are read from the
        // saved rows after each move, so a pour that saved only one side would fail here.
        EXPECT_EQ(k.stepRow(2), m.bottle);
        EXPECT_EQ(k.stepRow(3), m.a);
        EXPECT_EQ(k.stepRow(4), m.b);
        EXPECT_EQ(k.text("jugALabel"), std::to_string(m.a) + "g");
        EXPECT_EQ(k.text("jugBLabel"), std::to_string(m.b) + "g");
    }
    k.tap(kScale);
    EXPECT_EQ(k.lastLine(), line("word_stage4_15_2"));
    EXPECT_TRUE(k.has(se(setSE)));
    // Putting the bottle down returns its flag to 0, the same value as before it was first taken,
    // so the scale shows it again.
    EXPECT_EQ(k.row("ITEM", "FLAG", kBottle), 0);
    EXPECT_EQ(k.text("scaleLabel"), "1000g");
    EXPECT_TRUE(k.shown("bottle_3"));
    // The water stays; the tap does not.
    k.settle();
    // The amounts are kept in the step counters and survive leaving. The running tap belongs to
    // the visit and is off on the next entry, though nobody closed it.
    k.kitchen();
    k.tap(kWaterSpot);
    EXPECT_EQ(k.text("scaleLabel"), "1000g");
    EXPECT_EQ(k.text("jugBLabel"), "800g");
    EXPECT_FALSE(k.shown("water"));
}

TEST(Room4, WaterSpotsAnswerTheirCases) {
    struct Case {
        int form;
        bool selected;
        int bottle, a, b;
        Point at;
        const char* key;
        int bottle_after, a_after, b_after;
    };
    // A pour moves the smaller of what is there and what still fits. Filling A from 200 with 400
    // already in it moves 100; emptying A's 500 into a bottle at 900 moves 200 and leaves 300. The
    // order of the checks matters too: at the jugs a missing bottle is answered before the form,
    // while at the sink form 2 is refused either way.
    for (Case c : {
             // Form 2 keeps away from water, with the bottle in hand.
             Case{2, true, 500, 100, 100, kSink, "word_stage4_14_3", 500, 100, 100},
             Case{2, false, 500, 100, 100, kSink, "word_stage4_14_3", 500, 100, 100},
             Case{2, true, 500, 100, 100, kFillA, "word_stage4_14_3", 500, 100, 100},
             Case{2, true, 500, 100, 100, kFillB, "word_stage4_14_3", 500, 100, 100},
             Case{2, true, 500, 100, 100, kEmptyA, "word_stage4_14_3", 500, 100, 100},
             Case{2, true, 500, 100, 100, kEmptyB, "word_stage4_14_3", 500, 100, 100},
             // So does a change on its way to form 1, or away from it.
             Case{3, true, 500, 100, 100, kSink, "word_stage4_14_3", 500, 100, 100},
             Case{3, true, 500, 100, 100, kFillA, "word_stage4_14_3", 500, 100, 100},
             Case{4, true, 500, 100, 100, kEmptyB, "word_stage4_14_3", 500, 100, 100},
             // Without the bottle the jugs say so in any form.
             Case{1, false, 500, 100, 100, kFillA, "word_stage4_16_4", 500, 100, 100},
             Case{2, false, 500, 100, 100, kFillB, "word_stage4_16_4", 500, 100, 100},
             Case{1, false, 500, 100, 100, kEmptyA, "word_stage4_17_4", 500, 100, 100},
             Case{2, false, 500, 100, 100, kEmptyB, "word_stage4_17_4", 500, 100, 100},
             // Filling.
             Case{1, true, 1100, 0, 0, kFillB, "word_stage4_16_1", 300, 0, 800},
             Case{1, true, 300, 0, 800, kFillB, "word_stage4_16_2", 300, 0, 800},
             Case{1, true, 0, 0, 800, kFillB, "word_stage4_16_2", 0, 0, 800},  // full wins
             Case{1, true, 0, 200, 0, kFillA, "word_stage4_16_3", 0, 200, 0},
             Case{1, true, 200, 400, 0, kFillA, "word_stage4_16_1", 100, 500, 0},
             // Emptying into the bottle.
             Case{1, true, 900, 500, 0, kEmptyA, "word_stage4_17_1", 1100, 300, 0},
             Case{1, true, 100, 0, 800, kEmptyB, "word_stage4_17_1", 900, 0, 0},
             Case{1, true, 1100, 0, 0, kEmptyA, "word_stage4_17_2", 1100, 0, 0},  // full wins
             Case{1, true, 400, 0, 0, kEmptyB, "word_stage4_17_3", 400, 0, 0},
             // The sink empties a bottle that holds water, tap on or off.
             Case{1, true, 700, 0, 0, kSink, "word_stage4_13_2", 0, 0, 0},
         }) {
        SCOPED_TRACE(std::string(c.key) + " form " + std::to_string(c.form));
        Kitchen k;
        k.st().chara_flag = c.form;
        // The bottle is carried in every case; the flag only decides whether it is selected. So
        // "without the bottle" here means that it is in the bag but not in hand.
        k.carry(kBottle, c.selected);
        k.st().step[4][2] = c.bottle;
        k.st().step[4][3] = c.a;
        k.st().step[4][4] = c.b;
        k.open(kWaterSpot);
        k.tap(c.at);
        EXPECT_EQ(k.lines(), std::vector<std::string>{line(c.key)});
        EXPECT_EQ(k.st().step[4][2], c.bottle_after);
        EXPECT_EQ(k.st().step[4][3], c.a_after);
        EXPECT_EQ(k.st().step[4][4], c.b_after);
        // No case here opens the tap, and each starts on a fresh visit where it is off. A refusal
        // or an emptying at the sink must not start it.
        EXPECT_FALSE(k.shown("water"));
        // The pouring sound goes with water moving between bottle and jug. Emptying the bottle
        // into the sink changes its amount as well but does not play it, hence the exception.
        const bool moved = c.bottle_after != c.bottle;
        EXPECT_EQ(k.has(se(sosoguSE)), moved && std::string(c.key) != "word_stage4_13_2");
    }
}

TEST(Room4, TheTapAndTheScale) {
    Kitchen k;
    k.carry(kBottle, false);
    k.open(kWaterSpot);
    k.tapThenClose(kSink);  // nothing selected: the tap toggles
    EXPECT_TRUE(k.inOrder({se(waterSE), line("word_stage4_14_1")}));
    EXPECT_TRUE(k.shown("water"));
    k.tapThenClose(kSink);
    EXPECT_TRUE(k.inOrder({se(water_stopSE), line("word_stage4_14_2")}));
    EXPECT_FALSE(k.shown("water"));
    // With the bottle away and not selected the scale only answers.
    k.tapThenClose(kScale);
    EXPECT_EQ(k.lines().back(), line("word_stage4_15_3"));
    EXPECT_EQ(k.text("scaleLabel"), "0g");
    // The empty bottle at the sink: the first touch opens the tap, the second fills it.
    k.st().itemSelect_flag = kBottle;
    k.tapThenClose(kSink);
    EXPECT_EQ(k.lines().back(), line("word_stage4_14_1"));
    EXPECT_EQ(k.st().step[4][2], 0);
    k.tapThenClose(kSink);
    EXPECT_EQ(k.lines().back(), line("word_stage4_13_1"));
    EXPECT_EQ(k.stepRow(2), 1100);
    // Emptying it leaves the tap running.
    k.tapThenClose(kSink);
    EXPECT_EQ(k.lines().back(), line("word_stage4_13_2"));
    EXPECT_TRUE(k.shown("water"));
}

// ---- the turning view ----------------------------------------------------------------------

namespace {
// Adds the handling of view 7, which consists of two halves, the plate and the way out, of which
// one is in front at a time.
struct Plate : Kitchen {
    void turning(const std::string& from = "stage4.view1") { enter(7, from); }
    // Only to be called while view 7 is the scene, since the half is used without a null check.
    double halfX(int n) { return find("half" + std::to_string(n))->x; }
    // Turns once and waits until the turn is over. It must start with the plate in front; from the
    // way it would lead back to the plate.
    void toWay() {
        tap(kRightBtn);
        wait(550);
    }
    bool cageDown() { return shown("cage"); }
    // Finds out by really trying the way, so a true result has already left for the kitchen, and
    // the test has to enter view 7 again to go on. When the cage blocks it, the answer is checked
    // and closed and the view stays. The way must be in front first, see toWay.
    bool wayOpen() {
        tap(kWayOut);
        if (scene() == "stage4.view1") return true;
        EXPECT_EQ(lastLine(), line("word_stage4_9"));
        settle();
        return false;
    }
};
}  // namespace

TEST(Room4, TurningViewSavesItsViewAndTurnsItsHalves) {
    Plate k;
    // Arriving from the title is a resume, so the entry itself has to start the music and bring up
    // the header and the buttons.
    k.turning("title");
    EXPECT_EQ(k.st().view, 7);
    EXPECT_EQ(k.row("SAVE", "VIEW", 1), 7);
    EXPECT_EQ(k.g().sound.now_BGM, stageBGM);
    EXPECT_TRUE(k.o().header_bg->visible);
    EXPECT_TRUE(k.o().leftBtn->visible);
    EXPECT_TRUE(k.o().rightBtn->visible);
    // The halves are 320 wide and the one at 0 is in front. The other may wait on either side: a
    // turn to the right ends with the old half at -320, one to the left with it at 320, and the
    // new half comes in from the opposite side.
    EXPECT_DOUBLE_EQ(k.halfX(1), 0);
    EXPECT_DOUBLE_EQ(k.halfX(2), 320);
    k.tap(kRightBtn);
    k.wait(550);
    EXPECT_EQ(k.scene(), "stage4.view7");
    EXPECT_DOUBLE_EQ(k.halfX(1), -320);
    EXPECT_DOUBLE_EQ(k.halfX(2), 0);
    k.tap(kRightBtn);  // turning on: the plate comes in from the right
    k.wait(550);
    EXPECT_DOUBLE_EQ(k.halfX(1), 0);
    EXPECT_DOUBLE_EQ(k.halfX(2), -320);
    k.tap(kLeftBtn);  // the way comes in from the left
    k.wait(550);
    EXPECT_DOUBLE_EQ(k.halfX(1), 320);
    EXPECT_DOUBLE_EQ(k.halfX(2), 0);
    EXPECT_EQ(k.scene(), "stage4.view7");
    EXPECT_EQ(k.row("SAVE", "VIEW", 1), 7);
}

TEST(Room4, TwoQuickTurnsEndOnTheFirstHalf) {
    for (bool left : {false, true}) {
        Plate k;
        k.turning();
        k.tap(left ? kLeftBtn : kRightBtn);
        k.wait(200);
        // Comes while the first turn is still running and must count as a second one: two halves
        // on is the plate again. The waiting half ends at -320 after turning right and at 320
        // after turning left.
        k.tap(left ? kLeftBtn : kRightBtn);
        k.wait(550);
        EXPECT_DOUBLE_EQ(k.halfX(1), 0);
        EXPECT_DOUBLE_EQ(k.halfX(2), left ? 320 : -320);
        // The plate is what a touch finds there.
        k.trace.clear();
        // The positions alone would not show whether touches follow the turn, so the plate is
        // touched as well. Its answer is the taking of the bone.
        k.tap(kPlate);
        EXPECT_EQ(k.lastLine(), line("word_stage4_10_29"));
    }
}

TEST(Room4, TakingTheBoneDropsTheCageAndPuttingItBackLiftsIt) {
    Plate k;
    k.turning();
    EXPECT_FALSE(k.cageDown());
    k.tap(kPlate);
    EXPECT_EQ(k.lastLine(), line("word_stage4_10_29"));
    EXPECT_EQ(k.row("ITEM", "FLAG", kBone), 1);
    // The key left on the mask marks that the cage has to be looked at when the bag closes.
    EXPECT_EQ(k.o().mask_flag, "stage4_cage");
    EXPECT_FALSE(k.shown("bone_1"));
    k.closeLine();
    EXPECT_FALSE(k.cageDown());  // not while the bag is open
    EXPECT_FALSE(k.has(se(downSE)));
    k.tapMask();
    // Closing the bag is what drops the cage. Its line opens right then without the mask of the
    // bag behind it.
    EXPECT_TRUE(k.inOrder({se(downSE), line("word_stage4_10_0")}));
    EXPECT_TRUE(k.cageDown());
    EXPECT_FALSE(k.o().mask->visible);
    k.settle();
    k.toWay();
    EXPECT_FALSE(k.wayOpen());
    // Back on the plate, the cage rises when the line is closed.
    k.tap(kLeftBtn);
    k.wait(550);
    k.st().itemSelect_flag = kBone;
    // Dropping and lifting use the same sound and the same word. Without clearing, the traces of
    // the drop would satisfy the checks for the lift.
    k.trace.clear();
    k.tap(kPlate);
    EXPECT_TRUE(k.inOrder({se(okuSE), line("word_stage4_11_29")}));
    EXPECT_EQ(k.row("ITEM", "FLAG", kBone), 0);
    EXPECT_TRUE(k.shown("bone_1"));
    // Putting an item down opens no bag, so here the closing of the line is the moment for the
    // cage. Until then it stays down over the plate that already holds the bone.
    EXPECT_TRUE(k.cageDown());
    k.closeLine();
    EXPECT_TRUE(k.inOrder({se(downSE), line("word_stage4_10_0")}));
    EXPECT_FALSE(k.cageDown());
    k.settle();
    k.toWay();
    EXPECT_TRUE(k.wayOpen());
}

TEST(Room4, TheBottleWithNineHundredGramsHoldsTheCageUp) {
    Plate k;
    k.carry(kBottle, false);
    k.st().step[4][2] = 900;
    k.turning();
    // Closes the bone's line, the bag and the cage's line, so the cage is down before the bottle
    // is tried.
    k.tapThenClose(kPlate);  // the bone
    ASSERT_TRUE(k.cageDown());
    k.st().itemSelect_flag = kBottle;
    k.tapThenClose(kPlate);
    EXPECT_EQ(k.lines().back(), line("word_stage4_10_0"));
    EXPECT_EQ(k.row("ITEM", "FLAG", kBottle), 2);
    EXPECT_TRUE(k.shown("bottle_2"));
    EXPECT_FALSE(k.cageDown());
    k.toWay();
    EXPECT_TRUE(k.wayOpen());
    // Coming back, the cage is still up; taking the bottle drops it again.
    k.tap(kPlateViewSpot);
    EXPECT_FALSE(k.cageDown());
    k.tap(kPlate);
    EXPECT_EQ(k.lastLine(), line("word_stage4_10_28"));
    EXPECT_EQ(k.o().mask_flag, "stage4_cage");
    k.settle();
    EXPECT_TRUE(k.cageDown());
    EXPECT_EQ(k.row("ITEM", "FLAG", kBottle), 1);
}

TEST(Room4, ABottleOfAnotherWeightLeavesTheCageDown) {
    Plate k;
    k.carry(kBottle);
    // The plate accepts a bottle of any weight seen here, but 600 does not lift the cage. Placing
    // it and taking it back both leave the cage down, so neither may play the cage's sound.
    k.st().step[4][2] = 600;
    k.st().item_flag[kBone] = 1;
    k.turning();
    ASSERT_TRUE(k.cageDown());
    k.tap(kPlate);
    EXPECT_EQ(k.lastLine(), line("word_stage4_11_28"));
    EXPECT_EQ(k.g().wordFlag(), "");
    k.settle();
    EXPECT_TRUE(k.cageDown());
    EXPECT_FALSE(k.has(se(downSE)));
    k.tap(kPlate);  // taking it back
    // Not "stage4_cage" as with the bone: the cage is already down, and taking the wrong weight
    // away does not change that.
    EXPECT_EQ(k.o().mask_flag, "item");
    k.settle();
    EXPECT_TRUE(k.cageDown());
    EXPECT_FALSE(k.has(se(downSE)));
    // An empty plate without a fitting item only answers.
    for (int sel : {0, kWine}) {
        if (sel)
            k.carry(sel);
        else
            k.st().itemSelect_flag = 0;
        k.trace.clear();
        k.tapThenClose(kPlate);
        EXPECT_EQ(k.lines(), std::vector<std::string>{line("word_stage4_12")});
    }
}

TEST(Room4, EveryEntryDerivesTheCageFromThePlate) {
    struct Case {
        int bone, bottle, grams;
        bool down;
    };
    // The cage is up when the bone is on the plate (0) or when the bottle is there (2) and holds
    // exactly 900. A bone used up in the pot (2) counts as gone just like a carried one, and 900
    // in a bottle still in the bag does not help.
    for (Case c : {Case{0, 0, 0, false}, Case{1, 2, 900, false}, Case{2, 2, 900, false},
                   Case{1, 2, 800, true}, Case{2, 1, 900, true}, Case{1, 0, 900, true}}) {
        Plate k;
        k.st().item_flag[kBone] = c.bone;
        k.st().item_flag[kBottle] = c.bottle;
        k.st().step[4][2] = c.grams;
        k.turning("title");  // a resume finds the same
        EXPECT_EQ(k.cageDown(), c.down);
        EXPECT_EQ(k.shown("bone_1"), c.bone == 0);
        EXPECT_EQ(k.shown("bottle_2"), c.bottle == 2);
    }
}

TEST(Room4, TheCageFollowsThePlateWhenTheBagClosesAfterACombination) {
    // The bone taken, items 6 and 8 combined in the bag it opened: the combination's pick-up
    // takes the mask's key, yet closing the bag still drops the cage over the empty plate.
    Plate k;
    k.carry(6, false);
    k.carry(8, false);
    k.turning();
    k.tap(kPlate);
    k.closeLine();
    ASSERT_EQ(k.o().mask_flag, "stage4_cage");
    // Makes item 6 the large picture in the bag by hand instead of the bone, so that the touch
    // below combines it with the selected item 8.
    k.o().itemView[kBone]->visible = false;
    k.o().itemView[6]->visible = true;
    k.st().itemSelect_flag = 8;
    k.tap({160, 220});  // the large item: 6 with 8 makes 31
    ASSERT_EQ(k.st().item_flag[31], 1);
    // The key that asked for the cage is gone now. Dropping the cage only on that key would leave
    // the way open with the bone in the bag, so the plate itself has to be looked at when the bag
    // closes.
    ASSERT_EQ(k.o().mask_flag, "item");
    // Closes only the combination's line. The bag is still open behind it, and the cage waits for
    // that to close as well.
    k.closeLine();
    EXPECT_FALSE(k.cageDown());  // not while the bag is open
    k.trace.clear();
    k.tapMask();
    EXPECT_TRUE(k.inOrder({se(downSE), line("word_stage4_10_0")}));
    EXPECT_TRUE(k.cageDown());
    k.settle();
    k.toWay();
    EXPECT_FALSE(k.wayOpen());
    EXPECT_EQ(k.scene(), "stage4.view7");
    EXPECT_EQ(k.st().item_flag[kBone], 1);
    // The bone put back lifts it again, and the way opens.
    k.tap(kLeftBtn);
    k.wait(550);
    k.st().itemSelect_flag = kBone;
    k.tap(kPlate);
    // Closing the line of the bone put back lifts the cage, as in the plain case without a
    // combination.
    k.closeLine();
    EXPECT_FALSE(k.cageDown());
    k.settle();
    k.toWay();
    EXPECT_TRUE(k.wayOpen());
}

TEST(Room4, ClosingTheBagWithTheCageAlreadyRightChangesNothing) {
    // A bag opened and closed by other means over a plate that keeps its state: no sound, no line.
    for (bool bone_on_plate : {true, false}) {
        SCOPED_TRACE(bone_on_plate);
        Plate k;
        if (!bone_on_plate) k.st().item_flag[kBone] = 1;
        k.turning();
        const bool down = k.cageDown();
        // Opens the bag without touching the plate. Closing it compares the plate with the cage,
        // finds them in agreement, and must then stay silent, with the cage up in one round and
        // down in the other.
        k.g().getItem(6);
        k.trace.clear();
        k.tapMask();
        EXPECT_EQ(k.cageDown(), down);
        EXPECT_FALSE(k.has(se(downSE)));
        EXPECT_FALSE(k.lineShown());
    }
}

// ---- pictures ------------------------------------------------------------------------------

TEST(Room4, EveryPictureOfTheKitchenHasBeenDrawn) {
    Kitchen k({.roots = Roots::ArtOnly});
    std::set<std::string> paths;
    // Runs through the states that choose between pictures: four stages of the pot, three flags
    // for the items and seven views, 84 entries in all. The cupboard is unlocked only in the round
    // with items at 1. The set keeps a picture used in many states just once.
    for (int st : {0, 2, 3, 4}) {
        for (int items : {0, 1, 2}) {
            k.st().step[4][1] = st;
            k.st().step[4][5] = items % 2;
            for (int i : {kGarlic, kBottle, kBone, kExtract}) k.st().item_flag[i] = items;
            for (int v = 1; v <= 7; ++v) {
                k.enterRoom(4, v, "hall");
                ostrel::testing::collectPictures(k.e().scenes.find(k.scene())->view(), paths);
            }
        }
    }
    // Gathers the missing paths first, so one failure names all of them.
    std::string missing;
    for (const auto& p : paths)
        if (!k.e().resourcePath(p)) missing += "\n  " + p;
    EXPECT_TRUE(missing.empty()) << "no picture for:" << missing;
    // With no paths collected the check above would pass as well. These four make sure that the
    // walk really reached pictures in views 6 and 7, the cage and the button's picture included.
    for (const char* p : {"stage4/img/bg/bg_7_2.jpg", "stage4/img/object/cage.png",
                          "stage4/img/object/directionBtn_on.png", "stage4/img/bg/bg_6_3.jpg"})
        EXPECT_TRUE(paths.count(p)) << p;
}
