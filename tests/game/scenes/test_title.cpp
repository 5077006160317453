/*
 * Drives the title scene through the harness and checks what the player sees, hears and can reach
 * from it. A test builds a fresh Nav, sets the saved state that matters, enters the title with an
 * old_scene_ID, then taps points or chooses alert buttons. Results are read from the current
 * scene, the open alert, the recorded adverts and a log of sounds and scene changes. Order
 * matters: state is set before the entry that reads it, and a mark is taken before an action so
 * that earlier log lines don't count. Waits are a little longer than the fades, since the current
 * scene is compared after them.
 */
#include "nav_harness.h"

using namespace navtest;

namespace {
// The usual way in. Coming from "main" starts the title music, so tests that use it can tell music
// that keeps running from music that is stopped.
const eng::Params kFromMain{{"old_scene_ID", "main"}};
// Centres of the buttons at rest: play spans 220 to 280, so 250. The bobbing lifts a button by 10
// at most, to 210 to 270 here, so the point stays inside it.
constexpr double kPlayX = 160, kPlayY = 250, kOptionY = 320, kStoryY = 390;
}  // namespace

TEST(Title, ObjectsAtTheirPlacesWithTheLanguagesPictures) {
    Nav n("Android", "ja");
    // With the opening seen, the story button uses the language's pictures. Without this flag it
    // would have the "first" ones and the storyBtn case below would fail.
    n.st().story_flag[storyID_OP] = 1;
    // Built but not yet shown: the bobbing has not moved anything.
    n.e().scenes.loadScene("title", kFromMain);
    ASSERT_NE(n.find("img/bg/bg_title.jpg", "title"), nullptr);
    EXPECT_EQ(Nav::box(*n.find("img/bg/bg_title.jpg", "title")), (Box{0, 0, 320, 480}));
    ASSERT_NE(n.find("img/titlebar/title_name_ja.png", "title"), nullptr);
    EXPECT_EQ(Nav::box(*n.find("img/titlebar/title_name_ja.png", "title")), (Box{0, 70, 320, 180}));
    struct Case {
        const char* id;
        const char* normal;
        const char* pressed;
        Box at;
    };
    const Case cases[] = {
        {"playBtn", "img/btn/playBtn_OFF_ja.png", "img/btn/playBtn_ON_ja.png", {85, 220, 235, 280}},
        {"optionBtn",
         "img/btn/optionBtn_OFF_ja.png",
         "img/btn/optionBtn_ON_ja.png",
         {85, 290, 235, 350}},
        {"storyBtn",
         "img/btn/storyBtn_OFF_ja.png",
         "img/btn/storyBtn_ON_ja.png",
         {85, 360, 235, 420}},
        {"moreBtn", "img/btn/moreBtn_OFF_ja.png", "img/btn/moreBtn_ON_ja.png", {10, 410, 90, 470}},
        {"hintBtn",
         "img/btn/hintBtn_OFF_ja.png",
         "img/btn/hintBtn_ON_ja.png",
         {230, 410, 310, 470}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The scene is named because it has only been built by loadScene, not entered.
        eng::Button* b = n.button(c.id, "title");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->normal_img->path, c.normal);
        EXPECT_EQ(b->pressed_img->path, c.pressed);
        EXPECT_EQ(Nav::box(*b), c.at);
    }
}

TEST(Title, StoryButtonUsesTheFirstPicturesUntilTheOpeningIsSeen) {
    Nav n;
    // No story flag is set here, which is the state before the opening has been seen.
    n.enter("title", kFromMain);
    EXPECT_EQ(n.button("storyBtn")->normal_img->path, "img/btn/storyBtn_OFF_first.png");
    EXPECT_EQ(n.button("storyBtn")->pressed_img->path, "img/btn/storyBtn_ON_first.png");
}

