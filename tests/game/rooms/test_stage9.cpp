/*
 * Drives the five views of room 9 by taps and drags at screen positions and compares the game
 * state, the saved rows, the trace of sounds and lines, and the sprites on show. The views share
 * the counters in step[9] and the item flags: the arrow lock and a gear in slot 2 of view 1 open
 * the wall of view 2, which leads to the dark view 5 and its crystal for the socket of view 3.
 * Counter 3 serves both the desk drawer (1) and the lock of view 5 (2). Views are built from this
 * state, so a test sets it first and then enters, and enters again to see a later change.
 */
#include <set>

#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// The room starts lit and as the current stage, so tests of the dark view can tell a light that
// was switched off from one that was never on.
struct Room9 : RoomHarness {
    explicit Room9(const HarnessOptions& o = {}) : RoomHarness(9, o) {
        st().stage = 9;
        st().brifhtLevel_stage[9] = 1;
    }
    // Tests write through this, as in s()[1] = 1, so it must give access to the game's own
    // counters and not to a copied row.
    auto s() { return st().step[9]; }
    eng::Sprite* sprite(const std::string& sheet) {
        return dynamic_cast<eng::Sprite*>(findSheet(e().scenes.find(scene())->view(), sheet));
    }
    // Searches depth first and returns the first match, or null when the sheet is not in the tree.
    // Hidden sprites are found too, which gearShown() relies on to tell a hidden gear from an
    // absent one.
    static eng::DisplayObject* findSheet(eng::Group& g, const std::string& sheet) {
        for (auto& c : g.children()) {
            if (c->kind == eng::Kind::Sprite && static_cast<eng::Sprite&>(*c).sheet == sheet)
                return c.get();
            if (c->kind == eng::Kind::Group)
                if (auto* f = findSheet(static_cast<eng::Group&>(*c), sheet)) return f;
        }
        return nullptr;
    }
    // A gear counts as turning when it plays and its sequence is "turn"; a sprite standing on that
    // sequence is not enough.
    bool turning(int gear) {
        auto* sp = sprite("stage9/img/object/gear_" + std::to_string(gear) + ".png");
        return sp && sp->isPlaying() && sp->sequence() == "turn";
    }
    bool gearShown(int gear) {
        return sprite("stage9/img/object/gear_" + std::to_string(gear) + ".png")->shown();
    }
    // The sheet belongs to view 1, so this is asked while that view is the current scene.
    bool swinging() { return sprite("stage9/img/object/clock_1_1.png")->isPlaying(); }
    // View 1: the clockwork close-up (screw already out).
    void openClockwork() {
        // Start from the overview of view 1 with s()[1] at 1. While the screw is in, the second
        // tap gives a line and the close-up stays at 2. The ASSERT leaves this helper only, so the
        // test itself runs on after a failure.
        tap(160, 170);  // clock face
        tap(160, 380);  // the face itself: the clockwork opens
        ASSERT_EQ(sub(), 3);
    }
    void openPanel() {
        tap(160, 350);
        ASSERT_EQ(sub(), 4);
    }
    // Each line is closed before the next arrow, or it would stand between the following tap and
    // the panel. A letter outside U, R, D and L taps nothing.
    void press(const std::string& arrows) {
        for (char c : arrows) {
            switch (c) {
                case 'U':
                    tap(160, 175);
                    break;
                case 'R':
                    tap(245, 260);
                    break;
                case 'D':
                    tap(160, 345);
                    break;
                case 'L':
                    tap(75, 260);
                    break;
            }
            if (lineShown()) closeLine();
        }
    }
};

}  // namespace

// ---- view 1: the clock ------------------------------------------------------------------

TEST(Room9Clock, ScrewNeedsTheScrewdriverThenTheClockworkOpens) {
    // The face, the screw and the clockwork are taken in the order a player meets them: the face
    // refuses while the screw is in, the screw refuses without the screwdriver, and only then does
    // the same spot lead further.
    Room9 r;
    r.enter(1, "hall");
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
    r.tap(160, 170);
    EXPECT_EQ(r.sub(), 2);
    EXPECT_FALSE(r.o().leftBtn->visible);
    r.tapThenClose(160, 380);
    EXPECT_EQ(r.lastLine(), line("word_stage9_1"));
    r.tapThenClose(290, 260);
    EXPECT_EQ(r.lastLine(), line("word_stage9_2_1"));
    EXPECT_EQ(r.s()[1], 0);
    r.carry(9);
    r.tapThenClose(290, 260);
    EXPECT_EQ(r.lastLine(), line("word_stage9_2_2"));
    EXPECT_TRUE(r.has(se(getSE)));
    EXPECT_EQ(r.s()[1], 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 1, 9), 1);
    EXPECT_EQ(r.st().item_flag[9], 1);  // stays carried
    EXPECT_EQ(r.st().itemSelect_flag, 9);
    EXPECT_FALSE(r.find("screw")->shown());
    // The screw's place is now the face: it opens the clockwork.
    r.trace.clear();
    r.tap(290, 260);
    EXPECT_TRUE(r.has(se(lockSE)));
    EXPECT_EQ(r.sub(), 3);
    // The desk key, once.
    r.tap(160, 200);
    EXPECT_EQ(r.st().item_flag[10], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 10), 1);
    EXPECT_EQ(r.lastLine(), line("word_stage9_6"));
    r.closeLine();
    r.tapMask();     // the bag
    r.tap(35, 450);  // down: the overview and the view buttons again
    EXPECT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.o().leftBtn->visible);
    // A new visit must rebuild the view without screw and key from the saved values, and
    // openClockwork() passes because s()[1] is still 1.
    r.enter(1);
    r.openClockwork();
    EXPECT_FALSE(r.find("key")->shown());
    EXPECT_FALSE(r.find("screw")->shown());
}

