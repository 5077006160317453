// A sideways drag on the shared anchor `bX` (rooms 5, 9 and 13). When a touch begins on the
// object, `bX` takes the object's x; each move of that same touch offers `bX` plus the finger's
// travel to the room, which places the object within its own range. A move of a touch that did
// not begin on the object is ignored, so an anchor left by an earlier drag never makes the
// object jump. The object takes every phase of the touches that reach it; it does not capture
// the touch, so moves reach it only while the finger is over it.
#pragma once

#include <functional>
#include <memory>

#include "engine/display.h"

namespace ostrel {
class Game;
}

namespace ostrel::rooms {

class AnchorDrag {
public:
    using Moved = std::function<void(double target)>;
    AnchorDrag(Game& g, eng::DisplayObject& obj, Moved moved);
    // A touch began somewhere else: the drag in hand, if any, is over and its anchor gone.
    void forget();
    bool dragging() const { return hold_->on; }

private:
    // The touch that began on the object: its id and where it began.
    struct Hold {
        bool on = false;
        int id = 0;
        double x0 = 0, y0 = 0;
    };
    Game& game_;
    std::shared_ptr<Hold> hold_ = std::make_shared<Hold>();
};

}  // namespace ostrel::rooms
