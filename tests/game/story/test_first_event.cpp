// The opening on the story player: tap rule, page 18's approach, skip, seen marks, the way out.
#include "story_harness.h"

using ostrel::testing::se;

namespace {

struct Opening : StoryRun {
    using StoryRun::StoryRun;
    // As the title enters it; page 1 starts when the fade has ended.
    void enter(const std::string& next = "stage1.view1", const std::string& old = "title") {
        game->changeScene("first_event", eng::Effect::Fade, 500,
                          eng::Params{{"old_scene_ID", old}, {"next_scene_ID", next}});
        settle();
    }
    // Waits until the page text has faded in fully.
    void waitForText(double limit_ms = 20000) {
        for (double t = 0; player()->text->alpha != 1.0 && t < limit_ms; t += eng::Engine::kFrameMs)
            rt.frames(1);
        ASSERT_EQ(player()->text->alpha, 1.0) << "page " << page();
    }
    // Taps through until page n has started.
    void advanceTo(int n) {
        while (page() < n) {
            waitForText();
            tap();
        }
        ASSERT_EQ(page(), n);
    }
};

std::string footstepsStop() { return "stop SE " + std::to_string(footstep2SE); }

}  // namespace

TEST(OpeningTapRule, TapsDuringTheFadeAreDroppedAndTheFirstAfterItAdvances) {
    Opening o;
    o.enter();
    ASSERT_EQ(o.page(), 1);
    EXPECT_EQ(o.player()->text->text, "first_text_1");
    // A handler beneath the overlay: every touch the overlay takes must stop there.
    int beneath = 0;
    auto probe = eng::newRect(nullptr, 160, 240, 320, 480);
    probe->on_touch = [&](eng::TouchEvent&) {
        ++beneath;
        return true;
    };
    o.player()->view().insertAt(0, probe);

    o.rt.wait(300);  // page 1 fades in over 600 with no delay
    o.tap();
    EXPECT_EQ(o.page(), 1);
    o.rt.wait(400);
    EXPECT_EQ(o.page(), 1) << "a dropped tap is not kept for later";
    ASSERT_EQ(o.player()->text->alpha, 1.0);
    o.tap();
    EXPECT_EQ(o.page(), 2);
    o.advanceTo(3);  // picture 1 comes in, the text after 1400
    o.rt.wait(1900);
    o.tap();
    EXPECT_EQ(o.page(), 3);
    o.rt.wait(150);
    o.tap();
    EXPECT_EQ(o.page(), 4);
    EXPECT_EQ(o.player()->text->text, "first_text_4");
    EXPECT_EQ(beneath, 0);
}

TEST(OpeningApproach, NoTapAdvancesPage18UntilTheTextHasFadedInAfterTheLeap) {
    Opening o;
    o.enter();
    o.advanceTo(17);
    o.waitForText();
    size_t from = o.mark();
    o.tap();  // opens page 18
    ASSERT_EQ(o.page(), 18);
    StoryPlayer& p = *o.player();
    EXPECT_TRUE(o.has(footstepsStop(), from));
    EXPECT_TRUE(o.has(se(footstep2SE), from));
    EXPECT_EQ(p.text->text, "first_text_18");

    // Times from the tap that opened the page.
    const double t0 = o.rt.e().now();
    auto until = [&](double ms) {
        while (o.rt.e().now() - t0 + 1e-6 < ms) o.rt.frames(1);
    };
    // During the approach the overlay is transparent: taps pass it by.
    for (double t : {1000.0, 4000.0}) {
        until(t);
        o.tap();
        EXPECT_EQ(o.page(), 18);
    }
    auto fig1 = p.object("figure 1");
    auto fig7 = p.object("figure 7");
    EXPECT_GT(fig1->alpha, 0);
    EXPECT_EQ(fig7->alpha, 0);
    EXPECT_EQ(fig7->y, 490);
    until(5400);  // the leap is over; the still beat runs
    EXPECT_EQ(fig7->y, 240);
    EXPECT_EQ(fig7->alpha, 1);
    EXPECT_TRUE(p.picture(5)->visible);
    EXPECT_EQ(o.count(footstepsStop()), 1);
    until(5600);  // the beat has ended, the text fades in
    EXPECT_FALSE(p.picture(5)->visible);
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(p.object("figure " + std::to_string(i))->visible);
    // Cancelled before they finished growing: figure 1 would end at 0.2, figure 6 at 0.3.
    EXPECT_LT(fig1->xscale, 0.2);
    EXPECT_LT(p.object("figure 6")->xscale, 0.3);
    EXPECT_EQ(o.count(footstepsStop()), 2);
    // A tap in every frame up to 5000 + 350 + 200 + 600: none advances.
    while (o.rt.e().now() - t0 + eng::Engine::kFrameMs < 6150) {
        o.tap();
        ASSERT_EQ(o.page(), 18) << o.rt.e().now() - t0;
    }
    until(6200);
    o.tap();
    EXPECT_EQ(o.page(), 19);
    const double tweened = p.object("figure 1")->xscale;
    o.rt.wait(8000);
    EXPECT_EQ(p.object("figure 1")->xscale, tweened);
}