TEST(Room9Clock, ArrowLockSequences) {
    struct Case {
        const char* presses;
        bool solved;
    };
    // A case is solved as soon as seven presses in a row spell URLURDD. URLURLURDD gets there with
    // its last seven, so the broken start does no harm. URLUURDD ends in RLUURDD and fails.
    // URLURDDD is solved at the seventh press, and the eighth must not bring the line a second
    // time.
    for (const Case& c : {Case{"URLURDD", true}, Case{"URLURLURDD", true}, Case{"UURLURDD", true},
                          Case{"URLURD", false}, Case{"URLRURDD", false}, Case{"URLURDDD", true},
                          Case{"RLURDD", false}, Case{"URLUURDD", false}}) {
        Room9 r;
        r.enter(1);
        r.openPanel();
        r.press(c.presses);
        EXPECT_EQ(r.s()[2], c.solved ? 1 : 0) << c.presses;
        EXPECT_EQ(r.row("STEP", "FLAG", 2, 9), c.solved ? 1 : 0) << c.presses;
        EXPECT_EQ(r.count(line("word_stage9_18_1")), c.solved ? 1 : 0) << c.presses;
    }
}

TEST(Room9Clock, SolvedPanelOnlyAnswersAndTheSlotsDecideWhatTurns) {
    Room9 r;
    r.s()[1] = 1;
    r.enter(1);
    r.openPanel();
    // Six of the seven arrows go in before the trace is cleared, so the checks below see the
    // solving press alone.
    r.press("URLURD");
    r.trace.clear();
    r.press("D");
    EXPECT_TRUE(r.inOrder({se(setSE), line("word_stage9_18_1")}));
    // Slot 2 is still empty, so the wall does not move and its sliding sound must be missing.
    EXPECT_FALSE(r.has(se(hikizuriSE)));
    r.trace.clear();
    r.press("U");
    EXPECT_EQ(r.lastLine(), line("word_stage1_3"));
    // No gear yet: only gear 1 turns; 4 and 5 are hidden; the pendulum hangs.
    r.tap(35, 450);
    r.openClockwork();
    // Gear 1 turns by itself. Slot 1 drives gears 3 and 4 and the moon plate, slot 2 drives 2 and
    // 5, and the pendulum needs both.
    EXPECT_TRUE(r.turning(1));
    EXPECT_FALSE(r.turning(2));
    EXPECT_FALSE(r.turning(3));
    EXPECT_FALSE(r.gearShown(4));
    EXPECT_FALSE(r.gearShown(5));
    EXPECT_FALSE(r.swinging());
    r.trace.clear();
    r.tap(88, 322);  // the moon plate is still: no answer
    EXPECT_FALSE(r.lineShown());
    // A gear in slot 1: gears 1, 3 and 4 turn, the moon plate turns and answers.
    r.carry(11);
    r.tapThenClose(110, 250);
    EXPECT_EQ(r.lastLine(), line("word_stage9_9_1"));
    // An item flag of 2 means the gear sits in slot 1, and 3 means slot 2. Counters 4 and 5 record
    // the same for the slots.
    EXPECT_EQ(r.st().item_flag[11], 2);
    EXPECT_EQ(r.row("STEP", "FLAG", 4, 9), 1);
    EXPECT_TRUE(r.turning(1) && r.turning(3) && r.turning(4));
    EXPECT_FALSE(r.turning(2));
    EXPECT_FALSE(r.swinging());
    r.rt.frames(10);
    // Ten frames bring the plate to about -20, some 2 degrees a frame; the tolerance allows for
    // one frame more or less.
    EXPECT_NEAR(r.find("pass_moon")->rotation, -20, 2.5);
    r.tapThenClose(88, 322);
    EXPECT_EQ(r.lastLine(), line("word_stage9_10"));
    // Slot 2 after the solution opens the wall; the pendulum swings.
    r.carry(12);
    r.trace.clear();
    r.tapThenClose(210, 250);
    // Solution and gear 2 are now both there, in the opposite order to the next test, and so the
    // line comes before the sliding sound here.
    EXPECT_TRUE(r.inOrder({se(setSE), line("word_stage9_3"), se(hikizuriSE)}));
    EXPECT_EQ(r.st().item_flag[12], 3);
    EXPECT_TRUE(r.turning(2) && r.turning(5));
    EXPECT_TRUE(r.swinging());
    // Without the reset the plate would stand beyond -20 by now, so a value above -5 can only come
    // from the refresh.
    EXPECT_GT(r.find("pass_moon")->rotation, -5);  // the refresh set it back
    r.tap(35, 450);
    // This is the spot openPanel() taps. With the wall open it gives a line and the overview
    // stays.
    r.tapThenClose(160, 350);
    EXPECT_EQ(r.sub(), 1);
    EXPECT_EQ(r.lastLine(), line("word_stage9_14"));
}

