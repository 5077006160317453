/*
 * Plays room 11 by tapping screen coordinates and compares three records of the result: the trace
 * of lines and sounds, the live state behind st() and step(), and the stored rows read by row().
 * Five step values link the puzzles: step 1, set by the first melody, brings the lift down; step
 * 2, set by surviving the trap, makes the C key sound; step 3 becomes 1 with the second melody and
 * 2 with the placed emblem, which frees the G key; step 4 marks the opened note box; step 5 lets
 * the key appear. Sounds follow these values at once, but the picture over the emblem slot moves
 * only when view 2 is entered again.
 */
#include "game/frame/overlay.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Each test starts in form 1 with the warm light on: stage light 2 shows warmTint, 1 means the
// chandelier is out. The body runs after the base constructor, so these values win over whatever
// the base put there. A test that needs another start overwrites them before it calls enter().
struct Room11 : RoomHarness {
    explicit Room11(const HarnessOptions& o = {})
        : RoomHarness(11, o, {.frames = 2, .fresh_trace = false}) {
        st().game_step = 5;
        st().brifhtLevel_hall[2] = 1;
        st().brifhtLevel_stage[11] = 2;
        st().chara_flag = 1;
    }
    // Enters view 1 anew on each call, so calling it in mid-test also rebuilds the room from the
    // current state. A failed ASSERT returns from this helper alone; the calling test runs on.
    void openKeyboard() {
        enter(1);
        tap(70, 285);
        ASSERT_EQ(room()->shownSub(), 2);
        rt.frames(1);
    }
    // Plays the notes on the open keyboard: C..B the white keys, 'k' the first black key.
    // Every line a key shows is closed and kept.
    std::vector<std::string> play(const std::string& notes) {
        std::vector<std::string> shown;
        // The index in this string gives the key's place: D has index 1, so x is 45 * 2 - 20.5 =
        // 69.5. Pass only these seven letters and 'k'; for another character find() returns npos
        // and the tap lands far outside the keyboard.
        const std::string white = "CDEFGAB";
        for (char n : notes) {
            if (n == 'k')
                tap(47, 270);
            else
                tap(45.0 * (static_cast<double>(white.find(n)) + 1) - 20.5, 360);
            if (lineShown()) {
                shown.push_back(lastLine());
                closeLine();
            }
        }
        // An empty result means that no key showed a line; the keys may still have sounded.
        return shown;
    }
};

}  // namespace

