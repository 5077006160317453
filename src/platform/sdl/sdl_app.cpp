/*
 * Opens the window, builds the engine on its renderer, audio and device, and drives it from SDL
 * events and a clock. Each pass of the loop polls events, which become touches, keys, lifecycle
 * calls or flags, then steps the frames that are due, draws at most once and sleeps. Suspension
 * stops the stepping but not the repainting. A screenshot run takes another path: it steps a
 * virtual clock to a set time, draws once and saves the picture.
 */
#include "platform/sdl/sdl_app.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/sdl/frame_pacer.h"

namespace eng::sdl {

namespace {
constexpr int kDefaultW = 640, kDefaultH = 960;
// Room left for the window's title bar when the default window is fitted to the screen.
constexpr int kDecorationH = 40;
}  // namespace

std::string systemLanguage() {
    std::string lang;
    // The whole list is released with one SDL_free, so the language is copied out first. A
    // locale's country is a separate field and is not used.
    if (SDL_Locale* l = SDL_GetPreferredLocales()) {
        if (l[0].language) lang = l[0].language;
        SDL_free(l);
    }
    return lang;
}

// A step that fails fatally sets error_ and returns before engine_ is made. Since ok() tests
// engine_, such an app counts as failed, and the destructor releases only the parts that were
// created.
SdlApp::SdlApp(const SdlOptions& o) : opts_(o) {
    // One finger is one stream: no mouse events made from touches, nor touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL: ") + SDL_GetError();
        return;
    }
    sdl_ = true;
    const bool shot = !opts_.screenshot.empty();
    int w = kDefaultW, h = kDefaultH;
    if (opts_.window_w > 0 && opts_.window_h > 0) {
        w = opts_.window_w;
        h = opts_.window_h;
    } else if (!shot) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            fitWindow(kDefaultW, kDefaultH, usable.w, usable.h - kDecorationH, w, h);
    }
    window_ = SDL_CreateWindow("Ostrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("window: ") + SDL_GetError();
        return;
    }
    // The size granted may differ from the size asked for. This one is what keepWindowShape passes
    // on as the previous size at the first resize.
    SDL_GetWindowSize(window_, &shape_w_, &shape_h_);
    // A screenshot is drawn by the software renderer: the same pixels on every machine.
    Uint32 flags =
        shot ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    sdl_renderer_ = SDL_CreateRenderer(window_, -1, flags);
    // Where no accelerated renderer can be made, the software one is tried before giving up.
    if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_renderer_) {
        error_ = std::string("renderer: ") + SDL_GetError();
        return;
    }

    renderer_ = std::make_unique<SdlRenderer>(sdl_renderer_, opts_.fonts);
    audio_ = std::make_unique<SdlAudio>();
    device_.platform = opts_.platform;
    device_.language = opts_.lang.empty() ? systemLanguage() : opts_.lang;
    device_.resources = opts_.resources;
    std::string data_problem;
    if (!opts_.data_dir.empty()) {
        // Passing an error_code keeps a failure from throwing. The message is held until the
        // engine exists, because it goes to the engine's console.
        std::error_code ec;
        std::filesystem::create_directories(opts_.data_dir, ec);
        if (ec) data_problem = "cannot make " + opts_.data_dir + ": " + ec.message();
        device_.documents = opts_.data_dir;
    } else if (char* p = SDL_GetPrefPath("ostrel", "ostrel")) {
        device_.documents = p;
        SDL_free(p);
        // SDL's preference path ends in a separator, which is cut off here; a lone "/" is kept.
        while (device_.documents.size() > 1 && device_.documents.back() == '/')
            device_.documents.pop_back();
    }
    if (shot) {
        // A test run leaves the browser alone.
        device_.open_url = [this](const std::string& url) {
            // engine_ is read when the callback runs, so the callback can be set before the engine
            // is built.
            engine_->console("browser not opened for a screenshot: " + url);
            return true;
        };
    }

    // The backends must exist before the engine that is given them, and the attach calls then hand
    // the finished engine to the renderer and the device.
    engine_ = std::make_unique<Engine>(*renderer_, *audio_, device_, ads_, opts_.seed);
    renderer_->attach(*engine_);
    device_.attach(*engine_);
    engine_->setTraceSink([](const std::string& line) {
        // Other trace lines are dropped. The prefix is 8 characters long, so "console hello"
        // prints "hello".
        if (line.rfind("console ", 0) != 0) return;
        std::printf("%s\n", line.c_str() + 8);
        std::fflush(stdout);
    });
    if (!audio_->isOpen())
        engine_->console("audio unavailable, playing silence: " + audio_->openError());
    if (!data_problem.empty()) engine_->console(data_problem);
}

