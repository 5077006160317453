// Linear tweens of an object's x, y, alpha, rotation and scale, advanced by the frame loop.
// A tween maps progress 0..1 to values; the manager only moves time. A cancelled tween never
// completes; a tween whose object has gone is dropped silently.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.h"

namespace eng {

using OwnerId = std::uint32_t;
constexpr OwnerId kNoOwner = 0;  // lives for the whole run

struct TweenTo {
    std::optional<double> x, y, alpha, rotation, xscale, yscale;
};

struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Tweens {
  public:
    TweenHandle to(const ObjPtr& obj, const TweenTo& to, double time_ms, double delay_ms = 0,
                   std::function<void()> on_complete = {}, OwnerId owner = kNoOwner);
    void cancel(TweenHandle h);
    void pause(TweenHandle h);
    void resume(TweenHandle h);
    bool running(TweenHandle h) const;  // exists and not yet completed or cancelled
    bool paused(TweenHandle h) const;
    void cancelOwner(OwnerId owner);
    void cancelObject(const DisplayObject* obj);
    void advance(double dt_ms);
    size_t count() const { return items_.size(); }

  private:
    struct Item {
        std::uint64_t id;
        std::weak_ptr<DisplayObject> obj;
        TweenTo target, from;
        double time, delay, elapsed = 0;
        bool started = false, paused = false, dead = false;
        std::function<void()> on_complete;
        OwnerId owner;
    };
    Item* find(std::uint64_t id);
    const Item* find(std::uint64_t id) const;
    std::vector<Item> items_;
    std::vector<Item> added_;  // tweens made while advancing join after the pass
    bool advancing_ = false;
    std::uint64_t next_id_ = 1;
};

struct TimerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Timers {
  public:
    // Fires after delay_ms, `repeat` times (0: forever), every delay_ms. The callback gets the
    // count of this firing, from 1.
    TimerHandle after(double delay_ms, std::function<void(int)> fn, int repeat = 1,
                      OwnerId owner = kNoOwner);
    void cancel(TimerHandle h);
    void pause(TimerHandle h);
    void resume(TimerHandle h);
    bool running(TimerHandle h) const;
    void cancelOwner(OwnerId owner);
    void advance(double dt_ms);
    size_t count() const { return items_.size(); }

  private:
    struct Item {
        std::uint64_t id;
        double delay, elapsed = 0;
        int repeat, fired = 0;
        bool paused = false, dead = false;
        std::function<void(int)> fn;
        OwnerId owner;
    };
    std::vector<Item> items_;
    std::vector<Item> added_;
    bool advancing_ = false;
    std::uint64_t next_id_ = 1;
};

}  // namespace eng