// Each row gets its own room, so a half-played melody can't leak into the next row.
TEST(Room11, TheMelodiesFollowTheirTrackers) {
    struct Case {
        const char* name;
        int trap, emblem;  // step[11][2], step[11][3] before playing
        const char* notes;
        std::vector<std::string> lines;
        std::array<int, 5> steps;  // step[11][1..5] after
    };
    // The full tunes are DFAAB, ADFADF and DEFGCDGE. A wrong note that is also a first note counts
    // as a new start: in DFDFAAB the third note should be A, the D begins again and FAAB completes
    // it. In DFAkAB the black key throws away DFA, and AB alone is no tune. With G mute, melody 3
    // reports a line at its fourth and its seventh note, hence two equal entries.
    const std::vector<Case> cases = {
        {"melody 1", 0, 0, "DFAAB", {"line 1 word_stage11_12_1"}, {1, 0, 0, 0, 0}},
        {"melody 1 after a false start",
         0,
         0,
         "DFDFAAB",
         {"line 1 word_stage11_12_1"},
         {1, 0, 0, 0, 0}},
        {"one A short", 0, 0, "DFAB", {}, {0, 0, 0, 0, 0}},
        {"a black key breaks it", 0, 0, "DFAkAB", {}, {0, 0, 0, 0, 0}},
        {"melody 2", 0, 0, "ADFADF", {"line 1 word_stage11_12_2"}, {0, 0, 1, 0, 0}},
        {"A restarts melody 2", 0, 0, "AADFADF", {"line 1 word_stage11_12_2"}, {0, 0, 1, 0, 0}},
        {"melody 2 with the picture aside", 0, 1, "ADFADF", {}, {0, 0, 1, 0, 0}},
        {"melody 3", 1, 2, "DEFGCDGE", {"line 1 word_stage11_12_3"}, {0, 1, 2, 0, 1}},
        {"melody 3, C mute", 0, 2, "DEFGCDGE", {"line 1 word_stage11_2_1"}, {0, 0, 2, 0, 0}},
        {"melody 3, G mute",
         1,
         1,
         "DEFGCDGE",
         {"line 1 word_stage11_2_2", "line 1 word_stage11_2_2"},
         {0, 1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room11 r;
        r.step(2) = c.trap;
        r.step(3) = c.emblem;
        r.openKeyboard();
        EXPECT_EQ(r.play(c.notes), c.lines);
        // The expected array counts from 0 and the steps from 1, so step 3 is compared with
        // steps[2].
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(r.step(k), c.steps[static_cast<size_t>(k - 1)]) << k;
    }
}

// A mute key is neither a right nor a wrong note. DEFG makes four notes, the mute C adds nothing,
// and the later CDGE supplies notes five to eight. Had the mute C reset the tracker, CDGE could
// not finish the tune, as it does not contain the opening DEF.
TEST(Room11, AMuteKeyLeavesTheTrackersAsTheyWere) {
    Room11 r;
    r.step(3) = 2;
    r.openKeyboard();
    EXPECT_EQ(r.play("DEFGC"), std::vector<std::string>{"line 1 word_stage11_2_1"});
    r.step(2) = 1;  // the C sounds from here on: melody 3 goes on from its fourth note
    EXPECT_EQ(r.play("CDGE"), std::vector<std::string>{"line 1 word_stage11_12_3"});
    EXPECT_EQ(r.step(5), 1);
}

// C depends on step 2 and G on step 3. Both are changed here with the keyboard still open, so the
// keys must look at the live values at each press.
TEST(Room11, MuteKeysPlayNothingAndSoundOnceFreed) {
    Room11 r;
    r.openKeyboard();
    size_t m = r.mark();
    r.play("CG");
    EXPECT_FALSE(r.has(se(C_SE), m));
    EXPECT_FALSE(r.has(se(G_SE), m));
    r.play("DEk");
    EXPECT_TRUE(r.inOrder({se(D_SE), se(E_SE), se(C_SE)}, m));  // the first black key sounds C
    r.step(2) = 1;
    r.step(3) = 2;
    // A new mark is needed: the black key has already sounded C, and that entry would satisfy the
    // check below if the old mark were kept.
    m = r.mark();
    EXPECT_TRUE(r.play("CG").empty());
    EXPECT_TRUE(r.inOrder({se(C_SE), se(G_SE)}, m));
}

TEST(Room11, KeysActWhenThePressBegins) {
    Room11 r;
    r.openKeyboard();
    auto* d = r.button("kenban2");
    ASSERT_NE(d, nullptr);
    size_t m = r.mark();
    // This is the spot play() taps for D. Press and release are sent apart to show that the sound
    // belongs to the press; the count of 1 after the release shows that letting go adds no second
    // one.
    r.rt.down(69.5, 360);
    EXPECT_TRUE(d->isPressed());
    EXPECT_TRUE(r.has(se(D_SE), m));
    r.rt.up(69.5, 360);
    EXPECT_FALSE(d->isPressed());
    EXPECT_EQ(r.count(se(D_SE), m), 1);
}

TEST(Room11, MelodiesSaveOnceAndRepeatSilently) {
    Room11 r;
    r.openKeyboard();
    size_t m = r.mark();
    r.play("DFAAB");
    EXPECT_TRUE(r.inOrder({se(B_SE), se(hikizuriSE), "line 1 word_stage11_12_1"}, m));
    EXPECT_EQ(r.row("STEP", "FLAG", 1, 11), 1);
    // Step 1 is already set, so the tune completes without a line, and the extra B changes
    // nothing.
    EXPECT_TRUE(r.play("DFAABB").empty());
    r.play("ADFADF");
    EXPECT_EQ(r.row("STEP", "FLAG", 3, 11), 1);
    // Sets the live values only, in place of the trap and the emblem, so that C and G sound and
    // melody 3 can be completed.
    r.step(2) = 1;
    r.step(3) = 2;
    r.play("DEFGCDGE");
    EXPECT_EQ(r.row("STEP", "FLAG", 5, 11), 1);
    r.down();
    auto* key = r.find("key");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->visible);
    m = r.mark();
    r.tap(160, 380);
    EXPECT_TRUE(r.inOrder({se(getSE), "line 1 word_stage11_15"}, m));
    EXPECT_EQ(r.st().key_flag[keyID_statue], 1);
    EXPECT_EQ(r.row("KEY", "FLAG", keyID_statue), 1);
    r.closeLine();
    // The key stays visible while its line is open and goes when the line is closed.
    EXPECT_FALSE(key->visible);
    r.tap(70, 285);
    EXPECT_TRUE(r.play("DEFGCDGE").empty());  // key 6 taken: nothing falls again
    // The rebuilt view must read that the key was taken; otherwise the key would lie there a
    // second time.
    r.enter(1);
    EXPECT_FALSE(r.find("key")->visible);
}

TEST(Room11, TheRoomViewsSpots) {
    struct Case {
        double x, y;
        const char* line;  // empty: nothing
    };
    const Case cases[] = {
        {200, 200, "word_stage11_3_1"}, {200, 300, "word_stage11_3_2"},
        {110, 330, "word_stage11_3_2"}, {100, 200, ""},
        {250, 330, "word_stage11_3_2"},
    };
    // A fresh room for each spot keeps one answer from being mistaken for the next. Where nothing
    // should answer, both sides of the comparison become the empty string, and the sub check shows
    // that the touch did not open a close-up either.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Room11 r;
        r.enter(1);
        EXPECT_TRUE(r.find("warmTint")->visible);
        r.tap(c.x, c.y);
        EXPECT_EQ(r.lineShown() ? r.lastLine() : "",
                  std::string(*c.line ? "line 1 " : "") + c.line);
        EXPECT_EQ(r.room()->shownSub(), 1);
    }
    // Sub 1 is the whole view, sub 2 the keyboard and sub 3 the close-up opened at (200, 245). The
    // walk goes 1, 3, 1, 2, using down() to return.
    Room11 r;
    r.enter(1);
    r.tap(200, 245);
    EXPECT_EQ(r.room()->shownSub(), 3);
    EXPECT_TRUE(r.button("down")->visible);
    r.tap(160, 390);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_14");
    r.closeLine();
    r.tap(250, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_3_3");
    r.closeLine();
    r.down();
    EXPECT_EQ(r.room()->shownSub(), 1);
    r.tap(70, 285);
    EXPECT_EQ(r.room()->shownSub(), 2);
    r.tap(160, 205);  // the note strip above the keys
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_1_2");
}

TEST(Room11, TheCharacterHidesWhileTheKeyboardShows) {
    Room11 r;
    r.enter(1);
    EXPECT_TRUE(r.o().chara->visible);
    r.tap(70, 285);
    // The character's visibility is checked one frame after the sub changes, here and on the way
    // back.
    r.rt.frames(1);
    EXPECT_FALSE(r.o().chara->visible);
    r.down();
    r.rt.frames(1);
    EXPECT_TRUE(r.o().chara->visible);
}

TEST(Room11, TheScoreGoesOnTheStand) {
    Room11 r;
    r.openKeyboard();
    auto* score = r.find("score_2");
    ASSERT_NE(score, nullptr);
    EXPECT_FALSE(score->visible);
    r.tap(160, 120);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_13_3");
    r.closeLine();
    r.carry(19);
    r.tap(160, 120);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_13_2");
    r.closeLine();
    EXPECT_TRUE(score->visible);
    EXPECT_EQ(r.st().item_flag[19], 2);
    EXPECT_EQ(r.row("ITEM", "FLAG", 19), 2);
    r.tap(160, 120);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_13_1");
    r.closeLine();
    r.openKeyboard();
    EXPECT_TRUE(r.find("score_2")->visible);
}

// The light can't be put out from afar: with step 1 at 0 the lift hangs at y -120 and a touch
// gives only a line. Step 1 brings it to y 90, where a touch changes the stage light from 2 to 1,
// in the store too.
TEST(Room11, TheChandelierPutOut) {
    Room11 r;
    r.enter(2);
    auto* lift = dynamic_cast<eng::Sprite*>(r.find("stage11/img/object/lift.png"));
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->y, -120);
    EXPECT_EQ(lift->currentFrame(), 2);
    r.tap(160, 110);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_6_2");
    r.closeLine();

    r.step(1) = 1;
    r.enter(2);
    // Entering builds a new scene, so the sprite is looked up again; the earlier pointer must not
    // be used after enter().
    lift = dynamic_cast<eng::Sprite*>(r.find("stage11/img/object/lift.png"));
    EXPECT_EQ(lift->y, 90);
    size_t m = r.mark();
    r.tap(180, 285);  // above its band: the middle spot beneath answers
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_9_1");
    r.closeLine();
    r.tap(160, 315);
    EXPECT_TRUE(r.inOrder({se(getSE), "line 1 word_stage11_6_3"}, m));
    EXPECT_EQ(r.st().brifhtLevel_stage[11], 1);
    EXPECT_EQ(r.row("BRIFHT", "FLAG", 11), 1);
    EXPECT_FALSE(r.find("warmTint")->visible);
    EXPECT_EQ(lift->currentFrame(), 1);
    r.closeLine();
    // The lift needs time to rise after its line is closed; 1450 is enough for it to be back at
    // -120.
    r.wait(1450);
    EXPECT_EQ(lift->y, -120);
    r.tap(160, 110);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_6_1");
    r.closeLine();

    // The light belongs to the stage, not to view 2, so each view has to drop its tint.
    for (int v = 1; v <= 3; ++v) {
        r.enter(v);
        EXPECT_FALSE(r.find("warmTint")->visible) << v;
    }
    r.enter(2);
    lift = dynamic_cast<eng::Sprite*>(r.find("stage11/img/object/lift.png"));
    EXPECT_EQ(lift->y, -120);
    EXPECT_EQ(lift->currentFrame(), 1);
}

