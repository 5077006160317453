// The lifetime rules the engine keeps for every scene and object: a change asked for during a
// change waits for it, a held touch ends with its object, its scene or a cover coming up over
// it, an alert ends with its owner, and shutdown leaves no scene.
#include <gtest/gtest.h>

#include <map>

#include "engine/widgets.h"
#include "platform/headless/headless.h"

using namespace eng;
using eng::headless::Runtime;

namespace {

// A scene that runs a hook of the test's at each of its four events.
class Hooked : public Scene {
  public:
    std::vector<std::string>& log;
    std::function<void(Hooked&)> on_create, on_enter;
    Hooked(std::vector<std::string>& l, std::function<void(Hooked&)> c,
           std::function<void(Hooked&)> e)
        : log(l), on_create(std::move(c)), on_enter(std::move(e)) {}
    void sceneCreate(const Params&) override {
        log.push_back(sceneName() + " create");
        if (on_create) on_create(*this);
    }
    void sceneEnter(const Params&) override {
        log.push_back(sceneName() + " enter");
        if (on_enter) on_enter(*this);
    }
    void sceneExit() override { log.push_back(sceneName() + " exit"); }
    void sceneDestroy() override { log.push_back(sceneName() + " destroy"); }
};

struct World {
    std::vector<std::string> log;
    std::map<std::string, std::function<void(Hooked&)>> create, enter;
    Runtime rt;
    World() {
        for (auto n : {"a", "b", "c", "d"})
            rt.e().scenes.registerScene(n, [this, n = std::string(n)] {
                return std::make_unique<Hooked>(log, create[n], enter[n]);
            });
    }
    Scenes& sc() { return rt.e().scenes; }
};

}  // namespace

TEST(SceneChanges, OneAskedForWhileTheTargetIsBuiltRunsAfterItAndWins) {
    World w;
    w.sc().changeScene("a", Effect::None, 0);
    w.rt.frames(1);
    // Building "b" asks for "c", then for "d": the later wins, once "b" is built and entered.
    w.create["b"] = [&](Hooked&) {
        w.sc().changeScene("c", Effect::None, 0);
        w.sc().changeScene("d", Effect::Fade, 500);
        EXPECT_TRUE(w.sc().changing());
    };
    w.log.clear();
    w.sc().changeScene("b", Effect::SlideLeft, 500);
    EXPECT_EQ(w.log,
              (std::vector<std::string>{"b create", "a exit", "b enter", "d create", "b exit"}));
    EXPECT_EQ(w.sc().current(), "d");
    EXPECT_FALSE(w.sc().changing());
    w.rt.wait(500);
    EXPECT_EQ(w.log.back(), "d enter");
    EXPECT_FALSE(w.sc().isBuilt("c"));
}

TEST(SceneChanges, OneAskedForWhileTheTargetIsEnteredRunsWhenTheEntryIsOver) {
    World w;
    std::vector<std::string> after_enter;
    w.enter["a"] = [&](Hooked&) {
        w.sc().changeScene("b", Effect::None, 0);
        // The rest of the entry still finds its own scene current.
        after_enter.push_back(w.sc().current());
    };
    w.sc().changeScene("a", Effect::Fade, 500);
    w.rt.wait(500);
    EXPECT_EQ(after_enter, (std::vector<std::string>{"a"}));
    EXPECT_EQ(w.sc().current(), "b");
    // Anything else waiting for the change runs once it is done, and only then.
    int ran = 0;
    w.create["c"] = [&](Hooked&) {
        w.sc().afterChange([&] { ++ran; });
        EXPECT_EQ(ran, 0);
    };
    w.sc().changeScene("c", Effect::None, 0);
    EXPECT_EQ(ran, 1);
    w.sc().afterChange([&] { ++ran; });  // no change running: at once
    EXPECT_EQ(ran, 2);
}

