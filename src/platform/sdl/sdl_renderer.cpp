/*
 * Draws in two steps: each draw call joins the engine's matrix with to_px_ to get from canvas
 * units to output pixels, then ends in fillQuad, drawTexture or drawLine, which talk to SDL.
 * Pictures, text textures and line widths are cached by string keys, and endFrame trims the text
 * caches by the frame counter that beginFrame advances. Clips form a stack whose top is already
 * the intersection of all below it. Drawing belongs between beginFrame and endFrame, and attach
 * should come before the first picture is asked for, because a failed lookup is remembered.
 */
#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/canvas.h"

namespace eng::sdl {

namespace {
// Lines are measured at this multiple of their size, so that the breaks do not depend on the
// window's size and hinting at small sizes does not skew them.
constexpr double kMeasureScale = 4;
// Frames a text texture may go undrawn before endFrame frees it; the same age is passed on when
// fonts are evicted.
constexpr unsigned long kTextKeepFrames = 300;

// Clamps before scaling, so a value outside 0..1 saturates instead of wrapping round in the byte:
// 0.5 gives 128, 1.2 gives 255.
Uint8 byteOf(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Hue in degrees from 0 up, the other two in 0..1. Hue 120 with 0.30 and 0.58 gives hp = 2, c =
// 0.174 and x = 0, so green gets c; adding m = 0.406 to each channel yields bytes 104, 148, 104.
SDL_Color hsv(double h, double s, double v) {
    double c = v * s, hp = std::fmod(h, 360.0) / 60.0;
    double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    double m = v - c;
    return {byteOf(r + m), byteOf(g + m), byteOf(b + m), 255};
}

// An FNV-1a hash, relying on 32-bit wrap-around. It depends on the path's bytes alone, so a
// missing picture keeps its colour from run to run.
double hueOf(const std::string& path) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : path) h = (h ^ ch) * 16777619u;
    return h % 360;
}

// Axis-aligned boxes go to SDL on whole pixels, each edge rounded on its own: neighbours then
// meet without gaps, the canvas's last point reaches the last pixel, and nothing thinner than a
// pixel vanishes.
SDL_Rect snap(const Quad& q) {
    // A box at 10.4 of width 5.2 covers pixels 10 to 16, and its neighbour at 15.6 starts at 16.
    // Rounding the width instead would give 5 and leave a gap.
    long l = std::lround(q.x), t = std::lround(q.y);
    long r = std::max(l + 1, std::lround(q.x + q.w)), b = std::max(t + 1, std::lround(q.y + q.h));
    return {int(l), int(t), int(r - l), int(b - t)};
}

std::string stemOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.find_last_of('.');
    // Only the last extension goes: "art/bg.town.png" gives "bg.town". A leading dot is part of
    // the name, so ".png" stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The zero byte ends the font name and the number has a fixed length within each cache, so
// different fonts, sizes and lines do not run together into one key. The keys hold raw bytes and
// are not printable.
void appendKey(std::string& k, const std::string& font, const void* num, size_t n,
               const std::string& line) {
    k.reserve(font.size() + n + line.size() + 2);
    k.append(font);
    k.push_back('\0');
    k.append(static_cast<const char*>(num), n);
    k.append(line);
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, RendererSettings s)
    : r_(r), fonts_(s.english_family, s.japanese_family) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // The callback holds this object's address, which stays valid because the renderer cannot be
    // copied.
    fonts_.report = [this](const std::string& line) { console(line); };
    // One white pixel, stretched and tinted by fillQuad for turned boxes, which SDL_RenderFillRect
    // cannot draw.
    white_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        Uint32 px = 0xFFFFFFFFu;
        SDL_UpdateTexture(white_, nullptr, &px, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    SDL_GetRendererOutputSize(r_, &out_w_, &out_h_);
    to_px_ = canvasToPixels(out_w_, out_h_);
}

// Textures belong to the SDL_Renderer, so that must still be alive here. It is not destroyed by
// this class; the caller keeps ownership.
SdlRenderer::~SdlRenderer() {
    for (auto& [k, p] : pictures_)
        if (p.tex) SDL_DestroyTexture(p.tex);
    for (auto& [k, t] : texts_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    if (white_) SDL_DestroyTexture(white_);
}

void SdlRenderer::console(const std::string& line) {
    if (engine_)
        engine_->console(line);
    else
        SDL_Log("%s", line.c_str());
}

void SdlRenderer::beginFrame() {
    ++frame_;
    fonts_.setStamp(frame_);
    // Read again every frame, so a resized window takes effect at the next frame without any
    // notice.
    SDL_GetRendererOutputSize(r_, &out_w_, &out_h_);
    to_px_ = canvasToPixels(out_w_, out_h_);
    // A clip left over from the last frame must not cut this one.
    clips_.clear();
    applyClip();
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
}

void SdlRenderer::endFrame() {
    // Sweeps every 120th frame. The second test keeps the unsigned subtraction below from
    // wrapping, so the first sweep comes at frame 360 and frees what was last used before frame
    // 60.
    if (frame_ % 120 != 0 || frame_ < kTextKeepFrames) return;
    unsigned long old = frame_ - kTextKeepFrames;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used < old) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    if (fonts_.openFonts() > 24) fonts_.evict(old);
    // Widths carry no age, so the whole cache is dropped when it grows too large; they are simply
    // measured again on demand.
    if (widths_.size() > 50000) widths_.clear();
}

// The reference stays good while other pictures are loaded, since unordered_map does not move its
// elements on a rehash. pictureFor relies on this when it holds one picture and loads another.
const SdlRenderer::Picture& SdlRenderer::picture(const std::string& path) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return it->second;
    Picture p;
    auto full = engine_ ? engine_->resourcePath(path) : std::nullopt;
    if (!full) {
        console("picture missing: " + path);
    } else if (SDL_Surface* s = IMG_Load(full->c_str())) {
        p.tex = SDL_CreateTextureFromSurface(r_, s);
        p.w = s->w;
        p.h = s->h;
        SDL_FreeSurface(s);
        if (p.tex)
            SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
        else
            console("picture unreadable: " + path + " (" + SDL_GetError() + ")");
    } else {
        console("picture unreadable: " + path + " (" + IMG_GetError() + ")");
    }
    return pictures_.emplace(path, p).first->second;
}

