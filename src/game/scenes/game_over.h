// The game-over screen "game_over": what happened, then the way back to the title.
#pragma once

#include <memory>

#include "engine/widgets.h"
#include "game/game.h"

namespace ostrel {

class GameOverScene : public GameScene {
  public:
    using GameScene::GameScene;
    void sceneCreate(const eng::Params& p) override;
    void sceneEnter(const eng::Params& p) override;
    void sceneExit() override;

    eng::Text* text() { return text_.get(); }
    eng::Image* picture() { return picture_.get(); }
    eng::Button* titleButton() { return title_.get(); }

  private:
    int event_ID_ = 0;
    std::shared_ptr<eng::Image> picture_;
    std::shared_ptr<eng::Text> text_;
    std::shared_ptr<eng::Button> title_;
    eng::TweenHandle running_;
};

void registerGameOver(Game& g);

}  // namespace ostrel
