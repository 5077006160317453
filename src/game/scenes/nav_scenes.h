// The navigation scenes outside play: the title, the options and the hint viewer.
#pragma once

#include <memory>

#include "engine/widgets.h"
#include "game/game.h"

namespace ostrel {

std::unique_ptr<GameScene> makeTitleScene(Game& g);
std::unique_ptr<GameScene> makeOptionScene(Game& g);
std::unique_ptr<GameScene> makeHintScene(Game& g);

// What the hint viewer shows of the overlay on its way back to the scene it came from: the
// title needs none of it, the hall no view buttons, a room all of it.
struct HintReturnOverlay {
    bool header_chara_item = false;
    bool view_buttons = false;
    bool operator==(const HintReturnOverlay&) const = default;
};
HintReturnOverlay hintReturnOverlay(const std::string& previous);

// A picture of its own size, named by its path, with its corner (ax, ay) at (px, py).
std::shared_ptr<eng::Image> navPicture(eng::Group* parent, const std::string& path, double w,
                                       double h, double ax, double ay, double px, double py);

// A push button with one picture per state, placed by its centre.
std::shared_ptr<eng::Button> navButton(Game& g, eng::Group* parent, const std::string& id,
                                       const std::string& normal, const std::string& pressed,
                                       double w, double h, double cx, double cy);

}  // namespace ostrel
