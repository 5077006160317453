/*
 * Turns frames, touches and keys into events for the game and manages which scene is shown. A
 * frame moves the clock, then timers, tweens, sprites, listeners and the scene transition, in that
 * order. A touch goes to an open alert, else to the object that holds its focus, else to handlers
 * searched from the top down. What a scene starts through its helpers carries its owner id, so
 * leaving the scene ends it. Frame, touch and key events finish in afterEvent, which cancels
 * touches on objects no longer shown and collects discarded scenes.
 */
#include "engine/engine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace eng {

// ---- params ---------------------------------------------------------------------------

std::string Params::get(const std::string& k, const std::string& def) const {
    auto it = v_.find(k);
    return it == v_.end() ? def : it->second;
}

// stoi reads a leading number, so "12px" gives 12; text without one, or a number too big for int,
// gives the default.
int Params::getInt(const std::string& k, int def) const {
    auto it = v_.find(k);
    if (it == v_.end()) return def;
    try {
        return std::stoi(it->second);
    } catch (...) {
        return def;
    }
}

// ---- engine ---------------------------------------------------------------------------

Engine::Engine(Renderer& r, AudioOut& a, DeviceHost& d, AdService& ads, std::uint32_t seed)
    : scenes(*this),
      audio(*this),
      alerts(*this),
      web(*this),
      renderer_(r),
      audio_out_(a),
      device_(d),
      ads_(ads),
      rng_(seed) {
    // Insertion order is drawing order, so the layers stack as scenes, overlay, top, system and
    // alerts, and touches search them in reverse.
    root_ = newGroup();
    root_->name = "root";
    scenes_layer_ = newGroup(root_.get());
    scenes_layer_->name = "scenes";
    overlay_layer_ = newGroup(root_.get());
    overlay_layer_->name = "overlay";
    top_layer_ = newGroup(root_.get());
    top_layer_->name = "top";
    // Native alerts lie above the app's own views, the web panel and the spinner included.
    system_layer_ = newGroup(root_.get());
    system_layer_->name = "system";
    alert_layer_ = newGroup(root_.get());
    alert_layer_->name = "alerts";
    spinner_ = std::make_shared<Custom>();
    spinner_->tag = "spinner";
    spinner_->x = kWidth / 2;
    spinner_->y = kHeight / 2;
    spinner_->width = spinner_->height = 36;
    spinner_->visible = false;
    system_layer_->insert(spinner_);
}

Engine::~Engine() {
    // Scenes first: their destroy hooks may still touch the engine's parts.
    scenes.discardAll();
    scenes.collect();
}

namespace {
void advanceSprites(Group& g, double dt) {
    // Copy: an end handler may change the group.
    auto kids = g.children();
    for (auto& c : kids) {
        if (c->kind == Kind::Group)
            advanceSprites(static_cast<Group&>(*c), dt);
        else if (c->kind == Kind::Sprite)
            static_cast<Sprite&>(*c).advance(dt);
    }
}
}  // namespace

void Engine::frame(double dt_ms) {
    asEvent([&] { frameEvents(dt_ms); });
}

void Engine::frameEvents(double dt_ms) {
    now_ms_ += dt_ms;
    timers.advance(dt_ms);
    tweens.advance(dt_ms);
    advanceSprites(*root_, dt_ms);
    // Goes by index and calls a copy, because a listener may add others and make the vector move
    // its storage. One added during the loop runs in this same frame, since the size is read again
    // each time.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].dead) continue;
        auto fn = listeners_[i].fn;
        fn(now_ms_);
    }
    // Dead listeners are removed only here, after the loop, so that indexes stay valid while it
    // runs.
    std::erase_if(listeners_, [](const Listener& l) { return l.dead; });
    scenes.advance(dt_ms);
    audio_out_.advance(dt_ms);
    // 0.36 degrees per ms is one full turn a second.
    if (activity_) spinner_->rotation = std::fmod(now_ms_ * 0.36, 360.0);
    afterEvent();
}