// In form 1 the emblem is in hand for a moment: the live flag is 1 while the first line shows. The
// next line brings the fall, and closing that ends the game and takes the emblem back.
TEST(Room11, TheTrapCatchesForm1) {
    Room11 r;
    r.st().brifhtLevel_stage[11] = 1;
    r.enter(1);
    r.tap(200, 245);
    size_t m = r.mark();
    r.tap(130, 200);
    EXPECT_TRUE(r.inOrder({"line 1 word_stage11_4_2", se(C_SE)}, m));
    EXPECT_EQ(r.st().item_flag[20], 1);
    EXPECT_TRUE(r.o().scrollView->visible);
    r.closeLine();
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_5_1");
    EXPECT_TRUE(r.has(se(downSE), m));
    EXPECT_TRUE(r.find("veil")->visible);
    EXPECT_FALSE(r.o().scrollView->visible);
    EXPECT_FALSE(r.o().mask->visible);
    r.closeLine();
    r.rt.frames(2);
    EXPECT_EQ(r.scene(), "game_over");
    EXPECT_FALSE(r.o().chara->visible);  // the room's listener went with it
    EXPECT_EQ(r.st().item_flag[20], 0);
    EXPECT_EQ(r.row("ITEM", "FLAG", 20), 0);
    EXPECT_EQ(r.step(2), 0);

    // Back from the title, the emblem lies in its place and the veil is gone, so the trap can be
    // tried again.
    r.enter(1, "title");
    r.tap(200, 245);
    EXPECT_TRUE(r.find("emblem_2")->visible);
    EXPECT_FALSE(r.find("veil")->visible);
}