const SdlRenderer::Picture& SdlRenderer::pictureFor(const std::string& path, double stretch) {
    const Picture& p = picture(path);
    // Stretched by more than a few per cent: a larger copy, if the art has one.
    if (!p.tex || stretch <= 1.05) return p;
    auto it = close_ups_.find(path);
    if (it == close_ups_.end()) {
        std::string found;
        const size_t dot = path.rfind('.');
        // The dot must lie inside the file name and not begin it. Without a slash, rfind gives
        // npos, and adding 1 wraps to 0, so the same test works.
        if (engine_ && dot != std::string::npos && dot > path.rfind('/') + 1) {
            for (int n = 3; n <= 8 && found.empty(); ++n) {
                std::string cand =
                    path.substr(0, dot) + "@" + std::to_string(n) + "x" + path.substr(dot);
                if (engine_->resourcePath(cand)) found = cand;
            }
        }
        // An empty result is stored too, so the search through the resource folders runs once per
        // path.
        it = close_ups_.emplace(path, found).first;
    }
    if (it->second.empty()) return p;
    const Picture& big = picture(it->second);
    // A larger copy that exists but cannot be loaded falls back to the ordinary picture.
    return big.tex ? big : p;
}

SDL_Color SdlRenderer::placeholderFill(const std::string& path) {
    return hsv(hueOf(path), 0.30, 0.58);
}
SDL_Color SdlRenderer::placeholderOutline(const std::string& path) {
    return hsv(hueOf(path), 0.30, 0.30);
}

