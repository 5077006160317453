/*
 * Drives touches through the scene with the headless runtime's tap, down, move, up and drag, and
 * checks which object receives each phase. Objects inserted later lie on top and are asked first;
 * a handler's return value decides whether the touch goes on to those below. Focus overrides this
 * order, which is how a drag stays with its object and how a scroll view takes one over from a
 * child. Handlers record into locals captured by reference, and tests clear or reset these between
 * touches.
 */
#include <gtest/gtest.h>

#include "engine/widgets.h"
#include "platform/headless/headless.h"

using namespace eng;
using eng::headless::Runtime;

namespace {
// Puts the anchor in the top-left corner, so that x, y, w and h give the touched area directly; a
// plain newRect is centred on its position.
std::shared_ptr<Rect> box(Group& g, double x, double y, double w, double h) {
    auto r = newRect(&g, x, y, w, h);
    r->anchor_x = r->anchor_y = 0;
    return r;
}
}  // namespace

TEST(Touch, PassesThroughObjectsWithoutHandlerAndStopsAtHandled) {
    Runtime rt;
    auto& g = rt.e().sceneLayer();
    std::vector<std::string> got;
    auto hotspot = box(g, 0, 0, 100, 100);
    hotspot->on_touch = [&](TouchEvent& e) {
        got.push_back("hotspot " + std::string(phaseName(e.phase)));
        return true;
    };
    box(g, 0, 0, 200, 200);  // a picture on top, no handler
    rt.tap(50, 50);
    EXPECT_EQ(got, (std::vector<std::string>{"hotspot began", "hotspot ended"}));

    // A handler above that reports handled hides the hotspot; one that does not, lets it through.
    auto top = box(g, 0, 0, 100, 100);
    // Captured by reference, so the same handler can change its answer between taps.
    bool handled = true;
    top->on_touch = [&](TouchEvent&) {
        got.push_back("top");
        return handled;
    };
    got.clear();
    rt.tap(50, 50);
    EXPECT_EQ(got, (std::vector<std::string>{"top", "top"}));
    handled = false;
    got.clear();
    rt.tap(50, 50);
    // The two objects alternate because each phase goes down the stack by itself: began reaches
    // both before ended is sent.
    EXPECT_EQ(got, (std::vector<std::string>{"top", "hotspot began", "top", "hotspot ended"}));
}

TEST(Touch, HiddenAndTransparentObjectsTakeNothing) {
    Runtime rt;
    auto& g = rt.e().sceneLayer();
    int below = 0, above = 0;
    auto b = box(g, 0, 0, 100, 100);
    b->on_touch = [&](TouchEvent&) {
        ++below;
        return true;
    };
    auto a = box(g, 0, 0, 100, 100);
    a->on_touch = [&](TouchEvent&) {
        ++above;
        return true;
    };
    a->alpha = 0;
    rt.tap(10, 10);
    EXPECT_EQ(above, 0);
    // One tap counts twice in these handlers, once for began and once for ended.
    EXPECT_EQ(below, 2);
    a->alpha = 0.01;  // nearly invisible still takes touches
    rt.tap(10, 10);
    EXPECT_EQ(above, 2);
    a->visible = false;
    rt.tap(10, 10);
    EXPECT_EQ(above, 2);
    // Two taps of the three came through, the first and this one; the second was taken by the
    // object above.
    EXPECT_EQ(below, 4);
    // A hidden parent hides its children from touch too.
    auto grp = newGroup(&g);
    auto c = box(*grp, 0, 0, 100, 100);
    int child = 0;
    c->on_touch = [&](TouchEvent&) {
        ++child;
        return true;
    };
    // The child's own visible flag stays true, and it lies in front of the others, so only the
    // parent can keep the tap from it.
    grp->visible = false;
    rt.tap(10, 10);
    EXPECT_EQ(child, 0);
}