TEST(Room9Clock, GearInSlot2BeforeTheSolution) {
    Room9 r;
    r.s()[1] = 1;
    r.st().item_flag[11] = 3;  // in slot 2 from an earlier visit
    r.enter(1);
    // The counters were left at 0 on purpose: entering the view has to work them out from the item
    // flag, 3 giving slot 2 and nothing for slot 1.
    EXPECT_EQ(r.s()[5], 1);  // derived from the gear
    EXPECT_EQ(r.s()[4], 0);
    r.openPanel();
    r.press("URLURD");
    r.trace.clear();
    r.press("D");
    // The gear was there first, so the last arrow itself opens the wall, with the sound ahead of a
    // line of its own.
    EXPECT_TRUE(r.inOrder({se(setSE), se(hikizuriSE), line("word_stage9_18_2")}));
    r.tap(35, 450);
    r.openClockwork();
    EXPECT_TRUE(r.turning(2));
    EXPECT_FALSE(r.turning(3));
    // Lock and slot 2 are done but slot 1 is empty, so gear 3 and the pendulum stay still.
    EXPECT_FALSE(r.swinging());
}

TEST(Room9Clock, FilledSlotGivesTheGearBackSelected) {
    Room9 r;
    r.s()[1] = r.s()[2] = 1;
    r.st().item_flag[11] = 2;
    r.st().item_flag[12] = 3;
    r.carry(9);
    // The mark of the old selection is made visible by hand, so that finding it hidden later shows
    // the change of selection took it away.
    r.o().itemSelect[9]->visible = true;
    r.enter(1);
    EXPECT_TRUE(r.swinging());
    r.openClockwork();
    r.trace.clear();
    r.tapThenClose(210, 250);  // slot 2 holds gear 12
    EXPECT_EQ(r.lastLine(), line("word_stage9_9_3"));
    EXPECT_TRUE(r.has(se(setSE)));
    // Taking a gear back is not a pick-up: it sounds like a setting, and the bag does not open.
    EXPECT_FALSE(r.has(se(getSE)));
    EXPECT_EQ(r.st().item_flag[12], 1);
    EXPECT_EQ(r.st().item_flag[9], 1);
    // The selection passes from the screwdriver to the gear, yet the screwdriver stays carried.
    EXPECT_EQ(r.st().itemSelect_flag, 12);
    EXPECT_TRUE(r.o().itemSelect[12]->visible);
    EXPECT_FALSE(r.o().itemSelect[9]->visible);
    EXPECT_EQ(r.o().mask_flag, "");  // the bag stays closed
    EXPECT_EQ(r.s()[5], 0);
    EXPECT_EQ(r.row("ITEM", "FLAG", 12), 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 5, 9), 0);
    EXPECT_FALSE(r.swinging());  // at once
    EXPECT_FALSE(r.gearShown(5));
    // Empty slot, nothing useful selected.
    r.carry(9);
    r.tapThenClose(210, 250);
    EXPECT_EQ(r.lastLine(), line("word_stage9_9_2"));
    // Slot 1 gives gear 11 back the same way.
    r.tapThenClose(110, 250);
    EXPECT_EQ(r.st().item_flag[11], 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 4, 9), 0);
    EXPECT_EQ(r.row("ITEM", "FLAG", 11), 1);
    // Either gear fits either slot; the slot decides the state.
    r.carry(11);
    r.tapThenClose(210, 250);
    EXPECT_EQ(r.st().item_flag[11], 3);
}

// ---- view 2: the wall --------------------------------------------------------------------

