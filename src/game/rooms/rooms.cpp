#include "game/rooms/rooms.h"

namespace ostrel::rooms {

void registerRooms(Game& g) {
    registerStage1(g);
    registerStage3(g);
    registerStage8(g);
}

}  // namespace ostrel::rooms