TEST(Touch, HitAreaFollowsAnchorScaleAndRotation) {
    Runtime rt;
    auto r = newRect(&rt.e().sceneLayer(), 100, 100, 40, 20);  // centred on (100,100)
    int n = 0;
    r->on_touch = [&](TouchEvent& e) {
        // Counts began alone, so that one tap gives 1.
        if (e.phase == Phase::Began) ++n;
        return true;
    };
    struct Case {
        double x, y;
        bool hit;
    };
    // The rectangle covers 80 to 120 across and 90 to 110 down: 81 is inside, 79 and 111 are just
    // outside.
    for (Case c : {Case{81, 100, true}, Case{79, 100, false}, Case{100, 111, false}}) {
        n = 0;
        rt.tap(c.x, c.y);
        EXPECT_EQ(n, c.hit ? 1 : 0) << c.x << "," << c.y;
    }
    r->rotation = 90;  // now 20 wide, 40 high
    n = 0;
    // After the turn it covers 90 to 110 across and 80 to 120 down, so 118 down hits while 115
    // across, inside before, now misses.
    rt.tap(100, 118);
    EXPECT_EQ(n, 1);
    n = 0;
    rt.tap(115, 100);
    EXPECT_EQ(n, 0);
    r->rotation = 0;
    r->xscale = 2;  // grows about the anchor: 80 wide
    n = 0;
    // 80 wide about 100 starts at 60, so 65 is inside; unscaled, the edge was at 80.
    rt.tap(65, 100);
    EXPECT_EQ(n, 1);
}

TEST(Touch, FocusedObjectReceivesTheRestOfItsTouch) {
    Runtime rt;
    auto& g = rt.e().sceneLayer();
    auto other = box(g, 100, 0, 100, 100);
    int other_n = 0;
    other->on_touch = [&](TouchEvent&) {
        ++other_n;
        return true;
    };
    auto r = box(g, 0, 0, 100, 100);
    std::vector<std::string> got;
    r->on_touch = [&](TouchEvent& e) {
        // Without focus the later phases would go to whatever lies under the finger, here the
        // neighbour that starts at x = 100.
        if (e.phase == Phase::Began) rt.e().setFocus(r, e.id);
        got.push_back(std::string(phaseName(e.phase)) + " " + std::to_string(int(e.x)) + " from " +
                      std::to_string(int(e.x_start)));
        return true;
    };
    // Two steps of 50 points each. The start position stays at 50 in every phase, so a handler can
    // measure the whole movement from it.
    rt.drag(50, 50, 150, 50, 2);
    EXPECT_EQ(got, (std::vector<std::string>{"began 50 from 50", "moved 100 from 50",
                                             "moved 150 from 50", "ended 150 from 50"}));
    EXPECT_EQ(other_n, 0);
    // Focus ends with the touch; nothing here releases it by hand.
    EXPECT_EQ(rt.e().focus(0), nullptr);
}

TEST(Touch, TapNeedsBeganAndEndedOnTheSameObject) {
    Runtime rt;
    auto& g = rt.e().sceneLayer();
    auto a = box(g, 0, 0, 50, 50);
    int taps = 0;
    a->on_tap = [&](TouchEvent&) {
        ++taps;
        return true;
    };
    rt.tap(10, 10);
    EXPECT_EQ(taps, 1);
    // Pressed inside and released outside, then the other way round: neither pair may count as a
    // tap.
    rt.down(10, 10);
    rt.up(100, 100);
    rt.down(100, 100);
    rt.up(10, 10);
    EXPECT_EQ(taps, 1);
}

TEST(Touch, HandlersChangedDuringDispatchTakeEffectAfterIt) {
    Runtime rt;
    auto& g = rt.e().sceneLayer();
    auto below = box(g, 0, 0, 100, 100);
    int below_n = 0;
    below->on_touch = [&](TouchEvent&) {
        ++below_n;
        return true;
    };
    auto above = box(g, 0, 0, 100, 100);
    // The top handler hides the lower object and lets the touch go on: it must not arrive.
    above->on_touch = [&](TouchEvent&) {
        below->visible = false;
        return false;
    };
    rt.tap(10, 10);
    EXPECT_EQ(below_n, 0);
    // Removing the object that is being dispatched to is safe.
    above->on_touch = [&](TouchEvent&) {
        // The local pointer keeps the object alive after it leaves its group, so its parent can
        // still be read below.
        above->removeSelf();
        return true;
    };
    // The earlier handler left the lower object hidden.
    below->visible = true;
    rt.tap(10, 10);
    EXPECT_EQ(above->parent(), nullptr);
}