TEST(Room9Wall, SlidingDoorDragAndTheFirstGear) {
    Room9 r;
    r.enter(2);
    r.tapThenClose(170, 150);
    EXPECT_EQ(r.lastLine(), line("word_stage9_11"));
    r.tap(140, 330);
    ASSERT_EQ(r.sub(), 2);
    auto* door = r.find("sliding_door");
    EXPECT_EQ(door->x, 20);
    // A move of a touch that began elsewhere leaves the door alone.
    r.rt.down(10, 400);
    r.rt.move(100, 250);
    r.rt.up(100, 250);
    EXPECT_EQ(door->x, 20);
    // The gear lies under the door: the door takes the touch.
    r.trace.clear();
    r.tap(140, 260);
    EXPECT_EQ(r.st().item_flag[11], 0);
    // Drag: accepted moves play the sound; beyond 240 or left of 20 the door stays put.
    r.rt.down(200, 250);
    // The new place is the door's x when the touch began plus the finger's travel: 20 + (300 -
    // 200) = 120. At 421 it would be 241, and the door keeps 120 instead of being held at 240, so
    // a refused move is dropped and not cut to the limit.
    r.rt.move(300, 250);  // 120
    EXPECT_EQ(door->x, 120);
    r.rt.move(421, 250);  // 241: refused
    EXPECT_EQ(door->x, 120);
    r.rt.move(420, 250);  // 240
    EXPECT_EQ(door->x, 240);
    r.rt.move(100, 250);  // -80: refused
    EXPECT_EQ(door->x, 240);
    r.rt.up(100, 250);
    // Four moves were made and two accepted, to 120 and to 240, so refused ones are silent.
    EXPECT_EQ(r.count(se(hikizuriSE)), 2);
    // A second finger moving during a drag does not move the door.
    r.rt.down(300, 250, 1);
    r.rt.down(10, 400, 2);
    r.rt.move(300, 250, 2);  // over the door, but it began elsewhere
    r.rt.up(300, 250, 2);
    EXPECT_EQ(door->x, 240);
    // The travel is still counted from where finger 1 went down: 240 + (200 - 300) = 140. The next
    // move gives 240 - 10 = 230, not 140 + 90 taken from some other anchor.
    r.rt.move(200, 250, 1);  // anchor 240, travel -100
    EXPECT_EQ(door->x, 140);
    r.rt.move(290, 250, 1);
    EXPECT_EQ(door->x, 230);
    r.rt.up(290, 250, 1);
    // The second drag starts from where the door stands.
    r.rt.down(300, 250);
    // The anchor is now 230, so a travel of 10 lands exactly on the limit of 240, which is
    // allowed. The gear below is clear of the door there.
    r.rt.move(310, 250);
    EXPECT_EQ(door->x, 240);
    r.rt.up(310, 250);
    r.tap(140, 260);
    EXPECT_EQ(r.st().item_flag[11], 1);
    EXPECT_EQ(r.lastLine(), line("word_stage9_8"));
    r.closeLine();
    r.tapMask();
    r.tap(35, 450);
    EXPECT_EQ(r.sub(), 1);
    EXPECT_TRUE(r.o().leftBtn->visible);
    // Next visit: the door is back at 20, the gear is gone.
    r.enter(2);
    // The door's place is not saved, while the gear's absence follows from its item flag.
    r.tap(140, 330);
    EXPECT_EQ(r.find("sliding_door")->x, 20);
    EXPECT_FALSE(r.find("item_11")->shown());
}

TEST(Room9Wall, ALongDragOfTheDoorLeavesRoomForTheGearsSound) {
    HarnessOptions o;
    o.roots = Roots::AssetsAndArt;  // the real files, by their lengths
    Room9 r(o);
    // At 1760 ms the drag sound outlasts both the drag and the wait after it, so its channels are
    // still taken when the gear is picked up.
    r.rt.audio.length_ms["hikizuri.mp3"] = 1760;
    r.enter(2);
    r.tap(140, 330);
    ASSERT_EQ(r.sub(), 2);
    // Half a second of dragging, a move a frame: 31 accepted moves, each with its sound.
    r.trace.clear();
    r.rt.down(100, 250);
    for (int i = 1; i <= 31; ++i) {
        // The last step is at 100 + 7 * 31 = 317, a travel of 217 from 20 to 237. That stays under
        // 240, so none of the 31 moves is refused.
        r.rt.move(100 + 7 * i, 250);
        r.rt.frames(1);
    }
    r.rt.up(317, 250);
    EXPECT_EQ(r.find("sliding_door")->x, 237);
    EXPECT_EQ(r.count(se(hikizuriSE)), 31);
    // The drag sound holds two channels however long the drag; the rest stay free.
    int busy = 0;
    for (int c = 2; c <= eng::Audio::kChannels; ++c) busy += r.e().audio.isChannelActive(c);
    EXPECT_EQ(busy, eng::Audio::kCopiesPerSound);
    r.rt.wait(250);
    size_t m = r.mark();
    // The pick-up's sound has to start while the drag sound is still playing. The console entry
    // checked below would tell that no channel was left for it.
    r.tap(140, 260);
    EXPECT_EQ(r.st().item_flag[11], 1);
    EXPECT_TRUE(r.has(line("word_stage9_8"), m));
    EXPECT_TRUE(r.has(se(getSE), m));
    EXPECT_FALSE(r.has("console no free channel for effect 2"));
}

