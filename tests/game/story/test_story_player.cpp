// The player's ending shape, on a short script written the way an ending is: the overlay as the
// watched alpha, the title line, the seen mark on a page, the skip rule of a replay, the review
// flag handed to the title, and the music stopped on leaving.
#include "story_harness.h"

namespace {

using story::Page;
using story::StoryScript;

StoryScript miniEnding() {
    StoryScript s;
    s.story_id = storyID_ED1;
    s.ending = true;
    s.white_ground = true;
    s.pictures = {"ED/img/bg_1_1.jpg"};
    s.title_key = "story_ED1";
    s.pages = {
        Page{.text = "ED1_text_1",
             .text_delay = 500,
             .action = [](StoryPlayer& p) { p.tween(p.picture(1), {.alpha = 1.0}, 300); }},
        // The title page: no page text; the title line and the overlay fade in.
        Page{.action =
                 [](StoryPlayer& p) {
                     p.tween(p.title, {.alpha = 1.0}, 1000);
                     p.tween(p.overlay, {.alpha = 1.0}, 1000);
                     p.markSeen();
                 }},
        Page{.text = "ED_hint_1", .fade_ms = 1000, .fill = 0, .prefix = "\n\n\n\n\n\n"},
    };
    return s;
}

// The title as a probe: it keeps the parameters it was entered with.
struct TitleProbe : GameScene {
    using GameScene::GameScene;
    static inline eng::Params got;
    void sceneCreate(const eng::Params& p) override { got = p; }
};

struct Ending : StoryRun {
    Ending() {
        scene = "ED.ed_1";
        game->registerScene(scene,
                            [](Game& g) { return std::make_unique<StoryPlayer>(g, miniEnding()); });
        game->registerScene("title", [](Game& g) { return std::make_unique<TitleProbe>(g); });
        TitleProbe::got = {};
    }
    void enter(const std::string& old) {
        game->changeScene(scene, eng::Effect::Fade, 500, eng::Params{{"old_scene_ID", old}});
        settle();
    }
};

}  // namespace

TEST(StoryPlayerEnding, InPlayTheOverlayGatesTapsAndTheTitleGetsReviewFlag1) {
    Ending e;
    e.game->state.story_flag[storyID_ED1] = 1;  // seen before, yet reached in play: no skip
    e.game->playSounds(stageBGM, "BGM", -1);
    e.enter("stage17.view1");
    StoryPlayer& p = *e.player();
    EXPECT_EQ(p.skip, nullptr);
    EXPECT_EQ(p.reviewFlag(), 1);
    ASSERT_NE(p.white, nullptr);
    EXPECT_FALSE(p.white->visible);
    ASSERT_NE(p.title, nullptr);
    EXPECT_EQ(p.title->text, "story_ED1");
    EXPECT_EQ(p.title->alpha, 0);

    e.rt.wait(1000);  // 500 delay + 600 fade: not yet
    e.tap();
    EXPECT_EQ(e.page(), 1);
    e.rt.wait(150);
    e.tap();
    ASSERT_EQ(e.page(), 2);
    EXPECT_EQ(p.text->alpha, 0);
    e.rt.wait(900);
    e.tap();
    EXPECT_EQ(e.page(), 2);
    e.rt.wait(150);
    e.tap();  // the overlay is at 1 although no page text shows
    ASSERT_EQ(e.page(), 3);
    EXPECT_EQ(p.text->text, "\n\n\n\n\n\nED_hint_1");
    EXPECT_EQ(p.title->alpha, 1) << "the title line stays above the hint";
    e.rt.wait(1100);
    size_t from = e.mark();
    e.tap();  // past the last page
    EXPECT_TRUE(e.has("stop BGM " + std::to_string(stageBGM), from));
    EXPECT_FALSE(e.rt.audio.busy(BGM_CH));
    e.rt.wait(600);
    EXPECT_EQ(e.rt.e().scenes.current(), "title");
    EXPECT_EQ(TitleProbe::got.get("old_scene_ID"), "ED.ed_1");
    EXPECT_EQ(TitleProbe::got.get("review_flag"), "1");
}

TEST(StoryPlayerEnding, AReplayHasTheSkipButtonAndHandsReviewFlag0) {
    Ending e;
    e.game->state.story_flag[storyID_ED1] = 1;
    e.enter("title");
    StoryPlayer& p = *e.player();
    ASSERT_NE(p.skip, nullptr);
    EXPECT_EQ(p.reviewFlag(), 0);
    e.rt.wait(200);
    e.rt.tap(kSkipX, kSkipY);
    e.rt.wait(600);
    EXPECT_EQ(e.rt.e().scenes.current(), "title");
    EXPECT_EQ(TitleProbe::got.get("review_flag"), "0");
    EXPECT_EQ(e.row("STORY", "FLAG", storyID_ED1), 0) << "a replay writes nothing";
}

TEST(StoryPlayerEnding, TheSeenMarkIsWrittenOnItsPageOnlyWhileUnset) {
    Ending e;
    e.enter("stage17.view1");
    e.rt.wait(1200);
    e.tap();
    ASSERT_EQ(e.page(), 2);
    EXPECT_EQ(e.game->state.story_flag[storyID_ED1], 1);
    EXPECT_EQ(e.row("STORY", "FLAG", storyID_ED1), 1);
    EXPECT_EQ(e.row("STAGE", "FLAG", 1), 0) << "only the opening marks room 1";
    e.setFlag("STORY", storyID_ED1, 0);
    EXPECT_FALSE(e.player()->markSeen());
    EXPECT_EQ(e.row("STORY", "FLAG", storyID_ED1), 0);
}
