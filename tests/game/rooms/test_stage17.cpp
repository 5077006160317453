#include "game/frame/sound.h"
#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

struct Room17 : RoomHarness {
    explicit Room17(const HarnessOptions& o = {}) : RoomHarness(17, o) { st().game_step = 7; }
    int beat() { return st().step[17][1]; }
    // Entered as the gate of room 16 enters it.
    void arrive(const std::string& from = "stage16.view1") {
        trace.clear();
        enterNow("stage17.view1", {{"old_scene_ID", from}});
    }
    eng::DisplayObject* curtain(const std::string& name) {
        return Harness::findIn(e().topLayer(), name);
    }
    eng::Sprite* boss() { return dynamic_cast<eng::Sprite*>(find("boss")); }
    void touchPicture() { tap(160, 250); }
    void pressTransform() { tap(100, 75); }
    // Curtains open, first line read, the master faded in: his first line is shown.
    void toMaster() {
        wait(2000);
        touchPicture();
        closeLine();
        wait(3000);
        touchPicture();
    }
    // From the entry to the final question.
    void playToQuestion() {
        toMaster();
        while (lineShown()) {
            closeLine();
            if (beat() == 10) wait(1500);
        }
        ASSERT_EQ(beat(), 18);
        ASSERT_EQ(alert(), "word_stage17_16_1 | OK | Cancel");
    }
    // Declines and presses the form button (in form 1: the change to form 2 begins).
    void declineAndStartChange() {
        choose(2);
        closeLine();
        pressTransform();
    }
    // The same, and waits for the change to end.
    void declineAndChange() {
        declineAndStartChange();
        wait(1000);
        ASSERT_EQ(st().chara_flag, 2);
        closeLine();
    }
};

}  // namespace

TEST(Room17, TheFinaleGoesBeatByBeat) {
    Room17 r;
    r.st().chara_flag = 2;  // a save in form 2: the finale still starts in form 1
    r.arrive();
    EXPECT_EQ(r.st().stage, 17);
    EXPECT_EQ(r.st().view, 1);
    EXPECT_EQ(r.st().chara_flag, 1);
    EXPECT_EQ(r.o().chara->sequence(), "1");
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
    EXPECT_TRUE(r.o().header_bg->visible);
    EXPECT_TRUE(r.o().chara->visible);
    EXPECT_TRUE(r.o().itemBtn->visible);
    EXPECT_TRUE(r.viewButtonsHidden());
    EXPECT_EQ(r.beat(), 1);
    EXPECT_TRUE(r.has(se(gateSE)));
    EXPECT_FALSE(r.has("sound BGM 2 -1"));
    ASSERT_TRUE(r.curtain("curtainLeft") && r.curtain("curtainRight"));
    EXPECT_DOUBLE_EQ(r.curtain("curtainRight")->x, 160);

    // While the curtains move: they swallow the header's buttons, and the opened middle does
    // nothing yet.
    r.pressTransform();
    r.wait(1000);
    r.touchPicture();
    r.wait(900);
    r.touchPicture();
    EXPECT_FALSE(r.lineShown());
    EXPECT_EQ(r.beat(), 1);
    r.wait(150);
    EXPECT_DOUBLE_EQ(r.curtain("curtainLeft")->x + 160, 0);
    EXPECT_DOUBLE_EQ(r.curtain("curtainRight")->x, 320);
    r.touchPicture();
    EXPECT_TRUE(r.has("sound BGM 2 -1"));
    EXPECT_EQ(r.lastLine(), line("word_stage17_1"));
    r.closeLine();

    // Beat 3: the master fades in; a touch during the fade does nothing.
    EXPECT_EQ(r.beat(), 3);
    r.wait(2900);
    r.touchPicture();
    EXPECT_FALSE(r.lineShown());
    // The form button is refused until the last line, and that refusal runs no beat.
    r.pressTransform();
    EXPECT_EQ(r.lastLine(), line("word_stage17_15_1"));
    EXPECT_EQ(r.st().chara_flag, 1);
    r.closeLine();
    EXPECT_EQ(r.beat(), 3);
    r.wait(150);
    r.touchPicture();
    EXPECT_EQ(r.lastLine(), line("word_stage17_2"));

    // The dialogue up to the wings.
    const std::vector<std::string> before_wings = {
        line("word_stage17_3", 2), line("word_stage17_4"), line("word_stage17_5", 2),
        line("word_stage17_6", 2), line("word_stage17_7")};
    for (const auto& l : before_wings) {
        r.closeLine();
        EXPECT_EQ(r.lastLine(), l);
    }
    r.closeLine();
    EXPECT_EQ(r.beat(), 10);
    EXPECT_TRUE(r.has(se(wingSE)));
    ASSERT_TRUE(r.boss()->visible);
    EXPECT_TRUE(r.boss()->isPlaying());
    r.wait(1000);
    r.touchPicture();  // nothing while the wings open
    EXPECT_FALSE(r.lineShown());
    r.wait(520);
    EXPECT_EQ(r.lastLine(), line("word_stage17_8", 2));
    EXPECT_FALSE(r.boss()->isPlaying());
    EXPECT_EQ(r.boss()->currentFrame(), 12);

    const std::vector<std::string> after_wings = {
        line("word_stage17_9"),     line("word_stage17_10", 2), line("word_stage17_11", 2),
        line("word_stage17_12", 2), line("word_stage17_13"),    line("word_stage17_14", 2)};
    for (const auto& l : after_wings) {
        r.closeLine();
        EXPECT_EQ(r.lastLine(), l);
    }
    EXPECT_EQ(r.alert(), "");
    r.closeLine();  // the last line asks at once
    EXPECT_EQ(r.beat(), 18);
    EXPECT_EQ(r.alert(), "word_stage17_16_1 | OK | Cancel");
}