// The same touch in form 2: closing two lines leads to a third, step 2 becomes 1 and the emblem is
// kept. The veil stays over the close-up until down() is used.
TEST(Room11, Form2SurvivesTheTrap) {
    Room11 r;
    r.st().brifhtLevel_stage[11] = 1;
    r.st().chara_flag = 2;
    r.enter(1);
    r.tap(200, 245);
    r.tap(130, 200);
    r.closeLine();
    r.closeLine();
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_5_2");
    EXPECT_EQ(r.step(2), 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 2, 11), 1);
    EXPECT_EQ(r.st().item_flag[20], 1);
    r.closeLine();
    EXPECT_EQ(r.scene(), "stage11.view1");
    size_t m = r.mark();
    r.tap(160, 390);  // the veil takes the plate's touch
    EXPECT_FALSE(r.lineShown());
    EXPECT_FALSE(r.has("line 1 word_stage11_14", m));
    r.down();
    EXPECT_FALSE(r.find("veil")->visible);
    EXPECT_EQ(r.room()->shownSub(), 1);
    r.tap(70, 285);
    r.rt.frames(1);
    m = r.mark();
    EXPECT_TRUE(r.play("C").empty());
    EXPECT_TRUE(r.has(se(C_SE), m));
}

// Checks that stopping the program between the touch and the outcome leaves no dead end. An emblem
// stored without step 2 would leave C mute for good, and melody 3 could not be finished.
TEST(Room11, TheEmblemTouchDecidesTheTrapAndARelaunchAtAnyBeatKeepsKey6Reachable) {
    struct Case {
        int form;  // at the touch; a running change counts as the form it leads to
        bool survives;
    };
    // 0: killed right after the touch; 1: after the first trap line; 2: after the second.
    for (Case c : {Case{1, false}, Case{3, false}, Case{2, true}, Case{4, true}}) {
        for (int closed = 0; closed <= 2; ++closed) {
            SCOPED_TRACE(std::to_string(c.form) + " closed " + std::to_string(closed));
            Room11 first;
            first.st().brifhtLevel_stage[11] = 1;
            first.st().chara_flag = c.form;
            first.enter(1);
            first.tap(200, 245);
            // For forms 1 and 3 the store still reads 0 here although the live flag is already 1
            // while the line shows, so a relaunch returns the emblem.
            first.tap(130, 200);
            // The emblem and the outcome reach the store together, at the touch.
            EXPECT_EQ(first.row("ITEM", "FLAG", 20), c.survives ? 1 : 0);
            EXPECT_EQ(first.row("STEP", "FLAG", 2, 11), c.survives ? 1 : 0);
            first.st().chara_flag = settledForm(c.form);  // the change is over by the trap's beat
            // The scene test ends the loop early when the game is over, since no room line is left
            // to close then.
            for (int n = 0; n < closed && first.scene() == "stage11.view1"; ++n) first.closeLine();
            if (closed == 2) {
                first.rt.frames(2);
                EXPECT_EQ(first.scene(), c.survives ? "stage11.view1" : "game_over");
            }

            // A second room on the first one's data directory stands for the relaunch; it knows
            // only what the first had stored.
            Room11 cold({.data_dir = first.dir});
            EXPECT_EQ(cold.st().item_flag[20], c.survives ? 1 : 0);
            EXPECT_EQ(cold.step(2), c.survives ? 1 : 0);
            if (c.survives) {
                // The C key sounds: melody 3, and with it key 6, can be played.
                cold.openKeyboard();
                const size_t m = cold.mark();
                EXPECT_TRUE(cold.play("C").empty());
                EXPECT_TRUE(cold.has(se(C_SE), m));
            } else {
                // The emblem lies on its plate again, to be taken in form 2.
                cold.enter(1, "title");
                cold.tap(200, 245);
                EXPECT_TRUE(cold.find("emblem_2")->visible);
            }
        }
    }
}

