// Font families found through fontconfig and opened with SDL_ttf, one TTF_Font per pixel size.
#pragma once

#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace eng::sdl {

struct FontFace {
    std::string file;  // empty: nothing usable was found
    int index = 0;     // face within a collection (.ttc)
    bool operator<(const FontFace& o) const {
        return std::tie(file, index) < std::tie(o.file, o.index);
    }
};

class FontBook {
  public:
    // SDL_ttf has no fallback, so the Japanese family must also cover Latin letters and digits:
    // a line with a character the requested family lacks is drawn whole in the Japanese family.
    FontBook(std::string english_family, std::string japanese_family);
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // The face for a family name; empty means the English family.
    const FontFace& face(const std::string& family);
    const FontFace& japaneseFace() { return face(japanese_); }
    // The face a line is drawn and measured with.
    const FontFace& faceFor(const std::string& family, const std::string& line);
    // The font at a pixel size, or nullptr when the face cannot be opened.
    TTF_Font* font(const FontFace& f, int px);
    // Drops fonts not used since the given stamp; the caller advances the stamp per frame.
    void evict(unsigned long older_than);
    void setStamp(unsigned long s) { stamp_ = s; }
    size_t openFonts() const { return fonts_.size(); }

    std::function<void(const std::string&)> report;  // a family or file that failed, once

  private:
    FontFace lookup(const std::string& family, bool japanese);
    bool covers(const FontFace& f, const std::u32string& text);
    std::string english_, japanese_;
    std::map<std::string, FontFace> faces_;
    struct Open {
        TTF_Font* font;
        unsigned long used;
    };
    std::map<std::pair<FontFace, int>, Open> fonts_;
    std::map<FontFace, bool> broken_;
    unsigned long stamp_ = 0;
};

}  // namespace eng::sdl
