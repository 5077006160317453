// Registers the view scenes of every room built so far.
#pragma once

namespace ostrel {
class Game;
namespace rooms {
void registerRooms(Game& g);
void registerStage1(Game& g);
void registerStage5(Game& g);
void registerStage8(Game& g);
void registerStage9(Game& g);
}  // namespace rooms
}  // namespace ostrel
