#include "game/rooms/common/anchor_drag.h"

#include "game/game.h"

namespace ostrel::rooms {

AnchorDrag::AnchorDrag(Game& g, eng::DisplayObject& obj, Moved moved) : game_(g) {
    obj.on_touch = [&g, o = &obj, hold = hold_, moved = std::move(moved)](eng::TouchEvent& e) {
        const bool same = hold->on && e.id == hold->id && e.x_start == hold->x0 && e.y_start == hold->y0;
        switch (e.phase) {
            case eng::Phase::Began:
                *hold = Hold{true, e.id, e.x_start, e.y_start};
                g.bX = o->x;
                break;
            case eng::Phase::Moved:
                if (same && g.bX) moved(*g.bX + (e.x - e.x_start));
                break;
            default:  // ended or cancelled
                if (same) {
                    hold->on = false;
                    g.bX.reset();
                }
                break;
        }
        return true;
    };
}

void AnchorDrag::forget() {
    if (!hold_->on) return;
    hold_->on = false;
    game_.bX.reset();
}

}  // namespace ostrel::rooms