// Only the mod colour's red, green and blue are used; callers multiply its alpha into `alpha`
// themselves. A null `src` means the whole texture.
void SdlRenderer::drawTexture(SDL_Texture* tex, const SDL_Rect* src, const Affine& px, double w,
                              double h, const Color& mod, double alpha) {
    if (clipped_out_ || !tex || w <= 0 || h <= 0) return;
    Uint8 a = byteOf(alpha);
    if (a == 0) return;
    Quad q = decompose(px, w, h);
    // Tint and alpha stay set on a texture, and cached textures are shared between objects, so
    // both are set before each copy.
    SDL_SetTextureColorMod(tex, byteOf(mod.r), byteOf(mod.g), byteOf(mod.b));
    SDL_SetTextureAlphaMod(tex, a);
    if (q.axis_aligned && !q.flip_h && !q.flip_v) {
        SDL_Rect dst = snap(q);
        SDL_RenderCopy(r_, tex, src, &dst);
        return;
    }
    SDL_FRect dst{float(q.x), float(q.y), float(q.w), float(q.h)};
    int flip = (q.flip_h ? SDL_FLIP_HORIZONTAL : 0) | (q.flip_v ? SDL_FLIP_VERTICAL : 0);
    // The null centre makes SDL turn the picture about the middle of dst, so the quad must
    // describe the box before turning.
    SDL_RenderCopyExF(r_, tex, src, &dst, q.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::fillQuad(const Affine& px, double w, double h, const Color& c, double alpha) {
    if (clipped_out_ || w <= 0 || h <= 0) return;
    double a = c.a * alpha;
    Quad q = decompose(px, w, h);
    if (!q.axis_aligned) {
        // A turned box goes through the white pixel, with the colour's alpha already multiplied
        // in.
        drawTexture(white_, nullptr, px, w, h, c, a);
        return;
    }
    Uint8 ab = byteOf(a);
    if (ab == 0) return;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, byteOf(c.r), byteOf(c.g), byteOf(c.b), ab);
    SDL_Rect dst = snap(q);
    SDL_RenderFillRect(r_, &dst);
}

void SdlRenderer::drawRect(const Rect& r, const Affine& m, double alpha) {
    Affine px = to_px_ * m;
    double w = r.width, h = r.height;
    if (r.fill.a > 0) fillQuad(px, w, h, r.fill, alpha);
    double sw = r.stroke_width;
    if (sw <= 0 || r.stroke.a <= 0) return;
    // The stroke is centred on the edge; the sides fit between the top and the bottom.
    double h2 = sw / 2;
    // For a 100 x 50 box with a stroke of 4, the top runs from -2 to 102 and the sides from y = 2
    // to 48, where the bottom starts. As the four do not overlap, a translucent stroke has no
    // darker corners. With a stroke as thick as the box is high, the sides have no height and
    // fillQuad skips them.
    auto edge = [&](double x, double y, double ew, double eh) {
        fillQuad(px * Affine::translate(x, y), ew, eh, r.stroke, alpha);
    };
    edge(-h2, -h2, w + sw, sw);
    edge(-h2, h - h2, w + sw, sw);
    edge(-h2, h2, sw, h - sw);
    edge(w - h2, h2, sw, h - sw);
}

void SdlRenderer::drawImage(const Image& img, const Affine& m, double alpha) {
    Affine px = to_px_ * m;
    const Picture& p = picture(img.path);
    if (!p.tex) {
        placeholder(img.path, px, img.width, img.height, alpha);
        return;
    }
    SDL_Rect src;
    const SDL_Rect* sp = nullptr;
    // The source rectangle counts pixels of this very picture, so a larger copy cannot stand in
    // for it.
    if (img.src_w > 0 && img.src_h > 0) {
        src = {int(std::lround(img.src_x)), int(std::lround(img.src_y)),
               int(std::lround(img.src_w)), int(std::lround(img.src_h))};
        sp = &src;
        drawTexture(p.tex, sp, px, img.width, img.height, Color{}, alpha);
        return;
    }
    const Quad q = decompose(px, img.width, img.height);
    // Screen pixels per picture pixel on the more stretched axis: 200 pixels drawn across 300 give
    // 1.5. The floor of 1 avoids dividing by zero.
    const double stretch = std::max(q.w / std::max(1, p.w), q.h / std::max(1, p.h));
    drawTexture(pictureFor(img.path, stretch).tex, sp, px, img.width, img.height, Color{}, alpha);
}

double SdlRenderer::sheetDensity(const Sprite& s, const Picture& p) {
    const int per_row = std::max(1, s.frames_per_row);
    // Rounds up, so a partly filled last row counts: 10 frames at 4 a row make 3 rows. With 32 x
    // 32 frames the grid is 128 x 96, and a picture of 256 x 192 has density 2.
    const int rows = (std::max(1, s.frame_count) + per_row - 1) / per_row;
    const double grid_w = per_row * s.frame_w, grid_h = rows * s.frame_h;
    if (grid_w <= 0 || grid_h <= 0) return 1;
    const double kx = p.w / grid_w, ky = p.h / grid_h;
    // One per cent of difference between the axes is tolerated as rounding in the art.
    if (std::abs(kx - ky) > 0.01 * std::max(kx, ky)) {
        // Not a whole grid at one scale: cut by the width, and say so once.
        if (!odd_sheets_.count(s.sheet) && odd_sheets_.insert(s.sheet).second)
            console("sheet " + s.sheet + " is " + std::to_string(p.w) + " x " +
                    std::to_string(p.h) + ", not its frame grid at one scale");
    }
    return kx;
}

void SdlRenderer::drawSpriteFrame(const Sprite& s, int frame, const Affine& m, double alpha) {
    Affine px = to_px_ * m;
    double w = s.width > 0 ? s.width : s.frame_w, h = s.height > 0 ? s.height : s.frame_h;
    const Picture& p = picture(s.sheet);
    if (!p.tex) {
        placeholder(s.sheet, px, w, h, alpha);
        return;
    }
    const int per_row = std::max(1, s.frames_per_row);
    // Frames count from 1, and anything lower shows the first. Frame 6 at 4 a row is column 1, row
    // 1; with 32-point frames at density 2 it is cut at (64, 64), 64 pixels square.
    const int n = std::max(1, frame) - 1;
    // The frame grid is in points; the sheet may hold more pixels per point (it is drawn at the
    // window's density), so each frame is cut at the sheet's own scale.
    const double k = sheetDensity(s, p);
    SDL_Rect src{int(std::lround((n % per_row) * s.frame_w * k)),
                 int(std::lround((n / per_row) * s.frame_h * k)), int(std::lround(s.frame_w * k)),
                 int(std::lround(s.frame_h * k))};
    drawTexture(p.tex, &src, px, w, h, Color{}, alpha);
}

// The pointer refers into the cache and holds until endFrame removes the entry, so callers use it
// at once and do not keep it.
const SdlRenderer::TextTex* SdlRenderer::textTexture(const std::string& font, int px,
                                                     const std::string& line) {
    std::string key;
    appendKey(key, font, &px, sizeof px, line);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        // Marks the entry as used in this frame, which is what saves it from the sweep.
        it->second.used = frame_;
        return it->second.tex ? &it->second : nullptr;
    }
    TextTex t;
    t.used = frame_;
    // Drawn white and tinted per object, so one texture serves every colour and alpha.
    if (TTF_Font* f = fonts_.font(fonts_.faceFor(font, line), px)) {
        if (SDL_Surface* s =
                TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255})) {
            t.tex = SDL_CreateTextureFromSurface(r_, s);
            t.w = s->w;
            t.h = s->h;
            SDL_FreeSurface(s);
            if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
        }
    }
    // A failed rendering is stored as well, so a line that cannot be drawn is not attempted again
    // every frame.
    auto& slot = texts_[key] = t;
    return slot.tex ? &slot : nullptr;
}

