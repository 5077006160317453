// A sideways drag from an anchor: the object's x when the touch began on it (rooms 5, 9 and 13
// drag this way).
#pragma once

#include <functional>
#include <memory>

#include "engine/display.h"

namespace ostrel {
class Game;
}

namespace ostrel::rooms {

// When a touch begins on `obj` its anchor takes its x and the rest of that touch goes to it;
// each move places it at the anchor plus the finger's travel when that lies within lo..hi
// (both included) and then calls `moved`; a move outside leaves it where it is. Each dragged
// object keeps its own anchor, and moves of a touch that did not begin on it are ignored, so
// it never jumps. The object takes every phase. Without capture the object keeps no hold on
// the touch: its moves and its end reach it only while the finger is over it.
enum class Capture { Yes, No };
void anchorDrag(Game& g, const std::shared_ptr<eng::DisplayObject>& obj, double lo, double hi,
                std::function<void()> moved = {}, Capture capture = Capture::Yes);

}  // namespace ostrel::rooms
