// The engine: one object that owns the display list, time, touch, scenes, audio, alerts and
// the device services. A backend feeds it input and draws what it holds.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/display.h"
#include "engine/tween.h"

namespace eng {

class Engine;

// Every engine event that a test or a script trace may want to see, as one line.
using TraceSink = std::function<void(const std::string&)>;

// ---- handles ----

struct AlertResult {
    bool dismissed = false;
    int index = 0;  // 1-based button chosen; 0 when dismissed
};

struct AlertHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// ---- scenes ---------------------------------------------------------------------------

enum class Effect { None, Fade, SlideLeft, SlideRight };
const char* effectName(Effect e);

// Scene parameters: named values, kept as text.
class Params {
  public:
    Params() = default;
    Params(std::initializer_list<std::pair<const std::string, std::string>> l) : v_(l) {}
    Params& set(const std::string& k, const std::string& val) {
        v_[k] = val;
        return *this;
    }
    Params& set(const std::string& k, int val) {
        v_[k] = std::to_string(val);
        return *this;
    }
    bool has(const std::string& k) const { return v_.count(k) != 0; }
    std::string get(const std::string& k, const std::string& def = "") const;
    int getInt(const std::string& k, int def = 0) const;
    const std::map<std::string, std::string>& all() const { return v_; }

  private:
    std::map<std::string, std::string> v_;
};

class Scene {
  public:
    virtual ~Scene() = default;
    virtual void sceneCreate(const Params&) {}
    virtual void sceneEnter(const Params&) {}
    virtual void sceneExit() {}
    virtual void sceneDestroy() {}

    const std::string& sceneName() const { return name_; }
    Group& view() { return *view_; }
    const std::shared_ptr<Group>& viewPtr() { return view_; }
    OwnerId owner() const { return owner_; }
    Engine& engine() { return *engine_; }

    // What the scene starts (tweens, timers, frame listeners, alerts) is owned by it and ends
    // when the scene is left or discarded, whichever comes first. A late answer of an alert
    // that ended so runs nothing.
    TweenHandle tween(const ObjPtr& o, const TweenTo& t, double ms, double delay = 0,
                      std::function<void()> done = {});
    TimerHandle timer(double ms, std::function<void(int)> fn, int repeat = 1);
    void onEnterFrame(std::function<void(double now)> fn);
    AlertHandle alert(const std::string& title, const std::string& message,
                      const std::vector<std::string>& buttons,
                      std::function<void(const AlertResult&)> callback);

