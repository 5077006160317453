// Room 13, the music-box room: the moon drag that does not capture the touch, the light it
// brings, the rod pieces, the wind-up key, the music box and its music, the slot, view 4's two
// looks and key 4, the door, and the pictures.
#include <set>

#include "game/frame/sound.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

constexpr int kRodPiece = 4, kWindKey = 5, kRodPiece2 = 37, kLongRod = 38;
const std::string kLight1 = "stage13/img/object/light_1.png";

struct Room13 : RoomHarness {
    explicit Room13(const HarnessOptions& o = {}) : RoomHarness(13, o) {
        st().chara_flag = 2;
        st().stage = 13;
    }
    eng::DisplayObject* moon() { return find("moon"); }
    eng::DisplayObject* painting() { return find("painting"); }
    bool large() { return pictureShown("stage13/img/bg/bg_1_2.jpg"); }
    // View 1 with the music played and the painting large; the trace starts afresh.
    void largePainting(int moon_at = 0) {
        step(1) = 1;
        step(2) = moon_at;
        enter(1);
        tap(160, 190);
        ASSERT_TRUE(large());
        trace.clear();
    }
    // The moon drag as the finger makes it: began, moves in `steps` even steps, ended.
    void dragMoon(double x0, double y, double x1, int steps = 5) { rt.drag(x0, y, x1, y, steps); }
    std::vector<std::string> bgms() { return lines("sound BGM "); }
};

}  // namespace

// ---- view 1: the painting and the moon ---------------------------------------------------

TEST(Room13Painting, SmallAtEveryBuildingLargeOnATouchAndBackWithTheDownButton) {
    for (int music : {0, 1}) {
        SCOPED_TRACE(music);
        Room13 r;
        r.step(1) = music;
        r.enter(1);
        EXPECT_FALSE(r.large());
        EXPECT_DOUBLE_EQ(r.painting()->xscale, 0.2);
        EXPECT_EQ(r.moon()->visible, music == 1);
        EXPECT_FALSE(r.downShown());
        r.tap(160, 190);  // the small painting: x 128..192, y 158..222
        EXPECT_TRUE(r.large());
        EXPECT_TRUE(r.downShown());
        EXPECT_TRUE(r.viewButtonsHidden());
        EXPECT_TRUE(r.lines().empty());
        r.tap(60, 350);
        EXPECT_EQ(r.lastLine(), line(music ? "word_stage13_1_1" : "word_stage13_1_2"));
        r.closeLine();
        r.down();
        EXPECT_FALSE(r.large());
        EXPECT_FALSE(r.downShown());
        EXPECT_TRUE(r.viewButtonsShown());
        // Outside the small painting nothing answers.
        r.trace.clear();
        r.tap(60, 350);
        EXPECT_TRUE(r.lines().empty());
    }
}

TEST(Room13Moon, BuiltWhereTheCounterSaysAndShownAtAFifthWhileSmall) {
    for (auto [at, x] : {std::pair{0, 160.0}, {1, 100.0}, {2, 220.0}}) {
        Room13 r;
        r.step(1) = 1;
        r.step(2) = at;
        r.enter(1);
        EXPECT_DOUBLE_EQ(r.moon()->x, x) << at;
        EXPECT_DOUBLE_EQ(r.moon()->alpha, 0.8);
        // A 16 x 16 disc centred (128 + x/5, 176).
        EXPECT_TRUE(r.moon()->hits(128 + x / 5, 176)) << at;
        EXPECT_FALSE(r.moon()->hits(128 + x / 5 + 10, 176)) << at;
    }
}