void Engine::afterEvent() {
    cancelHiddenTouches();
    scenes.collect();
}

void Engine::onEnterFrame(std::function<void(double)> fn, OwnerId owner) {
    listeners_.push_back({std::move(fn), owner});
}

// Ends the tweens, timers, frame listeners and alerts of one owner. Listeners are only marked, as
// this may be called from inside the loop over them; kNoOwner is left alone, so work without an
// owner goes on.
void Engine::releaseOwner(OwnerId owner) {
    if (owner == kNoOwner) return;
    tweens.cancelOwner(owner);
    timers.cancelOwner(owner);
    for (auto& l : listeners_)
        if (l.owner == owner) l.dead = true;
    alerts.closeOwner(owner);
}

// ---- touch ----------------------------------------------------------------------------

void Engine::setFocus(const ObjPtr& obj, int id) {
    if (obj)
        focus_[id] = obj;
    else
        focus_.erase(id);
}

void Engine::clearFocus(int id) { focus_.erase(id); }

// Focus is held weakly and does not keep an object alive; null means either no focus or an object
// already gone.
DisplayObject* Engine::focus(int id) const {
    auto it = focus_.find(id);
    if (it == focus_.end()) return nullptr;
    return it->second.lock().get();
}

bool Engine::onStage(const DisplayObject* o) const {
    while (o && o->parent()) o = o->parent();
    return o == root_.get();
}

// Ends a focused touch early and tells its object with a Cancelled event at the point where the
// touch began. The id goes into cancelled_, so the finger's later moves and its release are
// ignored until it begins again. A touch without focus is not affected.
void Engine::cancelTouch(int id) {
    auto it = focus_.find(id);
    if (it == focus_.end()) return;
    ObjPtr f = it->second.lock();
    // All records of the touch are cleared before the handler runs, so a handler that cancels
    // touches again does not meet this one. `f` keeps the object alive meanwhile.
    focus_.erase(it);
    auto st = touch_start_.count(id) ? touch_start_[id] : std::make_pair(0.0, 0.0);
    cancelled_.insert(id);
    touch_start_.erase(id);
    tap_began_.erase(id);
    if (!f || !f->on_touch) return;
    TouchEvent ev{Phase::Cancelled, st.first, st.second, st.first, st.second, id, f.get()};
    // Called through a copy, since the handler may replace or clear the object's on_touch.
    auto h = f->on_touch;
    h(ev);
}

// The ids are gathered first because cancelTouch erases from focus_, which would break a loop over
// it. The variants below do the same.
void Engine::cancelTouches() {
    std::vector<int> ids;
    for (auto& [id, w] : focus_) ids.push_back(id);
    for (int id : ids) cancelTouch(id);
}

void Engine::cancelTouchesIn(const Group& g) {
    std::vector<int> ids;
    for (auto& [id, w] : focus_) {
        ObjPtr f = w.lock();
        const DisplayObject* o = f.get();
        while (o && o != &g) o = o->parent();
        // A non-null `o` means the walk up from the focused object met `g`. Touches whose object
        // is gone are ended as well.
        if (!f || o) ids.push_back(id);
    }
    for (int id : ids) cancelTouch(id);
    cancelHiddenTouches();
}

// The object counts as within itself; a null group holds nothing, so cancelTouchesOutside(nullptr)
// ends every focused touch.
bool Engine::within(const DisplayObject& o, const Group* g) {
    for (const DisplayObject* p = &o; g && p; p = p->parent())
        if (p == g) return true;
    return false;
}

void Engine::cancelTouchesOutside(const Group* g) {
    std::vector<int> ids;
    for (auto& [id, w] : focus_) {
        ObjPtr f = w.lock();
        if (!f || !within(*f, g)) ids.push_back(id);
    }
    for (int id : ids) cancelTouch(id);
}