TEST(Room9Wall, OpenWallTopStripInsideAndTheSecondGear) {
    Room9 r;
    // The wall stands open when both counters are 1: the arrow lock and slot 2.
    r.s()[2] = r.s()[5] = 1;
    r.enter(2);
    // Form 1 is refused from the open wall and from inside.
    r.tapThenClose(90, 120);
    EXPECT_EQ(r.lastLine(), line("word_stage9_19"));
    r.tapThenClose(150, 300);  // 300 > 630 - 900: right of the slanted edge
    EXPECT_EQ(r.lastLine(), line("word_stage9_12"));
    // The edge runs along y = 630 - 6x. At x 150 that is -270, so y 300 lies beyond it; at x 50 it
    // is 330, so y 300 is on the near side and leads in.
    r.tap(50, 300);  // 300 <= 330: inside
    EXPECT_EQ(r.sub(), 3);
    EXPECT_TRUE(r.o().leftBtn->visible);  // no down button here
    r.tapThenClose(200, 120);
    EXPECT_EQ(r.lastLine(), line("word_stage9_19"));
    r.tapThenClose(150, 300);  // 300 > 450 - 390
    EXPECT_EQ(r.lastLine(), line("word_stage9_12"));
    r.tap(130, 331);
    EXPECT_EQ(r.st().item_flag[12], 1);
    r.closeLine();
    r.tapMask();
    // From inside the edge is y = 3x - 390. At x 200 it is 210, so y 200 goes back, while the tap
    // at 150,300 above lay past its 60 and stayed.
    r.tap(200, 200);  // 200 <= 210: back to the open wall
    EXPECT_EQ(r.sub(), 1);
    // Form 2 (also a change running towards it) walks into the dark space.
    r.st().chara_flag = 4;
    r.trace.clear();
    r.tap(90, 120);
    EXPECT_TRUE(r.has(se(footstepSE, 2)));
    r.wait(600);
    EXPECT_EQ(r.scene(), "stage9.view5");
    // View 5 is entered through this value, which lets it tell a walk in from view 2 from a
    // resumed game.
    EXPECT_EQ(r.st().old_scene_ID, "stage9.view2");
}

TEST(Room9Wall, TakingGear2OutClosesTheWallAtTheNextBuilding) {
    Room9 r;
    r.s()[1] = r.s()[2] = 1;
    r.st().item_flag[11] = 3;
    r.s()[5] = 1;
    r.enter(2);
    r.tapThenClose(140, 330);
    EXPECT_EQ(r.sub(), 1);  // open wall: no door close-up
    r.enter(1);
    r.openClockwork();
    // Gear 11 sits in slot 2 and comes back into the hand, which sets counter 5 to 0. The wall of
    // view 2 follows when that view is built next.
    r.tapThenClose(210, 250);
    r.enter(2);
    r.tap(140, 330);
    EXPECT_EQ(r.sub(), 2);  // the door close-up again
    r.tap(35, 450);
    r.tapThenClose(170, 150);
    EXPECT_EQ(r.lastLine(), line("word_stage9_11"));
}

// ---- view 5 and the way back -------------------------------------------------------------

TEST(Room9Dark, EntryAndReturnSaveTheLight) {
    // The light of room 9 is switched off on the way in and on again on the way back, and both
    // values are saved at once, so a game resumed in either view finds the right one.
    Room9 r;
    r.st().chara_flag = 2;
    r.s()[2] = r.s()[5] = 1;
    r.enter(2);
    r.tap(90, 120);
    r.wait(600);
    ASSERT_EQ(r.scene(), "stage9.view5");
    EXPECT_EQ(r.st().brifhtLevel_stage[9], 0);
    EXPECT_EQ(r.row("BRIFHT", "FLAG", 9), 0);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 5);
    EXPECT_FALSE(r.o().leftBtn->visible);
    EXPECT_TRUE(r.room()->downButton()->visible);
    r.trace.clear();
    r.tap(35, 450);
    EXPECT_TRUE(r.has(se(footstepSE, 2)));
    r.wait(600);
    ASSERT_EQ(r.scene(), "stage9.view2");
    EXPECT_EQ(r.st().brifhtLevel_stage[9], 1);
    EXPECT_EQ(r.row("BRIFHT", "FLAG", 9), 1);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 2);
    EXPECT_TRUE(r.o().leftBtn->visible);
}

TEST(Room9Dark, ResumedFromTheTitleStaysDark) {
    Room9 r;
    r.st().chara_flag = 2;
    // A game saved in view 5 has the light at 0. Coming from the title must keep it and start the
    // music once, with the header back but no view buttons.
    r.st().brifhtLevel_stage[9] = 0;
    r.enterNow("stage9.view5", {{"old_scene_ID", "title"}});
    EXPECT_EQ(r.count(bgm(stageBGM)), 1);
    EXPECT_EQ(r.st().brifhtLevel_stage[9], 0);
    EXPECT_FALSE(r.o().leftBtn->visible);
    EXPECT_FALSE(r.o().rightBtn->visible);
    EXPECT_TRUE(r.o().header_bg->visible);
    EXPECT_EQ(r.st().view, 5);
}