  private:
    friend class Scenes;
    std::string name_;
    std::shared_ptr<Group> view_;
    OwnerId owner_ = kNoOwner;
    Engine* engine_ = nullptr;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class Scenes {
  public:
    explicit Scenes(Engine& e) : e_(e) {}
    void registerScene(const std::string& name, SceneFactory f);
    bool isRegistered(const std::string& name) const { return factories_.count(name) != 0; }
    // Builds the target if needed (its sceneCreate runs before this returns), leaves the
    // current scene (sceneExit), runs the transition, then calls the target's sceneEnter.
    void changeScene(const std::string& name, Effect effect, double ms, const Params& params = {});
    // Destroys a built scene and all it owns; a later change rebuilds it from scratch.
    void discardScene(const std::string& name);
    // Builds a scene without showing it.
    Scene* loadScene(const std::string& name, const Params& params = {});
    Scene* find(const std::string& name);
    bool isBuilt(const std::string& name) const { return built_.count(name) != 0; }
    const std::string& current() const { return current_; }
    // The scene shown before the current one (itself, when the current one was entered again).
    const std::string& previous() const { return previous_; }
    bool transitioning() const { return trans_.active; }
    // True while a fade runs: the scene coming in is the only one of the game's layers that
    // touches may reach, and it only once its fade is over (no scene takes touches during a
    // transition), so nothing of the scene going out, the overlay or what lies above it does.
    bool fading() const { return trans_.active && trans_.effect == Effect::Fade && trans_.ms > 0; }
    // The view of the scene a running transition brings in; null when none runs.
    const Group* incoming();
    // True while a change is being made: its target is being built or entered, or the scene
    // it leaves is leaving. A change asked for meanwhile waits until that change is done.
    bool changing() const { return changing_ > 0; }
    // Runs `fn` now, or, while a change is being made, once it is done. Only the last one
    // asked for during a change runs: the later change wins.
    void afterChange(std::function<void()> fn);
    void advance(double dt_ms);
    void finishTransition();
    // Shutdown: every built scene is destroyed; none is left, so no leave hook runs.
    void discardAll();
    // Scenes discarded during a handler are freed here, between events.
    void collect() { graveyard_.clear(); }
    // Told of every scene as it is discarded, after its sceneDestroy.
    std::function<void(Scene&)> on_discard;

  private:
    struct Transition {
        bool active = false;
        Effect effect = Effect::None;
        double ms = 0, elapsed = 0;
        std::string from, to;
        Params params;
    };
    void endTransition();
    void place(double progress);
    void leave(Scene& s);
    void destroy(const std::string& name, bool leaving);
    // Runs the change asked for during the last one, once no change is being made.
    void settle();
    Engine& e_;
    int changing_ = 0;
    std::function<void()> pending_;
    std::map<std::string, SceneFactory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> built_;
    std::vector<std::unique_ptr<Scene>> graveyard_;
    std::string current_, previous_;
    Transition trans_;
};

// ---- audio ----------------------------------------------------------------------------

class Audio {
  public:
    static constexpr int kChannels = 32;  // channel 1 is the music's; 2..32 for effects
    // One sound sounds on at most this many channels at once: a sound repeated quickly (a drag,
    // a key struck again and again) neither crowds every other sound out nor piles up past
    // full scale. Two, so that a copy still overlaps the one before it.
    static constexpr int kCopiesPerSound = 2;
    explicit Audio(Engine& e) : e_(e) {}
    // Music streams from its file; effects are decoded into memory. Returns a sound id >= 1.
    enum class Playback { Memory, Stream };
    int load(const std::string& path, Playback how);
    void play(int sound, int channel, int loops = 0);
    void stop(int channel);
    void rewind(int sound);
    bool isChannelActive(int channel) const;
    // The first channel from `from` up that is not in use, or 0 when all are busy.
    int findFreeChannel(int from = 2) const;
    // Where a new copy of `sound` goes: the channel of its oldest copy when it already sounds on
    // kCopiesPerSound channels from `from` up (as a key struck again damps its own string), else
    // the first free one; 0 when every channel is busy with other sounds.
    int channelFor(int sound, int from = 2) const;
    void setAmbient();

  private:
    void reportUnloaded(const std::string& path, bool found);
    struct Sound {
        std::string path;
        bool stream;
        int handle;
    };
    // What each channel was last given, and when, in the order of plays.
    struct Started {
        int sound = 0;
        std::uint64_t order = 0;
    };
    Engine& e_;
    std::vector<Sound> sounds_;
    Started started_[kChannels + 1] = {};
    std::uint64_t plays_ = 0;
};

// ---- alerts ---------------------------------------------------------------------------

// Alerts are drawn and driven by the engine, the same under every backend. Modal: while one
// shows, touches reach only its buttons.
class Alerts {
  public:
    explicit Alerts(Engine& e) : e_(e) {}
    // An alert with an owner closes, unanswered, when its owner is released (the scene that
    // asked is left, say); its callback then never runs.
    AlertHandle show(const std::string& title, const std::string& message,
                     const std::vector<std::string>& buttons,
                     std::function<void(const AlertResult&)> callback, OwnerId owner = kNoOwner);
    void dismiss(AlertHandle h);  // callback sees `dismissed`
    // Closes every alert of the owner without running its callback.
    void closeOwner(OwnerId owner);
    bool open() const { return !stack_.empty(); }
    bool isOpen(AlertHandle h) const;
    // Chooses button `index` (1-based) of the top alert, as a tap on it would.
    bool choose(int index);
    const std::string& topMessage() const;
    std::vector<std::string> topButtons() const;
    bool handleTouch(Phase phase, double x, double y);

