// The desktop run: one SDL window showing the canvas, its input fed to the engine, the frame
// loop at 60 fps, and screenshots for tests.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_renderer.h"

namespace eng::sdl {

struct SdlOptions {
    std::string lang;                    // empty: the system's first preferred language
    std::string platform = "Android";    // "Android" (it has the back key) or "iOS"
    std::string data_dir;                // empty: SDL's preference folder for the game
    std::vector<std::string> resources;  // searched in this order
    std::string screenshot;              // write the canvas to this PNG at `at_ms`, then exit
    double at_ms = 0;
    int window_w = 0, window_h = 0;  // 0: 640 x 960, shrunk to fit the screen
    std::uint32_t seed = 1;
    RendererSettings fonts;
};

// The language of the system's first preferred locale ("" when it has none).
std::string systemLanguage();

// The clock the window's loop runs by: real time and sleeps in the program, a test's own.
struct LoopClock {
    std::function<double()> now_ms;
    std::function<void(int ms)> sleep;        // between passes
    std::function<void(int ms)> wait_events;  // while suspended: until an event, or that long
};
LoopClock realClock();

class SdlApp {
  public:
    explicit SdlApp(const SdlOptions& o);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    bool ok() const { return engine_ != nullptr; }
    const std::string& error() const { return error_; }
    Engine& engine() { return *engine_; }
    SdlRenderer& renderer() { return *renderer_; }
    SdlAudio& audio() { return *audio_; }
    SdlDevice& device() { return device_; }
    SDL_Window* window() const { return window_; }
    bool suspended() const { return suspended_; }

    // One SDL event in the engine's terms: touches in canvas points, the back key, lifecycle.
    void handleEvent(const SDL_Event& ev);
    void pollEvents();
    // False once the window was closed or the game asked to quit.
    bool running() const { return !closed_ && !engine_->quitRequested(); }
    // Draws the engine's display list into the back buffer (not presented).
    void drawFrame();
    void present() {
        SDL_RenderPresent(sdl_renderer_);
        ++presents_;
    }
    long presents() const { return presents_; }
    bool saveScreenshot(const std::string& file);
    // Runs frames until the window closes or the game quits; returns the exit status. A picture
    // is drawn and presented only after the game stepped or the window needs it again.
    int run() { return run(realClock()); }
    int run(const LoopClock& clock);

  private:
    void suspend();
    void resume();
    void close();
    void touchAt(Phase phase, double cx, double cy, int id);
    int fingerId(SDL_FingerID f, bool create);
    CanvasMap windowMap() const;
    // After the user resized or maximised the window: back to the canvas's shape.
    void keepWindowShape(bool maximised);
    int runScreenshot();

    SdlOptions opts_;
    std::string error_;
    bool sdl_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    SdlDevice device_;
    NullAdService ads_;
    std::unique_ptr<Engine> engine_;
    bool mouse_down_ = false;
    std::map<SDL_FingerID, int> fingers_;
    bool suspended_ = false, closed_ = false;
    bool redraw_ = true;  // the window lost its picture (shown, exposed, resized, reset)
    long presents_ = 0;
    int shape_w_ = 0, shape_h_ = 0;  // the window's size as last kept
};

// Opens the window, lets `boot` build the first scene on the engine, then runs the loop.
int runSdl(const SdlOptions& opts, const std::function<void(Engine&)>& boot);

}  // namespace eng::sdl
