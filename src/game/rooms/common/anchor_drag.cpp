/*
 * Gives an object one touch handler that moves it sideways with the finger. The state of the drag
 * is a block made per call and held by that handler, so it lives exactly as long as the handler
 * needs it.
 */
#include "game/rooms/common/anchor_drag.h"

#include "game/game.h"

namespace ostrel::rooms {

void anchorDrag(Game& g, const std::shared_ptr<eng::DisplayObject>& obj, double lo, double hi,
                std::function<void()> moved, Capture capture) {
    struct Drag {
        bool active = false;
        int touch = 0;
        double sx = 0, sy = 0;  // where it began: a later touch with the same id is another one
        double anchor = 0;      // the object's x when it began
    };
    auto d = std::make_shared<Drag>();
    // The object holds this handler, so a strong pointer in it would keep the object alive for
    // good.
    std::weak_ptr<eng::DisplayObject> w = obj;
    obj->on_touch = [&g, w, lo, hi, d, capture, moved = std::move(moved)](eng::TouchEvent& e) {
        auto o = w.lock();
        if (!o) return false;
        const bool ours = d->active && e.id == d->touch && e.x_start == d->sx && e.y_start == d->sy;
        switch (e.phase) {
            case eng::Phase::Began:
                d->active = true;
                d->touch = e.id;
                d->sx = e.x_start;
                d->sy = e.y_start;
                d->anchor = o->x;
                if (capture == Capture::Yes) g.engine.setFocus(o, e.id);
                break;
            case eng::Phase::Moved:
                if (!ours) break;
                // With anchor 100 and a touch begun at 150, a finger at 180 gives 130; were hi
                // 120, the move would be dropped, not clamped to 120.
                if (double nx = d->anchor + (e.x - e.x_start); nx >= lo && nx <= hi) {
                    o->x = nx;
                    if (moved) moved();
                }
                break;
            case eng::Phase::Ended:
            case eng::Phase::Cancelled:
                if (!ours) break;
                d->active = false;
                break;
        }
        return true;
    };
}

}  // namespace ostrel::rooms