TEST(Title, ButtonsBobTenPointsInStepAndStopWhenTheSceneIsLeft) {
    Nav n;
    n.enter("title", kFromMain);  // 550 ms into the first rise
    // Looks the button up again on each call, so it serves only while the title is the scene being
    // shown.
    auto y = [&](const char* id) { return n.button(id)->y; };
    // 550 + 950 = 1500: the top of the rise, 10 points above each resting place.
    n.wait(950);  // the rise ends at 1500 ms
    EXPECT_NEAR(y("playBtn"), 240, 0.2);
    EXPECT_NEAR(y("storyBtn"), 380, 0.2);
    EXPECT_NEAR(y("optionBtn"), 310, 0.2);
    // A further 1500 ms brings the buttons back down to where they started.
    n.wait(1500);
    EXPECT_NEAR(y("playBtn"), 250, 0.2);
    EXPECT_NEAR(y("storyBtn"), 390, 0.2);
    EXPECT_NEAR(y("optionBtn"), 320, 0.2);
    // Half of the next rise: 250 has gone 5 of its 10 points, to 245. Stopping the buttons in
    // mid-movement makes a later change of y noticeable.
    n.wait(750);
    EXPECT_NEAR(y("playBtn"), 245, 0.2);
    auto* title = n.e().scenes.find("title");
    // Kept before leaving, because the button is read again once the option scene is current.
    auto play = n.button("playBtn");
    n.tap(160, kOptionY);
    n.wait(600);
    ASSERT_EQ(n.scene(), "option");
    // Read after the fade, since the buttons may still move while the title is going out.
    double left_at = play->y;
    n.wait(2000);
    // Compared exactly, with no tolerance: a tween still running would change y within these 2000
    // ms.
    EXPECT_EQ(play->y, left_at);
    EXPECT_EQ(n.e().scenes.find("title"), title);  // still built, only still
}

TEST(Title, PlayInItsThreeCases) {
    struct Case {
        int game_step, stage, view;
        const char* to;
        bool music_stops;
    };
    // Step 0 leads to the opening and keeps the music. Later steps stop it and resume at the saved
    // place: stage 0 is the hall, while stage 5 with view 3 gives "stage5.view3".
    const Case cases[] = {
        {0, 1, 1, "first_event", false},
        {2, 0, 1, "hall", true},
        {4, 5, 3, "stage5.view3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        Nav n;
        n.st().game_step = c.game_step;
        n.st().stage = c.stage;
        n.st().view = c.view;
        n.enter("title", kFromMain);
        // Makes sure that the music was started, so that the checks on stopping it mean something.
        ASSERT_TRUE(n.has("sound BGM 1 -1"));
        size_t m = n.mark();
        n.tap(kPlayX, kPlayY);
        n.wait(600);
        EXPECT_EQ(n.scene(), c.to);
        // The tap sound comes first, then the music stops if it has to, and the scene change is
        // last.
        std::vector<std::string> want{"sound SE 1 0"};
        if (c.music_stops) want.push_back("stop BGM 1");
        want.push_back(std::string("scene ") + c.to + " fade 500");
        EXPECT_TRUE(n.inOrder(want, m));
        // inOrder only finds the lines it is given. This also fails if the music stops in the case
        // where it should run on.
        EXPECT_EQ(n.has("stop BGM 1", m), c.music_stops);
        const eng::Params* p = n.entries.last(c.to);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->get("old_scene_ID"), "title");
        // The same in all three cases: the parameter is passed even when the target is the hall or
        // a saved view.
        EXPECT_EQ(p->get("next_scene_ID"), "stage1.view1");
    }
}

