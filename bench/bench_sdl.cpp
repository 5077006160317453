// The SDL backend's frame: 100 textured quads and 20 text objects drawn at 640 x 960 by the
// software renderer under the offscreen driver, against a bare SDL2 program drawing the same
// quads with the same textures (and the same lines as ready-made textures).
// Target: our frame at most 1.2 times the bare program's.
#ifdef OSTREL_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_renderer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 960, kQuads = 100, kTexts = 20, kPictures = 4;
// Sizes in canvas points, unlike kW and kH, which are output pixels; the bare program does the
// conversion itself through sx and sy.
constexpr double kQuadPt = 40, kTextPt = 14;

struct Layout {
    double x, y;
};
// Ten quads to a row, given by the top-left corner: i = 23 is column 3, row 2, so x = 5 + 93 = 98
// and y = 5 + 94 = 99. At 40 points wide and 31 apart, neighbours in a row overlap by 9 points, so
// blending over earlier quads is part of the load.
Layout quadAt(int i) { return {5.0 + (i % 10) * 31, 5.0 + (i / 10) * 47}; }
Layout textAt(int i) { return {10.0, 12.0 + i * 23}; }
std::string textOf(int i) { return "Line " + std::to_string(i + 1) + ": the quick brown fox"; }

// Pictures with a gradient and soft alpha, written once per run.
struct Pictures {
    Pictures() {
        std::string tmpl = (fs::temp_directory_path() / "ostrel-bench-sdl-XXXXXX").string();
        // mkdtemp fills in the X's inside tmpl itself, so dir takes the real name only after the
        // call succeeded.
        if (mkdtemp(tmpl.data())) dir = tmpl;
        for (int p = 0; p < kPictures; ++p) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
            auto* px = static_cast<Uint8*>(s->pixels);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    // Rows are stepped by pitch, which counts bytes and may be larger than 64 * 4.
                    Uint8* q = px + y * s->pitch + x * 4;
                    // RGBA32 means this byte order on any machine. Red and green run from 0 to
                    // 252, blue is 0, 60, 120 or 180 by picture, and alpha runs from 128 to 191,
                    // so no pixel is opaque and each one has to be blended.
                    q[0] = Uint8(x * 4), q[1] = Uint8(y * 4), q[2] = Uint8(60 * p),
                    q[3] = Uint8(128 + x);
                }
            IMG_SavePNG(s, path(p).c_str());
            SDL_FreeSurface(s);
        }
    }
    ~Pictures() {
        // With an error code a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string name(int p) const { return "pic" + std::to_string(p) + ".png"; }
    std::string path(int p) const { return dir + "/" + name(p); }
    std::string dir;
};

const Pictures& pictures() {
    // Built on the first call and removed at normal program exit, so both benchmarks, and every
    // repeated run of them, read the same files.
    static Pictures p;
    return p;
}

struct Window {
    Window() {
        // The 0 keeps a driver already set in the environment. SDL reads the variable in SDL_Init,
        // so it has to be set before.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Linear scaling; SDL looks at this hint when a texture is created, so it comes before any
        // picture is loaded.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    ~Window() {
        // Goes in the reverse order of creation, since the renderer draws into the window.
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window;
    SDL_Renderer* renderer;
};

void BM_SdlEngineFrame(benchmark::State& state) {
    // Declared first so that it is destroyed last: the engine and its renderer below still use
    // w.renderer.
    Window w;
    if (!w.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    eng::sdl::SdlRenderer renderer(w.renderer);
    eng::headless::RecordingAudio audio;
    eng::headless::HeadlessDevice device;
    device.resources = {pictures().dir};
    eng::NullAdService ads;
    eng::Engine engine(renderer, audio, device, ads);
    renderer.attach(engine);
    auto& layer = engine.sceneLayer();
    for (int i = 0; i < kQuads; ++i) {
        auto img = eng::newImage(&layer, pictures().name(i % kPictures), kQuadPt, kQuadPt);
        img->anchor_x = img->anchor_y = 0;
        img->x = quadAt(i).x;
        img->y = quadAt(i).y;
    }
    for (int i = 0; i < kTexts; ++i) {
        auto t = eng::newText(&layer, textOf(i), textAt(i).x, textAt(i).y, 300, 0, "", kTextPt);
        t->anchor_x = t->anchor_y = 0;
    }
    engine.draw();  // loads the pictures and the lines once
    for (auto _ : state) {
        engine.draw();
        // Presenting is timed here and in the bare loop alike, so that the two results can be
        // compared.
        SDL_RenderPresent(w.renderer);
    }
}
BENCHMARK(BM_SdlEngineFrame)->Unit(benchmark::kMicrosecond);

// The baseline: the same quads and lines at the same places, with positions, sizes and textures
// all worked out before the timed loop.
void BM_SdlBareFrame(benchmark::State& state) {
    Window w;
    if (!w.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    TTF_Init();
    std::vector<SDL_Texture*> tex;
    for (int p = 0; p < kPictures; ++p) {
        tex.push_back(IMG_LoadTexture(w.renderer, pictures().path(p).c_str()));
        // Without blending the soft alpha would be ignored and the quads would cost less than the
        // engine's.
        SDL_SetTextureBlendMode(tex.back(), SDL_BLENDMODE_BLEND);
    }
    const double sx = kW / eng::Engine::kWidth, sy = kH / eng::Engine::kHeight;
    std::vector<SDL_Rect> quads;
    for (int i = 0; i < kQuads; ++i)
        quads.push_back(
            {int(quadAt(i).x * sx), int(quadAt(i).y * sy), int(kQuadPt * sx), int(kQuadPt * sy)});
    // The same face, found once; the lines made into textures up front, as a hand-written
    // program would keep them.
    std::string font_file;
    {
        // The book lives only in this block; the file name is copied out. The empty name asks for
        // the same face as the empty font name given to newText above.
        eng::sdl::FontBook book("DejaVu Sans", "Noto Sans CJK JP");
        font_file = book.face("").file;
    }
    TTF_Font* font = TTF_OpenFont(font_file.c_str(), int(kTextPt * sy));
    std::vector<SDL_Texture*> lines;
    std::vector<SDL_Rect> line_at;
    // If the font does not open, lines stays empty and the loop below draws quads only.
    for (int i = 0; i < kTexts && font; ++i) {
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, textOf(i).c_str(), SDL_Color{255, 255, 255, 255});
        lines.push_back(SDL_CreateTextureFromSurface(w.renderer, s));
        // The surface's own size makes each line draw unscaled. It is read before the surface is
        // freed.
        line_at.push_back({int(textAt(i).x * sx), int(textAt(i).y * sy), s->w, s->h});
        SDL_FreeSurface(s);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        for (int i = 0; i < kQuads; ++i)
            SDL_RenderCopy(w.renderer, tex[size_t(i % kPictures)], nullptr, &quads[size_t(i)]);
        // Bounded by the lines really made, not by kTexts.
        for (size_t i = 0; i < lines.size(); ++i)
            SDL_RenderCopy(w.renderer, lines[i], nullptr, &line_at[i]);
        SDL_RenderPresent(w.renderer);
    }
    // Textures go while w still holds their renderer, and the font is closed before TTF_Quit.
    for (auto* t : lines) SDL_DestroyTexture(t);
    for (auto* t : tex) SDL_DestroyTexture(t);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
}
BENCHMARK(BM_SdlBareFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
