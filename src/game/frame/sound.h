// The sound bank: six music tracks and forty effects, loaded once, played by number.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace eng {
class Engine;
}

namespace ostrel {

enum BgmId : int {
    titleBGM = 1,
    stageBGM,
    stage_selectBGM,
    musicboxBGM,
    kisyuBGM,
    poemBGM,
};

enum SeId : int {
    cursorSE = 1,
    getSE,
    doorSE,
    waterSE,
    water_stopSE,
    fireSE,
    sosoguSE,
    gatyaSE,
    hikizuriSE,
    zureSE,
    setSE,
    lockSE,
    footstepSE,
    missSE,
    damageSE,
    paperSE,
    downSE,
    okuSE,
    C_SE,
    D_SE,
    E_SE,
    F_SE,
    G_SE,
    A_SE,
    B_SE,
    waraiSE,
    gateSE,
    footstep2SE,
    hikizuri2SE,
    shockSE,
    enemySE,
    wingSE,
    dropSE,
    botyaSE,
    himeiSE,
    gulpSE,
    closeSE,
    pushSE,
    ropeSE,
    danSE,
};

constexpr int BGM_COUNT = 6;
constexpr int SE_COUNT = 40;
constexpr int BGM_CH = 1;

const char* bgmFile(int n);  // "title.mp3" ...
const char* seFile(int n);   // "haken.mp3", "piano/1do.mp3" ...

class SoundBank {
  public:
    // The switches are read at each call: they live in the game state.
    SoundBank(eng::Engine& e, const int& bgm_flag, const int& se_flag)
        : e_(e), bgm_flag_(bgm_flag), se_flag_(se_flag) {}
    void load();
    // loops: none plays once, -1 repeats until stopped, n plays n + 1 times.
    void playSounds(int number, const std::string& kind, std::optional<int> loops = std::nullopt);
    void stopSounds(int number, const std::string& kind);

    int now_BGM = 0;
    std::array<int, SE_COUNT + 1> SE_CH{};  // 0: never started

  private:
    eng::Engine& e_;
    const int& bgm_flag_;
    const int& se_flag_;
    std::array<int, BGM_COUNT + 1> bgm_{};
    std::array<int, SE_COUNT + 1> se_{};
    bool loaded_ = false;
};

}  // namespace ostrel