  private:
    struct Item {
        std::uint64_t id;
        std::string title, message;
        std::vector<std::string> buttons;
        std::function<void(const AlertResult&)> cb;
        std::shared_ptr<Group> view;
        std::vector<std::shared_ptr<Rect>> hit;
        int pressed = -1;
        OwnerId owner = kNoOwner;
    };
    void build(Item& it);
    void close(std::uint64_t id, const AlertResult& r);
    bool chooseNow(int index);
    Engine& e_;
    std::vector<Item> stack_;
    std::uint64_t next_id_ = 1;
};

// ---- system services ------------------------------------------------------------------

class WebView {
  public:
    explicit WebView(Engine& e) : e_(e) {}
    // The filter is asked before every load; false stops the load.
    void open(double x, double y, double w, double h, const std::string& url,
              std::function<bool(const std::string&)> filter);
    // A navigation inside the page (a link followed); goes through the filter.
    void navigate(const std::string& url);
    void close();
    bool isOpen() const { return open_; }
    const std::string& url() const { return url_; }

  private:
    Engine& e_;
    bool open_ = false;
    double x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    std::string url_;
    std::function<bool(const std::string&)> filter_;
};

enum class Lifecycle { Start, Suspend, Resume, Exit };
enum class KeyPhase { Down, Up };

// ---- the engine -----------------------------------------------------------------------

// Splits a ':'-separated list of folders, dropping empty parts.
std::vector<std::string> splitPathList(const std::string& s);

class Engine {
  public:
    static constexpr double kWidth = 320, kHeight = 480;
    static constexpr double kFrameMs = 1000.0 / 60.0;

    Engine(Renderer& r, AudioOut& a, DeviceHost& d, AdService& ads, std::uint32_t seed = 1);
    ~Engine();

    // Layers, bottom to top: the scenes' views, the game's overlay, objects above the overlay,
    // the engine's own system objects (web panel, spinner), and the alerts.
    Group& root() { return *root_; }
    Group& sceneLayer() { return *scenes_layer_; }
    Group& overlayLayer() { return *overlay_layer_; }
    Group& topLayer() { return *top_layer_; }
    Group& alertLayer() { return *alert_layer_; }
    Group& systemLayer() { return *system_layer_; }

    Renderer& renderer() { return renderer_; }
    DeviceHost& device() { return device_; }
    AdService& ads() { return ads_; }
    AudioOut& audioOut() { return audio_out_; }

    Tweens tweens;
    Timers timers;
    Scenes scenes;
    Audio audio;
    Alerts alerts;
    WebView web;

    // One frame: timers, tweens, sprites, frame listeners, scene transitions.
    void frame(double dt_ms = kFrameMs);
    double now() const { return now_ms_; }
    void draw();

    // Input from the backend.
    void touch(Phase phase, double x, double y, int id = 0);
    // True when the game consumed the key; otherwise the system keeps its own behaviour.
    bool key(const std::string& key_name, KeyPhase phase);
    bool lifecycle(Lifecycle ev);

    // A focused object receives the rest of that touch, wherever the finger goes.
    void setFocus(const ObjPtr& obj, int touch_id);
    void clearFocus(int touch_id);
    DisplayObject* focus(int touch_id) const;
    // A held touch ends early: its object's handler gets phase Cancelled, and the rest of that
    // touch (its moves and its end) reaches nothing.
    void cancelTouch(int touch_id);
    void cancelTouches();
    // Cancels the held touches of the objects in `g`, and of every object that is no longer
    // shown (hidden, transparent or removed). Shown objects keep theirs.
    void cancelTouchesIn(const Group& g);
    void cancelHiddenTouches();
    // Cancels every held touch but those of the objects in `g` (all of them when `g` is null).
    void cancelTouchesOutside(const Group* g);
    // `cover` comes up over what is drawn beneath it: a touch held on such an object is
    // cancelled, and a tap begun on one is forgotten. Touches on `cover`, on what it holds and
    // on what is drawn above it go on.
    void cancelTouchesBeneath(const DisplayObject& cover);