// Follows step 3 through the slot: at 0 the picture covers it, at 1 a newly built view shows it
// open, and at 2 the emblem sits in it. Item 20 goes from carried to 2 at the same touch.
TEST(Room11, TheEmblemSlotBehindThePicture) {
    Room11 r;
    r.carry(20);
    r.enter(2);
    r.tap(160, 160);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_8_1");
    r.closeLine();
    r.step(3) = 1;  // melody 2 played: only a new building moves the picture
    r.tap(160, 160);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_8_1");
    r.closeLine();

    r.enter(2);
    // With nothing selected the open slot gives only a line, even though the emblem is carried.
    r.st().itemSelect_flag = 0;
    r.tap(160, 160);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_7_2");
    r.closeLine();
    r.tap(220, 160);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_8_2");
    r.closeLine();
    r.st().itemSelect_flag = 20;
    size_t m = r.mark();
    r.tap(160, 160);
    EXPECT_TRUE(r.inOrder({se(G_SE), "line 1 word_stage11_7_1"}, m));
    EXPECT_EQ(r.step(3), 2);
    EXPECT_EQ(r.row("STEP", "FLAG", 3, 11), 2);
    EXPECT_EQ(r.st().item_flag[20], 2);
    EXPECT_EQ(r.row("ITEM", "FLAG", 20), 2);
    EXPECT_EQ(r.find("emblem_1")->alpha, 1);
    r.closeLine();
    r.tap(160, 160);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_7_3");
    r.closeLine();

    r.openKeyboard();
    EXPECT_EQ(r.find("hand"), nullptr);
}

