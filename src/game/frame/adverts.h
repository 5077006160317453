// The banner advert switch and the house banner. The services are the engine's AdService;
// keys, identifiers and store pages are settings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace eng {
class Engine;
}

namespace ostrel {

struct AdSettings {
    std::string android_key = "0123456789abcdef0123456789abcdef01234567";
    std::string android_spot = "123456";
    std::string ios_key = "89abcdef0123456789abcdef0123456789abcdef";
    std::string ios_spot = "12345";
    std::string ios_bundle = "net.ostrel.game";
    int refresh_ms = 30000;
    // Store pages behind the house banner's codes "000", "001", "002".
    std::vector<std::pair<std::string, std::string>> house_pages = {
        {"000", "https://apps.ostrel.invalid/app000"},
        {"001", "https://apps.ostrel.invalid/app001"},
        {"002", "https://apps.ostrel.invalid/app002"}};
};

class Adverts {
  public:
    Adverts(eng::Engine& e, AdSettings s = {}) : e_(e), s_(std::move(s)) {}
    // Start-up: the platform's banner service on iOS, the banner network on Android.
    void start();
    void AdNetworkSetting(bool show, bool unused = false);
    void refreshWebAdNetwork(std::optional<bool> show = std::nullopt);
    int androidState() const { return android_state_; }
    const AdSettings& settings() const { return s_; }

  private:
    std::string deviceLanguage() const;
    eng::Engine& e_;
    AdSettings s_;
    int android_state_ = -1;  // -1 never drawn, 0 drawn and hidden, 1 shown
};

// The maker's own banner: rotates through a list of advert codes; a tap opens the store page.
class customMyAdnetwork {
  public:
    static std::shared_ptr<customMyAdnetwork> create(eng::Engine& e, const AdSettings& s,
                                                     eng::Group* parent, double x, double y,
                                                     double w, double h,
                                                     std::vector<std::string> codes);
    void setVisible(std::optional<bool> v);
    void rotate();
    const std::string& currentCode() const { return codes_[static_cast<size_t>(index_ - 1)]; }
    eng::Group& group() { return *group_; }

  private:
    void show();
    eng::Engine* e_ = nullptr;
    const AdSettings* s_ = nullptr;
    std::shared_ptr<eng::Group> group_;
    std::shared_ptr<eng::Image> pic_;
    std::vector<std::string> codes_;
    int index_ = 1;
    double x_ = 0, y_ = 0, w_ = 0, h_ = 0;
};

}  // namespace ostrel