TEST(Room13Moon, DragsOnTheLargePaintingAndWritesEveryChangeOfPlace) {
    struct Case {
        int from;       // step[13][2] at building
        double start;   // the moon's x then
        double finger;  // where the finger goes
        int steps;
        double moon_x;  // where the moon stands after
        int place;
        bool line, sound;
    } cases[] = {
        {0, 160, 215, 5, 215, 2, true, true},    // to the right
        {0, 160, 225, 5, 212, 2, true, true},    // past 220: stays at the last move inside
        {0, 160, 105, 5, 105, 1, true, true},    // to the left
        {0, 160, 95, 5, 108, 1, true, true},     // past 100: last move inside
        {0, 160, 190, 3, 190, 0, false, false},  // within the middle: nothing
        {2, 220, 180, 4, 180, 0, false, true},   // from the right into the middle: no line
        {1, 100, 150, 4, 150, 0, false, true},   // from the left into the middle
        {2, 220, 212, 4, 212, 2, false, false},  // still right: no new line or sound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finger);
        Room13 r;
        r.largePainting(c.from);
        r.dragMoon(c.start, 180, c.finger, c.steps);
        EXPECT_DOUBLE_EQ(r.moon()->x, c.moon_x);
        EXPECT_EQ(r.step(2), c.place);
        EXPECT_EQ(r.count(line("word_stage13_1_3")), c.line ? 1 : 0);
        EXPECT_EQ(r.lineShown(), c.line);  // the end of the same touch does not close it
        EXPECT_EQ(r.count(se(lockSE)), c.sound ? 1 : 0);
        EXPECT_EQ(r.stepRow(2), c.sound ? c.place : 0);  // unchanged: never written
    }
}

TEST(Room13Moon, TheLightFollowsTheMoonAndIsSeenOnlyOnTheSmallPainting) {
    Room13 r;
    r.largePainting();
    r.dragMoon(160, 180, 215);
    r.closeAll();
    EXPECT_EQ(r.step(2), 2);
    // The overlay is on, but background 2 covers it while the painting is large.
    EXPECT_TRUE(r.picture(kLight1)->visible);
    EXPECT_TRUE(r.large());
    r.down();
    EXPECT_TRUE(r.pictureShown(kLight1));
    // Back to the middle: off again.
    r.tap(160, 190);
    r.dragMoon(215, 180, 170);
    EXPECT_EQ(r.step(2), 0);
    EXPECT_FALSE(r.picture(kLight1)->visible);
}

TEST(Room13Moon, WithTheRodInTheSlotTheLightStaysInEveryPlace) {
    Room13 r;
    r.st().item_flag[kLongRod] = 2;
    r.largePainting(2);
    EXPECT_TRUE(r.picture(kLight1)->visible);
    r.dragMoon(220, 180, 170, 5);
    EXPECT_EQ(r.step(2), 0);
    EXPECT_TRUE(r.picture(kLight1)->visible);
    r.dragMoon(170, 180, 105, 5);
    r.closeAll();
    EXPECT_EQ(r.step(2), 1);
    EXPECT_TRUE(r.picture(kLight1)->visible);
}

TEST(Room13Moon, ATouchBegunOnTheMoonAndEndedOnThePaintingShowsNoLine) {
    Room13 r;
    r.largePainting();
    r.rt.down(160, 180);
    r.rt.move(160, 330);  // off the moon, over the painting
    r.rt.up(160, 330);
    EXPECT_TRUE(r.lines().empty());
    EXPECT_DOUBLE_EQ(r.moon()->x, 160);
    // The flag went with that touch: the next tap answers.
    r.tap(160, 330);
    EXPECT_EQ(r.lastLine(), line("word_stage13_1_1"));
}

TEST(Room13Moon, AnEndReachedInADragEndsTheDragSoTheNextTouchOnThePaintingAnswers) {
    for (double end : {215.0, 105.0}) {
        SCOPED_TRACE(end);
        Room13 r;
        r.largePainting();
        // The line opens at the end and takes the rest of the touch; the moon never sees it end.
        r.rt.down(160, 180);
        r.rt.move((160 + end) / 2, 180);
        r.rt.move(end, 180);
        ASSERT_EQ(r.lastLine(), line("word_stage13_1_3"));
        r.rt.up(end, 180);
        r.closeAll();
        // A touch of its own on the large painting gets its line.
        r.trace.clear();
        r.tap(160, 330);
        EXPECT_EQ(r.lastLine(), line("word_stage13_1_1"));
    }
}

