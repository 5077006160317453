// The small builders the navigation scenes share.
#include "game/scenes/nav_scenes.h"

namespace ostrel {

// The spec holds the pictures, size and id; the centre goes to make() apart from it.
std::shared_ptr<eng::Button> navButton(Game& g, eng::Group* parent, const std::string& id,
                                       const std::string& normal, const std::string& pressed,
                                       double w, double h, double cx, double cy) {
    return eng::Button::make(g.engine, parent, eng::ButtonSpec::picture(normal, pressed, w, h, id),
                             cx, cy);
}

// The path doubles as the object's name, so two pictures made from one file share a name. Position
// is set last, once the picture has its size.
std::shared_ptr<eng::Image> navPicture(eng::Group* parent, const std::string& path, double w,
                                       double h, double ax, double ay, double px, double py) {
    auto img = eng::newImage(parent, path, w, h);
    img->name = path;
    img->setReference(ax, ay, px, py);
    return img;
}

}  // namespace ostrel
