/*
 * Drives the engine through a headless runtime, where time passes only as the tests ask for it,
 * and checks scenes, audio channels, alerts, links, the web view, resource paths and random
 * numbers. The scene tests share a fixture whose two probe scenes log their events, while a trace
 * sink records what the engine reports. Most tests act, let a set time pass and then compare these
 * records, so the waits are chosen around the durations given.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless.h"

using namespace eng;
using eng::headless::Runtime;

namespace {
struct Log {
    std::vector<std::string> v;
};

// Logs its four events, with the old_scene_ID that create and enter were given, and carries one
// object that takes touches and one long tween, so a test can see what outlasts a visit.
class Probe : public Scene {
  public:
    explicit Probe(Log& l) : log(l) {}
    Log& log;
    int counter = 0;  // starts afresh in each build
    void sceneCreate(const Params& p) override {
        log.v.push_back(sceneName() + " create " + p.get("old_scene_ID"));
        // Centred on (160, 240) and 320 by 480 in size, the box spans x 0 to 320 and y 0 to 480,
        // so a tap such as (100, 100) reaches it. Counting only the Ended phase makes a tap count
        // once.
        box = newRect(&view(), 160, 240, 320, 480);
        box->on_touch = [this](TouchEvent& e) {
            if (e.phase == Phase::Ended) ++counter;
            return true;
        };
        // Ten seconds is longer than these tests stay in a scene, so the tween is still running
        // when the scene is left.
        tween(box, TweenTo{.rotation = 90}, 10000);
    }
    void sceneEnter(const Params& p) override {
        log.v.push_back(sceneName() + " enter " + p.get("old_scene_ID"));
    }
    void sceneExit() override { log.v.push_back(sceneName() + " exit"); }
    void sceneDestroy() override { log.v.push_back(sceneName() + " destroy"); }
    std::shared_ptr<Rect> box;
};

struct Fixture {
    Log log;  // outlives the runtime: scenes log while it shuts down
    std::vector<std::string> trace;
    Runtime rt;
    Fixture() {
        // The factories and the trace sink keep a pointer to this fixture, so it must not be
        // copied or moved.
        for (auto n : {"a", "b"})
            rt.e().scenes.registerScene(n, [this] { return std::make_unique<Probe>(log); });
        rt.e().setTraceSink([this](const std::string& s) { trace.push_back(s); });
    }
    // The cast holds because only Probes are registered. Ask again after a discard: the earlier
    // pointer is then dead, and a rebuilt scene is another object.
    Probe* scene(const std::string& n) { return static_cast<Probe*>(rt.e().scenes.find(n)); }
};
}  // namespace

TEST(Scenes, CreateBeforeReturnEnterAfterTheFade) {
    Fixture f;
    auto& sc = f.rt.e().scenes;
    sc.changeScene("a", Effect::Fade, 500, {{"old_scene_ID", "main"}});
    // Only the create has run when changeScene returns. The enter waits for the end of the effect.
    EXPECT_EQ(f.log.v, (std::vector<std::string>{"a create main"}));
    // 483 ms is still short of the fade's 500, and the 17 ms after it complete them, so the enter
    // is seen to come neither early nor late.
    f.rt.wait(483);
    EXPECT_EQ(f.log.v.size(), 1u);
    f.rt.wait(17);
    EXPECT_EQ(f.log.v.back(), "a enter main");
    EXPECT_EQ(f.trace, (std::vector<std::string>{"scene a fade 500"}));
    EXPECT_EQ(sc.current(), "a");

    sc.changeScene("b", Effect::Fade, 500, {{"old_scene_ID", "a"}});
    // Entries 0 and 1 are the create and enter of "a". The new scene is thus built before the old
    // one is told to exit.
    EXPECT_EQ(f.log.v[2], "b create a");
    EXPECT_EQ(f.log.v[3], "a exit");
    // Halfway: the old scene has faded out, the new one starts in.
    f.rt.wait(250);
    EXPECT_NEAR(f.scene("a")->view().alpha, 0, 1e-9);
    f.rt.wait(250);
    EXPECT_EQ(f.log.v.back(), "b enter a");
    EXPECT_EQ(sc.previous(), "a");
    // Left scenes are hidden, not destroyed: find still returns this one.
    EXPECT_FALSE(f.scene("a")->view().visible);
}

TEST(Scenes, ThePreviousSceneIsTheOneShownBeforeEvenWhenItIsTheSame) {
    Fixture f;
    auto& sc = f.rt.e().scenes;
    EXPECT_EQ(sc.previous(), "");
    sc.changeScene("a", Effect::None, 0);
    EXPECT_EQ(sc.previous(), "");
    sc.changeScene("b", Effect::None, 0);
    EXPECT_EQ(sc.previous(), "a");
    // Discarding the current scene destroys the object but not the memory of its name, which is
    // why "b" can come back as its own predecessor.
    sc.discardScene("b");  // re-entering itself, as a room view does
    sc.changeScene("b", Effect::None, 0);
    EXPECT_EQ(sc.previous(), "b");
    sc.changeScene("b", Effect::None, 0);  // and without being discarded
    EXPECT_EQ(sc.previous(), "b");
}

TEST(Scenes, LeftSceneStaysBuiltButWhatItStartedEndsWithTheVisit) {
    Fixture f;
    auto& sc = f.rt.e().scenes;
    sc.changeScene("a", Effect::None, 0);
    f.rt.wait(100);
    auto a = f.scene("a");
    // A mark to tell kept state from a rebuild, which would start at 0.
    a->counter = 7;
    int fired = 0, frames = 0;
    // Due at 500 ms, well within the 1000 ms waited below, so it would fire if it outlived the
    // visit.
    a->timer(500, [&](int) { ++fired; });
    a->onEnterFrame([&](double) { ++frames; });
    sc.changeScene("b", Effect::None, 0);
    // Read after the change and before the wait, so any later step of the tween or the frame
    // listener would show as a difference.
    const double rot = a->box->rotation;
    const int frames_then = frames;
    f.rt.wait(1000);
    // Its objects and their state stay; its tween, timer and frame listener do not.
    EXPECT_EQ(f.scene("a")->counter, 7);
    // Shows that the tween had really moved the box. Were the angle still 0, the equality below
    // would hold without proving anything.
    EXPECT_GT(rot, 0);
    EXPECT_EQ(a->box->rotation, rot);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(frames, frames_then);
    std::string told;
    sc.on_discard = [&](Scene& s) { told = s.sceneName(); };
    sc.discardScene("a");
    EXPECT_EQ(told, "a");
    EXPECT_EQ(f.log.v.back(), "a destroy");
    sc.changeScene("a", Effect::None, 0);
    // Looked up anew, since the pointer in a died with the discard.
    EXPECT_EQ(f.scene("a")->counter, 0);  // rebuilt from scratch
    EXPECT_EQ(f.scene("a")->box->rotation, 0);
}

TEST(Scenes, DiscardingTheCurrentSceneFromItsOwnHandlerIsSafe) {
    Fixture f;
    auto& sc = f.rt.e().scenes;
    sc.changeScene("a", Effect::None, 0);
    f.rt.wait(20);
    auto* a = f.scene("a");
    // Replaces the probe's own handler, so the scene is discarded by code that its own box holds.
    // The handler goes on to use its captured sc after the discard, which works only if the engine
    // keeps it alive until it returns.
    a->box->on_touch = [&](TouchEvent& e) {
        // A tap sends Began first. Acting on Ended alone makes the discard and the rebuild happen
        // once.
        if (e.phase != Phase::Ended) return true;
        sc.discardScene("a");
        sc.changeScene("a", Effect::None, 0);
        return true;
    };
    f.rt.tap(100, 100);
    f.rt.wait(20);
    EXPECT_NE(f.scene("a"), nullptr);
    EXPECT_EQ(sc.current(), "a");
    // No old_scene_ID was passed, so nothing follows the space.
    EXPECT_EQ(f.log.v.back(), "a enter ");
}

TEST(Scenes, SlideDirections) {
    Fixture f;
    auto& sc = f.rt.e().scenes;
    sc.changeScene("a", Effect::None, 0);
    f.rt.wait(20);
    sc.changeScene("b", Effect::SlideLeft, 500);
    f.rt.wait(250);
    // Towards the left: the new scene comes in from the right.
    EXPECT_NEAR(f.scene("b")->view().x, 160, 1);
    // Half of the 500 ms has passed, so both scenes have gone half of the 320 width: the new one
    // from 320 to 160, the old one from 0 to -160. The tolerance of 1 leaves room for frame steps.
    EXPECT_NEAR(f.scene("a")->view().x, -160, 1);
    f.rt.wait(250);
    EXPECT_EQ(f.scene("b")->view().x, 0);
    sc.changeScene("a", Effect::SlideRight, 500);
    f.rt.wait(100);
    // Only the signs are checked here: the new scene is still left of its place and the old one
    // already right of it.
    EXPECT_LT(f.scene("a")->view().x, 0);
    EXPECT_GT(f.scene("b")->view().x, 0);
    EXPECT_EQ(f.trace.back(), "scene a slideRight 500");
}

TEST(Scenes, TouchesDoNotReachScenesDuringATransition) {
    Fixture f;
    auto& sc = f.rt.e().scenes;
    sc.changeScene("a", Effect::Fade, 500);
    // The scene is already built, so its counter can be read, but the tap must not reach it before
    // the fade is over.
    f.rt.tap(100, 100);
    EXPECT_EQ(f.scene("a")->counter, 0);
    f.rt.wait(500);
    f.rt.tap(100, 100);
    EXPECT_EQ(f.scene("a")->counter, 1);
}

// During a fade only the scene coming in may take a touch, once it is in: nothing of the
// overlay or of what lies above it, and a touch held on them since before the fade ends there.
// A slide keeps them.
TEST(Scenes, AFadeHandsTouchesToNoOneButTheSceneComingIn) {
    Fixture f;
    auto& e = f.rt.e();
    auto& sc = e.scenes;
    sc.changeScene("a", Effect::None, 0);
    f.rt.wait(20);
    struct Counts {
        int ended = 0, cancelled = 0;
    };
    // Puts a counting rectangle on a layer. With hold it takes the focus on Began, so the rest of
    // that finger's touch goes to it and a cancel can be seen.
    auto counted = [&](Group& layer, double x, double y, double w, double h, Counts& c, bool hold) {
        auto r = newRect(&layer, x, y, w, h);
        // The counts are captured by reference and must outlive the rectangle's use. The rectangle
        // is captured as a raw pointer, because a shared one inside its own handler would keep it
        // alive for ever.
        r->on_touch = [&e, &c, hold, r = r.get()](TouchEvent& ev) {
            if (ev.phase == Phase::Began && hold) e.setFocus(r->shared_from_this(), ev.id);
            if (ev.phase == Phase::Ended) ++c.ended;
            if (ev.phase == Phase::Cancelled) ++c.cancelled;
            return true;
        };
        return r;
    };
    Counts overlay, top, held;
    // The three areas do not overlap: x 0 to 160 and x 160 to 320, both down to y 200, and a strip
    // at x 110 to 210, y 420 to 480. The taps at (100, 100), (300, 100) and (160, 450) therefore
    // hit one each.
    counted(e.overlayLayer(), 80, 100, 160, 200, overlay, false);
    counted(e.topLayer(), 240, 100, 160, 200, top, false);
    counted(e.overlayLayer(), 160, 450, 100, 60, held, true);
    const struct {
        Effect effect;
        bool reached;
    } cases[] = {{Effect::Fade, false}, {Effect::SlideLeft, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(effectName(c.effect));
        // Clears the same objects the handlers refer to, so counting goes on from zero.
        overlay = top = held = {};
        // Pressed before the change and lifted during it, to see who gets the rest of the touch.
        f.rt.down(160, 450, 1);
        // Goes to whichever scene is not current, so each round is a real change: a to b, then b
        // to a.
        sc.changeScene(sc.current() == "a" ? "b" : "a", c.effect, 500);
        // Checked before any time passes: a fade cancels the held touch within changeScene itself.
        EXPECT_EQ(held.cancelled, c.reached ? 0 : 1);
        f.rt.wait(100);
        f.rt.tap(100, 100);
        f.rt.tap(300, 100);
        f.rt.up(160, 450, 1);
        EXPECT_EQ(overlay.ended, c.reached ? 1 : 0);
        EXPECT_EQ(top.ended, c.reached ? 1 : 0);
        EXPECT_EQ(held.ended, c.reached ? 1 : 0);
        // With the 100 ms above this makes at least 550, past the 500 of the effect.
        f.rt.wait(450);
        // Once the change is over, everything takes touches again.
        f.rt.tap(100, 100);
        f.rt.tap(300, 100);
        f.rt.tap(160, 450);
        // Counts carry on from the middle of the change: after a slide 1 + 1 = 2, after a fade 0 +
        // 1 = 1.
        EXPECT_EQ(overlay.ended, c.reached ? 2 : 1);
        EXPECT_EQ(top.ended, c.reached ? 2 : 1);
        EXPECT_EQ(held.ended, c.reached ? 2 : 1);
    }
    // The probes' boxes lie under all of these taps but never count one, as the rectangles above
    // them take the touches.
    EXPECT_EQ(f.scene("a")->counter + f.scene("b")->counter, 0);  // beneath the overlay
}

TEST(Audio, LoopCountsAndTheFreeChannelSearch) {
    Runtime rt;
    // No sound is read from here, so each play lasts the default length set below.
    rt.device.resources = {"/nonexistent"};
    auto& au = rt.e().audio;
    int music = au.load("sound/BGM/title.mp3", eng::Audio::Playback::Stream);
    int fx = au.load("sound/SE/haken.mp3", eng::Audio::Playback::Memory);
    rt.audio.default_length_ms = 500;
    // The last argument counts repeats after the first play: 0 plays once, 2 plays three times, -1
    // never ends.
    au.play(music, 1, -1);
    // Searching from channel 2 leaves channel 1 to the music. Channel 2 is free and taken, so the
    // next search gives 3.
    au.play(fx, au.findFreeChannel(2), 0);
    EXPECT_EQ(au.findFreeChannel(2), 3);
    au.play(fx, 3, 2);  // plays three times: busy for 1500 ms
    rt.wait(600);
    EXPECT_TRUE(au.isChannelActive(1));   // endless music
    EXPECT_FALSE(au.isChannelActive(2));  // once: 500 ms
    EXPECT_TRUE(au.isChannelActive(3));
    // 600 + 1000 = 1600 ms, past the 1500 of the three plays.
    rt.wait(1000);
    EXPECT_FALSE(au.isChannelActive(3));
    // All channels busy: no channel rather than a search past the last.
    for (int c = 2; c <= Audio::kChannels; ++c) au.play(fx, c, -1);
    EXPECT_EQ(au.findFreeChannel(2), 0);
    au.stop(7);
    EXPECT_EQ(au.findFreeChannel(2), 7);
    // A number past the last channel is answered with false, not looked up.
    EXPECT_FALSE(au.isChannelActive(Audio::kChannels + 1));
}

TEST(Audio, ASoundHoldsAtMostItsCopiesAndTakesOverTheOldest) {
    static_assert(Audio::kCopiesPerSound == 2, "the cases below follow two copies");
    Runtime rt;
    rt.device.resources = {"/nonexistent"};
    auto& au = rt.e().audio;
    int a = au.load("sound/SE/haken.mp3", eng::Audio::Playback::Memory);
    int b = au.load("sound/SE/door.mp3", eng::Audio::Playback::Memory);
    rt.audio.default_length_ms = 500;
    // Plays on the channel that channelFor picks, which may be one still sounding. 0 means there
    // is none, and then nothing is played.
    auto next = [&](int sound) {
        int c = au.channelFor(sound, 2);
        if (c) au.play(sound, c, 0);
        return c;
    };
    // Two copies overlap; the third takes the oldest's channel, the fourth then the other's
    // (the oldest by play, not the lowest channel).
    EXPECT_EQ(next(a), 2);
    EXPECT_EQ(next(a), 3);
    // Each sound has its own limit: the copies of a on 2 and 3 do not count against b, which takes
    // the next free channel.
    EXPECT_EQ(next(b), 4);
    EXPECT_EQ(next(a), 2);
    EXPECT_EQ(next(a), 3);
    EXPECT_EQ(next(b), 5);
    EXPECT_EQ(next(b), 4);
    // A stopped copy, and a channel given to another sound, no longer count.
    au.stop(3);
    // With 3 stopped, a has one copy left, on 2, so it may search again and finds 3 free.
    EXPECT_EQ(next(a), 3);
    au.play(b, 3, 0);
    // Channel 3 now belongs to b, so a counts only its copy on 2. Channels 2 to 5 are busy, which
    // leaves 6.
    EXPECT_EQ(next(a), 6);
    // Copies that have ended leave the search as it was.
    rt.wait(600);
    EXPECT_EQ(next(a), 2);
    // Every channel busy: a new sound finds none, one at its limit still takes its oldest.
    rt.wait(600);
    // Playing on a channel named outright is not held to the copy limit, so b can fill all but the
    // last two.
    for (int c = 2; c <= Audio::kChannels - 2; ++c) au.play(b, c, -1);
    EXPECT_EQ(next(a), Audio::kChannels - 1);
    EXPECT_EQ(next(a), Audio::kChannels);
    int c = au.load("sound/SE/lock.mp3", eng::Audio::Playback::Memory);
    EXPECT_EQ(au.channelFor(c, 2), 0);
    // The older of a's two copies. Replaying it here makes the one on the last channel the oldest,
    // which the final check expects.
    EXPECT_EQ(next(a), Audio::kChannels - 1);
    // Copies below the first channel searched are not counted.
    au.play(a, 1, -1);
    EXPECT_EQ(au.channelFor(a, 2), Audio::kChannels);
}

TEST(Alerts, ButtonsDismissalAndModality) {
    Runtime rt;
    std::vector<std::string> trace;
    rt.e().setTraceSink([&](const std::string& s) { trace.push_back(s); });
    int under = 0;
    auto r = newRect(&rt.e().sceneLayer(), 160, 240, 320, 480);
    // Counts every phase, so one tap that gets through adds two, Began and Ended.
    r->on_touch = [&](TouchEvent&) {
        ++under;
        return true;
    };
    AlertResult got{};
    int calls = 0;
    auto h = rt.e().alerts.show("", "alert_exit", {"OK", "Cancel"}, [&](const AlertResult& a) {
        got = a;
        ++calls;
    });
    EXPECT_EQ(trace.back(), "alert alert_exit | OK | Cancel");
    rt.tap(5, 5);  // outside the box: swallowed
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(rt.e().alerts.isOpen(h));
    // Buttons are numbered from 1, so this is "Cancel".
    EXPECT_TRUE(rt.e().alerts.choose(2));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.dismissed);
    EXPECT_EQ(got.index, 2);
    rt.tap(5, 5);
    EXPECT_EQ(under, 2);

    auto h2 = rt.e().alerts.show("T", "m", {"a", "b", "c"}, [&](const AlertResult& a) {
        got = a;
        ++calls;
    });
    rt.e().alerts.dismiss(h2);
    EXPECT_EQ(calls, 2);
    // A dismissal still calls the handler, with index 0, which no button has.
    EXPECT_TRUE(got.dismissed);
    EXPECT_EQ(got.index, 0);
    EXPECT_FALSE(rt.e().alerts.open());
    EXPECT_FALSE(rt.e().alerts.choose(1));
}

TEST(Alerts, ATapOnAButtonChoosesIt) {
    Runtime rt;
    int idx = 0;
    rt.e().alerts.show("", "q", {"One", "Two", "Three"},
                       [&](const AlertResult& a) { idx = a.index; });
    // Find the third button's area and tap its middle.
    auto& layer = rt.e().alertLayer();
    // The newest alert is the last child of its layer.
    auto& view = static_cast<Group&>(*layer.children().back());
    DisplayObject* third = nullptr;
    for (auto& c : view.children())
        if (c->name == "alertButton3") third = c.get();
    ASSERT_NE(third, nullptr);
    double cx, cy;
    // Turns the button's own middle into screen coordinates, so the tap lands wherever the layout
    // has put it.
    third->worldTransform().apply(third->width / 2, third->height / 2, cx, cy);
    rt.tap(cx, cy);
    EXPECT_EQ(idx, 3);
}

TEST(System, OpenURLAllowsOnlyHttpAndHttps) {
    Runtime rt;
    std::vector<std::string> trace;
    rt.e().setTraceSink([&](const std::string& s) { trace.push_back(s); });
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme is matched whatever its case, but a bare "https:" with nothing behind it is
    // refused.
    for (Case c : {Case{"https://example.org/a", true}, Case{"HTTP://example.org", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"tel:123", false}, Case{"https:", false}, Case{"", false}})
        EXPECT_EQ(rt.e().openURL(c.url), c.ok) << c.url;
    // Only accepted links reach the device, and with their spelling unchanged.
    EXPECT_EQ(rt.device.opened_urls,
              (std::vector<std::string>{"https://example.org/a", "HTTP://example.org"}));
    EXPECT_EQ(trace.back(), "console openURL refused: ");
}

TEST(System, WebViewAsksItsFilterBeforeEveryLoad) {
    Runtime rt;
    std::vector<std::string> asked;
    rt.e().web.open(0, 60, 320, 420, "file://index.html", [&](const std::string& u) {
        asked.push_back(u);
        return u.rfind("file://", 0) == 0;
    });
    rt.e().web.navigate("https://elsewhere.example/");
    rt.e().web.navigate("file://room1.html");
    // The page given to open is asked about too, then both navigations. The refused one is missing
    // from the loads below.
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(rt.device.web_loads,
              (std::vector<std::string>{"file://index.html", "file://room1.html"}));
    rt.e().web.close();
    EXPECT_FALSE(rt.device.web_open);
    // A filter that closes the view itself (a link sent outside) is safe and loads nothing.
    rt.e().web.open(0, 60, 320, 420, "file://a.html", [&](const std::string& u) {
        if (u.rfind("https://", 0) == 0) {
            // The view goes away in the middle of navigate, while this filter is still running and
            // has yet to return its answer.
            rt.e().web.close();
            return false;
        }
        return true;
    });
    rt.e().web.navigate("https://away.example/");
    EXPECT_FALSE(rt.e().web.isOpen());
    EXPECT_EQ(rt.device.web_loads.back(), "file://a.html");
}

TEST(System, ResourcePathsStayInsideTheRoots) {
    Runtime rt;
    rt.device.resources = {OSTREL_TEST_DIR};
    // Shows that the root works, so the refusals below are due to the paths themselves.
    EXPECT_TRUE(rt.e().resourcePath("test_scenes.cpp").has_value());
    for (auto bad : {"../CMakeLists.txt", "/etc/passwd", "a/../../x", ""})
        EXPECT_FALSE(rt.e().resourcePath(bad).has_value()) << bad;
}

// Both runtimes draw once per round, which keeps the two sequences in step. The bounds 1 and 8 are
// themselves allowed.
TEST(System, RandomIsSeededAndInRange) {
    Runtime a(42), b(42);
    for (int i = 0; i < 200; ++i) {
        int x = a.e().random(1, 8);
        EXPECT_EQ(x, b.e().random(1, 8));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 8);
    }
}
