// A row of digit pictures showing a whole number: the wheels of the rooms' dials.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace ostrel {

class customNumber {
  public:
    // Shows `value` at once; the number of places is fixed from it (1 to 10).
    static std::shared_ptr<customNumber> create(eng::Group* parent, double x, double y, double w,
                                                double h, double value, const std::string& folder,
                                                bool blank_leading);
    void setRenewNumber(double value);
    eng::Group& group() { return *group_; }
    int places() const { return places_; }
    // The picture path shown at each place, highest first (for tests and traces).
    std::vector<std::string> shownPaths() const;

  private:
    void draw(double value, bool renew);
    std::shared_ptr<eng::Group> group_;
    double x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    std::string folder_;
    bool blank_ = true;
    int places_ = 1;
};

int digitPlaces(double value);

}  // namespace ostrel
