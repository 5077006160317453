// Draws the engine's display list with an SDL_Renderer, in the output's real pixels: the canvas
// is stretched on each axis to fill the output, and text is rasterised at its on-screen size.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "platform/sdl/fonts.h"

namespace eng::sdl {

struct RendererSettings {
    std::string english_family = "DejaVu Sans";
    std::string japanese_family = "Noto Sans CJK JP";
};

class SdlRenderer : public Renderer {
  public:
    explicit SdlRenderer(SDL_Renderer* r, RendererSettings s = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Pictures are found through the engine's resource roots; problems go to its console.
    void attach(Engine& e) { engine_ = &e; }

    void beginFrame() override;
    void endFrame() override;
    void drawImage(const Image& img, const Affine& m, double alpha) override;
    void drawSpriteFrame(const Sprite& s, int frame, const Affine& m, double alpha) override;
    void drawRect(const Rect& r, const Affine& m, double alpha) override;
    void drawText(const Text& t, const std::vector<std::string>& lines, double line_h,
                  const Affine& m, double alpha) override;
    void drawCustom(const Custom& c, const Affine& m, double alpha) override;
    void pushClip(const Affine& m, double w, double h) override;
    void popClip() override;
    double measureText(const std::string& font, double size, const std::string& line) override;

    struct Picture {
        SDL_Texture* tex = nullptr;  // nullptr: missing or unreadable
        int w = 0, h = 0;
    };
    // Loaded once per path; a failure is remembered and reported once.
    const Picture& picture(const std::string& path);
    // The copy of a picture to draw at `stretch` screen pixels a picture pixel: its larger
    // copy ("NAME@Nx.png", N pixels a point) when it would be stretched and the art has one.
    const Picture& pictureFor(const std::string& path, double stretch);
    FontBook& fonts() { return fonts_; }
    SDL_Renderer* sdl() const { return r_; }
    int outputWidth() const { return out_w_; }
    int outputHeight() const { return out_h_; }

    // The placeholder of a missing picture: a muted fill chosen from the path, a darker outline.
    static SDL_Color placeholderFill(const std::string& path);
    static SDL_Color placeholderOutline(const std::string& path);

  private:
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        unsigned long used = 0;
    };
    void console(const std::string& line);
    void fillQuad(const Affine& px, double w, double h, const Color& c, double alpha);
    void drawTexture(SDL_Texture* tex, const SDL_Rect* src, const Affine& px, double w, double h,
                     const Color& mod, double alpha);
    void drawLine(const std::string& font, double size, const std::string& line, const Affine& px,
                  double x, double y, double line_h, double box_w, double anchor_x, Align align,
                  const Color& c, double alpha);
    const TextTex* textTexture(const std::string& font, int px, const std::string& line);
    void placeholder(const std::string& path, const Affine& px, double w, double h, double alpha);
    // Pixels per point of a sheet: its size over the sprite's frame grid.
    double sheetDensity(const Sprite& s, const Picture& p);
    void pushClipPx(const Affine& px, double w, double h);
    void applyClip();

    SDL_Renderer* r_;
    Engine* engine_ = nullptr;
    FontBook fonts_;
    Affine to_px_;
    int out_w_ = 0, out_h_ = 0;
    SDL_Texture* white_ = nullptr;
    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_map<std::string, TextTex> texts_;
    std::unordered_map<std::string, double> widths_;
    std::unordered_set<std::string> odd_sheets_;              // reported once each
    std::unordered_map<std::string, std::string> close_ups_;  // path -> its larger copy, or ""
    std::vector<SDL_Rect> clips_;
    bool clipped_out_ = false;
    unsigned long frame_ = 0;
};

}  // namespace eng::sdl
