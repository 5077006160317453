/*
 * Registers the rooms in order, 1 to 17; a room left out of this list has no scene names for a
 * scene change to find.
 */
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

void registerRooms(Game& g) {
    registerStage1(g);
    registerStage2(g);
    registerStage3(g);
    registerStage4(g);
    registerStage5(g);
    registerStage6(g);
    registerStage7(g);
    registerStage8(g);
    registerStage9(g);
    registerStage10(g);
    registerStage11(g);
    registerStage12(g);
    registerStage13(g);
    registerStage14(g);
    registerStage15(g);
    registerStage16(g);
    registerStage17(g);
}

}  // namespace ostrel::rooms
