// The entry module: from launch to the title. Canvas, audio mode, language, adverts, the logo
// over the splash, the frame load, the back key and the lifecycle saves.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/game.h"

namespace ostrel {

class MainModule {
  public:
    enum class Phase { Logo, Running };

    MainModule(eng::Engine& e, GameOptions opts = {});
    ~MainModule();
    // The module's last statement: the start-up function.
    void start();
    void loadStartedMenu();

    Game& game() { return *game_; }
    Phase phase() const { return phase_; }

    static std::string chooseLanguage(const std::string& device_lang);

  private:
    void onLogoEnd();
    bool onKey(const std::string& key, eng::KeyPhase phase);
    bool onLifecycle(eng::Lifecycle ev);
    void suspendSave();
    void exitSave();

    eng::Engine& e_;
    std::unique_ptr<Game> game_;
    Phase phase_ = Phase::Logo;
    bool back_armed_ = false;
    eng::AlertHandle quit_alert_;
    std::shared_ptr<eng::Image> splash_, loading_;
    std::shared_ptr<eng::Sprite> logo_;
};

// Registers every scene the game has, and no other name.
void registerScenes(Game& g);

}  // namespace ostrel