void Engine::cancelTouchesBeneath(const DisplayObject& cover) {
    std::vector<int> ids;
    for (auto& [id, w] : focus_)
        if (ObjPtr f = w.lock(); f && drawsBeneath(*f, cover)) ids.push_back(id);
    for (int id : ids) cancelTouch(id);
    // Taps waiting for their release are dropped without an event: an object now covered must not
    // fire when the finger lifts.
    for (auto& [id, began] : tap_began_)
        std::erase_if(began, [&](const std::weak_ptr<DisplayObject>& w) {
            ObjPtr t = w.lock();
            return !t || drawsBeneath(*t, cover);
        });
}

void Engine::cancelHiddenTouches() {
    if (focus_.empty()) return;  // runs after every frame: no work while nothing is held
    std::vector<int> ids;
    for (auto& [id, w] : focus_) {
        ObjPtr f = w.lock();
        // Both tests are needed: an object removed from the tree can still have its visible flag
        // set, and a hidden one can still be on the stage.
        if (!f || !f->shown() || !onStage(f.get())) ids.push_back(id);
    }
    for (int id : ids) cancelTouch(id);
}

// Collects, topmost first, the shown objects under (x, y) that have a handler.
void Engine::collect(Group& g, double x, double y, std::vector<ObjPtr>& out, bool taps) {
    const auto& kids = g.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const ObjPtr& c = *it;
        if (!c->visible || c->alpha <= 0) continue;
        // These two checks shut whole layers to the search while scenes change. The system and
        // alert layers stay open.
        if (c.get() == scenes_layer_.get() && scenes.transitioning()) continue;
        if (scenes.fading() && (c.get() == overlay_layer_.get() || c.get() == top_layer_.get()))
            continue;
        if (c->kind == Kind::Group) {
            auto& cg = static_cast<Group&>(*c);
            if (cg.clip) {
                // Points outside a clipped group reach none of its children.
                Affine inv;
                if (!cg.worldTransform().invert(inv)) continue;
                double lx, ly;
                inv.apply(x, y, lx, ly);
                if (lx < cg.clip_x || ly < cg.clip_y || lx > cg.clip_x + cg.clip_w ||
                    ly > cg.clip_y + cg.clip_h)
                    continue;
            }
            // Children lie over their group, so they are collected before the group itself. `taps`
            // picks which of the two handlers an object must have.
            collect(cg, x, y, out, taps);
            bool has = taps ? bool(c->on_tap) : bool(c->on_touch);
            if (has && c->hits(x, y)) out.push_back(c);
            continue;
        }
        bool has = taps ? bool(c->on_tap) : bool(c->on_touch);
        if (has && c->hits(x, y)) out.push_back(c);
    }
}

void Engine::touch(Phase phase, double x, double y, int id) {
    asEvent([&] { touchEvent(phase, x, y, id); });
}

void Engine::touchEvent(Phase phase, double x, double y, int id) {
    // An open alert takes every touch, and nothing beneath it sees any phase.
    if (alerts.open()) {
        alerts.handleTouch(phase, x, y);
        afterEvent();
        return;
    }
    dispatch(phase, x, y, id);
    afterEvent();
}

