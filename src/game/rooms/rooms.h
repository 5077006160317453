// Registers the view scenes of every room.
#pragma once

namespace ostrel {
// The functions take the game by reference, so this declaration is enough and the header includes
// nothing.
class Game;
namespace rooms {
// Calls every function below; a new room needs a declaration here and a call in its definition.
void registerRooms(Game& g);
void registerStage1(Game& g);
void registerStage2(Game& g);
void registerStage3(Game& g);
void registerStage4(Game& g);
void registerStage5(Game& g);
void registerStage6(Game& g);
void registerStage7(Game& g);
void registerStage8(Game& g);
void registerStage9(Game& g);
void registerStage10(Game& g);
void registerStage11(Game& g);
void registerStage12(Game& g);
void registerStage13(Game& g);
void registerStage14(Game& g);
void registerStage15(Game& g);
void registerStage16(Game& g);
void registerStage17(Game& g);
}  // namespace rooms
}  // namespace ostrel