TEST(Room17, TheMasterCallsTheProtagonistByName) {
    HarnessOptions o;
    o.string_keys = false;
    Room17 r(o);
    r.arrive();
    r.toMaster();
    r.closeLine();
    const std::string shown = r.lastLine();
    EXPECT_NE(shown.find(r.g().strings.getFormatted("word_stage17_3")), std::string::npos);
    EXPECT_EQ(shown.find("%s"), std::string::npos);
    EXPECT_NE(shown.find(charaNameFor("en")), std::string::npos);
}

TEST(Room17, CancelAsksAgainAtTheNextTouchWithoutEnd) {
    Room17 r;
    r.arrive();
    r.playToQuestion();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        r.choose(2);
        EXPECT_FALSE(r.o().mask->visible);
        EXPECT_EQ(r.lastLine(), line("word_stage17_16_2", 2));
        EXPECT_EQ(r.beat(), 18 + k);
        r.closeLine();  // no follow-up
        EXPECT_EQ(r.alert(), "");
        EXPECT_EQ(r.beat(), 18 + k);
        r.touchPicture();
        EXPECT_EQ(r.beat(), 19 + k);
        EXPECT_EQ(r.alert(), "word_stage17_16_1 | OK | Cancel");
    }
}

TEST(Room17, AfterCancelTheFormChangesBothWaysAndSavesTheRoom) {
    Room17 r;
    r.arrive();
    r.playToQuestion();
    r.declineAndStartChange();
    EXPECT_EQ(r.st().chara_flag, 4);
    r.wait(1000);
    EXPECT_EQ(r.st().chara_flag, 2);
    EXPECT_EQ(r.lastLine(), line("word_stage17_15_2", 2));
    EXPECT_EQ(r.row("SAVE", "STAGE", 1), 17);
    EXPECT_EQ(r.row("SAVE", "CHARA", 1), 2);
    r.closeLine();
    EXPECT_EQ(r.alert(), "");  // the form's line runs no beat
    r.pressTransform();
    r.wait(1000);
    EXPECT_EQ(r.st().chara_flag, 1);
    EXPECT_EQ(r.lastLine(), line("word_trans_1"));
    EXPECT_EQ(r.row("SAVE", "CHARA", 1), 1);
}