TEST(Title, MusicRestartsExceptOnTheWayBackFromOptionOrHint) {
    const std::pair<const char*, bool> cases[] = {
        {"main", true},         {"hall", true},    {"game_over", true}, {"ED.ed_1", true},
        {"stage3.view2", true}, {"option", false}, {"hint", false},
    };
    // Option and hint leave the title music running, so starting it again on the way back would
    // cut it off. The other origins need a new start.
    for (auto [old, plays] : cases) {
        SCOPED_TRACE(old);
        Nav n;
        n.enter("title", {{"old_scene_ID", old}});
        EXPECT_EQ(n.has("sound BGM 1 -1"), plays);
        EXPECT_EQ(n.st().old_scene_ID, old);
        EXPECT_EQ(n.st().now_scene_ID, "title");
    }
}

TEST(Title, BannerIsShownAfreshOnEntry) {
    Nav n;
    // Drops the calls made while the harness was set up, so the last call belongs to this entry.
    n.rt.ads.calls.clear();
    n.enter("title", kFromMain);
    // Android: hiding before the first showing does nothing; the showing draws it.
    ASSERT_FALSE(n.rt.ads.calls.empty());
    // rfind with position 0 tests for a prefix; whatever follows "networkDraw" is left open.
    EXPECT_EQ(n.rt.ads.calls.back().rfind("networkDraw", 0), 0u);
    n.enter("title", kFromMain);
    // The banner is drawn once. A second entry ends by showing the existing one.
    EXPECT_EQ(n.rt.ads.calls.back(), "networkShow");
}

TEST(Title, ReviewIsAskedOnlyAfterAnEndingReachedInPlay) {
    struct Case {
        const char* old;
        const char* review_flag;  // nullptr: not given
        bool asks;
    };
    // Both conditions are needed: an ending as the old scene and review_flag "1". The last three
    // cases have the flag but the wrong origin, the second and third an ending without the flag.
    const Case cases[] = {
        {"ED.ed_2", "1", true},    {"ED.ed_4", "0", false}, {"ED.ed_1", nullptr, false},
        {"game_over", "1", false}, {"option", "1", false},  {"first_event", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old);
        Nav n;
        eng::Params p{{"old_scene_ID", c.old}};
        // With nullptr the parameter is left out altogether, which must count as no, just like
        // "0".
        if (c.review_flag) p.set("review_flag", c.review_flag);
        n.enter("title", p);
        EXPECT_EQ(n.alert(), c.asks ? "reviewAlert | review_OK | review_Cancel" : "");
    }
}

TEST(Title, ReviewAlertOpensTheStorePageOfThePlatformAndLanguageOnlyForOK) {
    struct Case {
        const char *platform, *lang;
        int button;
        const char* opens;  // nullptr: nothing
    };
    // Button 1 is review_OK and button 2 review_Cancel. The language changes the page on iOS only;
    // on Android both languages open the same one.
    for (Case c :
         {Case{"Android", "en", 1, "https://play.google.com/store/apps/details?id=net.ostrel.game"},
          Case{"Android", "ja", 1, "https://play.google.com/store/apps/details?id=net.ostrel.game"},
          Case{"iOS", "en", 1, "https://apps.apple.com/us/app/ostrel/id1000000001"},
          Case{"iOS", "ja", 1, "https://apps.apple.com/jp/app/ostrel/id1000000001"},
          Case{"Android", "en", 2, nullptr}, Case{"iOS", "ja", 2, nullptr}}) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.lang + " button " +
                     std::to_string(c.button));
        Nav n(c.platform, c.lang);
        n.enter("title", {{"old_scene_ID", "ED.ed_3"}, {"review_flag", "1"}});
        n.markMask();
        n.choose(c.button);
        // The whole list is compared, so a page opened twice fails as well as a wrong one.
        EXPECT_EQ(n.rt.device.opened_urls,
                  c.opens ? std::vector<std::string>{c.opens} : std::vector<std::string>{});
        EXPECT_TRUE(n.maskEmptied());
        EXPECT_EQ(n.scene(), "title");
        EXPECT_FALSE(n.e().alerts.open());  // asked once per entry
    }
}

