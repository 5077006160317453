/*
 * Resolves family names to font files through fontconfig and opens those files with SDL_ttf,
 * keeping the results of both steps. A line of text goes through faceFor to choose a face, and
 * font then turns that face and a pixel size into a TTF_Font. Faces stay for the life of the book,
 * while open fonts carry the stamp of their last use so that evict can close the stale ones.
 */
#include "platform/sdl/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/text_layout.h"

namespace eng::sdl {

FontBook::FontBook(std::string english_family, std::string japanese_family)
    : english_(std::move(english_family)), japanese_(std::move(japanese_family)) {
    TTF_Init();
    FcInit();
}

FontBook::~FontBook() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [k, o] : fonts_) TTF_CloseFont(o.font);
    TTF_Quit();
}

FontFace FontBook::lookup(const std::string& family, bool japanese) {
    FontFace out;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Asking for the language as well finds some Japanese face when the named one is absent.
    if (japanese) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    // FcFontMatch gives the nearest font, so an unknown family normally still yields a file, and
    // the report below fires only when there is none.
    if (FcPattern* m = FcFontMatch(nullptr, pat, &res)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to m, so it is copied before m is destroyed.
            out.file = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(m, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        }
        FcPatternDestroy(m);
    }
    FcPatternDestroy(pat);
    if (out.file.empty() && report) report("font not found: " + family);
    return out;
}

const FontFace& FontBook::face(const std::string& family) {
    const std::string& name = family.empty() ? english_ : family;
    auto it = faces_.find(name);
    if (it != faces_.end()) return it->second;
    // A failed lookup is stored too, with an empty file, so each name is searched and reported
    // once.
    return faces_.emplace(name, lookup(name, name == japanese_)).first->second;
}

TTF_Font* FontBook::font(const FontFace& f, int px) {
    if (f.file.empty()) return nullptr;
    px = std::clamp(px, 1, 512);
    auto key = std::make_pair(f, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.used = stamp_;
        return it->second.font;
    }
    // Failure is remembered per face, not per size: one failed open stops attempts at other sizes.
    if (broken_.count(f)) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), px, f.index);
    if (!font) {
        broken_[f] = true;
        if (report) report("font unreadable: " + f.file + " (" + TTF_GetError() + ")");
        return nullptr;
    }
    // Subpixel positioning keeps widths proportional to the size, so a line measured at one
    // size still fits its box when drawn at another.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    fonts_[key] = {font, stamp_};
    return font;
}

bool FontBook::covers(const FontFace& f, const std::u32string& text) {
    TTF_Font* probe = font(f, 16);
    if (!probe) return false;
    for (char32_t c : text) {
        if (c < 0x80) continue;
        if (!TTF_GlyphIsProvided32(probe, static_cast<Uint32>(c))) return false;
    }
    return true;
}

const FontFace& FontBook::faceFor(const std::string& family, const std::string& line) {
    const FontFace& f = face(family);
    // Every byte of a non-ASCII character in UTF-8 has its high bit set, so plain ASCII lines skip
    // decoding and the glyph checks.
    bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii && !f.file.empty()) return f;
    std::u32string text = utf8Decode(line);
    if (!f.file.empty() && covers(f, text)) return f;
    const FontFace& ja = japaneseFace();
    return ja.file.empty() ? f : ja;
}

void FontBook::evict(unsigned long older_than) {
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // With older_than 10, a font stamped 9 is closed and one stamped 10 stays. Pointers that
        // font returned for closed entries are dead afterwards.
        if (it->second.used < older_than) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::sdl
