#include "game/frame/state.h"

namespace ostrel {

std::string charaNameFor(const std::string& lang) { return CHARA_NAME[1].of(lang); }

int settledForm(int chara_flag) {
    if (chara_flag == 3) return 1;
    if (chara_flag == 4) return 2;
    return chara_flag;
}

}  // namespace ostrel