TEST(Room9Dark, SunAndMoonLock) {
    struct Case {
        const char* presses;
        bool solved;
    };
    // The row is five suns, six moons and five suns, and the last sixteen presses count. A sixth
    // sun before or after does no harm, a seventh moon does. In the case with F the figure falls
    // between suns: without the reset the two before it and three after it would complete the row.
    for (const Case& c : {Case{"SSSSSMMMMMMSSSSS", true}, Case{"SSSSSSMMMMMMSSSSS", true},
                          Case{"SSSSSMMMMMMMSSSSS", false}, Case{"SSSSSMMMSSSSSMMMMMMSSSSS", true},
                          Case{"SSSSSMMMMMMSSSS", false}, Case{"SSSSMMMMMMSSSSS", false},
                          Case{"SSSSSMMMMMMSSFSSSSS", false}, Case{"SSSSSMMMMMMSSSSSS", true}}) {
        Room9 r;
        r.st().chara_flag = 2;
        r.enter(5, "stage9.view2");
        for (const char* p = c.presses; *p; ++p) {
            if (*p == 'S')
                r.tap(110, 248);
            else if (*p == 'M')
                r.tap(210, 248);
            else
                r.tap(50, 250);  // the figure resets the try
            if (r.lineShown()) r.closeLine();
        }
        // Solving writes 2 and not 1, because 1 in the same counter stands for the desk drawer.
        EXPECT_EQ(r.s()[3], c.solved ? 2 : 0) << c.presses;
        EXPECT_EQ(r.count(line("word_stage9_17")), c.solved ? 1 : 0) << c.presses;
        EXPECT_EQ(r.row("STEP", "FLAG", 3, 9), c.solved ? 2 : 0) << c.presses;
    }
}

TEST(Room9Dark, FigureCrystalAndSpentButtons) {
    Room9 r;
    r.st().chara_flag = 2;
    r.enter(5, "stage9.view2");
    r.tapThenClose(50, 250);
    EXPECT_EQ(r.lastLine(), line("word_enemy_3", 2));
    r.tapThenClose(160, 200);
    EXPECT_EQ(r.lastLine(), line("word_stage9_14"));
    r.tapThenClose(160, 250);
    EXPECT_EQ(r.lastLine(), line("word_stage9_15"));
    EXPECT_FALSE(r.find("crystal_frame")->shown());
    for (int i = 0; i < 5; ++i) r.tap(110, 248);
    for (int i = 0; i < 6; ++i) r.tap(210, 248);
    for (int i = 0; i < 5; ++i) r.tap(110, 248);
    EXPECT_TRUE(r.inOrder({line("word_stage9_17"), se(getSE)}));
    EXPECT_TRUE(r.find("crystal_frame")->shown());
    r.closeLine();
    r.tap(160, 250);
    EXPECT_EQ(r.st().item_flag[13], 1);
    EXPECT_EQ(r.lastLine(), line("word_stage9_16"));
    r.closeLine();
    r.tapMask();
    r.s()[3] = 0;  // even so, once the crystal is taken the buttons do nothing
    // The indexes spell the correct row: 0 to 4 are suns, 5 to 10 moons, 11 to 15 suns. So the
    // counter staying at 0 is due to the taken crystal and not to a wrong order.
    for (int i = 0; i < 16; ++i) r.tap(i < 5 || i > 10 ? 110 : 210, 248);
    EXPECT_EQ(r.s()[3], 0);
    r.enter(5, "stage9.view2");
    EXPECT_FALSE(r.find("crystal")->shown());
    // The counter was set back to 0 above, so the frame is drawn because the crystal's item flag
    // says it was taken.
    EXPECT_TRUE(r.find("crystal_frame")->shown());
}

// ---- view 3: the socket and the quake ----------------------------------------------------

TEST(Room9Socket, CrystalOfTheDarkSpaceLightsTheSecondFloor) {
    // Placing this crystal lights floor 2 and moves the game to step 6. GAME_STEP row 2 holds the
    // floor's light and row 3 the step. The exit is tried before and after, since the light is
    // what lets the player out.
    Room9 r;
    r.enter(3);
    r.tapThenClose(90, 220);
    EXPECT_EQ(r.lastLine(), line("word_stage9_13_3"));
    // Form 1 may not leave while floor 2 is dark.
    r.tapThenClose(200, 300);
    EXPECT_EQ(r.lastLine(), line("word_danger_hall_2_2"));
    r.carry(13);
    r.tapThenClose(90, 220);
    EXPECT_EQ(r.lastLine(), line("word_stage9_13_1"));
    EXPECT_EQ(r.st().item_flag[13], 2);
    EXPECT_EQ(r.st().game_step, 6);
    EXPECT_EQ(r.st().brifhtLevel_hall[2], 1);
    EXPECT_EQ(r.row("GAME_STEP", "FLAG", 2), 1);
    EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 6);
    EXPECT_EQ(r.row("ITEM", "FLAG", 13), 2);
    EXPECT_TRUE(r.find("crystal_key_6")->shown());
    r.tapThenClose(90, 220);
    EXPECT_EQ(r.lastLine(), line("word_stage9_13_4"));
    r.tap(200, 300);
    EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
    // Cancel closes the alert, so the test ends without leaving the room.
    r.choose(2);
}