TEST(Room11, TheViewTwoSpots) {
    Room11 r;
    r.enter(2);
    struct Case {
        double x, y;
        const char* line;
    };
    // Order matters for the first three rows: they share one alternation, giving 9_1, 9_2 and 9_1
    // again although the third touch is elsewhere.
    const Case cases[] = {
        {60, 230, "word_stage11_9_1"},   {60, 230, "word_stage11_9_2"},
        {270, 300, "word_stage11_9_1"},  {110, 245, "word_stage11_16_1"},
        {188, 245, "word_stage11_16_1"}, {155, 270, "word_stage11_16_2"},
        {230, 270, "word_stage11_16_2"}, {135, 300, "word_stage11_16_3"},
        {210, 300, "word_stage11_16_3"}, {160, 350, "word_stage11_14"},
    };
    for (const auto& c : cases) {
        r.tap(c.x, c.y);
        EXPECT_EQ(r.lastLine(), std::string("line 1 ") + c.line) << c.x << "," << c.y;
        r.closeLine();
    }
    // Without this new visit the fourth touch of that kind would be due 9_2.
    r.enter(2);  // the alternation starts afresh
    r.tap(60, 230);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_9_1");
}

TEST(Room11, TheNoteBox) {
    Room11 r;
    r.enter(2);
    r.tap(90, 190);
    ASSERT_EQ(r.room()->shownSub(), 2);
    // Finds the text anew at each call, so it reads the current dials even after the view was
    // rebuilt.
    auto name = [&](int k) {
        return static_cast<eng::Text*>(r.find("note" + std::to_string(k)))->text;
    };
    EXPECT_EQ(name(1) + name(2) + name(3) + name(4), "CCCC");
    r.tap(160, 320);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_10_1");
    r.closeLine();
    // The band's bounds belong to it; x picks the dial with its upper bound included.
    r.tap(120, 250);
    r.tap(120.5, 290);
    r.tap(200, 270);
    r.tap(240, 270);
    EXPECT_EQ(name(1) + name(2) + name(3) + name(4), "DDDD");
    EXPECT_FALSE(r.lineShown());
    // From D each tap moves one note up: 1 tap gives E, 2 give F, 4 give A and 5 give B. The last
    // dial is turned last, so the box opens on the final tap and no line interrupts the others.
    auto taps = [&](double x, int n) {
        for (int i = 0; i < n; ++i) r.tap(x, 270);
    };
    taps(100, 1);
    taps(140, 2);
    taps(180, 4);
    size_t m = r.mark();
    taps(220, 5);
    EXPECT_TRUE(r.inOrder({se(lockSE), "line 1 word_stage11_10_2"}, m));
    EXPECT_EQ(r.step(4), 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 4, 11), 1);
    EXPECT_EQ(name(1) + name(2) + name(3) + name(4), "EFAB");
    auto* box = dynamic_cast<eng::Sprite*>(r.find("stage11/img/object/box.png"));
    EXPECT_EQ(box->currentFrame(), 2);
    r.closeLine();
    r.tap(100, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_10_2");
    r.closeLine();
    r.tap(160, 225);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_11");
    EXPECT_EQ(r.st().item_flag[19], 1);
    EXPECT_EQ(r.row("ITEM", "FLAG", 19), 1);
    r.closeLine();
    // The picked-up item covers the view; a touch on the mask puts it away before the box is
    // touched again.
    r.tapMask();
    r.tap(160, 225);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage11_10_3");
    r.closeLine();

    // With step 4 set, the dials are built at the solution instead of at CCCC, the box stands open
    // and the taken score is missing.
    r.enter(2);
    r.tap(90, 190);
    EXPECT_EQ(name(1) + name(2) + name(3) + name(4), "EFAB");
    EXPECT_FALSE(r.find("score_1")->visible);
    box = dynamic_cast<eng::Sprite*>(r.find("stage11/img/object/box.png"));
    EXPECT_EQ(box->currentFrame(), 2);
}

