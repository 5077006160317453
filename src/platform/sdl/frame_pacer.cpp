/*
 * Turns clock readings into a debt of milliseconds, which due pays off in whole frames and
 * sleepAfter waits out.
 */
#include "platform/sdl/frame_pacer.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng::sdl {

int FramePacer::due(double now_ms) {
    owed_ += std::clamp(now_ms - last_, 0.0, kMaxGapMs);
    last_ = now_ms;
    int n = 0;
    while (owed_ + kSlackMs >= Engine::kFrameMs && n < kMaxFramesPerPass) {
        owed_ -= Engine::kFrameMs;
        ++n;
    }
    if (owed_ + kSlackMs >= Engine::kFrameMs) owed_ = 0;  // too far behind: drop, do not race
    return n;
}

int FramePacer::sleepAfter(double now_ms) const {
    // With owed_ at 0 and no time spent, this is 16.67 - 2 = 14.67, so 15 ms.
    const double until = Engine::kFrameMs - kSlackMs - owed_ - std::max(0.0, now_ms - last_);
    return until > 0 ? static_cast<int>(std::ceil(until)) : 0;
}

void FramePacer::rest(double now_ms) {
    last_ = now_ms;
    owed_ = 0;
}

}  // namespace eng::sdl