TEST(Room13Moon, ItDoesNotHoldTheTouchAndALeftOverAnchorNeverMakesItJump) {
    Room13 r;
    r.largePainting();
    r.rt.down(160, 180);
    r.rt.move(175, 180);
    EXPECT_DOUBLE_EQ(r.moon()->x, 175);
    // The finger runs ahead of the moon and off it: the moon stays.
    r.rt.move(300, 180);
    EXPECT_DOUBLE_EQ(r.moon()->x, 175);
    r.rt.move(200, 180);  // back over it: the travel counts from where the touch began
    EXPECT_DOUBLE_EQ(r.moon()->x, 200);
    r.rt.move(300, 300);
    r.rt.up(300, 300);  // ended off the moon
    EXPECT_TRUE(r.lines().empty());
    // A touch begun on the painting that passes over the moon does not move it.
    r.rt.down(40, 180);
    r.rt.move(200, 180);
    r.rt.move(215, 180);
    r.rt.up(215, 180);
    EXPECT_DOUBLE_EQ(r.moon()->x, 200);
    EXPECT_EQ(r.step(2), 0);
}

TEST(Room13Moon, OnTheSmallPaintingItMovesAFifthAsFarAsTheFinger) {
    Room13 r;
    r.step(1) = 1;
    r.enter(1);
    r.rt.down(160, 176);
    r.rt.move(163, 176);
    r.rt.move(166, 176);
    EXPECT_DOUBLE_EQ(r.moon()->x, 166);  // on screen at 161.2
    r.rt.move(175, 176);                 // the finger has left the 16-point disc
    EXPECT_DOUBLE_EQ(r.moon()->x, 166);
    r.rt.up(175, 176);
    EXPECT_TRUE(r.large());  // the touch ended on the painting, which takes it as a tap
}

// ---- view 2: rod piece, wind-up key, music box, slot -----------------------------------------

TEST(Room13Rod, TwoTouchesOfOneVisitTakeThePieceOnce) {
    Room13 r;
    r.enter(2);
    EXPECT_TRUE(r.pictureShown("stage13/img/object/bar.png"));
    r.tap(90, 250);  // the rod-piece spot
    ASSERT_EQ(r.sub(), 4);
    r.tapClose(125, 220);
    EXPECT_EQ(r.lastLine(), line("word_stage13_8_1"));
    // A new visit counts afresh.
    r.revisit(2);
    r.tap(90, 250);
    r.tapClose(125, 220);
    EXPECT_EQ(r.st().item_flag[kRodPiece], 0);
    r.tap(125, 220);
    EXPECT_EQ(r.lastLine(), line("word_stage13_8_2"));
    EXPECT_EQ(r.st().item_flag[kRodPiece], 1);
    r.closeAll();
    EXPECT_FALSE(r.pictureShown("stage13/img/object/bar3.png"));
    r.down();
    EXPECT_FALSE(r.pictureShown("stage13/img/object/bar.png"));
    r.revisit(2);
    r.tap(90, 250);
    r.trace.clear();
    r.tap(125, 220);
    EXPECT_TRUE(r.lines().empty());
}

