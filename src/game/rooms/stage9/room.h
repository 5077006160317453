// Room 9, the clock room: what its views share.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/frame/sound.h"
#include "game/game.h"
#include "game/rooms/common/room.h"

namespace ostrel::rooms::stage9 {

// step[9][k]
constexpr int kScrew = 1;      // 1: the screw is out, the clockwork opens
constexpr int kArrowLock = 2;  // 1: the arrow lock is solved, the gears turn
constexpr int kDesk = 3;       // 1: desk code entered; 2: sun-and-moon lock solved
constexpr int kSlot1 = 4;      // 1: a gear sits in slot 1
constexpr int kSlot2 = 5;      // 1: a gear sits in slot 2

constexpr int kDriver = 9, kDeskKey = 10, kGearDoor = 11, kGearWall = 12, kCrystal = 13;

constexpr const char* kView2 = "stage9.view2";
constexpr const char* kView5 = "stage9.view5";

// Between the open wall and the dark space: three footsteps and a fade.
inline void walkTo(Game& g, const std::string& scene) {
    g.playSounds(footstepSE, "SE", 2);
    g.changeScene(scene, eng::Effect::Fade, 500);
}

// A spot under the background whose answer depends on where in it the touch ends.
inline std::shared_ptr<eng::Rect> pointSpot(eng::Group& g, Area a,
                                            std::function<Touch(double, double)> fn) {
    auto r = eng::newRect(&g, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
    r->anchor_x = r->anchor_y = 0;
    r->fill = {0, 0, 0, 1};
    r->on_touch = [fn = std::move(fn)](eng::TouchEvent& e) {
        return e.phase == eng::Phase::Ended && fn(e.x, e.y) == Touch::Acted;
    };
    return r;
}

void registerViews1And2(Game& g);
void registerViews3To5(Game& g);

}  // namespace ostrel::rooms::stage9
