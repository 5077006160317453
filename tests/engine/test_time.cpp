/*
 * Runs tweens, timers and sprite sequences on the headless runtime's virtual clock, so that end
 * times can be checked to the millisecond. Each test builds its own Runtime, starts its work,
 * moves time on with wait and then reads the object or what the callbacks recorded. The callbacks
 * write to locals captured by reference, so nothing is recorded until a wait lets them run.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless.h"

using namespace eng;
using eng::headless::Runtime;

TEST(Tween, ExactTargetsAndCompletionOrderOnTheVirtualClock) {
    Runtime rt;
    auto r = newRect(&rt.e().sceneLayer(), 0, 0, 10, 10);
    r->alpha = 0;
    std::vector<std::string> done;
    rt.e().tweens.to(r, TweenTo{.x = 100}, 500, 0,
                     [&] { done.push_back("x@" + std::to_string(int(rt.e().now()))); });
    // The delay comes before the duration: 200 + 300 ms ends at 500, together with the x tween.
    rt.e().tweens.to(r, TweenTo{.alpha = 1}, 300, 200,
                     [&] { done.push_back("a@" + std::to_string(int(rt.e().now()))); });
    rt.wait(250);
    // 250 of 500 ms is halfway to 100; the tolerance leaves room for the frame step.
    EXPECT_NEAR(r->x, 50, 2);
    EXPECT_GT(r->alpha, 0);
    rt.wait(250);
    EXPECT_EQ(r->x, 100);    // exactly
    EXPECT_EQ(r->alpha, 1);  // exactly
    // Both end in the frame at 500 ms, in the order they were made.
    EXPECT_EQ(done, (std::vector<std::string>{"x@500", "a@500"}));
}

TEST(Tween, PauseInDelayAndResume) {
    Runtime rt;
    auto r = newRect(&rt.e().sceneLayer(), 0, 0, 10, 10);
    bool fin = false;
    auto h = rt.e().tweens.to(r, TweenTo{.y = 60}, 100, 200, [&] { fin = true; });
    // Stops halfway through the 200 ms delay, so 100 ms of it must be left after the resume.
    rt.wait(100);
    rt.e().tweens.pause(h);
    // Far longer than delay and duration together, so a pause that did not hold would show in y.
    rt.wait(1000);
    EXPECT_EQ(r->y, 0);
    EXPECT_TRUE(rt.e().tweens.paused(h));
    rt.e().tweens.resume(h);
    rt.wait(100);  // the rest of the delay
    EXPECT_EQ(r->y, 0);
    rt.wait(100);
    EXPECT_EQ(r->y, 60);
    EXPECT_TRUE(fin);
    EXPECT_FALSE(rt.e().tweens.running(h));
}

TEST(Tween, CancelledNeverCompletesAndGoneObjectIsDropped) {
    Runtime rt;
    auto r = newRect(&rt.e().sceneLayer(), 0, 0, 10, 10);
    int fin = 0;
    auto h = rt.e().tweens.to(r, TweenTo{.x = 10}, 100, 0, [&] { ++fin; });
    rt.wait(50);
    rt.e().tweens.cancel(h);
    rt.wait(200);
    EXPECT_EQ(fin, 0);
    // Cancelling at 50 of 100 ms leaves x part of the way and does not jump to the target.
    EXPECT_LT(r->x, 10);
    {
        // No parent holds this rectangle and the test's own pointer ends with the block, so the
        // tween finds its object gone.
        auto tmp = newRect(nullptr, 0, 0, 1, 1);
        rt.e().tweens.to(tmp, TweenTo{.x = 10}, 100, 0, [&] { ++fin; });
    }
    rt.wait(200);
    EXPECT_EQ(fin, 0);
    // A completion that starts the next tween and cancels another in the same frame.
    TweenHandle h2;
    rt.e().tweens.to(r, TweenTo{.x = 0}, 100, 0, [&] {
        // h2 is captured by reference and assigned below, before any wait, so it is set by the
        // time this runs. The x tween was made first and therefore completes first.
        rt.e().tweens.cancel(h2);  // later in the same pass: it must not complete
        rt.e().tweens.to(r, TweenTo{.x = 20}, 100, 0, [&] { fin += 10; });
    });
    h2 = rt.e().tweens.to(r, TweenTo{.y = 5}, 100, 0, [&] { ++fin; });
    rt.wait(300);
    // Only the chained tween adds its 10; 11 would mean that the cancelled y tween completed as
    // well.
    EXPECT_EQ(fin, 10);
    EXPECT_EQ(r->x, 20);
}

TEST(Tween, ScaleGrowsAboutTheAnchor) {
    Runtime rt;
    auto r = newRect(&rt.e().sceneLayer(), 100, 100, 20, 20);
    r->anchor_x = 0;
    r->anchor_y = 1;  // bottom-left stays put
    rt.e().tweens.to(r, TweenTo{.xscale = 2, .yscale = 2}, 100);
    rt.wait(100);
    double x0, y0, x1, y1;
    auto m = r->worldTransform();
    // Local (0,0) is the top-left corner and (width, height) the bottom-right. Doubling 20 to 40
    // about the bottom-left moves the right edge to 140 and the top to 60.
    m.apply(0, 0, x0, y0);
    m.apply(r->width, r->height, x1, y1);
    EXPECT_DOUBLE_EQ(x0, 100);
    EXPECT_DOUBLE_EQ(y1, 100);
    EXPECT_DOUBLE_EQ(x1, 140);
    EXPECT_DOUBLE_EQ(y0, 60);
}

TEST(Timer, RepeatsCountsAndCancels) {
    Runtime rt;
    std::vector<int> got;
    auto h = rt.e().timers.after(
        100, [&](int n) { got.push_back(n); }, 3);
    rt.wait(1000);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(rt.e().timers.running(h));
    got.clear();
    // Declared before the call so that the callback can cancel its own timer through the
    // reference.
    TimerHandle forever;
    forever = rt.e().timers.after(
        50,
        [&](int n) {
            got.push_back(n);
            // A count of 0 sets no limit: without this, 1000 ms would give about 20 calls.
            if (n == 4) rt.e().timers.cancel(forever);
        },
        0);
    rt.wait(1000);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Timer, OwnerReleaseCancelsTimersTweensAndListeners) {
    Runtime rt;
    auto o = rt.e().newOwner();
    int n = 0;
    auto r = newRect(&rt.e().sceneLayer(), 0, 0, 1, 1);
    rt.e().timers.after(
        100, [&](int) { ++n; }, 1, o);
    rt.e().tweens.to(
        r, TweenTo{.x = 5}, 100, 0, [&] { ++n; }, o);
    rt.e().onEnterFrame([&](double) { ++n; }, o);
    // Released before the clock moves. The scene still holds the rectangle, so the silence comes
    // from the owner and not from a lost object.
    rt.e().releaseOwner(o);
    rt.wait(500);
    EXPECT_EQ(n, 0);
}

TEST(Sprite, SequenceEndsAfterItsTimeAndCanRestartFromItsEnd) {
    Runtime rt;
    auto s = std::make_shared<Sprite>();
    // Four entries share 400 ms, 100 ms each, so 150 ms falls in the second one.
    s->sequences["logo"] = {{1, 2, 3, 3}, 400, 1};
    s->sequences["one"] = {{9}, 100, 1};
    rt.e().sceneLayer().insert(s);
    std::vector<std::string> ends;
    s->on_end = [&](Sprite& sp) {
        ends.push_back(sp.sequence() + "@" + std::to_string(int(rt.e().now() + 0.5)));
        // Only "logo" starts a successor; "one" has to stop, or isPlaying would stay true. Its end
        // at 500 shows that the restart began at 400 with no frame lost.
        if (sp.sequence() == "logo") {
            sp.setSequence("one");
            sp.play();
        }
    };
    s->setSequence("logo");
    s->play();
    rt.wait(150);
    EXPECT_EQ(s->currentFrame(), 2);
    rt.wait(250);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], "logo@400");
    rt.wait(100);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1], "one@500");
    EXPECT_FALSE(s->isPlaying());
}