    // A frame listener lives until its owner is released.
    void onEnterFrame(std::function<void(double now)> fn, OwnerId owner = kNoOwner);
    // Key and lifecycle handlers report true when they consumed the event.
    void setKeyHandler(std::function<bool(const std::string&, KeyPhase)> fn) {
        key_handler_ = std::move(fn);
    }
    void setLifecycleHandler(std::function<bool(Lifecycle)> fn) { life_handler_ = std::move(fn); }

    // Called with true before and false after each event from outside (a touch, a frame's
    // timers, tweens and listeners, a key, a lifecycle event, an alert answered), so that the
    // game can group what one event does.
    std::function<void(bool begin)> event_scope;
    // Runs `fn` as one such event.
    template <typename F>
    decltype(auto) asEvent(F&& fn) {
        struct Scope {
            Engine& e;
            explicit Scope(Engine& en) : e(en) {
                if (e.event_scope) e.event_scope(true);
            }
            ~Scope() {
                if (e.event_scope) e.event_scope(false);
            }
        } scope(*this);
        return fn();
    }

    OwnerId newOwner() { return next_owner_++; }
    // Cancels everything the owner holds: tweens, timers, frame listeners.
    void releaseOwner(OwnerId owner);

    // Device services.
    std::string platformName() const { return device_.platformName(); }
    std::string preferredLanguage() const { return device_.preferredLanguage(); }
    std::string documentsDir() const { return device_.documentsDir(); }
    bool openURL(const std::string& url);  // only http and https leave the game
    void quit();
    bool quitRequested() const { return quit_; }
    void setStatusBarHidden(bool h) { device_.setStatusBarHidden(h); }
    void setActivityIndicator(bool on);
    bool activityIndicator() const { return activity_; }

    // Resource files: the path is relative to the resource roots; absolute paths and ".." are
    // refused. Returns the first root's file that exists.
    std::optional<std::string> resourcePath(const std::string& rel) const;
    std::optional<std::string> readResource(const std::string& rel) const;

    // Uniform whole number from the closed range [lo, hi].
    int random(int lo, int hi);
    void seed(std::uint32_t s) { rng_.seed(s); }

    void console(const std::string& line);
    void trace(const std::string& line);
    void setTraceSink(TraceSink s) { trace_ = std::move(s); }

  private:
    friend class Scenes;
    friend class Alerts;
    void frameEvents(double dt_ms);
    void touchEvent(Phase phase, double x, double y, int id);
    void dispatch(Phase phase, double x, double y, int id);
    // What every event ends with, whatever kind it was.
    void afterEvent();
    bool onStage(const DisplayObject* o) const;
    static bool within(const DisplayObject& o, const Group* g);
    void collect(Group& g, double x, double y, std::vector<ObjPtr>& out, bool taps);

    Renderer& renderer_;
    AudioOut& audio_out_;
    DeviceHost& device_;
    AdService& ads_;
    std::shared_ptr<Group> root_, scenes_layer_, overlay_layer_, top_layer_, alert_layer_,
        system_layer_;
    std::shared_ptr<Custom> spinner_;
    double now_ms_ = 0;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    std::map<int, std::pair<double, double>> touch_start_;
    std::map<int, std::vector<std::weak_ptr<DisplayObject>>> tap_began_;
    std::set<int> cancelled_;  // touches whose rest goes nowhere
    struct Listener {
        std::function<void(double)> fn;
        OwnerId owner;
        bool dead = false;
    };
    std::vector<Listener> listeners_;
    std::function<bool(const std::string&, KeyPhase)> key_handler_;
    std::function<bool(Lifecycle)> life_handler_;
    OwnerId next_owner_ = 1;
    bool quit_ = false;
    bool activity_ = false;
    std::mt19937 rng_;
    TraceSink trace_;
};

}  // namespace eng