TEST(Room13WindKey, OnlyTheLongRodReachesIt) {
    struct Case {
        int selected;
        const char* line;
        bool taken;
    } cases[] = {{0, "word_stage13_9_1", false},
                 {kRodPiece, "word_stage13_9_3", false},
                 {kLongRod, "word_stage13_9_2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        Room13 r;
        if (c.selected) r.select(c.selected);
        r.enter(2);
        r.tap(150, 345);  // the lower spot
        ASSERT_EQ(r.sub(), 2);
        r.tap(160, 220);
        EXPECT_EQ(r.lastLine(), line(c.line));
        EXPECT_EQ(r.st().item_flag[kWindKey], c.taken ? 1 : 0);
        if (c.selected) {
            EXPECT_EQ(r.st().item_flag[c.selected], 1);  // the rod stays carried
        }
        r.closeAll();
        EXPECT_EQ(r.pictureShown("stage13/img/object/zenmai.png"), !c.taken);
    }
}

TEST(Room13MusicBox, TheKeyGoesInThenTheBoxPlaysOnceAndForGood) {
    Room13 r;
    r.enter(2);
    r.tap(180, 280);
    ASSERT_EQ(r.sub(), 3);
    r.tapClose(170, 250);
    EXPECT_EQ(r.lastLine(), line("word_stage13_10_1"));
    r.select(kWindKey);
    r.tap(170, 250);
    EXPECT_EQ(r.lastLine(), line("word_stage13_10_3"));
    EXPECT_TRUE(r.has(se(getSE)));
    EXPECT_EQ(r.st().item_flag[kWindKey], 2);
    EXPECT_TRUE(r.pictureShown("img/item/item_5.png"));
    EXPECT_EQ(r.step(1), 0);
    r.closeAll();
    r.trace.clear();
    r.tap(170, 250);
    EXPECT_TRUE(r.inOrder({"stop BGM " + std::to_string(stageBGM), bgm(musicboxBGM)}));
    EXPECT_EQ(r.lastLine(), line("word_stage13_10_2"));
    EXPECT_EQ(r.step(1), 1);
    EXPECT_EQ(r.stepRow(1), 1);
    r.closeAll();
    r.trace.clear();
    r.tap(170, 250);  // again: the line, and the music goes on
    EXPECT_EQ(r.lastLine(), line("word_stage13_10_2"));
    EXPECT_TRUE(r.bgms().empty());
    EXPECT_FALSE(r.has("stop BGM " + std::to_string(musicboxBGM)));
}

TEST(Room13Slot, OpensOnlyInTheLightAndKeepsTheRod) {
    Room13 r;
    r.enter(2);
    r.tap(270, 180);
    EXPECT_EQ(r.lastLine(), line("word_stage13_7_1"));
    EXPECT_EQ(r.sub(), 1);
    r.closeAll();

    r.step(2) = 2;  // the moon at the right
    r.revisit(2);
    EXPECT_TRUE(r.pictureShown("stage13/img/object/light_2.png"));
    r.tap(270, 180);
    ASSERT_EQ(r.sub(), 5);
    r.tapClose(200, 220);
    EXPECT_EQ(r.lastLine(), line("word_stage13_7_2"));
    r.select(kLongRod);
    r.tap(200, 220);
    EXPECT_EQ(r.lastLine(), line("word_stage13_7_3"));
    EXPECT_EQ(r.st().item_flag[kLongRod], 2);
    EXPECT_EQ(r.row("ITEM", "FLAG", kLongRod), 2);
    r.closeAll();
    EXPECT_TRUE(r.pictureShown("stage13/img/object/bar4.png"));
    r.down();
    EXPECT_TRUE(r.pictureShown("stage13/img/object/bar2.png"));
    // The light now stays with the moon in the middle.
    r.step(2) = 0;
    r.revisit(2);
    EXPECT_TRUE(r.pictureShown("stage13/img/object/light_2.png"));
    r.tap(270, 180);
    EXPECT_EQ(r.sub(), 5);
}

// ---- view 4: the two looks and key 4 --------------------------------------------------------

TEST(Room13Floor, TheLookFollowsTheMoonAndTheCoverTheLight) {
    struct Case {
        int moon;
        bool rod_in_slot;
        int look;
        bool light, cover;
    } cases[] = {
        {0, false, 1, false, false}, {2, false, 1, true, false}, {1, false, 2, false, true},
        {1, true, 2, true, false},   {0, true, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.moon) + (c.rod_in_slot ? " rod" : ""));
        Room13 r;
        r.step(2) = c.moon;
        if (c.rod_in_slot) r.st().item_flag[kLongRod] = 2;
        r.enter(4);
        EXPECT_EQ(r.sub(), c.look);
        EXPECT_FALSE(r.downShown());
        EXPECT_TRUE(r.viewButtonsShown());
        const std::string overlay = "stage13/img/object/light_4_" + std::to_string(c.look) + ".png";
        EXPECT_EQ(r.pictureShown(overlay), c.light);
        EXPECT_EQ(r.pictureShown("stage13/img/object/cover.png"), c.cover);
        r.tap(140, 140);  // the upper spot
        EXPECT_EQ(r.lastLine(), line(c.light ? "word_stage13_2" : "word_stage13_3"));
        r.closeAll();
    }
}

