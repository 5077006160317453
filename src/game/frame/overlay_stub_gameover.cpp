// Placeholder bodies of the two overlay operations the game over needs, until the overlay
// itself is merged.
#include "game/game.h"

namespace ostrel {

void Game::poemStop() {}
void Game::settleFormChange() { state.chara_flag = settledForm(state.chara_flag); }

}  // namespace ostrel