// Sends one phase of a finger's touch. A focused object with a handler gets it alone, and the
// touch then ends without a tap; otherwise on_touch handlers are tried from the top until one
// returns true or takes the focus, and after that taps are matched.
void Engine::dispatch(Phase phase, double x, double y, int id) {
    if (phase == Phase::Began) {
        // A new touch starts afresh, whatever the last one of its finger left behind.
        focus_.erase(id);
        cancelled_.erase(id);
    } else if (cancelled_.count(id)) {
        // The release uses up the mark, so the finger's next touch is not swallowed.
        if (phase == Phase::Ended || phase == Phase::Cancelled) cancelled_.erase(id);
        return;
    }
    if (phase == Phase::Began) touch_start_[id] = {x, y};
    // A move or release with no recorded beginning takes its own point as the start.
    auto st = touch_start_.count(id) ? touch_start_[id] : std::make_pair(x, y);
    if (phase == Phase::Ended || phase == Phase::Cancelled) touch_start_.erase(id);
    if (auto it = focus_.find(id); it != focus_.end()) {
        ObjPtr f = it->second.lock();
        if (f && scenes.fading() && !within(*f, scenes.incoming())) {
            // Held since before the fade began: it ends here, with nothing done.
            cancelTouch(id);
            // cancelTouch has just marked this id; as the finger is already up, no later phase
            // would clear the mark.
            if (phase == Phase::Ended || phase == Phase::Cancelled) cancelled_.erase(id);
            return;
        }
        // Released before the handler runs, so the handler finds the touch over and may set a new
        // focus.
        if (phase == Phase::Ended || phase == Phase::Cancelled) focus_.erase(id);
        if (f && f->on_touch) {
            TouchEvent ev{phase, x, y, st.first, st.second, id, f.get()};
            auto h = f->on_touch;
            h(ev);
            return;
        }
        if (f) return;
    }
    std::vector<ObjPtr> cands;
    collect(*root_, x, y, cands, false);
    TouchEvent ev{phase, x, y, st.first, st.second, id, nullptr};
    for (auto& c : cands) {
        // A handler earlier in this dispatch may have hidden or removed it.
        if (!c->shown() || (c->parent() == nullptr && c != root_)) continue;
        ev.target = c.get();
        auto h = c->on_touch;
        if (h(ev)) break;
        if (focus_.count(id)) break;  // a handler took the touch
    }
    // Taps: a began and an ended on the same object.
    if (phase == Phase::Began) {
        std::vector<ObjPtr> taps;
        collect(*root_, x, y, taps, true);
        auto& v = tap_began_[id];
        v.clear();
        // The objects are kept as weak pointers, so a press does not keep them alive until the
        // release.
        for (auto& t : taps) v.push_back(t);
    } else if (phase == Phase::Ended || phase == Phase::Cancelled) {
        auto began = std::move(tap_began_[id]);
        tap_began_.erase(id);
        if (phase == Phase::Cancelled) return;
        std::vector<ObjPtr> taps;
        collect(*root_, x, y, taps, true);
        for (auto& t : taps) {
            // Pressing on A and releasing on B taps neither: B was not under the press, and A is
            // not under the release. Where several match, the topmost is tried first and the first
            // to return true ends the search.
            bool was =
                std::any_of(began.begin(), began.end(),
                            [&](const std::weak_ptr<DisplayObject>& w) { return w.lock() == t; });
            if (!was || !t->shown()) continue;
            TouchEvent tev{Phase::Ended, x, y, st.first, st.second, id, t.get()};
            auto h = t->on_tap;
            if (h(tev)) break;
        }
    }
}

// The result says whether the handler used the key; without a handler it is false.
bool Engine::key(const std::string& key_name, KeyPhase phase) {
    return asEvent([&] {
        bool used = key_handler_ && key_handler_(key_name, phase);
        afterEvent();
        return used;
    });
}

bool Engine::lifecycle(Lifecycle ev) {
    return asEvent([&] { return life_handler_ && life_handler_(ev); });
}

// ---- device services ------------------------------------------------------------------

bool Engine::openURL(const std::string& url) {
    auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), ::tolower);
    // The url must have something after "://": with the colon at index 4, 7 characters are refused
    // and 8 pass. The scheme is compared in lower case, but the url is handed on as given. A
    // missing colon leaves the scheme empty, so the test stops before it computes with npos.
    if ((scheme != "http" && scheme != "https") || url.size() <= colon + 3 ||
        url.compare(colon, 3, "://") != 0) {
        console("openURL refused: " + url);
        return false;
    }
    trace("url " + url);
    device_.openURL(url);
    return true;
}

