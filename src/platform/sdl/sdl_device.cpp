#include "platform/sdl/sdl_device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace eng::sdl {

SdlDevice::SdlDevice() {
    open_url = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
}

SdlDevice::~SdlDevice() {
    if (panel_) panel_->removeSelf();
}

void SdlDevice::openURL(const std::string& url) {
    if (open_url && !open_url(url) && engine_) engine_->console("could not open " + url);
}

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

std::string SdlDevice::browserAddress(const std::string& url) const {
    auto colon = url.find(':');
    auto slash = url.find('/');
    bool has_scheme = colon != std::string::npos && (slash == std::string::npos || colon < slash);
    if (has_scheme) {
        std::string scheme = url.substr(0, colon);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), ::tolower);
        return scheme == "http" || scheme == "https" ? url : "";
    }
    // A page of the resources; a query or an anchor stays on the address.
    auto cut = url.find_first_of("?#");
    std::string rel = url.substr(0, cut);
    std::string rest = cut == std::string::npos ? "" : url.substr(cut);
    if (!engine_) return "";
    auto full = engine_->resourcePath(rel);
    if (!full) return "";
    std::error_code ec;
    auto abs = std::filesystem::absolute(*full, ec);
    return fileUrl(ec ? *full : abs.lexically_normal().string()) + rest;
}

void SdlDevice::webLoad(const std::string& url, double x, double y, double w, double h) {
    if (!engine_) return;
    webClose();
    std::string addr = browserAddress(url);
    bool opened = false;
    if (addr.empty()) engine_->console("web page not found: " + url);
    else opened = open_url && open_url(addr);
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
    std::string msg = opened ? "The page opened in your browser:\n" + addr
                             : "The page could not be opened:\n" + (addr.empty() ? url : addr);
    auto t = newText(panel_.get(), msg, x + 10, y + 10, std::max(10.0, w - 20),
                     std::max(10.0, h - 20), "", 12);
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
