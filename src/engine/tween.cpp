/*
 * Moves object properties and fires timed callbacks as advance feeds in elapsed milliseconds. Both
 * classes follow one scheme: cancelling only marks an item dead, and items made by a callback wait
 * in added_, so items_ neither grows nor shifts while advance walks it by index. At the end of the
 * pass dead items are erased and the waiting ones join, to get their first time on the next
 * advance.
 */
#include "engine/tween.h"

#include <algorithm>

namespace eng {

namespace {
// Slack for rounding, in milliseconds or as a fraction of progress: ten steps of 0.1 add up to
// just under 1.
constexpr double kEps = 1e-6;

// Fills `from` only where the target has a value, which is what lets applyAt dereference it under
// the same tests.
void capture(const DisplayObject& o, const TweenTo& t, TweenTo& from) {
    if (t.x) from.x = o.x;
    if (t.y) from.y = o.y;
    if (t.alpha) from.alpha = o.alpha;
    if (t.rotation) from.rotation = o.rotation;
    if (t.xscale) from.xscale = o.xscale;
    if (t.yscale) from.yscale = o.yscale;
}

// Returns b itself at the end, since a + (b - a) can round to something else.
double lerp(double a, double b, double p) { return p >= 1.0 ? b : a + (b - a) * p; }

void applyAt(DisplayObject& o, const TweenTo& from, const TweenTo& t, double p) {
    if (t.x) o.x = lerp(*from.x, *t.x, p);
    if (t.y) o.y = lerp(*from.y, *t.y, p);
    if (t.alpha) o.alpha = lerp(*from.alpha, *t.alpha, p);
    if (t.rotation) o.rotation = lerp(*from.rotation, *t.rotation, p);
    if (t.xscale) o.xscale = lerp(*from.xscale, *t.xscale, p);
    if (t.yscale) o.yscale = lerp(*from.yscale, *t.yscale, p);
}
}  // namespace

TweenHandle Tweens::to(const ObjPtr& obj, const TweenTo& target, double time_ms, double delay_ms,
                       std::function<void()> on_complete, OwnerId owner) {
    Item it{next_id_++, obj,   target, {},    std::max(0.0, time_ms), std::max(0.0, delay_ms),
            0,          false, false,  false, std::move(on_complete), owner};
    (advancing_ ? added_ : items_).push_back(std::move(it));
    return TweenHandle{next_id_ - 1};
}

// Dead items are skipped, so a handle to a finished or cancelled tween acts on nothing.
Tweens::Item* Tweens::find(std::uint64_t id) {
    for (auto& i : items_)
        if (i.id == id && !i.dead) return &i;
    for (auto& i : added_)
        if (i.id == id && !i.dead) return &i;
    return nullptr;
}

const Tweens::Item* Tweens::find(std::uint64_t id) const {
    return const_cast<Tweens*>(this)->find(id);
}

void Tweens::cancel(TweenHandle h) {
    if (auto* i = find(h.id)) i->dead = true;
}
void Tweens::pause(TweenHandle h) {
    if (auto* i = find(h.id)) i->paused = true;
}
void Tweens::resume(TweenHandle h) {
    if (auto* i = find(h.id)) i->paused = false;
}
bool Tweens::running(TweenHandle h) const { return find(h.id) != nullptr; }
bool Tweens::paused(TweenHandle h) const {
    auto* i = find(h.id);
    return i && i->paused;
}

// kNoOwner is an ordinary value here: passing it cancels the tweens made without an owner.
void Tweens::cancelOwner(OwnerId owner) {
    for (auto& i : items_)
        if (i.owner == owner) i.dead = true;
    for (auto& i : added_)
        if (i.owner == owner) i.dead = true;
}

void Tweens::cancelObject(const DisplayObject* obj) {
    for (auto* v : {&items_, &added_})
        for (auto& i : *v)
            if (i.obj.lock().get() == obj) i.dead = true;
}

void Tweens::advance(double dt_ms) {
    advancing_ = true;
    // Index loop: completions may add tweens (to added_) or cancel others (dead flag).
    for (size_t k = 0; k < items_.size(); ++k) {
        Item& it = items_[k];
        if (it.dead || it.paused) continue;
        auto obj = it.obj.lock();
        if (!obj) {
            it.dead = true;
            continue;
        }
        it.elapsed += dt_ms;
        if (!it.started) {
            // The start values are read only once the delay is over, so moves made meanwhile are
            // respected. Time past the delay counts: with a delay of 50 and a time of 200, a first
            // step of 60 leaves 10, a progress of 0.05.
            if (it.elapsed + kEps < it.delay) continue;
            it.started = true;
            it.elapsed -= it.delay;
            capture(*obj, it.target, it.from);
        }
        // A zero time jumps straight to the target.
        double p = it.time <= 0 ? 1.0 : it.elapsed / it.time;
        if (p + kEps >= 1.0) p = 1.0;
        if (p < 0) p = 0;
        applyAt(*obj, it.from, it.target, p);
        if (p >= 1.0) {
            // Marked before the callback, in which running already answers false for this tween.
            it.dead = true;
            auto done = std::move(it.on_complete);
            if (done) done();  // `it` may be invalid from here on
        }
    }
    advancing_ = false;
    std::erase_if(items_, [](const Item& i) { return i.dead; });
    for (auto& a : added_)
        if (!a.dead) items_.push_back(std::move(a));
    added_.clear();
}

// A negative delay becomes 0, and a negative repeat becomes 0, which means forever.
TimerHandle Timers::after(double delay_ms, std::function<void(int)> fn, int repeat, OwnerId owner) {
    Item it{next_id_++, std::max(0.0, delay_ms), 0,    std::max(0, repeat), 0, false,
            false,      std::move(fn),           owner};
    (advancing_ ? added_ : items_).push_back(std::move(it));
    return TimerHandle{next_id_ - 1};
}

void Timers::cancel(TimerHandle h) {
    for (auto* v : {&items_, &added_})
        for (auto& i : *v)
            if (i.id == h.id) i.dead = true;
}
void Timers::pause(TimerHandle h) {
    for (auto* v : {&items_, &added_})
        for (auto& i : *v)
            if (i.id == h.id) i.paused = true;
}
void Timers::resume(TimerHandle h) {
    for (auto* v : {&items_, &added_})
        for (auto& i : *v)
            if (i.id == h.id) i.paused = false;
}
bool Timers::running(TimerHandle h) const {
    for (auto* v : {&items_, &added_})
        for (auto& i : *v)
            if (i.id == h.id && !i.dead) return true;
    return false;
}
void Timers::cancelOwner(OwnerId owner) {
    for (auto* v : {&items_, &added_})
        for (auto& i : *v)
            if (i.owner == owner) i.dead = true;
}

void Timers::advance(double dt_ms) {
    advancing_ = true;
    for (size_t k = 0; k < items_.size(); ++k) {
        if (items_[k].dead || items_[k].paused) continue;
        items_[k].elapsed += dt_ms;
        // A long frame may owe several firings of a short repeating timer.
        while (!items_[k].dead && items_[k].elapsed + kEps >= items_[k].delay) {
            Item& it = items_[k];
            // Subtracting keeps the remainder: a delay of 10 and a step of 35 fire three times and
            // leave 5 towards the next.
            it.elapsed -= it.delay;
            int n = ++it.fired;
            if (it.repeat != 0 && n >= it.repeat) it.dead = true;
            auto fn = it.fn;  // copy: the callback may cancel or add timers
            if (fn) fn(n);
            // With a zero delay elapsed never shrinks, so an endless timer would never leave the
            // loop; this way it fires once per advance.
            if (items_[k].delay <= 0) break;
        }
    }
    advancing_ = false;
    std::erase_if(items_, [](const Item& i) { return i.dead; });
    for (auto& a : added_)
        if (!a.dead) items_.push_back(std::move(a));
    added_.clear();
}

}  // namespace eng
