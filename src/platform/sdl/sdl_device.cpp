/*
 * Decides what an address may become before the desktop browser gets it, and shows a panel in the
 * place a web view would take. webLoad passes the address through browserAddress, which lets http
 * and https through and sends local pages through filePath and resourceFile before fileUrl builds
 * the final address. An empty string means refusal or failure all along that path, and webLoad
 * then reports it on the console and in the panel. The engine has to be attached first: without it
 * webLoad does nothing and relative pages do not resolve.
 */
#include "platform/sdl/sdl_device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/text_layout.h"

namespace eng::sdl {

namespace {
// Shared by the fitting and the drawing of the panel's text; two different sizes would let a
// fitted address wrap or overflow.
constexpr double kPanelTextSize = 12;
}  // namespace

SdlDevice::SdlDevice() {
    // SDL_OpenURL returns 0 on success, so the result is turned into the true-on-success form the
    // callers test.
    open_url = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
}

SdlDevice::~SdlDevice() {
    // The group also hangs in the engine's system layer, so letting go of the pointer alone would
    // not take it off the screen.
    if (panel_) panel_->removeSelf();
}

void SdlDevice::openURL(const std::string& url) {
    if (open_url && !open_url(url) && engine_) engine_->console("could not open " + url);
}

// Escapes byte by byte, so a space (0x20) becomes "%20" and a UTF-8 character becomes one escape
// per byte. Slashes stay, as they separate folders. The unsigned char matters: a negative value
// would be invalid for isalnum and would index outside the hex table.
std::string SdlDevice::fileUrl(const std::string& absolute_path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolute_path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file:// address, percent-decoded; empty when it is not a local path.
std::string filePath(const std::string& url) {
    std::string rest = url.substr(url.find(':') + 1);
    if (rest.rfind("//", 0) != 0) return "";
    rest = rest.substr(2);
    // Cuts nine of the ten characters, keeping the slash: "localhost/a" becomes "/a".
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/') return "";  // another host
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            out.push_back(rest[i]);
            continue;
        }
        // Both digits must exist: with "%4" at the end, i + 2 reaches the size and the whole
        // address is refused rather than half decoded.
        int hi = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        int lo = hi >= 0 ? hexValue(rest[i + 2]) : -1;
        if (lo < 0) return "";
        char c = static_cast<char>(hi * 16 + lo);
        // A decoded zero byte would end the path early in C file calls, which would then see
        // another name than the one checked.
        if (c == '\0') return "";
        out.push_back(c);
        i += 2;
    }
    return out;
}

// Compares whole path components, not characters, so "/data/game2/a" is not inside "/data/game".
// Both paths must be canonical already, since ".." is not interpreted here.
bool within(const std::filesystem::path& p, const std::filesystem::path& root) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue;  // a trailing separator
        if (q == p.end() || *q != *r) return false;
    }
    return true;
}
}  // namespace

std::string SdlDevice::resourceFile(const std::string& path) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Links resolved first, so that neither ".." nor a link leads out of the folders.
    fs::path real = fs::canonical(path, ec);
    // canonical also fails for a path that does not exist, so a missing file and a folder both end
    // here.
    if (ec || !fs::is_regular_file(real, ec)) return "";
    for (const auto& root : resources) {
        fs::path r = fs::canonical(root, ec);
        // A root that cannot be resolved is skipped, and the remaining ones are still tried.
        if (!ec && within(real, r)) return real.string();
    }
    return "";
}

std::string SdlDevice::browserAddress(const std::string& url) const {
    auto colon = url.find(':');
    auto slash = url.find('/');
    bool has_scheme = colon != std::string::npos && (slash == std::string::npos || colon < slash);
    // A query or an anchor stays on the address.
    auto cut = url.find_first_of("?#");
    std::string rest = cut == std::string::npos ? "" : url.substr(cut);
    std::string bare = url.substr(0, cut);
    std::string file;
    if (has_scheme) {
        std::string scheme = url.substr(0, colon);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), ::tolower);
        if (scheme == "http" || scheme == "https") return url;
        // Of local files, only the game's own pages may go to the browser.
        if (scheme != "file") return "";
        std::string path = filePath(bare);
        if (!path.empty()) file = resourceFile(path);
    } else if (engine_) {
        // A page of the resources.
        if (auto full = engine_->resourcePath(bare)) file = resourceFile(*full);
    }
    // The query or anchor is put back after escaping; otherwise fileUrl would turn its "?" or "#"
    // into part of the file name.
    return file.empty() ? "" : fileUrl(file) + rest;
}

std::string SdlDevice::fitLine(const std::string& line, double width, double size) const {
    if (!engine_) return line;
    auto& r = engine_->renderer();
    auto fits = [&](const std::u32string& s) {
        return r.measureText("", size, utf8Encode(s)) <= width;
    };
    // Cutting is done on code points, so no UTF-8 sequence is split.
    std::u32string all = utf8Decode(line);
    if (fits(all)) return line;
    // The start names the scheme and folder, the end the page: the middle goes.
    const std::u32string dots = U"\u2026";
    size_t keep = all.size();
    while (keep > 0) {
        --keep;
        // The odd character goes to the start: with keep at 5, three come from the front and two
        // from the end. Each round drops one more until the line fits.
        size_t head = (keep + 1) / 2, tail = keep - head;
        std::u32string s = all.substr(0, head) + dots + all.substr(all.size() - tail);
        if (fits(s)) return utf8Encode(s);
    }
    // Even the ellipsis alone is too wide here, and it is returned all the same.
    return utf8Encode(dots);
}

void SdlDevice::webLoad(const std::string& url, double x, double y, double w, double h) {
    if (!engine_) return;
    // Closing first leaves at most one panel, however often pages are loaded.
    webClose();
    std::string addr = browserAddress(url);
    bool opened = false;
    if (addr.empty())
        engine_->console("web page not found: " + url);
    else
        opened = open_url && open_url(addr);
    if (!addr.empty() && !opened) engine_->console("could not open " + addr);

    panel_ = std::make_shared<Group>();
    panel_->name = "webPanel";
    auto bg = newRect(panel_.get(), x, y, w, h);
    bg->anchor_x = bg->anchor_y = 0;
    bg->fill = {0.95f, 0.95f, 0.93f, 1};
    bg->stroke = {0.55f, 0.55f, 0.55f, 1};
    bg->stroke_width = 1;
    // The web view takes the touches in its rectangle, as it would on a phone.
    bg->on_touch = [](TouchEvent&) { return true; };
    // The margin is 10 on each side; the floor keeps the text box positive in a very small
    // rectangle.
    const double text_w = std::max(10.0, w - 20);
    std::string where = fitLine(addr.empty() ? url : addr, text_w, kPanelTextSize);
    std::string msg = opened ? "The page opened in your browser:\n" + where
                             : "The page could not be opened:\n" + where;
    auto t = newText(panel_.get(), msg, x + 10, y + 10, text_w, std::max(10.0, h - 20), "",
                     kPanelTextSize);
    t->anchor_x = t->anchor_y = 0;
    t->color = {0.15f, 0.15f, 0.15f, 1};
    // Below the activity indicator, above everything else.
    engine_->systemLayer().insertAt(0, panel_);
}

void SdlDevice::webClose() {
    if (panel_) panel_->removeSelf();
    panel_.reset();
}

}  // namespace eng::sdl
