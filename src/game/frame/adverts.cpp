/*
 * Switches the banner advert on and off for the platform at hand and draws a tappable house
 * banner. On iOS a Japanese device gets the network banner and any other the platform's own;
 * elsewhere one network banner is tracked through android_state_. The house banner keeps its group
 * and replaces the picture inside it when the code changes.
 */
#include "game/frame/adverts.h"

#include "engine/engine.h"
#include "game/frame/strings.h"

namespace ostrel {

void Adverts::start() {
    if (e_.platformName() == "iOS")
        e_.ads().platformStart(s_.ios_bundle);
    else
        e_.ads().networkStart(s_.android_key, s_.android_spot, s_.refresh_ms);
}

// The same rule as the texts and pictures: a Japanese device gets the Japanese banner.
std::string Adverts::deviceLanguage() const { return chooseLanguage(e_.preferredLanguage()); }

void Adverts::AdNetworkSetting(bool show, bool) {
    if (e_.platformName() == "iOS") {
        if (show)
            e_.ads().networkResume();
        else
            e_.ads().networkPause();
    }
    refreshWebAdNetwork(show);
}

// A missing value counts as false, so a bare call takes the banner down.
void Adverts::refreshWebAdNetwork(std::optional<bool> show) {
    e_.console("refresh");
    const bool ios = e_.platformName() == "iOS";
    const std::string lang = deviceLanguage();
    if (show.value_or(false)) {
        if (!ios) {
            // The first show draws the banner; after a hide (state 0) networkShow brings it back
            // without another draw, and a show in state 1 does nothing.
            if (android_state_ == -1) {
                e_.ads().networkDraw(s_.android_key, s_.android_spot, 0, 0);
                android_state_ = 1;
            } else if (android_state_ == 0) {
                e_.ads().networkShow();
                android_state_ = 1;
            }
        } else if (lang == "ja") {
            e_.ads().networkErase();
            e_.ads().networkDraw(s_.ios_key, s_.ios_spot, 0, 0);
        } else {
            e_.ads().platformShow(0, 0, false);
        }
        return;
    }
    if (!ios) {
        if (android_state_ == 1) {
            e_.ads().networkHide();
            android_state_ = 0;
        }
    } else {
        // No state records which iOS banner is up, so both are taken down.
        e_.ads().networkErase();
        e_.ads().platformHide();
    }
}

std::shared_ptr<customMyAdnetwork> customMyAdnetwork::create(eng::Engine& e, const AdSettings& s,
                                                             eng::Group* parent, double x, double y,
                                                             double w, double h,
                                                             std::vector<std::string> codes) {
    auto b = std::make_shared<customMyAdnetwork>();
    b->e_ = &e;
    // Only the address is kept, so the settings must outlive the banner.
    b->s_ = &s;
    // The list must not be empty: currentCode indexes it and rotate divides by its size.
    b->codes_ = codes.empty() ? std::vector<std::string>{"000"} : std::move(codes);
    b->x_ = x, b->y_ = y, b->w_ = w, b->h_ = h;
    b->group_ = eng::newGroup(parent);
    // A shared pointer here would form a cycle through group_ and its handler, and the banner
    // would never be freed.
    std::weak_ptr<customMyAdnetwork> wk = b;
    b->group_->on_tap = [wk](eng::TouchEvent&) {
        auto self = wk.lock();
        if (!self) return false;
        for (auto& [code, url] : self->s_->house_pages)
            if (code == self->currentCode()) self->e_->openURL(url);
        return true;
    };
    b->show();
    return b;
}

void customMyAdnetwork::show() {
    if (pic_) pic_->removeSelf();
    pic_ = eng::newImage(
        group_.get(), "tolvaneAdResources/images/kestrow" + currentCode() + "_banner.png", w_, h_);
    pic_->anchor_x = pic_->anchor_y = 0;
    pic_->x = x_;
    pic_->y = y_;
}

void customMyAdnetwork::setVisible(std::optional<bool> v) {
    double a = (v.has_value() && !*v) ? 0.0 : 1.0;
    if (pic_) pic_->alpha = a;
}

void customMyAdnetwork::rotate() {
    // The index counts from 1: with three codes, 3 % 3 + 1 leads from the last back to 1.
    index_ = index_ % static_cast<int>(codes_.size()) + 1;
    // show makes a new picture, so the alpha is carried over to keep a hidden banner hidden.
    double a = pic_ ? pic_->alpha : 1.0;
    show();
    pic_->alpha = a;
}

}  // namespace ostrel