TEST(Room17, OkChoosesTheEndingFromTheFormAndTwoItems) {
    struct Case {
        const char* name;
        bool form2;
        int knife, padlock;
        std::string scene;
    };
    const Case cases[] = {
        {"form 1", false, 1, 3, "game_over"},
        {"knife in its place", true, 0, 3, "ED.ed_1"},
        {"knife used", true, 2, 3, "ED.ed_1"},
        {"knife, padlock not taken", true, 1, 0, "ED.ed_2"},
        {"knife, padlock carried", true, 1, 1, "ED.ed_2"},
        {"knife, padlock used", true, 1, 2, "ED.ed_2"},
        {"knife, padlock on the column", true, 1, 3, "ED.ed_3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room17 r;
        r.arrive();
        r.playToQuestion();
        if (c.form2) {
            r.declineAndChange();
            r.touchPicture();
        }
        // The items count as they are when OK is pressed.
        r.st().item_flag[23] = c.knife;
        r.st().item_flag[3] = c.padlock;
        const size_t m = r.mark();
        r.choose(1);
        r.wait(600);
        EXPECT_EQ(r.scene(), c.scene);
        EXPECT_FALSE(r.o().mask->visible);
        if (c.scene == "game_over") {
            EXPECT_TRUE(r.has("scene game_over none 0", m));
            EXPECT_EQ(r.e().scenes.find("game_over") ? 1 : 0, 1);
        } else {
            EXPECT_TRUE(r.has("scene " + c.scene + " fade 500", m));
            EXPECT_EQ(r.st().old_scene_ID, "stage17.view1");
        }
        // Leaving: the hall is the resume place, the form kept; nothing of the room is left.
        EXPECT_EQ(r.st().stage, 0);
        EXPECT_EQ(r.row("SAVE", "STAGE", 1), 0);
        EXPECT_EQ(r.row("SAVE", "VIEW", 1), 0);
        EXPECT_EQ(r.row("SAVE", "CHARA", 1), c.form2 ? 2 : 1);
        EXPECT_TRUE(r.has("stop BGM 2", m));
        EXPECT_EQ(r.curtain("curtainLeft"), nullptr);
        EXPECT_EQ(r.curtain("curtainRight"), nullptr);
        EXPECT_FALSE(r.o().header_bg->visible);
        EXPECT_FALSE(r.o().chara->visible);
        EXPECT_FALSE(r.o().itemBtn->visible);
    }
}

TEST(Room17, OkDuringARunningChangeIsGameOverSix) {
    Room17 r;
    r.arrive();
    r.playToQuestion();
    r.declineAndStartChange();
    ASSERT_EQ(r.st().chara_flag, 4);
    r.touchPicture();
    ASSERT_EQ(r.alert(), "word_stage17_16_1 | OK | Cancel");
    r.choose(1);
    r.wait(100);
    EXPECT_EQ(r.scene(), "game_over");
    EXPECT_FALSE(r.lineShown());
    // The change is settled, and nothing of it ends over the game-over screen.
    r.wait(1500);
    EXPECT_FALSE(r.lineShown());
    EXPECT_EQ(r.row("SAVE", "STAGE", 1), 0);
    EXPECT_EQ(r.row("SAVE", "CHARA", 1), 2);
}

TEST(Room17, LeavingWhileTheWingsOpenRunsNoMoreBeats) {
    Room17 r;
    r.arrive();
    r.toMaster();
    while (r.beat() < 10 && r.lineShown()) r.closeLine();
    ASSERT_EQ(r.beat(), 10);
    ASSERT_TRUE(r.boss()->isPlaying());
    // Gone for the hints: the scene stays built while the viewer shows.
    r.g().changeScene("hint", eng::Effect::Fade, 1000, {{"hintWeb", "2"}});
    r.wait(3000);
    EXPECT_EQ(r.beat(), 10);
    EXPECT_FALSE(r.has(line("word_stage17_8", 2)));
    EXPECT_EQ(r.curtain("curtainLeft"), nullptr);
}

TEST(Room17, ARestartedFinaleBuildsAfresh) {
    Room17 r;
    r.arrive();
    r.toMaster();
    // Resumed from the title in room 17: beat 1 again, the curtains closed, no music yet.
    r.arrive("title");
    EXPECT_EQ(r.beat(), 1);
    EXPECT_FALSE(r.has("sound BGM 2 -1"));
    EXPECT_TRUE(r.viewButtonsHidden());
    ASSERT_NE(r.curtain("curtainLeft"), nullptr);
    EXPECT_DOUBLE_EQ(r.curtain("curtainLeft")->x, 0);
    EXPECT_DOUBLE_EQ(r.find("stage17/img/bg/bg_2.jpg")->alpha, 0);
    EXPECT_FALSE(r.boss()->visible);
    // One pair of curtains: the left room took its own away.
    int pairs = 0;
    for (auto& c : r.e().topLayer().children()) pairs += c->name == "curtainLeft";
    EXPECT_EQ(pairs, 1);
}

TEST(Room17, EveryPictureIsDrawn) {
    HarnessOptions o;
    o.roots = Roots::ArtOnly;
    Room17 r(o);
    r.arrive();
    EXPECT_EQ(r.missingPictures(), std::set<std::string>{});
    EXPECT_NE(r.find("stage17/img/bg/bg_1.jpg"), nullptr);
    EXPECT_NE(r.find("stage17/img/bg/bg_2.jpg"), nullptr);
}

TEST(Room17, WhereARestartResumes) {
    enum class Left { BeforeAnyChange, AfterAChange, ByGameOver };
    struct Case {
        const char* name;
        Left left;
        int stage, view, form;
    };
    const Case cases[] = {
        {"before any change: the gate of room 16", Left::BeforeAnyChange, 16, 1, 1},
        {"after a change: room 17 in form 2", Left::AfterAChange, 17, 1, 2},
        {"after game over 6: the hall", Left::ByGameOver, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room17 first;
        // As the hall sent her into room 16, with the first floor lit.
        first.st().brifhtLevel_hall[1] = 1;
        first.st().stage = 16;
        first.g().store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::HallLightsAndStory});
        first.arrive();
        first.playToQuestion();
        if (c.left == Left::AfterAChange) first.declineAndChange();
        if (c.left == Left::ByGameOver) {
            first.choose(1);
            first.wait(100);
        }
        Room17 cold({.data_dir = first.dir});
        EXPECT_EQ(cold.st().stage, c.stage);
        EXPECT_EQ(cold.st().view, c.view);
        EXPECT_EQ(cold.st().chara_flag, c.form);
        if (c.stage != 17) continue;
        // Resumed in the last room: the finale from the start, in form 1.
        cold.arrive("title");
        EXPECT_EQ(cold.beat(), 1);
        EXPECT_EQ(cold.st().chara_flag, 1);
    }
}