SdlApp::~SdlApp() {
    // The engine's scenes may still use the backends as they go.
    engine_.reset();
    // renderer_ was built on sdl_renderer_, so it goes first; the SDL renderer then goes before
    // its window.
    renderer_.reset();
    audio_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // SDL is shut down entirely only when no subsystem is left, so one started elsewhere in
        // the process keeps running.
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
}

// The size is read on each call, so the mapping follows a resize. It is in window units rather
// than pixels, matching mouse coordinates on a high-DPI display.
CanvasMap SdlApp::windowMap() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return CanvasMap{double(w), double(h)};
}

void SdlApp::keepWindowShape(bool maximised) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    int max_w = 0, max_h = 0;
    SDL_Rect usable;
    int display = SDL_GetWindowDisplayIndex(window_);
    // An unknown display index falls back to display 0. If the bounds cannot be read, max_w and
    // max_h stay 0.
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) == 0) {
        max_w = usable.w;
        max_h = usable.h - kDecorationH;
    }
    int nw = w, nh = h;
    if (maximised) {
        // A maximised window takes the screen's shape; the largest window of the canvas's own
        // shape takes its place, in the middle of the screen.
        SDL_RestoreWindow(window_);
        if (max_w > 0 && max_h > 0)
            keepShape(max_w, max_h, 0, 0, max_w, max_h, nw, nh);
        else
            keepShape(w, h, 0, 0, 0, 0, nw, nh);
    } else {
        keepShape(w, h, shape_w_, shape_h_, max_w, max_h, nw, nh);
    }
    shape_w_ = nw;
    shape_h_ = nh;
    // When the shape is already right the window is left alone, so the resize does not feed
    // itself. After a maximise the size is set regardless: w and h were read before the restore
    // and say nothing about the restored window.
    if (nw != w || nh != h || maximised) SDL_SetWindowSize(window_, nw, nh);
    if (maximised) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlApp::touchAt(Phase phase, double cx, double cy, int id) {
    engine_->touch(phase, cx, cy, id);
}

// With create false an unknown finger gives -1, and the caller drops the event. If fingers 1 and 2
// are down and 1 lifts, the next press gets 1 again while 2 keeps its number.
int SdlApp::fingerId(SDL_FingerID f, bool create) {
    if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The mouse is touch 0; fingers take the smallest free number from 1.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& p) { return p.second == id; }))
        ++id;
    fingers_[f] = id;
    return id;
}

// Losing focus and being minimised can both arrive for one action, and the guard makes the second
// do nothing. Audio is paused after the engine has handled Suspend, so a sound started there is
// paused too.
void SdlApp::suspend() {
    if (suspended_ || closed_) return;
    suspended_ = true;
    engine_->lifecycle(Lifecycle::Suspend);
    audio_->pauseAll(true);
}

void SdlApp::resume() {
    if (!suspended_ || closed_) return;
    suspended_ = false;
    // Reverse order of suspend: the channels run again before the engine handles Resume.
    audio_->pauseAll(false);
    engine_->lifecycle(Lifecycle::Resume);
}

// Exit is sent once, even when a window close is followed by SDL_QUIT. Once closed_ is set,
// suspend and resume do nothing.
void SdlApp::close() {
    if (closed_) return;
    closed_ = true;
    engine_->lifecycle(Lifecycle::Exit);
}

void SdlApp::handleEvent(const SDL_Event& ev) {
    double cx = 0, cy = 0;
    const bool shot = !opts_.screenshot.empty();
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                mouse_down_)
                break;
            mouse_down_ = true;
            windowMap().windowToCanvas(ev.button.x, ev.button.y, cx, cy);
            touchAt(Phase::Began, cx, cy, 0);
            break;
        case SDL_MOUSEMOTION:
            // Motion with no button held is hovering, which has no counterpart in touches.
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
            windowMap().windowToCanvas(ev.motion.x, ev.motion.y, cx, cy);
            touchAt(Phase::Moved, cx, cy, 0);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                !mouse_down_)
                break;
            mouse_down_ = false;
            windowMap().windowToCanvas(ev.button.x, ev.button.y, cx, cy);
            touchAt(Phase::Ended, cx, cy, 0);
            break;
        case SDL_FINGERDOWN:
            // Finger positions come as fractions of the window, so no window size is needed here,
            // unlike for the mouse.
            normalisedToCanvas(ev.tfinger.x, ev.tfinger.y, cx, cy);
            touchAt(Phase::Began, cx, cy, fingerId(ev.tfinger.fingerId, true));
            break;
        case SDL_FINGERMOTION: {
            int id = fingerId(ev.tfinger.fingerId, false);
            if (id < 0) break;
            normalisedToCanvas(ev.tfinger.x, ev.tfinger.y, cx, cy);
            touchAt(Phase::Moved, cx, cy, id);
            break;
        }
        case SDL_FINGERUP: {
            int id = fingerId(ev.tfinger.fingerId, false);
            if (id < 0) break;
            // id is already copied out, so the number can be freed before Ended is sent.
            fingers_.erase(ev.tfinger.fingerId);
            normalisedToCanvas(ev.tfinger.x, ev.tfinger.y, cx, cy);
            touchAt(Phase::Ended, cx, cy, id);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key gives one Down and one Up, without the system's repeats between them.
            if (ev.key.repeat) break;
            SDL_Scancode sc = ev.key.keysym.scancode;
            if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK)
                engine_->key("back", ev.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    close();
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Only a flag is set here; run draws later, so several such events in one poll
                    // cost one picture.
                    redraw_ = true;
                    break;
                // The canvas stretches to fill the window: the window keeps the canvas's shape.
                case SDL_WINDOWEVENT_RESIZED:
                    if (!shot) keepWindowShape(false);
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (!shot) keepWindowShape(true);
                    break;
                // A screenshot must not depend on what the window manager does with focus.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!shot) suspend();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    redraw_ = true;
                    if (!shot) resume();
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            suspend();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            resume();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            redraw_ = true;
            break;
        case SDL_APP_TERMINATING:
        case SDL_QUIT:
            close();
            break;
        default:
            break;
    }
}