TEST(Room13Floor, TheCoveredKeyAnswersWithTheSpotBeneath) {
    Room13 r;
    r.step(2) = 1;
    r.enter(4);
    r.tap(120, 300);
    EXPECT_EQ(r.lastLine(), line("word_stage13_5"));
    EXPECT_EQ(r.st().key_flag[4], 0);
    r.closeAll();
    // In the first look the same place is the stuck board.
    Room13 plain;
    plain.enter(4);
    plain.tap(110, 300);
    EXPECT_EQ(plain.lastLine(), line("word_stage1_4"));
    EXPECT_TRUE(plain.has(se(gatyaSE)));
}

TEST(Room13Floor, KeyFourOnceTheRodStandsInTheSlotAndTheMoonIsLeft) {
    Room13 r;
    r.step(2) = 1;
    r.st().item_flag[kLongRod] = 2;
    r.enter(4);
    r.tap(120, 300);
    EXPECT_EQ(r.lastLine(), line("word_stage13_6"));
    EXPECT_TRUE(r.has(se(getSE)));
    EXPECT_EQ(r.st().key_flag[4], 1);
    EXPECT_EQ(r.row("KEY", "FLAG", 4), 1);
    EXPECT_EQ(r.g().wordFlag(), "get_key");
    EXPECT_FALSE(r.pictureShown("stage13/img/object/key.png"));
    r.closeAll();
    r.revisit(4);
    EXPECT_FALSE(r.pictureShown("stage13/img/object/key.png"));
    r.tap(120, 300);
    EXPECT_EQ(r.lastLine(), line("word_stage13_4"));
}

TEST(Room13Floor, TheSecondRodPieceIsTakenOnce) {
    Room13 r;
    r.enter(4);
    r.tap(160, 220);
    EXPECT_EQ(r.lastLine(), line("word_stage13_11"));
    EXPECT_EQ(r.st().item_flag[kRodPiece2], 1);
    r.closeAll();
    r.revisit(4);
    EXPECT_FALSE(r.pictureShown("img/item/item_37.png"));
    r.trace.clear();
    r.tap(160, 220);
    EXPECT_TRUE(r.lines().empty());
}

// ---- the whole chain ------------------------------------------------------------------------

