#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../harness.h"

using namespace ostrel;
using ostrel::testing::Boot;
using ostrel::testing::Harness;
namespace fs = std::filesystem;

namespace {
// The app launched from its logo, as the device starts it.
struct Launch : Harness {
    explicit Launch(const std::string& platform = "Android", const std::string& lang = "en")
        : Harness({.boot = Boot::Launch, .lang = lang, .platform = platform}) {}
};
}  // namespace

// The splash is drawn at its own size in points, the whole picture on the canvas; its pixels
// are twice as many.
TEST(StartUp, TheSplashFillsTheCanvasAtItsOwnSize) {
    Harness h({.boot = Boot::Launch, .roots = ostrel::testing::Roots::AssetsAndArt});
    auto* splash = h.rt.e().topLayer().children().front().get();
    EXPECT_EQ(splash->width, eng::Engine::kWidth);
    EXPECT_EQ(splash->height, eng::Engine::kHeight);
}

TEST(StartUp, LogoThenFrameLoadThenTitle) {
    Launch l;
    EXPECT_TRUE(l.rt.device.status_hidden);
    EXPECT_TRUE(l.rt.e().activityIndicator());
    EXPECT_EQ(l.rt.e().topLayer().numChildren(), 3u);  // splash, logo, loading picture
    l.rt.wait(3480);
    EXPECT_FALSE(l.app->game().frameLoaded());
    EXPECT_FALSE(l.has("console sprite event"));
    l.rt.wait(40);
    EXPECT_TRUE(l.app->game().frameLoaded());
    // The frame load runs in order, then the menu and the title's fade.
    std::vector<std::string> want = {"console sprite event", "console LOAD_EVENT",
                                     "console loadMenu", "console refresh", "scene title fade 500"};
    auto it = l.trace.begin();
    for (auto& w : want) {
        it = std::find(it, l.trace.end(), w);
        ASSERT_NE(it, l.trace.end()) << w;
    }
    EXPECT_EQ(l.rt.e().topLayer().numChildren(), 0u);
    EXPECT_FALSE(l.rt.e().activityIndicator());
    EXPECT_EQ(l.app->game().state.now_loading_flag, 1);
    EXPECT_EQ(l.app->game().state.stage, 1);  // a new game resumes in room 1
    EXPECT_EQ(l.rt.e().scenes.current(), "title");
}

TEST(StartUp, SuspendDuringTheLogoWritesNothingAfterwardsPartsSixAndSeven) {
    Launch l;
    l.rt.wait(1000);
    l.rt.e().lifecycle(eng::Lifecycle::Suspend);
    l.rt.e().lifecycle(eng::Lifecycle::Exit);
    EXPECT_FALSE(fs::exists(l.db()));
    l.rt.wait(3000);
    ASSERT_TRUE(fs::exists(l.db()));
    EXPECT_EQ(l.row("SELECT COUNT(*) FROM sqlite_master WHERE type='table'", {}), 12);
    GameState& s = l.app->game().state;
    const int stored_stage = l.row("SAVE", "STAGE", 1);
    // Changed in memory only: the sound switches and a counter are what the saves must write;
    // an item and the room are not theirs to write.
    auto change = [&](int bgm, int counter) {
        s.BGM_flag = bgm;
        s.step[4][2] = counter;  // grams of water: 7 and 8 are in range
        s.item_flag[25] = 1;
        s.stage = 7;
    };
    auto expectStored = [&](int bgm, int counter) {
        EXPECT_EQ(l.row("SOUND", "ON_OFF", 1), bgm);
        EXPECT_EQ(l.row("STEP", "FLAG", 2, 4), counter);
        EXPECT_EQ(l.row("ITEM", "FLAG", 25), 0);
        EXPECT_EQ(l.row("SAVE", "STAGE", 1), stored_stage);
    };
    change(0, 7);
    l.rt.e().lifecycle(eng::Lifecycle::Suspend);
    expectStored(0, 7);
    l.rt.e().lifecycle(eng::Lifecycle::Resume);
    change(1, 8);
    l.rt.e().lifecycle(eng::Lifecycle::Exit);
    expectStored(1, 8);
    // The written values come back in a new run on the same folder.
    Harness again({.boot = Boot::Launch, .platform = "Android", .data_dir = l.dir});
    again.rt.wait(3600);
    ASSERT_TRUE(again.app->game().frameLoaded());
    EXPECT_EQ(again.app->game().state.BGM_flag, 1);
    EXPECT_EQ(again.app->game().state.step[4][2], 8);
    EXPECT_EQ(again.app->game().state.item_flag[25], 0);
}