TEST(Title, MoreOpensTheAdvertWallOnlyOnAndroid) {
    for (const char* platform : {"Android", "iOS"}) {
        SCOPED_TRACE(platform);
        Nav n(platform);
        n.enter("title", kFromMain);
        size_t m = n.mark();
        n.rt.ads.calls.clear();
        // The centre of the more button, which spans 10 to 90 by 410 to 470.
        n.tap(50, 440);
        EXPECT_TRUE(n.has("sound SE 1 0", m));
        bool wall = std::count(n.rt.ads.calls.begin(), n.rt.ads.calls.end(), "moreAppsWall") == 1;
        EXPECT_EQ(wall, std::string(platform) == "Android");
        EXPECT_EQ(n.scene(), "title");
    }
}

TEST(Title, OptionGoesToTheOptionScene) {
    Nav n;
    n.enter("title", kFromMain);
    size_t m = n.mark();
    n.tap(160, kOptionY);
    // No wait is needed: the scene change is in the log as soon as the fade begins.
    EXPECT_TRUE(n.inOrder({"sound SE 1 0", "scene option fade 500"}, m));
}

TEST(Title, HintChoiceFromTheTitle) {
    struct Case {
        int button;
        const char* web;  // the page loaded, or nullptr when the title stays
    };
    // Button 1 loads a page from the web, button 2 one from the source tree by language and
    // platform, and button 3 cancels. The string pieces around OSTREL_SOURCE_DIR are joined at
    // compile time.
    const Case cases[] = {
        {1, "web https://www.ostrel.invalid/appwiki/en/ostrel/"},
        {2, "web file://" OSTREL_SOURCE_DIR "/assets/hintHTML/en/Android/index.html"},
        {3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Nav n;
        n.enter("title", kFromMain);
        size_t m = n.mark();
        n.tap(270, 440);
        EXPECT_EQ(n.alert(), "alert_hint_c | hint_simple | hint_detail | hint_cancel");
        // Cleared after the tap, so that what remains was caused by the choice alone: one
        // networkHide when the hint scene opens, nothing on cancel.
        n.rt.ads.calls.clear();
        n.markMask();
        n.choose(c.button);
        // Longer than the 1000 ms fade into the hint scene.
        n.wait(1100);
        EXPECT_TRUE(n.maskEmptied());
        if (!c.web) {
            EXPECT_EQ(n.scene(), "title");
            EXPECT_TRUE(n.rt.ads.calls.empty());
            continue;
        }
        EXPECT_EQ(n.scene(), "hint");
        EXPECT_TRUE(n.inOrder({"sound SE 1 0", c.web, "scene hint fade 1000"}, m));
        EXPECT_EQ(n.rt.ads.calls, (std::vector<std::string>{"networkHide"}));
        EXPECT_FALSE(n.has("stop BGM 1", m));  // the title's music runs on
    }
}

TEST(Title, StoryAlertShapes) {
    struct Case {
        const char* name;
        std::vector<int> seen;  // story numbers
        const char* first;
        const char* endings;  // after "story_ED", or nullptr when not offered
    };
    const Case cases[] = {
        {"nothing seen", {}, "storyAlert2 | story_back", nullptr},
        {"only endings, no opening", {1, 2}, "storyAlert2 | story_back", nullptr},
        {"opening only", {0}, "storyAlert | story_cancel | story_OP", nullptr},
        {"opening, endings 2 and 3",
         {0, 2, 3},
         "storyAlert | story_cancel | story_OP | story_ED",
         "storyAlert | story_cancel | story_??? | story_ED3 | story_ED2 | story_???"},
        {"all",
         {0, 1, 2, 3, 4},
         "storyAlert | story_cancel | story_OP | story_ED",
         "storyAlert | story_cancel | story_ED4 | story_ED3 | story_ED2 | story_ED1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Nav n;
        for (int s : c.seen) n.st().story_flag[s] = 1;
        n.enter("title", kFromMain);
        size_t m = n.mark();
        n.tap(160, kStoryY);
        EXPECT_TRUE(n.has("sound SE 1 0", m));
        EXPECT_EQ(n.alert(), c.first);
        if (!c.endings) {
            n.markMask();
            // Button 1 is story_back or story_cancel, depending on the alert; both just close it.
            n.choose(1);
            EXPECT_FALSE(n.e().alerts.open());
            EXPECT_EQ(n.scene(), "title");
            EXPECT_TRUE(n.maskEmptied());
            continue;
        }
        n.choose(3);
        EXPECT_FALSE(n.e().alerts.open());  // the endings alert follows a moment later
        n.wait(20);
        EXPECT_EQ(n.alert(), c.endings);
    }
}

TEST(Title, EndingsAlertGoesOnlyToEndingsSeen) {
    // Endings 2 and 3 seen: buttons 2 to 5 are endings 4, 3, 2, 1.
    const std::pair<int, const char*> cases[] = {
        {1, nullptr}, {2, nullptr}, {3, "ED.ed_3"}, {4, "ED.ed_2"}, {5, nullptr}};
    // Button b stands for ending 6 - b, so 3 gives ending 3 and 4 gives ending 2. Buttons 2 and 5
    // are the unseen ones, which must close the alert and leave the music alone.
    for (auto [button, to] : cases) {
        SCOPED_TRACE(button);
        Nav n;
        for (int s : {0, 2, 3}) n.st().story_flag[s] = 1;
        n.enter("title", kFromMain);
        n.tap(160, kStoryY);
        n.choose(3);
        // Gives the endings alert time to follow the first one. Choosing earlier would find no
        // alert open.
        n.wait(20);
        size_t m = n.mark();
        n.markMask();
        n.choose(button);
        n.wait(1100);
        EXPECT_TRUE(n.maskEmptied());
        EXPECT_FALSE(n.e().alerts.open());
        if (!to) {
            EXPECT_EQ(n.scene(), "title");
            EXPECT_FALSE(n.has("stop BGM 1", m));
            continue;
        }
        EXPECT_EQ(n.scene(), to);
        EXPECT_TRUE(n.inOrder({"stop BGM 1", std::string("scene ") + to + " fade 1000"}, m));
        EXPECT_EQ(n.entries.last(to)->get("old_scene_ID"), "title");
    }
}

TEST(Title, OpeningReplayKeepsTheMusicAndComesBackToTheTitle) {
    Nav n;
    n.st().story_flag[storyID_OP] = 1;
    n.enter("title", kFromMain);
    n.tap(160, kStoryY);
    size_t m = n.mark();
    // Button 2 is story_OP.
    n.choose(2);
    n.wait(1100);
    EXPECT_EQ(n.scene(), "first_event");
    EXPECT_TRUE(n.has("scene first_event fade 1000", m));
    EXPECT_FALSE(n.has("stop BGM 1", m));
    // This parameter sets a replay apart from a new game, where it is "stage1.view1".
    EXPECT_EQ(n.entries.last("first_event")->get("next_scene_ID"), "title");
}

TEST(Title, ReplayedEndingBackToTheTitleDoesNotAskForAReview) {
    // An ending replayed from the title returns without review_flag 1.
    Nav n;
    for (int s : {0, 1}) n.st().story_flag[s] = 1;
    n.enter("title", kFromMain);
    n.tap(160, kStoryY);
    n.choose(3);
    n.wait(20);
    // Button 5 is ending 1, the only one seen here.
    n.choose(5);
    n.wait(1100);
    ASSERT_EQ(n.scene(), "ED.ed_1");
    // Enters the title directly with the parameters of a finished replay, instead of playing the
    // ending through.
    n.enter("title", {{"old_scene_ID", "ED.ed_1"}, {"review_flag", "0"}});
    EXPECT_EQ(n.alert(), "");
}