TEST(Room13Chain, FromTheRodPiecesToKeyFourInTheOnlyOrderThatWorks) {
    Room13 r;
    auto from = [](int v) { return "stage13.view" + std::to_string(v); };
    r.enter(2);
    r.tap(90, 250);  // the rod piece, two touches
    r.tapClose(125, 220);
    r.tapClose(125, 220);
    ASSERT_EQ(r.st().item_flag[kRodPiece], 1);
    r.down();
    r.enter(4, from(3));
    r.tapClose(160, 220);
    ASSERT_EQ(r.st().item_flag[kRodPiece2], 1);
    // What the bag's combination does with the two pieces.
    r.g().lostItem(kRodPiece, 2);
    r.g().lostItem(kRodPiece2, 2);
    r.g().getItem(kLongRod);
    r.closeAll();
    r.st().itemSelect_flag = kLongRod;

    r.enter(2, from(1));
    r.tap(270, 180);  // dark: the slot does not open yet
    EXPECT_EQ(r.lastLine(), line("word_stage13_7_1"));
    r.closeAll();
    r.tap(150, 345);
    r.tapClose(160, 220);  // the long rod frees the wind-up key
    ASSERT_EQ(r.st().item_flag[kWindKey], 1);
    ASSERT_EQ(r.st().item_flag[kLongRod], 1);
    r.down();
    r.tap(180, 280);
    r.st().itemSelect_flag = kWindKey;
    r.tapClose(170, 250);
    r.tapClose(170, 250);  // it plays
    ASSERT_EQ(r.step(1), 1);
    r.down();

    r.enter(1, from(2));
    ASSERT_TRUE(r.moon()->visible);
    r.tap(160, 190);
    r.dragMoon(160, 180, 215);
    r.closeAll();
    ASSERT_EQ(r.step(2), 2);
    r.down();

    r.enter(2, from(1));
    r.tap(270, 180);
    ASSERT_EQ(r.sub(), 5);
    r.st().itemSelect_flag = kLongRod;
    r.tapClose(200, 220);
    ASSERT_EQ(r.st().item_flag[kLongRod], 2);
    r.down();

    r.enter(1, from(2));
    r.tap(160, 190);
    r.dragMoon(220, 180, 105);
    r.closeAll();
    ASSERT_EQ(r.step(2), 1);
    EXPECT_EQ(r.stepRow(2), 1);
    r.down();

    r.enter(4, from(1));
    EXPECT_EQ(r.sub(), 2);
    r.tap(120, 300);
    EXPECT_EQ(r.lastLine(), line("word_stage13_6"));
    EXPECT_EQ(r.st().key_flag[4], 1);
}

// ---- view 3, music on arrival, the pictures ------------------------------------------------

TEST(Room13Exit, TheDoorAsksAtOnceAndTheCornerWarns) {
    Room13 r;
    r.enter(3);
    r.tap(80, 300);
    EXPECT_EQ(r.lastLine(), line("word_enemy_2", 2));
    r.closeAll();
    r.tap(190, 300);
    EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
}

TEST(Room13Music, TheMusicBoxTuneOnceItHasPlayedAndNoRestartBetweenViews) {
    for (int played : {0, 1}) {
        for (int v = 1; v <= 4; ++v) {
            SCOPED_TRACE(std::to_string(played) + " view " + std::to_string(v));
            Room13 r;
            r.step(1) = played;
            r.enterNow("stage13.view" + std::to_string(v), {{"old_scene_ID", "hall"}});
            auto started = r.bgms();
            ASSERT_FALSE(started.empty());
            EXPECT_EQ(started.back(), bgm(played ? musicboxBGM : stageBGM));
            EXPECT_EQ(r.g().sound.now_BGM, played ? musicboxBGM : stageBGM);
            r.trace.clear();
            r.enter(v % 4 + 1, "stage13.view" + std::to_string(v));
            EXPECT_TRUE(r.bgms().empty());
        }
    }
}

TEST(Room13Pictures, EveryPictureOfTheViewsHasBeenDrawn) {
    std::set<std::string> missing;
    for (int state = 0; state < 3; ++state) {
        Room13 r({.roots = Roots::ArtOnly});
        r.step(1) = state > 0;
        r.step(2) = state == 1 ? 1 : 2;
        if (state == 2) {
            r.st().item_flag[kLongRod] = 2;
            r.st().item_flag[kWindKey] = 2;
        }
        for (int v = 1; v <= 4; ++v) {
            r.enter(v, "title");
            for (const auto& p : r.missingPictures()) missing.insert(p);
        }
    }
    EXPECT_TRUE(missing.empty()) << *missing.begin();
}
