/*
 * Checks the hint page from the choice that opens it to each way out of it, on a simulated device.
 * A test usually reaches the scene through openHint, acts by touch, link or scene change, and then
 * compares the scene name, the web view's state and the recorded log lines. Log checks start at a
 * position taken with mark() just before the action, so what entering the scene logged doesn't
 * count. The waits let fades and pending scene changes run; where a check stands before a wait,
 * the effect has to be there at once.
 */
#include "game/frame/overlay.h"
#include "nav_harness.h"

using namespace navtest;

namespace {
const std::string kOnline = "https://www.ostrel.invalid/appwiki/en/ostrel/";
// The middle of the close button: its box runs from 265 to 315 across and from 5 to 55 down, which
// gives 290 and 30.
constexpr double kClose[2] = {290, 30};

// Shows `from` (entered as a player would reach it), then opens the hint choice there.
void openHint(Nav& n, const std::string& from, int button) {
    // The title is entered as if from main, since it can't be its own previous scene; the others
    // are entered as if from the title.
    n.enter(from, {{"old_scene_ID", from == "title" ? "main" : "title"}});
    n.g().hintChoice({});
    n.choose(button);
    n.wait(1100);
    // A failed ASSERT in a helper ends only the helper, so the calling test runs on and its later
    // checks may fail as well.
    ASSERT_EQ(n.scene(), "hint");
}

}  // namespace