TEST(Room9Socket, ThirdCrystalQuakesAndOpensTheThirdFloor) {
    Room9 r;
    r.st().game_step = 6;
    r.st().item_flag[13] = 2;
    r.st().item_flag[14] = r.st().item_flag[15] = r.st().item_flag[16] = 1;
    r.enter(3);
    // The three crystals go in as 16, 14 and 15, out of order, as any of them may be the last. The
    // picture's number is the item less 13: 16 gives crystal_key_3_3.
    for (int c : {16, 14}) {
        r.carry(c);
        r.tapThenClose(90, 220);
        EXPECT_EQ(r.lastLine(), line("word_stage9_13_2"));
        EXPECT_TRUE(r.find("crystal_key_3_" + std::to_string(c - 13))->shown());
    }
    r.carry(15);
    r.trace.clear();
    r.tap(90, 220);
    // The line is held back until the quake is over, and meanwhile the view buttons and the hint
    // are out of reach.
    EXPECT_FALSE(r.lineShown());
    EXPECT_TRUE(r.has(se(downSE)));
    EXPECT_FALSE(r.o().leftBtn->visible);
    EXPECT_TRUE(r.g().timed_event_running);
    EXPECT_TRUE(r.hintDimmed());
    // Written at the touch, so cutting the quake short loses nothing.
    EXPECT_EQ(r.st().game_step, 7);
    EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 7);
    auto& v = r.e().scenes.find("stage9.view3")->view();
    // at_90 starts at 1, so the check for 0 fails if the loop never reaches the fifth frame. lo
    // and hi gather the furthest swing to each side, which must pass 9 both ways.
    double lo = 0, hi = 0, at_90 = 1;
    for (int f = 1; f * eng::Engine::kFrameMs < 400; ++f) {
        r.rt.frames(1);
        lo = std::min(lo, v.y);
        hi = std::max(hi, v.y);
        if (f == 5) at_90 = v.y;  // before the first move starts
    }
    EXPECT_EQ(at_90, 0);
    EXPECT_LT(lo, -9);
    EXPECT_GT(hi, 9);
    EXPECT_FALSE(r.lineShown());
    // These 80 ms carry the time past the end of the quake, when the view is back at 0 and the
    // line and the buttons return.
    r.wait(80);
    EXPECT_NEAR(v.y, 0, 0.01);
    EXPECT_EQ(r.lastLine(), line("word_stage9_20"));
    EXPECT_TRUE(r.o().leftBtn->visible);
    EXPECT_FALSE(r.g().timed_event_running);
    EXPECT_FALSE(r.hintDimmed());
    r.closeLine();
    r.st().itemSelect_flag = 0;
    r.tapThenClose(90, 220);
    EXPECT_EQ(r.lastLine(), line("word_stage9_13_5"));
}

TEST(Room9Socket, LeavingDuringTheQuakeKeepsTheProgress) {
    Room9 r;
    r.st().game_step = 6;
    // Floor 2 has to be lit, or the exit would refuse this form and the quake could not be
    // interrupted by leaving.
    r.st().brifhtLevel_hall[2] = 1;
    r.st().item_flag[14] = r.st().item_flag[15] = 2;
    r.carry(16);
    r.enter(3);
    r.tap(90, 220);
    r.tap(200, 300);  // the exit door still answers
    r.choose(1);
    r.wait(700);
    EXPECT_EQ(r.scene(), "hall");
    // Leaving must end the running event as well, or the flag would stay set in the hall. Its
    // closing line must not follow the player there.
    EXPECT_FALSE(r.g().timed_event_running);
    EXPECT_FALSE(r.has(line("word_stage9_20")));
    EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 7);
}

// The crystal of view 5 raises the step to 6 when it comes first. Placed last it finds 7 and must
// not lower it, while the light of floor 2 is still switched on.
TEST(Room9Socket, CrystalOfTheDarkSpaceLastDoesNotUndoTheThirdFloor) {
    Room9 r;
    r.st().game_step = 7;
    r.st().item_flag[14] = r.st().item_flag[15] = r.st().item_flag[16] = 2;
    r.carry(13);
    r.enter(3);
    r.tapThenClose(90, 220);
    EXPECT_EQ(r.st().game_step, 7);
    EXPECT_EQ(r.st().brifhtLevel_hall[2], 1);
}

// ---- view 4: the desk --------------------------------------------------------------------