TEST(Button, FiresOnlyOnReleaseInsideAndShowsPressedPicture) {
    Runtime rt;
    ButtonSpec s;
    s.normal = "n.png";
    s.pressed = "p.png";
    s.width = 60;
    s.height = 40;
    auto b = Button::make(rt.e(), &rt.e().sceneLayer(), s);
    b->x = 100;
    b->y = 100;
    int released = 0;
    b->on_release = [&](Button&) { ++released; };
    rt.down(100, 100);
    EXPECT_TRUE(b->pressed_img->visible);
    EXPECT_FALSE(b->normal_img->visible);
    // Leaving the button with the finger down brings the normal picture back, but does not end the
    // press.
    rt.move(200, 200);
    EXPECT_FALSE(b->pressed_img->visible);
    rt.up(200, 200);
    EXPECT_EQ(released, 0);
    rt.down(100, 100);
    rt.move(200, 200);
    // Coming back inside before the release arms the button again, so this one fires.
    rt.move(110, 100);
    rt.up(110, 100);
    EXPECT_EQ(released, 1);
    // A touch that began elsewhere and ends on the button does not fire it.
    rt.down(300, 300);
    rt.up(100, 100);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(b->pressed_img->visible);
}

TEST(Button, EveryPhaseCallbackSeesTheBegan) {
    Runtime rt;
    ButtonSpec s;
    s.width = s.height = 40;
    auto b = Button::make(rt.e(), &rt.e().sceneLayer(), s);
    b->x = b->y = 50;
    std::vector<Phase> got;
    b->on_event = [&](const ButtonEvent& e) { got.push_back(e.phase); };
    int rel = 0;
    b->on_release = [&](Button&) { ++rel; };
    rt.tap(50, 50);
    EXPECT_EQ(got, (std::vector<Phase>{Phase::Began, Phase::Ended}));
    // With on_event set, the release is reported there alone and on_release is not called.
    EXPECT_EQ(rel, 0);
}

TEST(ScrollView, TakesASidewaysDragOverFromAChild) {
    Runtime rt;
    auto sv = ScrollView::make(rt.e(), &rt.e().sceneLayer(), 0, 100, 300, 60);
    // 900 points of content in a view of 300 leave a scroll range of 0 to 600.
    sv->setContentWidth(900);
    auto icon = box(sv->content(), 10, 5, 50, 50);
    int selected = 0;
    icon->on_touch = [&](TouchEvent& e) {
        // The icon holds the touch at first, so that it sees the movement and can decide whether
        // this is a selection or a scroll.
        if (e.phase == Phase::Began) rt.e().setFocus(icon, e.id);
        if (e.phase == Phase::Moved && std::abs(e.x - e.x_start) > 5) {
            // Hands the rest of the touch to the scroll view. The icon then gets no ended phase,
            // so it counts no selection.
            sv->takeFocus(e);
            return true;
        }
        if (e.phase == Phase::Ended) ++selected;
        return true;
    };
    // Steps of 5 points: the first is not more than 5, so the view takes over at the second, after
    // 10. The scroll still comes to the full 20, as the points moved before the takeover count
    // too.
    rt.drag(30, 130, 10, 130, 4);  // 20 points left
    EXPECT_EQ(selected, 0);
    EXPECT_NEAR(sv->scrollX(), 20, 1e-9);
    // Clamped at both ends.
    rt.drag(30, 130, 290, 130, 4);
    // 260 points to the right from a scroll of 20 would give -240; it stops at 0.
    EXPECT_NEAR(sv->scrollX(), 0, 1e-9);
    // A small movement still selects.
    rt.tap(30, 130);
    EXPECT_EQ(selected, 1);
    // Outside the clip the child takes nothing.
    sv->scrollTo(600);
    // Scrolled by 600, the icon lies at -590 to -540 across, far left of the view, so this tap
    // cannot reach it.
    rt.tap(30, 130);
    EXPECT_EQ(selected, 1);
}