TEST(Hint, SceneObjectsAndTheNamesItLeavesBehind) {
    Nav n;
    openHint(n, "title", 1);
    // While the hint is open over the title both names read "0", so the way back can't take its
    // target from them at that point.
    EXPECT_EQ(n.st().old_scene_ID, "0");
    EXPECT_EQ(n.st().now_scene_ID, "0");
    ASSERT_NE(n.find("img/bg/bg_title.jpg"), nullptr);
    EXPECT_EQ(Nav::box(*n.find("img/bg/bg_title.jpg")), (Box{0, 0, 320, 480}));
    eng::Button* close = n.button("hint_close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(Nav::box(*close), (Box{265, 5, 315, 55}));
    EXPECT_EQ(close->normal_img->path, "img/batu.png");
    EXPECT_EQ(close->pressed_img->path, "img/batu.png");
}

TEST(Hint, PagesByChoicePlatformAndLanguage) {
    // Choice 1 leads to the online page, whose address changes with the language. Choice 2 leads
    // to a bundled page, which changes with language and platform: iOS, ja and 2 give a path
    // ending in hintHTML/ja/iOS/index.html.
    struct Case {
        const char* platform;
        const char* lang;
        int button;
        std::string page;
    };
    // The macro has to expand to a string literal, because the three pieces are joined by the
    // compiler.
    const std::string local = "file://" OSTREL_SOURCE_DIR "/assets/hintHTML/";
    const Case cases[] = {
        {"Android", "en", 1, kOnline},
        {"iOS", "ja", 1, "https://www.ostrel.invalid/appwiki/ja/ostrel/"},
        {"Android", "en", 2, local + "en/Android/index.html"},
        {"Android", "ja", 2, local + "ja/Android/index.html"},
        {"iOS", "en", 2, local + "en/iOS/index.html"},
        {"iOS", "ja", 2, local + "ja/iOS/index.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Nav n(c.platform, c.lang);
        openHint(n, "title", c.button);
        // The whole list of loads is compared, so loading a second page on entry would fail too.
        EXPECT_EQ(n.rt.device.web_loads, std::vector<std::string>{c.page});
        EXPECT_TRUE(n.rt.device.web_open);
    }
}

TEST(Hint, MissingHintWebMeansTheOnlinePage) {
    Nav n;
    n.enter("title", {{"old_scene_ID", "main"}});
    // Entering directly with no parameters bypasses the hint choice, so nothing tells the scene
    // which page is wanted and it falls back to the online one.
    n.enter("hint", {}, 1000);
    EXPECT_EQ(n.rt.device.web_loads, std::vector<std::string>{kOnline});
}

TEST(Hint, OverlayShownOnTheWayBack) {
    EXPECT_EQ(hintReturnOverlay("title"), (HintReturnOverlay{false, false}));
    EXPECT_EQ(hintReturnOverlay("hall"), (HintReturnOverlay{true, false}));
    // Any view of a stage needs both flags, including stage17 with its two-digit number; the hall
    // needs just the first and the title neither.
    for (const char* room : {"stage1.view1", "stage3.view2", "stage4.view7", "stage17.view1"})
        EXPECT_EQ(hintReturnOverlay(room), (HintReturnOverlay{true, true})) << room;
}

TEST(Hint, WayBackGoesToThePreviousSceneRebuilt) {
    for (std::string from : {"title", "hall", "stage3.view2"}) {
        SCOPED_TRACE(from);
        Nav n;
        openHint(n, from, 2);
        // Kept only to compare addresses after the return; the scene behind it may be gone by
        // then, so it must not be dereferenced.
        eng::Scene* before = n.e().scenes.find(from);
        size_t m = n.mark();
        // The state beforehand depends on where the hint was opened, 0 over the title and -1
        // elsewhere, so the 1 after the tap is a real change in all three rounds.
        ASSERT_EQ(n.g().adverts.androidState(), from == "title" ? 0 : -1);
        n.tap(kClose[0], kClose[1]);
        // Checked before the wait, because the web view has to close at the tap and not when the
        // fade is over.
        EXPECT_FALSE(n.rt.device.web_open);
        EXPECT_EQ(n.g().adverts.androidState(), 1);  // the banner shows again
        n.wait(600);
        EXPECT_EQ(n.scene(), from);
        EXPECT_NE(n.e().scenes.find(from), before);  // rebuilt
        EXPECT_EQ(n.st().old_scene_ID, "hint");
        EXPECT_TRUE(n.inOrder({"sound SE 1 0", std::string("scene ") + from + " fade 500"}, m));
        EXPECT_FALSE(n.has("sound BGM 1 -1", m));  // the title's music runs on
        // The overlay as the scene needs it: none for the title, no view buttons in the hall.
        auto& o = n.o();
        const bool play = from != "title", room = play && from != "hall";
        EXPECT_EQ(o.header_bg->visible, play);
        EXPECT_EQ(o.chara->visible, play);
        EXPECT_EQ(o.itemBtn->visible, play);
        EXPECT_EQ(o.leftBtn->visible, room);
        EXPECT_EQ(o.rightBtn->visible, room);
    }
}

TEST(Hint, OnlyTouchesInTheTopStripGoBack) {
    // The strip ends below y 50 and above y 53, while the close button reaches down to 55, so the
    // button's lowest part doesn't react. For the button both ends of the touch count: pressed at
    // y 30 and let go at 54, still inside its box, it stays on the hint.
    struct Case {
        const char* name;
        double down_x, down_y, up_x, up_y;
        bool back;
    };
    const Case cases[] = {
        {"background press in the strip", 100, 20, 100, 20, true},
        {"background at y 50", 100, 50, 100, 50, true},
        {"background between strip and page", 100, 55, 100, 55, false},
        {"background just above the page", 100, 59, 100, 59, false},
        {"close button in the strip", 290, 30, 290, 30, true},
        {"close button at y 50", 290, 50, 290, 50, true},
        {"close button below the strip", 290, 53, 290, 53, false},
        {"close button pressed in the strip, let go below it", 290, 30, 290, 54, false},
        {"close button let go outside it", 290, 30, 200, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Nav n;
        openHint(n, "title", 2);
        size_t m = n.mark();
        n.rt.down(c.down_x, c.down_y);
        // The finger moves to its end point before it lifts, so the button sees a drag and not
        // just a release somewhere else.
        n.rt.move(c.up_x, c.up_y);
        n.rt.up(c.up_x, c.up_y);
        n.wait(600);
        EXPECT_EQ(n.scene(), c.back ? "title" : "hint");
        EXPECT_EQ(n.rt.device.web_open, !c.back);
        EXPECT_EQ(n.has("sound SE 1 0", m), c.back);
    }
}

TEST(Hint, BackgroundGoesBackAtThePressAlready) {
    Nav n;
    openHint(n, "hall", 1);
    size_t m = n.mark();
    // There is no release and no wait here: the press alone must already have logged the scene
    // change.
    n.rt.down(100, 10);
    EXPECT_TRUE(n.has("scene hall fade 500", m));
}

TEST(Hint, OnlyTheFirstQualifyingEventGoesBack) {
    Nav n;
    openHint(n, "stage3.view2", 1);
    size_t m = n.mark();
    // A link away starts the way back; a tap on the strip before it has run adds nothing.
    n.e().web.navigate("https://evil.example/");
    n.rt.down(100, 10);
    n.rt.up(100, 10);
    n.tap(kClose[0], kClose[1]);
    // A short wait lets the return started by the link begin, so that the next touch falls into
    // the fade.
    n.wait(20);
    n.rt.down(100, 12);  // and a touch during the fade
    n.rt.up(100, 12);
    n.wait(1100);
    EXPECT_EQ(n.scene(), "stage3.view2");
    EXPECT_EQ(n.count("sound SE 1 0", m), 1);
    // The fade length tells which event won: a link away uses 1000, a touch 500. One line with
    // 1000 and none with 500 means the touches were ignored.
    EXPECT_EQ(n.count("scene stage3.view2 fade 1000", m), 1);
    EXPECT_FALSE(n.has("scene stage3.view2 fade 500", m));
}

TEST(Hint, LinksWithinTheSitesLoadInPlace) {
    Nav n;
    openHint(n, "title", 1);
    for (const char* url :
         {"https://www.ostrel.invalid/appwiki/en/ostrel/room3",
          "https://WWW.OSTREL.INVALID/appwiki/en/", "https://apps.apple.com/app/id1"}) {
        SCOPED_TRACE(url);
        n.e().web.navigate(url);
        EXPECT_EQ(n.e().web.url(), url);
    }
    size_t m = n.mark();
    // A blank or empty address is dropped altogether: the page stays, nothing opens outside, and
    // the log since the mark is empty, so not even a sound was played.
    n.e().web.navigate("about:blank");
    n.e().web.navigate("");
    n.wait(1200);
    EXPECT_EQ(n.scene(), "hint");
    EXPECT_EQ(n.e().web.url(), "https://apps.apple.com/app/id1");
    EXPECT_TRUE(n.rt.device.opened_urls.empty());
    EXPECT_EQ(n.since(m), std::vector<std::string>{});
}

TEST(Hint, LinksAwayOpenOutsideAndTheViewerGoesBack) {
    struct Case {
        const char* url;
        bool opened;  // the engine lets only http and https leave the game
    };
    // Plain http to the maker's own host counts as a link away. The last two addresses can't be
    // opened outside, yet the player is still taken back to the hall.
    const Case cases[] = {
        {"https://evil.example/", true},
        {"https://www.ostrel.invalid.evil.example/", true},
        {"https://evil.example/?www.ostrel.invalid", true},
        {"https://www.ostrel.invalid@evil.example/", true},
        {"http://www.ostrel.invalid/appwiki/en/ostrel/", true},
        {"evil.example/?www.ostrel.invalid", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Nav n;
        openHint(n, "hall", 1);
        size_t m = n.mark();
        n.e().web.navigate(c.url);
        EXPECT_EQ(n.e().web.url(), kOnline);  // not loaded in the view
        EXPECT_EQ(n.rt.device.opened_urls,
                  c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        n.wait(1100);
        EXPECT_EQ(n.scene(), "hall");
        EXPECT_FALSE(n.rt.device.web_open);
        EXPECT_TRUE(n.inOrder({"sound SE 1 0", "scene hall fade 1000"}, m));
    }
}

TEST(Hint, LeavingBySomeOtherWayStillClosesTheWebView) {
    for (bool discard : {false, true}) {
        SCOPED_TRACE(discard);
        Nav n;
        openHint(n, "title", 1);
        // Clearing the list drops the calls made while entering, so the comparison below proves
        // exactly one networkShow for either way of leaving.
        n.rt.ads.calls.clear();
        if (discard)
            n.e().scenes.discardScene("hint");
        else
            n.enter("game_over", {}, 0);
        EXPECT_FALSE(n.rt.device.web_open);
        EXPECT_FALSE(n.e().web.isOpen());
        EXPECT_EQ(n.rt.ads.calls, std::vector<std::string>{"networkShow"});
        // A link arriving afterwards goes nowhere.
        n.e().web.navigate("https://evil.example/");
        n.wait(1100);
        EXPECT_TRUE(n.rt.device.opened_urls.empty());
    }
}

TEST(Hint, MissingLocalPagesStillLetThePlayerGoBack) {
    Nav n;
    // The resource folders must be swapped before the scene opens, as the page is looked up on
    // entry.
    n.rt.device.resources = {n.dir};  // no hint pages there
    openHint(n, "title", 2);
    EXPECT_TRUE(n.has("console hint page missing: hintHTML/en/Android/index.html"));
    EXPECT_FALSE(n.rt.device.web_open);
    n.tap(kClose[0], kClose[1]);
    n.wait(600);
    EXPECT_EQ(n.scene(), "title");
}

TEST(Hint, ChoiceFromTheNotebookCallerRunsItsStepsFirst) {
    // The notebook's caller hides the overlay before going; cancelling goes nowhere.
    for (int button : {1, 2, 3}) {
        SCOPED_TRACE(button);
        Nav n;
        n.enter("stage3.view2", {{"old_scene_ID", "hall"}});
        std::vector<std::string> seen;
        // The first callback runs only when the choice leads to the hint, the second for each
        // button. Despite the order of the arguments the second is called first: button 1 gives
        // "after 1", then "before", and cancelling gives "after 3" alone.
        n.g().hintChoice(
            [&] { seen.push_back("before"); },
            [&](const eng::AlertResult& r) { seen.push_back("after " + std::to_string(r.index)); });
        EXPECT_EQ(n.alert(), "alert_hint_c | hint_simple | hint_detail | hint_cancel");
        n.choose(button);
        n.wait(1100);
        if (button == 3) {
            EXPECT_EQ(seen, std::vector<std::string>{"after 3"});
            EXPECT_EQ(n.scene(), "stage3.view2");
            continue;
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"after " + std::to_string(button), "before"}));
        EXPECT_EQ(n.scene(), "hint");
        n.tap(kClose[0], kClose[1]);
        n.wait(600);
        EXPECT_EQ(n.scene(), "stage3.view2");
    }
}
