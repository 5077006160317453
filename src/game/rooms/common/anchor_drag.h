// A sideways drag on the shared anchor `game.bX` (rooms 5, 9 and 13 drag this way).
#pragma once

#include <functional>
#include <memory>

#include "engine/display.h"

namespace ostrel {
class Game;
}

namespace ostrel::rooms {

// When a touch begins on `obj` the anchor takes its x and the rest of that touch goes to it;
// each move places it at the anchor plus the finger's travel when that lies within lo..hi
// (both included) and then calls `moved`; a move outside leaves it where it is. Moves of a
// touch that did not begin on it are ignored, so an anchor left over from another drag never
// makes it jump. The anchor is cleared when the drag ends. The object takes every phase.
// Without capture the object keeps no hold on the touch: its moves and its end reach it only
// while the finger is over it, and an end elsewhere leaves the anchor set until the next drag.
enum class Capture { Yes, No };
void anchorDrag(Game& g, const std::shared_ptr<eng::DisplayObject>& obj, double lo, double hi,
                std::function<void()> moved = {}, Capture capture = Capture::Yes);

}  // namespace ostrel::rooms
