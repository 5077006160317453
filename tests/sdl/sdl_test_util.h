// Shared by the SDL tests: a scratch folder, pictures made on the spot, an offscreen canvas.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_renderer.h"

namespace sdltest {

// No display and no sound card: the offscreen and dummy drivers, unless the caller chose.
inline const bool kDrivers = [] {
    // The final 0 tells setenv to leave a variable alone if it is already set. As the initialiser
    // of a namespace-level constant, this runs before a test body gets to SDL_Init, which reads
    // both.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

struct Rgb {
    int r, g, b;
};

// Each channel is compared on its own, not as a summed distance: with tol 3, (10,10,10) matches
// (13,7,10) but not (14,10,10).
inline bool near(const Rgb& a, const Rgb& b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Adding 0.5 before the truncating cast rounds to nearest, so a channel of 0.5 gives 128. Nothing
// is clamped, so channels are expected in 0..1.
inline Rgb rgbOf(const eng::Color& c) {
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/ostrel-sdl-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // With an error_code, remove_all reports a failed deletion there instead of throwing out
        // of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Creates the parent folders but not the file, so a nested name such as "a/b/c.png" can be
    // written at once.
    std::string file(const std::string& rel) const {
        std::string p = path + "/" + rel;
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        return p;
    }
    void write(const std::string& rel, const std::string& bytes) const {
        std::ofstream(file(rel), std::ios::binary) << bytes;
    }
    std::string path;
};

// A picture of cols x rows cells of cell x cell pixels, cell i (row by row) in colours[i].
inline SDL_Surface* cells(int cols, int rows, int cell, const std::vector<Rgb>& colours) {
    // RGBA32 names a byte order, not a word layout: red comes first in memory on every machine.
    // The caller owns the surface until savePng or saveJpg takes it.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, cols * cell, rows * cell, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < cols * rows; ++i) {
        SDL_Rect r{(i % cols) * cell, (i / cols) * cell, cell, cell};
        // Colours repeat when there are fewer than cells: two colours over four cells go 0, 1, 0,
        // 1. The list must hold at least one.
        const Rgb& c = colours[static_cast<size_t>(i) % colours.size()];
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255));
    }
    return s;
}

// Takes the surface over, so the caller must not touch it after a save. ASSERT_EQ needs a void
// function, and its failure leaves only this helper, not the calling test.
inline void savePng(SDL_Surface* s, const std::string& file) {
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// JPEG is lossy even at quality 95, so colours read back need a wider tolerance than those from a
// PNG.
inline void saveJpg(SDL_Surface* s, const std::string& file) {
    ASSERT_EQ(IMG_SaveJPG(s, file.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// An offscreen window of w x h drawn by the software renderer, with an engine on top.
struct Canvas {
    Canvas(int w, int h) {
        EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        // Built from the bottom up: window, SDL renderer, our renderer, then the engine on top.
        // The resource folder is set before the engine exists, and attach() can only come after
        // it.
        renderer = std::make_unique<eng::sdl::SdlRenderer>(sdl);
        device.resources = {dir.path};
        engine = std::make_unique<eng::Engine>(*renderer, audio, device, ads);
        renderer->attach(*engine);
        engine->setTraceSink([this](const std::string& l) {
            if (l.rfind("console ", 0) == 0) console.push_back(l.substr(8));
        });
    }
    ~Canvas() {
        // Torn down in the reverse order, so nothing outlives what it draws through.
        // SDL_QuitSubSystem only lowers a count, so video stays up for another holder.
        engine.reset();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    eng::Group& layer() { return engine->sceneLayer(); }
    void draw() { engine->draw(); }
    int width() const { return renderer->outputWidth(); }
    int height() const { return renderer->outputHeight(); }
    // The pixel under a canvas point.
    Rgb at(double cx, double cy) const {
        return px(int(cx * width() / eng::Engine::kWidth),
                  int(cy * height() / eng::Engine::kHeight));
    }
    Rgb px(int x, int y) const {
        Uint32 v = 0;
        SDL_Rect r{x, y, 1, 1};
        // The pitch of 4 bytes is one pixel. In RGBA32 the bytes of v are red, green, blue, alpha
        // in that order, whatever the machine's byte order.
        SDL_RenderReadPixels(sdl, &r, SDL_PIXELFORMAT_RGBA32, &v, 4);
        const auto* b = reinterpret_cast<const Uint8*>(&v);
        return {b[0], b[1], b[2]};
    }
    // How many pixels inside the canvas box differ from `bg`.
    int countNot(const Rgb& bg, double x, double y, double w, double h, int tol = 24) const {
        // Both edges are scaled and truncated before the width is taken, so neighbouring boxes
        // neither overlap nor leave a gap. At output width 480, x 10 and w 5 give columns 15 up to
        // 22, seven pixels.
        int x0 = int(x * width() / 320), y0 = int(y * height() / 480);
        int x1 = int((x + w) * width() / 320), y1 = int((y + h) * height() / 480);
        std::vector<Uint32> buf(static_cast<size_t>((x1 - x0) * (y1 - y0)));
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderReadPixels(sdl, &r, SDL_PIXELFORMAT_RGBA32, buf.data(), (x1 - x0) * 4);
        int n = 0;
        for (Uint32 v : buf) {
            const auto* b = reinterpret_cast<const Uint8*>(&v);
            if (!near({b[0], b[1], b[2]}, bg, tol)) ++n;
        }
        return n;
    }

    TempDir dir;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<eng::sdl::SdlRenderer> renderer;
    eng::headless::RecordingAudio audio;
    eng::headless::HeadlessDevice device;
    eng::NullAdService ads;
    std::unique_ptr<eng::Engine> engine;
    std::vector<std::string> console;
};

}  // namespace sdltest