// The lock must go by the note, not by its English letter. From C, dials 1 to 4 get 2, 3, 5 and 6
// taps, which gives E, F, A and B under their Japanese names; F is written in half-width
// characters.
TEST(Room11, TheNoteBoxInJapanese) {
    Room11 r({.lang = "ja"});
    r.enter(2);
    r.tap(90, 190);
    auto name = [&](int k) {
        return static_cast<eng::Text*>(r.find("note" + std::to_string(k)))->text;
    };
    EXPECT_EQ(name(1), "ド");
    for (int i = 0; i < 3; ++i) r.tap(140, 270);
    EXPECT_EQ(name(2), "ﾌｧ");
    for (int i = 0; i < 2; ++i) r.tap(100, 270);
    for (int i = 0; i < 5; ++i) r.tap(180, 270);
    for (int i = 0; i < 6; ++i) r.tap(220, 270);
    EXPECT_EQ(r.step(4), 1);
    EXPECT_EQ(name(1) + name(2) + name(3) + name(4), "ミﾌｧラシ");
}

TEST(Room11, TheDoor) {
    Room11 r;
    r.st().brifhtLevel_hall[2] = 0;
    r.enter(3);
    r.tap(190, 300);
    EXPECT_EQ(r.lastLine(), "line 1 word_danger_hall_2_2");
    r.closeLine();
    // The door asks for the hall light at the touch, so no new visit is needed.
    r.st().brifhtLevel_hall[2] = 1;
    r.tap(190, 300);
    EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
    r.choose(1);
    r.wait(600);
    EXPECT_EQ(r.scene(), "hall");
}

// Visits three views in two languages, two light states and two puzzle states, 24 visits in all.
// The set joins repeats, so the failure message names each missing picture once.
TEST(Room11, EveryPictureTheViewsAskForHasBeenDrawn) {
    std::set<std::string> missing;
    for (const char* lang : {"en", "ja"}) {
        Room11 r({.roots = Roots::ArtOnly, .lang = lang});
        for (int light : {2, 1})
            for (int s : {0, 1}) {
                r.st().brifhtLevel_stage[11] = light;
                for (int k = 1; k <= 5; ++k) r.step(k) = s;
                r.st().item_flag[19] = s ? 2 : 0;
                r.st().item_flag[20] = s ? 2 : 0;
                for (int v = 1; v <= 3; ++v) {
                    r.enter(v);
                    for (auto& p : r.missingPictures()) missing.insert(p);
                }
            }
    }
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << list;
}