TEST(HeldTouches, EndWithTheirObjectAndTheRestOfTheTouchGoesNowhere) {
    // How the object goes: hidden, made transparent, removed.
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        Runtime rt;
        auto& e = rt.e();
        std::vector<Phase> held, under;
        auto below = newRect(&e.overlayLayer(), 160, 240, 320, 480);
        below->on_touch = [&](TouchEvent& t) {
            under.push_back(t.phase);
            return true;
        };
        auto r = newRect(&e.overlayLayer(), 160, 240, 100, 100);
        r->on_touch = [&](TouchEvent& t) {
            held.push_back(t.phase);
            if (t.phase == Phase::Began) e.setFocus(t.target->shared_from_this(), t.id);
            return true;
        };
        rt.down(160, 240);
        rt.frames(1);
        if (how == 0) r->visible = false;
        if (how == 1) r->alpha = 0;
        if (how == 2) r->removeSelf();
        rt.frames(1);  // a timer or a tween did it: the end of the frame tells the handler
        EXPECT_EQ(held, (std::vector<Phase>{Phase::Began, Phase::Cancelled}));
        EXPECT_EQ(e.focus(0), nullptr);
        rt.move(170, 250);
        rt.up(170, 250);
        EXPECT_EQ(held.size(), 2u);
        EXPECT_TRUE(under.empty());
        // The next touch is a touch like any other.
        rt.tap(10, 10);
        EXPECT_EQ(under, (std::vector<Phase>{Phase::Began, Phase::Ended}));
    }
}

TEST(HeldTouches, AButtonHiddenUnderTheFingerDoesNotFireButShownOnesStillDo) {
    Runtime rt;
    auto& e = rt.e();
    ButtonSpec spec;
    spec.width = spec.height = 60;
    auto b = Button::make(e, &e.overlayLayer(), spec);
    b->x = 100, b->y = 100;
    int released = 0;
    b->on_release = [&](Button&) { ++released; };
    rt.down(100, 100);
    ASSERT_TRUE(b->isPressed());
    b->visible = false;
    rt.frames(1);
    EXPECT_FALSE(b->isPressed());
    b->visible = true;
    rt.up(100, 100);
    EXPECT_EQ(released, 0);
    // Still shown: moves and the end reach it wherever the finger goes.
    rt.down(100, 100);
    rt.move(300, 400);
    rt.move(100, 100);
    rt.wait(3000);
    rt.up(100, 100);
    EXPECT_EQ(released, 1);
}

TEST(HeldTouches, LeavingTheSceneOrOpeningAnAlertCancelsThem) {
    World w;
    auto& e = w.rt.e();
    w.sc().changeScene("a", Effect::None, 0);
    w.rt.frames(1);
    std::vector<Phase> held;
    auto grab = [&](Group& g) {
        auto r = newRect(&g, 160, 240, 100, 100);
        r->on_touch = [&](TouchEvent& t) {
            held.push_back(t.phase);
            if (t.phase == Phase::Began) e.setFocus(t.target->shared_from_this(), t.id);
            return true;
        };
        return r;
    };
    auto r = grab(w.sc().find("a")->view());
    w.rt.down(160, 240);
    // Its scene is left while it slides out: the object is still drawn, but the touch ends.
    w.sc().changeScene("b", Effect::SlideLeft, 500);
    EXPECT_EQ(held, (std::vector<Phase>{Phase::Began, Phase::Cancelled}));
    w.rt.wait(600);
    w.rt.up(160, 240);
    EXPECT_EQ(held.size(), 2u);

    held.clear();
    auto o = grab(e.overlayLayer());
    w.rt.down(160, 240);
    e.alerts.show("", "m", {"OK"}, [](const AlertResult&) {});
    EXPECT_EQ(held, (std::vector<Phase>{Phase::Began, Phase::Cancelled}));
}

