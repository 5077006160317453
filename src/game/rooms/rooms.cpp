#include "game/rooms/rooms.h"

namespace ostrel::rooms {

void registerRooms(Game& g) {
    registerStage1(g);
    registerStage5(g);
    registerStage8(g);
    registerStage9(g);
}

}  // namespace ostrel::rooms