double SdlRenderer::measureText(const std::string& font, double size, const std::string& line) {
    if (line.empty() || size <= 0) return 0;
    std::string key;
    appendKey(key, font, &size, sizeof size, line);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    int px = int(std::lround(size * kMeasureScale));
    double w;
    int iw = 0, ih = 0;
    TTF_Font* f = fonts_.font(fonts_.faceFor(font, line), px);
    if (f && TTF_SizeUTF8(f, line.c_str(), &iw, &ih) == 0)
        w = iw * size / px;
    else
        w = approxTextWidth(size, line);
    widths_.emplace(std::move(key), w);
    return w;
}

void SdlRenderer::drawLine(const std::string& font, double size, const std::string& line,
                           const Affine& px, double x, double y, double line_h, double box_w,
                           double anchor_x, Align align, const Color& c, double alpha) {
    if (line.empty() || clipped_out_) return;
    double ky = std::hypot(px.c, px.d);
    // A matrix that squashes an axis to nothing leaves nothing to draw.
    if (ky < 1e-6 || std::hypot(px.a, px.b) < 1e-6) return;
    // Rasterised at the size it covers on screen, so it stays sharp in a large window.
    int ipx = std::clamp(int(std::lround(size * ky)), 1, 512);
    const TextTex* t = textTexture(font, ipx, line);
    if (!t) return;
    double unit = size / ipx;  // local units per texture pixel
    // The texture's size in local units: 90 x 36 pixels at 20/30 make a line of 60 x 24. Centred
    // in a box of 100 it starts 20 in; without a box and with an anchor of 0.5 it starts 30 to the
    // left.
    double lw = t->w * unit, lh = t->h * unit;
    double xo = x;
    if (box_w > 0) {
        if (align == Align::Center)
            xo += (box_w - lw) / 2;
        else if (align == Align::Right)
            xo += box_w - lw;
    } else {
        xo -= anchor_x * lw;  // a text without a box is as wide as its line
    }
    // Centres the glyphs' height within the line's height; the offset is negative when the font is
    // taller.
    double yo = y + (line_h - lh) / 2;
    Affine lm = px * Affine::translate(xo, yo);
    Quad q = decompose(lm, lw, lh);
    // Half a pixel of difference is only rounding of the raster size, and scaling for it would
    // blur the letters. Turned, flipped or unevenly stretched text goes through drawTexture below.
    if (q.axis_aligned && !q.flip_h && !q.flip_v && std::fabs(q.w - t->w) < 0.5 &&
        std::fabs(q.h - t->h) < 0.5) {
        // One texel per pixel: place it on whole pixels and copy it unscaled.
        Uint8 a = byteOf(alpha * c.a);
        if (a == 0) return;
        SDL_SetTextureColorMod(t->tex, byteOf(c.r), byteOf(c.g), byteOf(c.b));
        SDL_SetTextureAlphaMod(t->tex, a);
        SDL_Rect dst{int(std::lround(q.x)), int(std::lround(q.y)), t->w, t->h};
        SDL_RenderCopy(r_, t->tex, nullptr, &dst);
        return;
    }
    drawTexture(t->tex, nullptr, lm, lw, lh, c, alpha * c.a);
}

