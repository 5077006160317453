/*
 * Picks the fill-in name; every language but "ja" gets English.
 */
#include "game/frame/state.h"

namespace ostrel {

std::string charaNameFor(const std::string& lang) { return CHARA_NAME[1].of(lang); }

}  // namespace ostrel
