// Stand-ins for the overlay's operations until the overlay itself is part of the game: each
// only reports the call to `overlay_probe`.
#include "game/game.h"

namespace ostrel {

namespace {
void probe(const Game& g, const std::string& call) {
    if (g.overlay_probe) g.overlay_probe(call);
}
}  // namespace

void Game::visible_header(bool v) {
    probe(*this, std::string("visible_header ") + (v ? "1" : "0"));
}
void Game::visible_chara(bool v) { probe(*this, std::string("visible_chara ") + (v ? "1" : "0")); }
void Game::visible_itemBtn(bool v) {
    probe(*this, std::string("visible_itemBtn ") + (v ? "1" : "0"));
}
void Game::visible_leftBtn_rightBtn(bool l, bool r) {
    probe(*this,
          std::string("visible_leftBtn_rightBtn ") + (l ? "1" : "0") + " " + (r ? "1" : "0"));
}
void Game::setMaskFlag(const std::string& flag) { probe(*this, "setMaskFlag " + flag); }
void Game::maskHide() { probe(*this, "maskHide"); }

}  // namespace ostrel
