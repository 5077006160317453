// The window's pacing on a simulated clock: whatever a present does, the game steps 60 frames a
// second, a picture is drawn only for a frame stepped, and the loop sleeps between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "platform/sdl/frame_pacer.h"

using eng::Engine;
using eng::sdl::FramePacer;

namespace {

struct Display {
    const char* name;
    double refresh_hz;  // a present waits for the next refresh; 0: it returns at once
    double work_ms;     // a game frame's cost
    double oversleep_ms;
};

struct Tally {
    int passes = 0, frames = 0, draws = 0, most_in_a_pass = 0;
    double slept_ms = 0;
};

// The window's loop, as SdlApp::run makes it, on a clock that only the simulation moves.
Tally simulate(const Display& d, double seconds, double stall_at_ms = -1, double stall_ms = 0) {
    double t = 1000;  // any start
    const double end = t + seconds * 1000;
    FramePacer pacer(t);
    Tally n;
    while (t < end) {
        ++n.passes;
        if (stall_at_ms >= 0 && t - 1000 >= stall_at_ms) {
            t += stall_ms;
            stall_at_ms = -1;
        }
        const int due = pacer.due(t);
        t += due * d.work_ms;
        n.frames += due;
        n.most_in_a_pass = std::max(n.most_in_a_pass, due);
        if (due > 0) {
            ++n.draws;
            if (d.refresh_hz > 0) {
                const double period = 1000 / d.refresh_hz;
                t = (std::floor(t / period) + 1) * period;
            }
        }
        if (int ms = pacer.sleepAfter(t)) {
            t += ms + d.oversleep_ms;
            n.slept_ms += ms;
        }
        t += 0.01;  // the pass's own cost
    }
    return n;
}

}  // namespace

TEST(FramePacer, SixtyFramesASecondWhateverThePresentDoes) {
    const Display displays[] = {
        {"presents return at once (offscreen, vsync off)", 0, 0.2, 0},
        {"presents return at once, sleeps overshoot", 0, 0.2, 0.9},
        {"a 60 Hz display that waits", 60, 0.2, 0},
        {"a 59.94 Hz display that waits", 59.94, 0.2, 0},
        {"a 144 Hz display that waits", 144, 0.2, 0.3},
        {"heavy frames", 0, 9, 0.5},
    };
    for (const auto& d : displays) {
        SCOPED_TRACE(d.name);
        const Tally n = simulate(d, 10);
        // The game's clock keeps to real time, a frame or so at most either way.
        EXPECT_NEAR(n.frames, 600, 2);
        // No picture without a frame stepped: at most about 60 presents a second.
        EXPECT_LE(n.draws, n.frames);
        EXPECT_GE(n.draws, d.refresh_hz > 0 && d.refresh_hz < 60 ? 590 : 598);
        // No spinning: about one pass a frame, and the rest of the time asleep unless the
        // display's own wait fills it.
        EXPECT_LE(n.passes, n.frames + 10);
        if (d.refresh_hz == 0) {
            EXPECT_GT(n.slept_ms, 10000 - n.frames * (d.work_ms + 1.0));
        }
    }
}

TEST(FramePacer, BehindItCatchesUpAFewFramesThenDrops) {
    // Frames that cost more than a frame: a few are stepped a pass, the rest dropped, never a
    // backlog that grows.
    const Tally slow = simulate({"slower than real time", 0, 25, 0}, 10);
    EXPECT_EQ(slow.most_in_a_pass, FramePacer::kMaxFramesPerPass);
    EXPECT_LT(slow.frames, 600);
    EXPECT_LT(slow.slept_ms, 20);  // the first pass only
    // A stall of five seconds (a debugger, a laptop lid): one short catch-up, then on as before.
    const Tally stalled = simulate({"stalled once", 0, 0.2, 0}, 10, 3000, 5000);
    EXPECT_EQ(stalled.most_in_a_pass, FramePacer::kMaxFramesPerPass);
    EXPECT_LE(stalled.frames, 300 + FramePacer::kMaxFramesPerPass + 2);
    // Coming back from a rest owes nothing.
    FramePacer p(0);
    EXPECT_EQ(p.due(1000), FramePacer::kMaxFramesPerPass);
    p.rest(60000);
    EXPECT_EQ(p.due(60000 + Engine::kFrameMs / 2), 0);
    EXPECT_EQ(p.sleepAfter(60000 + Engine::kFrameMs / 2),
              static_cast<int>(std::ceil(Engine::kFrameMs / 2 - FramePacer::kSlackMs)));
    EXPECT_EQ(p.due(60000 + Engine::kFrameMs), 1);
    // A clock that steps back counts as no time.
    EXPECT_EQ(p.due(50000), 0);
}
