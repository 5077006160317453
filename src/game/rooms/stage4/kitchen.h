// Room 4, the kitchen: the meanings of its counters and items, shared by its views.
#pragma once

#include "game/frame/state.h"

namespace ostrel {
class Game;
namespace rooms::kitchen {

// step[4][1], the pot: the recipe read, the wine in, the fire lit, the extract ready.
constexpr int kPot = 1, kRecipeRead = 1, kWineIn = 2, kFireOn = 3, kExtractReady = 4;
// step[4][2..4]: grams of water in the bottle and the two jugs.
constexpr int kBottle = 2, kJugA = 3, kJugB = 4;
constexpr int kBottleHolds = 1100, kJugAHolds = 500, kJugBHolds = 800;
constexpr int kBottleWeight = 100;  // the empty bottle on the scale
constexpr int kPlateWeight = 900;   // the water that stands in for the bone
// step[4][5]: 1 once the cupboard is unlocked.
constexpr int kCupboard = 5;

constexpr int kWine = 25, kGarlic = 27, kBottleItem = 28, kBone = 29, kExtract = 30;
// item 28's states: on the scale, carried, on the plate.
constexpr int kOnScale = 0, kOnPlate = 2;

// The cage over the way out is up exactly while the plate holds the bone or the bottle with
// the bone's weight of water.
inline bool cageRuleUp(const GameState& s) {
    return s.item_flag[kBone] == 0 ||
           (s.item_flag[kBottleItem] == kOnPlate && s.step[4][kBottle] == kPlateWeight);
}

void registerWaterAndPlate(Game& g);

}  // namespace rooms::kitchen
}  // namespace ostrel
