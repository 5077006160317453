// One engine frame over a busy display list: timers, tweens, frame listeners, sprites and the
// hit-test of one touch. Target: under 0.05 ms per frame.
#include <benchmark/benchmark.h>

#include "platform/headless/headless.h"

using namespace eng;

namespace {

void BM_EngineFrame(benchmark::State& st) {
    headless::Runtime rt;
    auto& e = rt.e();
    std::vector<std::shared_ptr<Rect>> tweened;
    // 300 objects in nested groups, a few sprites, a hotspot with a handler at the bottom.
    auto hot = newRect(&e.sceneLayer(), 160, 240, 320, 480);
    hot->on_touch = [](TouchEvent&) { return true; };
    for (int g = 0; g < 10; ++g) {
        auto grp = newGroup(&e.sceneLayer());
        for (int i = 0; i < 29; ++i) {
            if (i % 10 == 0) {
                auto s = std::make_shared<Sprite>();
                s->sequences["run"] = {{1, 2, 3, 4, 5, 6}, 600, 0};
                s->setSequence("run");
                s->play();
                grp->insert(s);
                continue;
            }
            auto r = newRect(grp.get(), i * 10.0, g * 40.0, 30, 30);
            if (i % 5 == 1 && tweened.size() < 50) tweened.push_back(r);
        }
    }
    e.timers.after(
        100, [](int) {}, 0);
    e.onEnterFrame([](double) {});
    // Each tween starts again when it ends, so 50 are always running.
    std::function<void(const std::shared_ptr<Rect>&)> restart =
        [&](const std::shared_ptr<Rect>& r) {
            e.tweens.to(r, TweenTo{.x = r->x + 5, .alpha = r->alpha > 0.75 ? 0.5 : 1.0}, 500, 0,
                        [&restart, r] { restart(r); });
        };
    for (auto& r : tweened) restart(r);
    int frame = 0;
    for (auto _ : st) {
        e.frame(Engine::kFrameMs);
        e.touch(frame % 2 ? Phase::Moved : Phase::Began, 100, 200);
        ++frame;
    }
    e.touch(Phase::Ended, 100, 200);
    st.counters["tweens"] = static_cast<double>(e.tweens.count());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