void SdlRenderer::drawText(const Text& t, const std::vector<std::string>& lines, double line_h,
                           const Affine& m, double alpha) {
    Affine px = to_px_ * m;
    // The rim: the line drawn dark around its place in eight directions, then the line itself.
    const double r = t.size * 0.07;
    static const double kRing[8][2] = {{-1, 0},      {1, 0},      {0, -1},     {0, 1},
                                       {-0.7, -0.7}, {0.7, -0.7}, {-0.7, 0.7}, {0.7, 0.7}};
    for (size_t i = 0; i < lines.size(); ++i) {
        double y = static_cast<double>(i) * line_h;
        // A line is dropped when its top is at or below the box's end, while one that starts
        // inside is drawn in full: with a height of 30 and lines of 14, those at 0, 14 and 28
        // appear.
        if (t.box_h > 0 && y >= t.box_h) break;
        if (t.shadow.a > 0)
            for (const auto& d : kRing)
                drawLine(t.font, t.size, lines[i], px * Affine::translate(d[0] * r, d[1] * r), 0, y,
                         line_h, t.width, t.anchor_x, t.align, t.shadow, alpha);
        drawLine(t.font, t.size, lines[i], px, 0, y, line_h, t.width, t.anchor_x, t.align, t.color,
                 alpha);
    }
}