TEST(Room9Desk, DialOpensTheLowerDrawerWithTheScrewdriver) {
    Room9 r;
    r.enter(4);
    r.tap(210, 340);
    ASSERT_EQ(r.sub(), 2);
    // The four digits start at 0, and one tap at 40 with nine at 300 makes the number that opens
    // the drawer. The drawer is unlocked by the tap itself, with no button to confirm.
    r.tap(40, 250);
    for (int i = 0; i < 9; ++i) r.tap(300, 250);
    EXPECT_TRUE(r.inOrder({se(lockSE), line("word_stage9_4_3")}));
    EXPECT_EQ(r.s()[3], 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 3, 9), 1);
    r.closeLine();
    EXPECT_EQ(r.sub(), 2);  // stays open, and stays armed
    // A digit comes round after ten taps. The nine in between do not match, the tenth does, so the
    // line is counted twice in all.
    for (int i = 0; i < 10; ++i) r.tap(120, 250);
    EXPECT_EQ(r.count(line("word_stage9_4_3")), 2);
    r.closeLine();
    r.tap(35, 450);
    EXPECT_EQ(r.sub(), 1);
    r.trace.clear();
    // The same tap opened the dial before; with counter 3 at 1 it pulls the drawer out.
    r.tap(210, 340);
    EXPECT_TRUE(r.has(se(hikizuriSE)));
    EXPECT_TRUE(r.find("drawer_2")->shown());
    EXPECT_TRUE(r.find("driver")->shown());
    r.tap(200, 340);
    EXPECT_EQ(r.st().item_flag[9], 1);
    EXPECT_EQ(r.lastLine(), line("word_stage9_5"));
    r.closeLine();
    r.tapMask();
    r.tap(150, 390);  // the open drawer closes
    EXPECT_FALSE(r.find("drawer_2")->shown());
    r.tap(210, 340);
    EXPECT_TRUE(r.find("drawer_2")->shown());
    EXPECT_FALSE(r.find("driver")->shown());
    // The dial starts at 0000 on every visit.
    r.s()[3] = 0;
    r.enter(4);
    r.tap(210, 340);
    // The tap at 40 is left out, so its digit is 0 after the new visit and the nine taps do not
    // make the number.
    for (int i = 0; i < 9; ++i) r.tap(300, 250);
    EXPECT_EQ(r.s()[3], 0);
}

TEST(Room9Desk, UpperDrawerTakesTheDeskKeyThenOpensAtTheNextTouch) {
    Room9 r;
    r.enter(4);
    r.trace.clear();
    r.tapThenClose(210, 280);
    EXPECT_TRUE(r.inOrder({se(gatyaSE), line("word_stage9_4_2")}));
    r.carry(10);
    r.trace.clear();
    r.tapThenClose(210, 280);
    EXPECT_TRUE(r.inOrder({se(lockSE), line("word_stage9_4_1")}));
    EXPECT_EQ(r.st().item_flag[10], 2);
    EXPECT_EQ(r.st().itemSelect_flag, 0);
    // The touch that turns the key unlocks and no more, so the drawer must still be shut after it.
    EXPECT_FALSE(r.find("drawer_1")->shown());
    r.tap(210, 280);
    EXPECT_TRUE(r.find("drawer_1")->shown());
    // A tap on the drawer's inside gives a line and leaves it open; the one lower down at y 350
    // pushes it shut.
    r.tapThenClose(200, 300);
    EXPECT_EQ(r.lastLine(), line("word_stage9_7"));
    EXPECT_TRUE(r.find("drawer_1")->shown());
    r.tap(200, 350);
    EXPECT_FALSE(r.find("drawer_1")->shown());
}

// Once the line is closed the memo has to be in the notebook, in memory and saved, and off the
// desk. The later visit shows that the desk follows the saved flag.
TEST(Room9Desk, MemoFourIsFiledOnce) {
    Room9 r;
    r.enter(4);
    r.tap(150, 240);
    EXPECT_EQ(r.lastLine(), line("get_notebook"));
    r.closeLine();
    EXPECT_EQ(r.st().notebook_flag[4], 1);
    EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 4), 1);
    EXPECT_FALSE(r.find("memo")->shown());
    r.tapMask();
    r.enter(4);
    EXPECT_FALSE(r.find("memo")->shown());
}

// ---- pictures ----------------------------------------------------------------------------

TEST(Room9Pictures, EveryPictureOfTheViewsHasBeenDrawn) {
    std::set<std::string> paths;
    // Two passes are made because the open wall and the filled socket use pictures that a fresh
    // room may not show. The paths of both go into one set, so each is checked once.
    for (bool open : {false, true}) {
        Room9 r({.roots = Roots::ArtOnly});
        if (open) {
            r.s()[2] = r.s()[5] = 1;
            for (int i : {13, 14, 15, 16}) r.st().item_flag[i] = 2;
        }
        for (int v = 1; v <= 5; ++v) {
            r.enter(v, "title");
            ostrel::testing::collectPictures(r.e().scenes.find(r.scene())->view(), paths);
        }
    }
    Room9 r({.roots = Roots::ArtOnly});
    for (const auto& p : paths) EXPECT_TRUE(r.e().resourcePath(p)) << p;
    // An empty set would pass the loop above without a check, so a fair number of pictures must
    // have been collected.
    EXPECT_GT(paths.size(), 30u);
}
