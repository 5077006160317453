/*
 * Stands in for screen, sound and clock in a headless run. The renderer turns draw calls into a
 * list of boxes, the audio logs its calls and works out from its own clock which channels are
 * busy, and Runtime feeds touches to the engine and steps it by whole frames of fixed length. Time
 * passes only through frames, which wait, tap and drag all use.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>

namespace eng::headless {

void NullRenderer::add(Kind k, const std::string& w, const DisplayObject& o, const Affine& m,
                       double a) {
    if (!record) return;
    // All four corners are mapped because a rotation or a negative scale can make any of them the
    // outermost. A 10 by 20 box moved by (5, 5) is listed as 5, 5 to 15, 25.
    double xs[4], ys[4];
    m.apply(0, 0, xs[0], ys[0]);
    m.apply(o.width, 0, xs[1], ys[1]);
    m.apply(0, o.height, xs[2], ys[2]);
    m.apply(o.width, o.height, xs[3], ys[3]);
    drawn.push_back({k, w, *std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                     *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4), a});
}

void NullRenderer::drawImage(const Image& i, const Affine& m, double a) {
    add(Kind::Image, i.path, i, m, a);
}
// The frame number is dropped: an entry tells which sheet was drawn, not which frame of it.
void NullRenderer::drawSpriteFrame(const Sprite& s, int, const Affine& m, double a) {
    add(Kind::Sprite, s.sheet, s, m, a);
}
void NullRenderer::drawRect(const Rect& r, const Affine& m, double a) {
    add(Kind::Rect, "", r, m, a);
}
void NullRenderer::drawText(const Text& t, const std::vector<std::string>&, double, const Affine& m,
                            double a) {
    add(Kind::Text, t.text, t, m, a);
}
void NullRenderer::drawCustom(const Custom& c, const Affine& m, double a) {
    add(Kind::Custom, c.tag, c, m, a);
}

// Handles count from 1, so 0 is never valid. Loading the same path twice gives two handles.
int RecordingAudio::load(const std::string& path, bool stream) {
    handles_.emplace_back(path, stream);
    return static_cast<int>(handles_.size());
}

double RecordingAudio::lengthOf(const std::string& path) const {
    // The first match in the map's sorted order wins: with keys "a.mp3" and "ha.mp3", a path
    // ending in "ha.mp3" gets the length of "a.mp3". The size test keeps the subtraction from
    // wrapping round.
    for (const auto& [end, ms] : length_ms)
        if (path.size() >= end.size() &&
            path.compare(path.size() - end.size(), end.size(), end) == 0)
            return ms;
    return default_length_ms;
}

// A handle that load never gave is still logged, with an empty path.
void RecordingAudio::play(int handle, int channel, int loops) {
    std::string path = handle >= 1 && handle <= static_cast<int>(handles_.size())
                           ? handles_[static_cast<size_t>(handle - 1)].first
                           : "";
    calls.push_back({"play", path, channel, loops});
    if (loops < 0)
        busy_until_[channel] = -1;
    else
        busy_until_[channel] = now_ + lengthOf(path) * (loops + 1);
}

void RecordingAudio::stop(int channel) {
    calls.push_back({"stop", "", channel, 0});
    busy_until_.erase(channel);
}

void RecordingAudio::rewind(int handle) {
    std::string path = handle >= 1 && handle <= static_cast<int>(handles_.size())
                           ? handles_[static_cast<size_t>(handle - 1)].first
                           : "";
    calls.push_back({"rewind", path, 0, 0});
}

bool RecordingAudio::busy(int channel) const {
    auto it = busy_until_.find(channel);
    if (it == busy_until_.end()) return false;
    // The small margin lets a sound count as finished when summed frame times fall a rounding
    // error short of its end.
    return it->second < 0 || it->second > now_ + 1e-6;
}

void Runtime::frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(Engine::kFrameMs);
}

void Runtime::wait(double ms) {
    // Whole frames only; the remainder is carried so that waits add up exactly.
    owed_ += ms;
    // Two waits of 1.5 frames run 1 frame and then 2. The 1e-9 stops a quotient just under a whole
    // number from losing a frame.
    int n = static_cast<int>(std::floor(owed_ / Engine::kFrameMs + 1e-9));
    owed_ -= n * Engine::kFrameMs;
    frames(n);
}

// The frame in between lets the engine run once with the finger down. No frame follows the
// release, so what it starts moves on only with later frames.
void Runtime::tap(double x, double y, int id) {
    engine->touch(Phase::Began, x, y, id);
    frames(1);
    engine->touch(Phase::Ended, x, y, id);
    touched();
}

void Runtime::drag(double x0, double y0, double x1, double y1, int steps, int id) {
    engine->touch(Phase::Began, x0, y0, id);
    // With 5 steps from 0 to 100 the moves land on 20, 40, 60, 80 and 100, over 6 frames in all.
    // With 0 steps there is no move and no division.
    for (int i = 1; i <= steps; ++i) {
        frames(1);
        engine->touch(Phase::Moved, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, id);
    }
    frames(1);
    engine->touch(Phase::Ended, x1, y1, id);
    touched();
}

}  // namespace eng::headless