TEST(OpeningSkip, NoButtonOnTheFirstViewing) {
    Opening o;
    o.enter();
    EXPECT_EQ(o.player()->skip, nullptr);
    o.rt.wait(700);
    o.rt.tap(kSkipX, kSkipY);
    EXPECT_EQ(o.page(), 2) << "the corner is only the overlay";
}

TEST(OpeningSkip, ASeenOpeningEndsAtOnceOnRelease) {
    struct Case {
        int page;
        std::string next;
    };
    for (const Case& c : {Case{1, "stage1.view1"}, Case{11, "title"}, Case{18, "stage1.view1"},
                          Case{24, "title"}}) {
        SCOPED_TRACE(c.page);
        Opening o;
        o.game->state.story_flag[storyID_OP] = 1;
        o.game->playSounds(titleBGM, "BGM", -1);
        o.enter(c.next);
        ASSERT_NE(o.player()->skip, nullptr);
        o.advanceTo(c.page);
        o.rt.wait(100);  // the page's tweens still run
        size_t from = o.mark();
        o.rt.tap(kSkipX, kSkipY);
        EXPECT_TRUE(o.player()->ended());
        EXPECT_TRUE(o.has("stop BGM " + std::to_string(titleBGM), from));
        EXPECT_TRUE(o.has("scene " + c.next + " fade 500", from));
        EXPECT_FALSE(o.rt.audio.busy(BGM_CH)) << "the title music is off";
        o.rt.wait(600);
        EXPECT_EQ(o.rt.e().scenes.current(), c.next);
        EXPECT_EQ(o.game->state.old_scene_ID, "first_event");
    }
}

TEST(OpeningSeen, TheFirstViewingMarksTheStoryAndRoom1Once) {
    Opening o;
    ASSERT_EQ(o.row("STORY", "FLAG", 0), 0);
    ASSERT_EQ(o.row("STAGE", "FLAG", 1), 0);
    o.enter("title");
    o.advanceTo(25);
    EXPECT_EQ(o.row("STORY", "FLAG", 0), 0) << "marked when it ends, not before";
    o.waitForText();
    o.tap();
    EXPECT_EQ(o.game->state.story_flag[storyID_OP], 1);
    EXPECT_EQ(o.game->state.stage_flag[1], 1);
    EXPECT_EQ(o.row("STORY", "FLAG", 0), 1);
    EXPECT_EQ(o.row("STAGE", "FLAG", 1), 1);
    o.rt.wait(600);

    // A later viewing writes nothing: rows put back by hand stay as they are.
    o.setFlag("STORY", 0, 0);
    o.setFlag("STAGE", 1, 0);
    o.enter("title");
    ASSERT_NE(o.player()->skip, nullptr);
    o.rt.tap(kSkipX, kSkipY);
    o.rt.wait(600);
    EXPECT_EQ(o.rt.e().scenes.current(), "title");
    EXPECT_EQ(o.row("STORY", "FLAG", 0), 0);
    EXPECT_EQ(o.row("STAGE", "FLAG", 1), 0);
}

TEST(OpeningSeen, TheTwoMarksAreOneWriteThatLandsWholeOrNotAtAll) {
    Opening o;
    // A store that refuses the room's row must refuse the story's with it.
    o.exec(
        "CREATE TRIGGER refuse_stage BEFORE UPDATE ON \"STAGE\" BEGIN SELECT RAISE(ABORT, "
        "'refused'); END",
        {});
    o.enter("title");
    o.advanceTo(25);
    o.waitForText();
    o.tap();
    EXPECT_EQ(o.game->state.story_flag[storyID_OP], 1);  // kept in memory for the run
    EXPECT_EQ(o.game->state.stage_flag[1], 1);
    EXPECT_EQ(o.row("STORY", "FLAG", 0), 0);
    EXPECT_EQ(o.row("STAGE", "FLAG", 1), 0);
}

TEST(OpeningEnd, EndStoryRunsOnce) {
    Opening o;
    o.game->state.story_flag[storyID_OP] = 1;
    o.enter("title");
    o.advanceTo(25);
    o.waitForText();
    o.tap();
    o.tap();
    StoryPlayer* p = o.player();
    ASSERT_TRUE(p->ended());
    p->endStory();
    p->nextPage();
    EXPECT_EQ(p->page(), 26);
    EXPECT_EQ(o.count("scene title fade 500"), 1);
    EXPECT_EQ(o.count("stop BGM " + std::to_string(titleBGM)), 2);  // page 12 and the end
    o.rt.wait(600);
    EXPECT_EQ(o.rt.e().scenes.current(), "title");
}