TEST(HeldTouches, ACoverComingUpEndsThoseBeneathItAndNoOthers) {
    Runtime rt;
    auto& e = rt.e();
    std::map<std::string, std::vector<Phase>> got;
    auto grab = [&](Group& g, const std::string& name, double x, double y) {
        auto r = newRect(&g, x, y, 40, 40);
        r->name = name;
        r->on_touch = [&got, &e, name](TouchEvent& t) {
            got[name].push_back(t.phase);
            if (t.phase == Phase::Began) e.setFocus(t.target->shared_from_this(), t.id);
            return true;
        };
        return r;
    };
    auto& overlay = e.overlayLayer();
    ButtonSpec spec;
    spec.normal = "n.png";
    spec.pressed = "p.png";
    spec.width = spec.height = 40;
    int below_fired = 0, above_fired = 0;
    // From the bottom of the display list up: a room's object, an object inside a group of
    // the overlay, a button, then the cover with an object of its own, a button above it and
    // an object of the top layer.
    grab(e.sceneLayer(), "scene", 40, 40);
    grab(*newGroup(&overlay), "nested", 120, 40);
    auto below = Button::make(e, &overlay, spec, 200, 40);
    below->on_release = [&](Button&) { ++below_fired; };
    auto cover = newGroup(&overlay);
    grab(*cover, "held by the cover", 40, 200);
    auto above = Button::make(e, &overlay, spec, 120, 200);
    above->on_release = [&](Button&) { ++above_fired; };
    grab(e.topLayer(), "top", 200, 200);
    // A tap begun beneath the cover, and one above it.
    int tapped_below = 0, tapped_above = 0;
    auto tap_below = newRect(&e.sceneLayer(), 280, 40, 40, 40);
    tap_below->on_tap = [&](TouchEvent&) { return ++tapped_below, true; };
    auto tap_above = newRect(&e.topLayer(), 280, 200, 40, 40);
    tap_above->on_tap = [&](TouchEvent&) { return ++tapped_above, true; };

    const std::pair<double, double> fingers[] = {{40, 40},   {120, 40},  {200, 40}, {40, 200},
                                                 {120, 200}, {200, 200}, {280, 40}, {280, 200}};
    int id = 0;
    for (auto [x, y] : fingers) rt.down(x, y, id++);
    e.cancelTouchesBeneath(*cover);
    EXPECT_FALSE(below->isPressed());
    EXPECT_TRUE(below->normal_img->visible);
    EXPECT_TRUE(above->isPressed());
    id = 0;
    for (auto [x, y] : fingers) rt.up(x, y, id++);

    const std::vector<Phase> cancelled{Phase::Began, Phase::Cancelled},
        ended{Phase::Began, Phase::Ended};
    EXPECT_EQ(got["scene"], cancelled);
    EXPECT_EQ(got["nested"], cancelled);
    EXPECT_EQ(got["held by the cover"], ended);
    EXPECT_EQ(got["top"], ended);
    EXPECT_EQ(below_fired, 0);
    EXPECT_EQ(above_fired, 1);
    EXPECT_EQ(tapped_below, 0);
    EXPECT_EQ(tapped_above, 1);

    // The cancelled fingers touch afresh like any other.
    rt.tap(200, 40, 2);
    EXPECT_EQ(below_fired, 1);
}

TEST(AlertOwners, LeavingTheOwnerClosesItsAlertsUnanswered) {
    World w;
    auto& e = w.rt.e();
    w.sc().changeScene("a", Effect::None, 0);
    w.rt.frames(1);
    int answered = 0;
    w.sc().find("a")->alert("", "mine", {"OK", "Cancel"}, [&](const AlertResult&) { ++answered; });
    e.alerts.show("", "nobody's", {"OK"}, [&](const AlertResult&) { ++answered; });
    w.sc().changeScene("b", Effect::None, 0);  // a game over's change, say
    ASSERT_TRUE(e.alerts.open());
    EXPECT_EQ(e.alerts.topMessage(), "nobody's");
    EXPECT_TRUE(e.alerts.choose(1));
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(e.alerts.open());
    // An owner of the caller's own, released by hand.
    const OwnerId mine = e.newOwner();
    e.alerts.show(
        "", "frame", {"OK"}, [&](const AlertResult&) { ++answered; }, mine);
    e.releaseOwner(mine);
    EXPECT_FALSE(e.alerts.open());
    EXPECT_EQ(answered, 1);
}

TEST(Shutdown, DiscardsEveryBuiltSceneWithoutLeavingAny) {
    std::vector<std::string> log;
    {
        World w;
        w.sc().changeScene("a", Effect::None, 0);
        w.rt.frames(1);
        w.sc().changeScene("b", Effect::Fade, 500);
        w.rt.wait(100);  // mid-transition
        w.sc().discardAll();
        log = w.log;
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "b exit"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b enter"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a destroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b destroy"), 1);
}
