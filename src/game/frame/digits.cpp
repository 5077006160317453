/*
 * Splits a whole number into decimal digits and lays out one picture per digit from left to right.
 * create fixes the number of places from the first value; setRenewNumber clears the group and
 * redraws within those places.
 */
#include "game/frame/digits.h"

#include <cmath>

namespace ostrel {

namespace {
const double kThreshold[10] = {9,      99,      999,      9999,      99999,
                               999999, 9999999, 99999999, 999999999, 9999999999.0};
}

// Compares with the largest number of each length: 99.7 floors to 99 and gives 2, while 100 gives
// 3. Values below zero give 1, and those past the table give 10.
int digitPlaces(double value) {
    double v = std::floor(value);
    for (int i = 0; i < 10; ++i)
        if (v <= kThreshold[i]) return i + 1;
    return 10;
}

std::shared_ptr<customNumber> customNumber::create(eng::Group* parent, double x, double y, double w,
                                                   double h, double value,
                                                   const std::string& folder, bool blank_leading) {
    auto d = std::make_shared<customNumber>();
    d->group_ = eng::newGroup(parent);
    d->group_->name = "customNumber";
    d->x_ = x, d->y_ = y, d->w_ = w, d->h_ = h;
    d->folder_ = folder;
    d->blank_ = blank_leading;
    d->places_ = digitPlaces(value);
    d->draw(value, false);
    return d;
}

// Digits above places_ are not drawn: 1234 in a three-place row shows 234.
void customNumber::setRenewNumber(double value) {
    group_->clear();
    draw(value, true);
}

void customNumber::draw(double value, bool renew) {
    double v = std::floor(value);
    for (int place = places_; place >= 1; --place) {
        // With v = 507 and place 2, 50.7 floors to 50 and leaves digit 0; 507 is above 99, so that
        // zero is not a leading one and stays.
        int digit = static_cast<int>(std::fmod(std::floor(v / std::pow(10.0, place - 1)), 10.0));
        std::string pic = std::to_string(digit);
        // Only a redraw blanks leading zeros; the lowest place always shows its digit.
        if (renew && digit == 0 && v < kThreshold[place - 1] && place != 1)
            pic = blank_ ? "blank" : "0";
        auto img = eng::newImage(group_.get(), "customNumbersImage/" + folder_ + "/" + pic + ".png",
                                 w_, h_);
        img->x = x_ + w_ * (places_ - place);
        img->y = y_;
    }
}

std::vector<std::string> customNumber::shownPaths() const {
    std::vector<std::string> out;
    for (auto& c : group_->children())
        if (c->kind == eng::Kind::Image) out.push_back(static_cast<eng::Image&>(*c).path);
    return out;
}

}  // namespace ostrel
