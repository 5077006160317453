// Placeholder bodies of the overlay's operations until the overlay itself is merged: lines
// reach the trace, everything else only records its state.
#include <map>

#include "game/game.h"

namespace ostrel {

namespace {
// Keeps just enough state for callers of Game to run: the two follow-up keys and the named
// callbacks live in globals of this file, shown lines go to the trace, and item and memo calls
// write their flags into the game state. The calls that only show or hide something do nothing.
std::string g_word_flag, g_mask_flag;
std::map<std::string, std::pair<eng::OwnerId, std::function<void()>>> g_callbacks;
}

void Game::setCallback(const std::string& name, eng::OwnerId owner, std::function<void()> fn) {
    // Registering a name again replaces its earlier owner and function.
    g_callbacks[name] = {owner, std::move(fn)};
}
bool Game::runCallback(const std::string& name) {
    auto it = g_callbacks.find(name);
    if (it == g_callbacks.end()) return false;
    // Runs a copy, so a callback may register its own name anew without destroying the function
    // being executed. The stored owner plays no part in the choice.
    auto fn = it->second.second;
    fn();
    return true;
}

void Game::buildOverlay() {}
void Game::wordOpen(const std::string& text, int pos) {
    engine.trace("line " + std::to_string(pos) + " " + text);
}
void Game::setWordFlag(const std::string& key) { g_word_flag = key; }
const std::string& Game::wordFlag() const { return g_word_flag; }
void Game::wordClear() { g_word_flag.clear(); }
void Game::maskTrue(double, double, double, double) {}
void Game::maskHide() {}
void Game::setMaskFlag(const std::string& key) { g_mask_flag = key; }
const std::string& Game::maskFlag() const { return g_mask_flag; }
void Game::visible_header(bool) {}
void Game::visible_chara(bool) {}
void Game::visible_itemBtn(bool) {}
void Game::visible_leftBtn_rightBtn(bool, bool) {}
void Game::notebookOpenClose(bool) {}
void Game::keyMenuOpenClose(bool) {}
void Game::itemMenuOpenClose(bool) {}
void Game::getItem(int item) { state.item_flag[item] = 1; }
void Game::lostItem(int item, int st) { state.item_flag[item] = st; }
void Game::getNotebook(int memo) { state.notebook_flag[memo] = 1; }

}  // namespace ostrel