void SdlRenderer::placeholder(const std::string& path, const Affine& px, double w, double h,
                              double alpha) {
    if (w <= 0 || h <= 0) return;
    SDL_Color f = placeholderFill(path), o = placeholderOutline(path);
    Color fill{f.r / 255.f, f.g / 255.f, f.b / 255.f, 1},
        line{o.r / 255.f, o.g / 255.f, o.b / 255.f, 1};
    fillQuad(px, w, h, fill, alpha);
    // At most half of either side, so opposite edges of a tiny box do not overlap.
    double t = std::min({1.0, w / 2, h / 2});
    auto edge = [&](double x, double y, double ew, double eh) {
        fillQuad(px * Affine::translate(x, y), ew, eh, line, alpha);
    };
    edge(0, 0, w, t);
    edge(0, h - t, w, t);
    edge(0, t, t, h - 2 * t);
    edge(w - t, t, t, h - 2 * t);
    double size = std::min(9.0, h * 0.6);
    // Too small to read. This return has to stay ahead of pushClipPx, or the clip would remain on
    // the stack.
    if (size < 4) return;
    // The name stays inside the box, however long it is.
    pushClipPx(px, w, h);
    double lh = size * 1.25;
    drawLine("", size, stemOf(path), px, 0, (h - lh) / 2, lh, w, 0, Align::Center,
             Color{0.97f, 0.97f, 0.97f, 1}, alpha);
    popClip();
}

void SdlRenderer::drawCustom(const Custom& c, const Affine& m, double alpha) {
    // Other tags draw nothing.
    if (c.tag != "spinner") return;
    Affine px = to_px_ * m;
    double w = c.width, h = c.height, k = std::min(w, h);
    // Twelve spokes, brightest at the leading one; the object's rotation turns them. Each has a
    // dark rim of its own, so it reads on light and dark pictures alike without a box behind.
    double sw = k * 0.08, len = k * 0.18, r_out = k * 0.40, rim = k * 0.035;
    // All rims go first, so none of them darkens a neighbouring spoke.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 12; ++i) {
            // Rises from about 0.27 for the first spoke to 1 for the last.
            double a = 0.2 + 0.8 * (i + 1) / 12.0;
            Affine s = px * Affine::translate(w / 2, h / 2) * Affine::rotateDeg(i * 30.0);
            if (pass == 0)
                fillQuad(s * Affine::translate(-sw / 2 - rim, -r_out - rim), sw + 2 * rim,
                         len + 2 * rim, Color{0, 0, 0, float(0.55 * a)}, alpha);
            else
                fillQuad(s * Affine::translate(-sw / 2, -r_out), sw, len, Color{1, 1, 1, float(a)},
                         alpha);
        }
    }
}

void SdlRenderer::pushClip(const Affine& m, double w, double h) { pushClipPx(to_px_ * m, w, h); }

void SdlRenderer::pushClipPx(const Affine& px, double w, double h) {
    double x0, y0, x1, y1;
    // SDL clips to upright rectangles only, so a turned box clips to its bounds.
    boundsOf(px, w, h, x0, y0, x1, y1);
    long l = std::lround(x0), t = std::lround(y0), r = std::lround(x1), b = std::lround(y1);
    SDL_Rect rc{int(l), int(t), int(r - l), int(b - t)};
    if (w <= 0 || h <= 0) rc = {0, 0, 0, 0};
    // Intersected with the clip around it, so an inner clip can only narrow the area. An empty
    // result is pushed too, which keeps each popClip matched with its push.
    if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &rc, &rc)) rc = {0, 0, 0, 0};
    clips_.push_back(rc);
    applyClip();
}

void SdlRenderer::popClip() {
    // The entry below already holds the full outer clip, so nothing needs to be recomputed.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        clipped_out_ = false;
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    const SDL_Rect& top = clips_.back();
    clipped_out_ = top.w <= 0 || top.h <= 0;
    // An empty clip is not handed to SDL, which keeps its former rectangle; clipped_out_ makes the
    // drawing methods return early instead.
    if (!clipped_out_) SDL_RenderSetClipRect(r_, &top);
}

}  // namespace eng::sdl