TEST(StartUp, BackKeyAsksToQuit) {
    Launch l;
    // During the logo the key is the system's: no handler yet.
    EXPECT_FALSE(l.rt.e().key("back", eng::KeyPhase::Down));
    EXPECT_FALSE(l.rt.e().key("back", eng::KeyPhase::Up));
    EXPECT_FALSE(l.rt.e().alerts.open());
    l.rt.wait(3600);
    // A key-up with no key-down seen first is left alone; other keys too.
    EXPECT_FALSE(l.rt.e().key("back", eng::KeyPhase::Up));
    EXPECT_FALSE(l.rt.e().key("menu", eng::KeyPhase::Down));
    EXPECT_FALSE(l.rt.e().alerts.open());
    EXPECT_TRUE(l.rt.e().key("back", eng::KeyPhase::Down));
    EXPECT_TRUE(l.rt.e().key("back", eng::KeyPhase::Up));
    EXPECT_TRUE(l.has("alert alert_exit | OK | Cancel"));
    EXPECT_TRUE(l.has("sound SE 1 0"));
    // A second press while it shows asks nothing more.
    l.rt.e().key("back", eng::KeyPhase::Down);
    l.rt.e().key("back", eng::KeyPhase::Up);
    EXPECT_EQ(l.count("alert alert_exit | OK | Cancel"), 1);
    // Cancel writes nothing; OK writes the switches and the counters before it quits.
    GameState& s = l.app->game().state;
    s.SE_flag = 0;
    s.step[9][1] = 3;
    ASSERT_TRUE(l.rt.e().alerts.choose(2));
    EXPECT_FALSE(l.rt.e().quitRequested());
    EXPECT_EQ(l.row("SOUND", "ON_OFF", 2), 1);
    EXPECT_EQ(l.row("STEP", "FLAG", 1, 9), 0);
    l.rt.e().key("back", eng::KeyPhase::Down);
    l.rt.e().key("back", eng::KeyPhase::Up);
    ASSERT_TRUE(l.rt.e().alerts.choose(1));
    EXPECT_EQ(l.row("SOUND", "ON_OFF", 2), 0);
    EXPECT_EQ(l.row("STEP", "FLAG", 1, 9), 3);
    EXPECT_TRUE(l.rt.e().quitRequested());
    EXPECT_TRUE(l.rt.device.quit_called);
}

TEST(StartUp, LanguageRule) {
    struct Case {
        const char* device;
        const char* lang;
    };
    for (Case c : {Case{"ja", "ja"}, Case{"ja-JP", "ja"}, Case{"en", "en"}, Case{"fr", "en"},
                   Case{"", "en"}, Case{"jav", "en"}}) {
        EXPECT_EQ(MainModule::chooseLanguage(c.device), c.lang) << c.device;
    }
    // The pictures (`langSetting`) and the texts (the string table) agree, region or not.
    for (Case c : {Case{"fr", "en"}, Case{"ja-JP", "ja"}, Case{"ja_JP", "ja"}, Case{"ja", "ja"}}) {
        Launch l("Android", c.device);
        EXPECT_EQ(l.app->game().state.langSetting, c.lang) << c.device;
        EXPECT_EQ(l.app->game().strings.language(), c.lang) << c.device;
    }
}