void SdlApp::pollEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handleEvent(ev);
}

void SdlApp::drawFrame() { engine_->draw(); }

bool SdlApp::saveScreenshot(const std::string& file) {
    int w = 0, h = 0;
    // The size is in output pixels, which can exceed the window size on a high-DPI display. The
    // surface and the read use the same pixel format, so the rows need no conversion.
    SDL_GetRendererOutputSize(sdl_renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(sdl_renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels,
                                   s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "ostrel: screenshot %s: %s\n", file.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// The small tolerance absorbs rounding: for at_ms 50, three frames may add up to just under 50,
// and a fourth must not run. With at_ms 0 no frame is stepped before drawing.
int SdlApp::runScreenshot() {
    // The virtual clock: exactly one 60th of a second per frame, however long a frame takes.
    while (engine_->now() + 1e-6 < opts_.at_ms) {
        pollEvents();
        if (!running()) {
            std::fprintf(stderr, "ostrel: the game ended at %.0f ms, before the screenshot\n",
                         engine_->now());
            return 1;
        }
        engine_->frame(Engine::kFrameMs);
    }
    pollEvents();
    // The picture is read back without being presented, since the back buffer's content is not
    // dependable after a present.
    drawFrame();
    return saveScreenshot(opts_.screenshot) ? 0 : 1;
}

LoopClock realClock() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // Ticks become milliseconds. freq is captured by value because the function outlives this
    // call.
    return {[freq] { return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq; },
            [](int ms) { SDL_Delay(static_cast<Uint32>(ms)); },
            [](int ms) { SDL_WaitEventTimeout(nullptr, ms); }};
}

int SdlApp::run(const LoopClock& clock) {
    if (!opts_.screenshot.empty()) return runScreenshot();
    // Paced by the clock, never by the present: where presents do not wait for the display the
    // loop would otherwise spin.
    FramePacer pacer(clock.now_ms());
    while (true) {
        pollEvents();
        if (!running()) break;
        if (suspended_) {
            // Restarting the pacer on each suspended pass keeps the time away from being owed as
            // frames after resuming.
            pacer.rest(clock.now_ms());
            if (redraw_) {
                redraw_ = false;
                drawFrame();
                present();
            }
            // With a null event SDL leaves what arrived in the queue, so pollEvents handles it on
            // the next pass.
            clock.wait_events(100);
            continue;
        }
        const int n = pacer.due(clock.now_ms());
        // The game may quit during a step, so running() is checked before each of the frames due.
        for (int i = 0; i < n && running(); ++i) engine_->frame(Engine::kFrameMs);
        if (!running()) break;
        // If three frames are due, all three are stepped but only the last state is drawn. With
        // none due, a picture is made only if the window lost its own.
        if (n > 0 || redraw_) {
            redraw_ = false;
            drawFrame();
            present();
        }
        if (int ms = pacer.sleepAfter(clock.now_ms())) clock.sleep(ms);
    }
    return 0;
}

int runSdl(const SdlOptions& opts, const std::function<void(Engine&)>& boot) {
    SdlApp app(opts);
    if (!app.ok()) {
        std::fprintf(stderr, "ostrel: %s\n", app.error().c_str());
        return 1;
    }
    // The first scene is built before Start is sent, so it is in place when the engine handles it.
    if (boot) boot(app.engine());
    app.engine().lifecycle(Lifecycle::Start);
    return app.run();
}

}  // namespace eng::sdl
