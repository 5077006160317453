// The headless backend: a virtual clock, injected input, no pixels. Fully deterministic.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"

namespace eng::headless {

// Counts what would be drawn; tests may read the last frame's draw list.
class NullRenderer : public Renderer {
  public:
    struct Drawn {
        Kind kind;
        std::string what;  // path, text or tag
        double x0, y0, x1, y1, alpha;
    };
    bool record = false;
    std::vector<Drawn> drawn;
    void beginFrame() override { drawn.clear(); }
    void drawImage(const Image& i, const Affine& m, double a) override;
    void drawSpriteFrame(const Sprite& s, int, const Affine& m, double a) override;
    void drawRect(const Rect& r, const Affine& m, double a) override;
    void drawText(const Text& t, const std::vector<std::string>& lines, double, const Affine& m,
                  double a) override;
    void drawCustom(const Custom& c, const Affine& m, double a) override;
    // The list names what is drawn, not what a clip hides: a clip adds no entry.
    void pushClip(const Affine&, double, double) override {}
    void popClip() override {}

  private:
    void add(Kind k, const std::string& w, const DisplayObject& o, const Affine& m, double a);
};

// Channels are busy for a sound's assumed length on the virtual clock.
class RecordingAudio : public AudioOut {
  public:
    struct Call {
        std::string what;  // "play", "stop", "rewind"
        std::string path;
        int channel, loops;
    };
    std::vector<Call> calls;
    double default_length_ms = 1000;
    std::map<std::string, double> length_ms;  // by file name ending, e.g. "haken.mp3"
    bool ambient = false;

    int load(const std::string& path, bool stream) override;
    void play(int handle, int channel, int loops) override;
    void stop(int channel) override;
    void rewind(int handle) override;
    bool busy(int channel) const override;
    void setAmbient() override { ambient = true; }
    void advance(double dt_ms) override { now_ += dt_ms; }

  private:
    double lengthOf(const std::string& path) const;
    std::vector<std::pair<std::string, bool>> handles_;
    std::map<int, double> busy_until_;  // channel -> time; < 0 forever
    double now_ = 0;
};

class HeadlessDevice : public DeviceHost {
  public:
    std::string platform = "Android";
    std::string language = "en";
    std::string documents = "/tmp";
    std::vector<std::string> resources;
    std::vector<std::string> opened_urls;
    std::vector<std::string> web_loads;
    bool web_open = false, quit_called = false, status_hidden = false, activity = false;

    std::string platformName() const override { return platform; }
    std::string preferredLanguage() const override { return language; }
    std::string documentsDir() const override { return documents; }
    std::vector<std::string> resourceRoots() const override { return resources; }
    void openURL(const std::string& url) override { opened_urls.push_back(url); }
    void quit() override { quit_called = true; }
    void setStatusBarHidden(bool h) override { status_hidden = h; }
    void setActivityIndicator(bool on) override { activity = on; }
    void webLoad(const std::string& url, double, double, double, double) override {
        web_open = true;
        web_loads.push_back(url);
    }
    void webClose() override { web_open = false; }
};

// Everything a headless run needs, in one object.
struct Runtime {
    NullRenderer renderer;
    RecordingAudio audio;
    HeadlessDevice device;
    NullAdService ads;
    std::unique_ptr<Engine> engine;

    explicit Runtime(std::uint32_t seed = 1) {
        engine = std::make_unique<Engine>(renderer, audio, device, ads, seed);
    }
    Engine& e() { return *engine; }
    // Advances the virtual clock by whole frames covering `ms`.
    void wait(double ms);
    void frames(int n);
    void tap(double x, double y, int id = 0);
    void down(double x, double y, int id = 0) { engine->touch(Phase::Began, x, y, id); }
    void move(double x, double y, int id = 0) { engine->touch(Phase::Moved, x, y, id); }
    void up(double x, double y, int id = 0) {
        engine->touch(Phase::Ended, x, y, id);
        touched();
    }
    void drag(double x0, double y0, double x1, double y1, int steps = 5, int id = 0);
    // Called when a touch made here has ended (a tap, a drag, an up), when set: for tests that
    // look at the game between any two touches.
    std::function<void()> after_touch;
    void touched() {
        if (after_touch) after_touch();
    }

  private:
    double owed_ = 0;
};

}  // namespace eng::headless