TEST(Adverts, AndroidBannerStates) {
    Launch l;
    auto& calls = l.rt.ads.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].rfind("networkStart ", 0), 0u);
    EXPECT_NE(calls[0].find(" 30000"), std::string::npos);
    calls.clear();
    auto& ad = l.app->game().adverts;
    ad.refreshWebAdNetwork();  // hiding before the first showing
    EXPECT_TRUE(calls.empty());
    ad.AdNetworkSetting(false);
    ad.AdNetworkSetting(true);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("networkDraw ", 0), 0u);
    EXPECT_NE(calls[0].find(" 0 0"), std::string::npos);
    ad.AdNetworkSetting(false);
    ad.AdNetworkSetting(true);
    ad.AdNetworkSetting(true);
    EXPECT_EQ(calls, (std::vector<std::string>{calls[0], "networkHide", "networkShow"}));
    EXPECT_EQ(ad.androidState(), 1);
}

TEST(Adverts, IosBannerByLanguage) {
    Launch ja("iOS", "ja");
    auto& calls = ja.rt.ads.calls;
    EXPECT_EQ(calls[0], "platformStart " + ja.app->game().adverts.settings().ios_bundle);
    calls.clear();
    ja.app->game().adverts.AdNetworkSetting(true);
    const auto& s = ja.app->game().adverts.settings();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"networkResume", "networkErase",
                                        "networkDraw " + s.ios_key + " " + s.ios_spot + " 0 0"}));
    calls.clear();
    ja.app->game().adverts.AdNetworkSetting(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"networkPause", "networkErase", "platformHide"}));
    // The banner follows the same language rule as the texts: a region is no other language,
    // and a language that merely starts with "ja" is not Japanese.
    for (const char* lang : {"en", "ja-JP", "jav"}) {
        SCOPED_TRACE(lang);
        Launch other("iOS", lang);
        other.rt.ads.calls.clear();
        other.app->game().adverts.refreshWebAdNetwork(true);
        std::vector<std::string> want = {"platformShow 0 0"};
        if (std::string(lang) == "ja-JP")
            want = {"networkErase", "networkDraw " + s.ios_key + " " + s.ios_spot + " 0 0"};
        EXPECT_EQ(other.rt.ads.calls, want);
    }
}

TEST(Adverts, HouseBannerTapRotateAndVisibility) {
    Launch l;
    auto& g = l.app->game();
    auto b = customMyAdnetwork::create(l.rt.e(), g.adverts.settings(), &l.rt.e().sceneLayer(), 0, 0,
                                       320, 50, {"000", "001", "002"});
    EXPECT_EQ(b->currentCode(), "000");
    b->rotate();
    b->rotate();
    EXPECT_EQ(b->currentCode(), "002");
    b->rotate();
    EXPECT_EQ(b->currentCode(), "000");
    b->rotate();
    l.rt.wait(4000);  // past the title's fade, which takes no touches while it runs
    l.rt.tap(100, 20);
    ASSERT_FALSE(l.rt.device.opened_urls.empty());
    EXPECT_EQ(l.rt.device.opened_urls.back(), g.adverts.settings().house_pages[1].second);
    b->setVisible(false);
    size_t n = l.rt.device.opened_urls.size();
    l.rt.tap(100, 20);
    EXPECT_EQ(l.rt.device.opened_urls.size(), n);  // transparent: takes no touch
    b->setVisible(std::nullopt);
    l.rt.tap(100, 20);
    EXPECT_EQ(l.rt.device.opened_urls.size(), n + 1);
}

TEST(StartUp, ABrokenStringFileIsToldOnTheConsole) {
    ostrel::testing::TempDir res("ostrel-res");
    { std::ofstream(res.path() + "/strings.i18n") << "{\"OK\": \"Yes\",}"; }
    eng::headless::Runtime rt;
    rt.device.resources = {res.path()};
    std::vector<std::string> trace;
    rt.e().setTraceSink([&](const std::string& s) { trace.push_back(s); });
    Game g(rt.e());
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].rfind("console string file strings.i18n cannot be read: ", 0), 0u)
        << trace[0];
    EXPECT_EQ(g.getString("OK"), "!!MISSING!!");
}