TEST(OpeningExit, LeavingDuringTheApproachStopsEveryLaterStep) {
    Opening o;
    o.enter();
    o.advanceTo(18);
    o.rt.wait(2000);
    StoryPlayer& p = *o.player();
    auto fig1 = p.object("figure 1");
    o.game->changeScene("title", eng::Effect::Fade, 500);
    const double scale = fig1->xscale, alpha5 = p.picture(5)->alpha;
    size_t from = o.mark();
    o.rt.wait(10000);
    ASSERT_EQ(o.player(), &p) << "left, not yet discarded";
    EXPECT_EQ(fig1->xscale, scale);
    EXPECT_EQ(p.picture(5)->alpha, alpha5);
    EXPECT_EQ(p.object("figure 7")->y, 490);
    EXPECT_TRUE(fig1->visible);
    EXPECT_EQ(p.text->alpha, 0);
    EXPECT_FALSE(o.has(footstepsStop(), from));
    EXPECT_EQ(p.page(), 18);
}

TEST(OpeningExit, ASpriteEndingAfterTheSceneIsLeftRunsNoPage) {
    Opening o;
    o.enter();
    o.advanceTo(24);
    o.rt.wait(1300);  // picture 10 has arrived: the sweat plays
    StoryPlayer& p = *o.player();
    auto sweat = p.object<eng::Sprite>("sweat");
    ASSERT_TRUE(sweat->isPlaying());
    sweat->on_end = [&p](eng::Sprite&) { p.nextPage(); };
    o.game->changeScene("title", eng::Effect::Fade, 500);
    o.rt.wait(1000);
    EXPECT_FALSE(sweat->isPlaying());
    EXPECT_EQ(p.page(), 24);
}

TEST(OpeningWalkthrough, AllPagesFromTheTitleIntoRoom1) {
    Opening o;
    o.game->playSounds(titleBGM, "BGM", -1);
    o.enter("stage1.view1");
    for (int n = 1; n <= 25; ++n) {
        ASSERT_EQ(o.page(), n);
        EXPECT_EQ(o.player()->text->text, "first_text_" + std::to_string(n));
        o.waitForText();
        if (n == 25) break;
        o.tap();
    }
    StoryPlayer& p = *o.player();
    // The last picture: the stacked layers 6 to 10 at full alpha, the sweat on its last frame.
    for (int i = 6; i <= 10; ++i) EXPECT_EQ(p.picture(i)->alpha, 1) << i;
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(p.picture(i)->alpha, 0) << i;
    EXPECT_EQ(p.picture(10)->x, 160);
    auto sweat = p.object<eng::Sprite>("sweat");
    EXPECT_EQ(sweat->alpha, 1);
    EXPECT_FALSE(sweat->isPlaying());
    EXPECT_EQ(sweat->currentFrame(), 9);
    // The sounds of the script, in order.
    std::vector<std::string> want = {"stop BGM 1",    se(gateSE),      se(footstep2SE),
                                     footstepsStop(), se(footstep2SE), footstepsStop(),
                                     se(danSE),       se(downSE),      se(pushSE, 2)};
    auto it = o.trace.begin();
    for (auto& w : want) {
        it = std::find(it, o.trace.end(), w);
        ASSERT_NE(it, o.trace.end()) << w;
    }
    o.tap();
    o.rt.wait(600);
    EXPECT_EQ(o.rt.e().scenes.current(), "stage1.view1");
    EXPECT_EQ(o.game->state.old_scene_ID, "first_event");
    EXPECT_EQ(o.game->state.game_step, 0);
    EXPECT_EQ(o.game->state.story_flag[storyID_OP], 1);
}

TEST(OpeningTexts, EveryPageHasItsTextWithTheNameInBothLanguages) {
    for (const auto& [lang, name] : {std::pair{"en", "Allen"}, std::pair{"ja", "アレン"}}) {
        SCOPED_TRACE(lang);
        Opening o(lang, false);
        auto script = story::firstEventScript();
        ASSERT_EQ(script.pages.size(), 25u);
        int named = 0;
        for (const auto& pg : script.pages) {
            std::string t = o.game->strings.getFormatted(pg.text, pg.fill);
            EXPECT_NE(t, I18N::kMissing) << pg.text;
            EXPECT_EQ(t.find("%s"), std::string::npos) << pg.text;
            named += t.find(name) != std::string::npos;
        }
        EXPECT_GT(named, 0);
        o.enter();
        EXPECT_EQ(o.player()->text->text, o.game->strings.getFormatted("first_text_1"));
    }
}