void Engine::quit() {
    quit_ = true;
    device_.quit();
}

void Engine::setActivityIndicator(bool on) {
    activity_ = on;
    spinner_->visible = on;
    device_.setActivityIndicator(on);
}

// Empty parts are dropped, so "a::b:" gives a and b.
std::vector<std::string> splitPathList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ':'))
        if (!part.empty()) out.push_back(part);
    return out;
}

std::optional<std::string> Engine::resourcePath(const std::string& rel) const {
    // Names must be relative with forward slashes. The test for ".." is on plain text, so a name
    // such as "a..b" is refused too.
    if (rel.empty() || rel[0] == '/' || rel.find("..") != std::string::npos ||
        rel.find('\\') != std::string::npos)
        return std::nullopt;
    // Roots are tried in order and the first regular file wins, so an earlier root overrides a
    // later one; a folder of that name is passed over.
    for (const auto& root : device_.resourceRoots()) {
        std::string p = root + "/" + rel;
        struct stat st {};
        if (stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return p;
    }
    return std::nullopt;
}

// An empty file gives an empty string; nullopt means it was not found or could not be opened.
std::optional<std::string> Engine::readResource(const std::string& rel) const {
    auto p = resourcePath(rel);
    if (!p) return std::nullopt;
    std::ifstream f(*p, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Both ends are included and may come in either order: random(5, 2) draws from 2 to 5. Draws share
// one generator, so adding or reordering calls changes the later results for a given seed.
int Engine::random(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    std::uniform_int_distribution<int> d(lo, hi);
    return d(rng_);
}

void Engine::console(const std::string& line) { trace("console " + line); }

void Engine::trace(const std::string& line) {
    if (trace_) trace_(line);
}

// ---- scenes ---------------------------------------------------------------------------

const char* effectName(Effect e) {
    switch (e) {
        case Effect::None:
            return "none";
        case Effect::Fade:
            return "fade";
        case Effect::SlideLeft:
            return "slideLeft";
        case Effect::SlideRight:
            return "slideRight";
    }
    return "none";
}

// This and the three helpers below need engine_ and owner_, which loadScene sets only after the
// factory returns, so a scene's constructor cannot use them; sceneCreate is the earliest place.
TweenHandle Scene::tween(const ObjPtr& o, const TweenTo& t, double ms, double delay,
                         std::function<void()> done) {
    return engine_->tweens.to(o, t, ms, delay, std::move(done), owner_);
}

TimerHandle Scene::timer(double ms, std::function<void(int)> fn, int repeat) {
    return engine_->timers.after(ms, std::move(fn), repeat, owner_);
}

void Scene::onEnterFrame(std::function<void(double)> fn) {
    engine_->onEnterFrame(std::move(fn), owner_);
}

AlertHandle Scene::alert(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons,
                         std::function<void(const AlertResult&)> callback) {
    return engine_->alerts.show(title, message, buttons, std::move(callback), owner_);
}

void Scenes::registerScene(const std::string& name, SceneFactory f) {
    factories_[name] = std::move(f);
}

Scene* Scenes::find(const std::string& name) {
    auto it = built_.find(name);
    return it == built_.end() ? nullptr : it->second.get();
}

// Builds a scene once and keeps it hidden. When it is already built, the same scene is returned
// and `params` is not used.
Scene* Scenes::loadScene(const std::string& name, const Params& params) {
    if (auto* s = find(name)) return s;
    auto f = factories_.find(name);
    if (f == factories_.end()) {
        e_.console("no scene named " + name);
        return nullptr;
    }
    auto sc = f->second();
    sc->name_ = name;
    sc->engine_ = &e_;
    sc->owner_ = e_.newOwner();
    sc->view_ = newGroup(&e_.sceneLayer());
    sc->view_->name = name;
    sc->view_->visible = false;
    Scene* raw = sc.get();
    // Stored before sceneCreate runs, so a lookup of this name from inside it finds the scene
    // instead of building a second one.
    built_[name] = std::move(sc);
    raw->sceneCreate(params);
    return raw;
}

void Scenes::leave(Scene& s) {
    // The exit hook runs first, so whatever it starts under the scene's owner is released with the
    // rest. The owner id stays the same for later visits, but work begun in sceneCreate does not
    // come back, as that runs once per build.
    s.sceneExit();
    // What the scene started ends with its visit, and the touches it holds end with it.
    e_.releaseOwner(s.owner_);
    e_.cancelTouchesIn(*s.view_);
}

// Removes a built scene. `leaving` is false when everything is torn down, and then sceneExit is
// not called, only sceneDestroy.
void Scenes::destroy(const std::string& name, bool leaving) {
    auto it = built_.find(name);
    if (it == built_.end()) return;
    // A transition that names this scene is ended while the scene still exists, because place()
    // and endTransition() look it up. That can call sceneEnter, hence the second lookup.
    if (trans_.active && (trans_.to == name || trans_.from == name)) finishTransition();
    it = built_.find(name);  // entering may have discarded it already
    if (it == built_.end()) return;
    std::unique_ptr<Scene> sc = std::move(it->second);
    // Out of the map before its hooks run, so that a lookup from them no longer finds it.
    built_.erase(it);
    if (current_ == name) {
        if (leaving) leave(*sc);
        previous_ = name;  // a scene discarded to be entered again was still the one shown
        current_.clear();
    }
    sc->sceneDestroy();
    // Released again after the hook, which also covers a scene that was loaded but never shown,
    // and anything sceneDestroy started.
    e_.releaseOwner(sc->owner_);
    e_.cancelTouchesIn(*sc->view_);
    if (on_discard) on_discard(*sc);
    sc->view_->removeSelf();
    // Freed between events: a handler of this scene may still be on the stack.
    graveyard_.push_back(std::move(sc));
}

void Scenes::discardScene(const std::string& name) { destroy(name, true); }

void Scenes::discardAll() {
    // Pending work and the transition are dropped first, so destroying scenes one by one cannot
    // enter or start another.
    pending_ = nullptr;
    trans_.active = false;
    std::vector<std::string> names;
    for (auto& [n, s] : built_) names.push_back(n);
    for (auto& n : names) destroy(n, false);
}

// Runs `fn` at once, or after the change now in progress. There is one pending slot, shared with
// changeScene, so a later request replaces an earlier one.
void Scenes::afterChange(std::function<void()> fn) {
    if (!fn) return;
    if (changing_ > 0) {
        pending_ = std::move(fn);
        return;
    }
    fn();
}

void Scenes::settle() {
    while (changing_ == 0 && pending_) {
        // Whatever was asked for during the change finds it finished, entered included.
        if (trans_.active) {
            finishTransition();
            // Entering a scene may have replaced or used up the pending request, so the conditions
            // are tested again.
            continue;
        }
        // Moved out before the call, since the request may itself store a new one for the next
        // round of the loop.
        auto next = std::move(pending_);
        pending_ = nullptr;
        next();
    }
}

// Loads the target if needed, leaves the old scene and starts the transition. sceneEnter waits for
// the transition's end, even with no effect. Changing to the scene already shown does not leave
// it, but it is entered again.
void Scenes::changeScene(const std::string& name, Effect effect, double ms, const Params& params) {
    if (changing_ > 0) {
        pending_ = [this, name, effect, ms, params] { changeScene(name, effect, ms, params); };
        return;
    }
    // The running transition ends first; a change its scene asks for on entering runs before
    // this one, which, asked for later, wins.
    if (trans_.active) finishTransition();
    if (!factories_.count(name)) {
        e_.console("no scene named " + name);
        return;
    }
    // From here to the matching decrement, changes asked for by sceneCreate, sceneExit or
    // cancelled touches are stored and run by settle().
    ++changing_;
    std::string from = current_;
    Scene* target = find(name);
    if (!target) target = loadScene(name, params);
    if (!target) {
        --changing_;
        settle();
        return;
    }
    if (!from.empty()) {
        if (Scene* old = find(from); old && from != name) leave(*old);
        previous_ = from;
    }
    current_ = name;
    e_.trace(std::string("scene ") + name + " " + effectName(effect) + " " +
             std::to_string(static_cast<int>(ms)));
    target->view_->visible = true;
    target->view_->toFront();
    trans_ = Transition{true, effect, ms, 0, from == name ? "" : from, name, params};
    // A length of 0 makes the next advance() finish the transition at once.
    if (effect == Effect::None || ms <= 0) trans_.ms = 0;
    // Sets the starting pose now, so a frame drawn before the first advance() does not show the
    // new scene in its final place.
    place(0);
    // A fade hands touches to no one but the scene coming in: what is held elsewhere ends.
    if (fading()) e_.cancelTouchesOutside(target->view_.get());
    --changing_;
    settle();
}

// Poses both views for progress p from 0 to 1. The scene in trans_.to must still be built.
void Scenes::place(double p) {
    Scene* to = find(trans_.to);
    Scene* from = trans_.from.empty() ? nullptr : find(trans_.from);
    auto& tv = *to->view_;
    switch (trans_.effect) {
        case Effect::Fade:
            // Out over the first half, in over the second.
            if (from) from->view_->alpha = p < 0.5 ? 1.0 - p * 2 : 0.0;
            // At p = 0.25 the old scene has alpha 0.5 and the new one 0; at p = 0.75 the old has 0
            // and the new 0.5. With no old scene the new one simply has alpha p.
            tv.alpha = p < 0.5 ? 0.0 : (p >= 1.0 ? 1.0 : (p - 0.5) * 2);
            if (!from) tv.alpha = p >= 1.0 ? 1.0 : p;
            break;
        case Effect::SlideLeft:
            // At p = 0.25 the new scene starts 0.75 of a width to the right and the old one is
            // 0.25 of a width off to the left, so their edges stay together.
            tv.x = p >= 1.0 ? 0.0 : Engine::kWidth * (1.0 - p);
            if (from) from->view_->x = -Engine::kWidth * p;
            break;
        case Effect::SlideRight:
            tv.x = p >= 1.0 ? 0.0 : -Engine::kWidth * (1.0 - p);
            if (from) from->view_->x = Engine::kWidth * p;
            break;
        case Effect::None:
            break;
    }
}

void Scenes::advance(double dt_ms) {
    if (!trans_.active) return;
    trans_.elapsed += dt_ms;
    // The small margin keeps rounding in the summed steps from costing an extra frame. A length of
    // 0 passes here too, so the division below never sees it.
    if (trans_.elapsed + 1e-6 >= trans_.ms) {
        endTransition();
        return;
    }
    place(trans_.elapsed / trans_.ms);
}

const Group* Scenes::incoming() {
    if (!trans_.active) return nullptr;
    Scene* to = find(trans_.to);
    return to ? to->view_.get() : nullptr;
}

void Scenes::finishTransition() {
    if (trans_.active) endTransition();
}

void Scenes::endTransition() {
    place(1.0);
    Transition t = trans_;
    trans_.active = false;
    // The old view is hidden and put back to its normal pose, because the same scene may be shown
    // again without being rebuilt.
    if (Scene* from = t.from.empty() ? nullptr : find(t.from)) {
        from->view_->visible = false;
        from->view_->x = 0;
        from->view_->alpha = 1;
    }
    Scene* to = find(t.to);
    if (!to) return;
    to->view_->alpha = 1;
    to->view_->x = 0;
    // A change asked for inside sceneEnter waits until the hook has returned, and settle() then
    // runs it.
    ++changing_;
    to->sceneEnter(t.params);
    --changing_;
    settle();
}

}  // namespace eng
