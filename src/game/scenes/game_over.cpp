#include "game/scenes/game_over.h"

namespace ostrel {

namespace {
// Situation 1, the enemy of room 5's drug event, which the game over rolls back in memory.
constexpr int kDrugEvent = 1;
constexpr int kDrugRoom = 5;
constexpr int kLampItem = 1;  // lost in the dark (state 3) during the event

std::string textKey(int event_ID) { return "game_over_" + std::to_string(event_ID); }
}  // namespace

void Game::gameOver(int event_ID) {
    // Raised while a scene is being built or entered: it waits for that change to be done.
    if (engine.scenes.changing()) {
        engine.scenes.afterChange([this, event_ID] { gameOver(event_ID); });
        return;
    }
    // Nothing of the play may go on over the game-over screen.
    leavePlay();
    stopSounds(stageBGM, "BGM");
    playSounds(damageSE, "SE");
    visible_chara(false);
    visible_header(false);
    visible_itemBtn(false);
    visible_leftBtn_rightBtn(false, false);
    changeScene("game_over", eng::Effect::None, 0,
                eng::Params{{"old_scene_ID", state.now_scene_ID}}.set("event_ID", event_ID));
}

void GameOverScene::sceneCreate(const eng::Params& p) {
    GameState& s = game.state;
    takeSceneIDs(p);
    s.stage = 0;
    s.view = 0;
    event_ID_ = p.getInt("event_ID");
    if (event_ID_ == kDrugEvent) {
        s.brifhtLevel_stage[kDrugRoom] = 1;
        s.chara_flag = 1;
        s.game_step = 3;
        if (s.item_flag[kLampItem] == 3) s.item_flag[kLampItem] = 1;
    }
    auto bg =
        eng::newImage(&view(), "img/bg/game_over.jpg", eng::Engine::kWidth, eng::Engine::kHeight);
    bg->anchor_x = bg->anchor_y = 0;
}

void GameOverScene::sceneEnter(const eng::Params&) {
    picture_ = eng::newImage(&view(), "img/font/game_over.png", 185, 95);
    picture_->x = 160;
    picture_->y = 230;
    picture_->alpha = 0;

    text_ = eng::newText(&view(), game.strings.getFormatted(textKey(event_ID_)), 160, 210, 280, 100,
                         NAME_FONT.of(game.state.langSetting), SIZE_FONT[5]);
    text_->anchor_y = 0;
    text_->align = eng::Align::Center;
    text_->alpha = 0;

    eng::ButtonSpec spec{"img/btn/titleBtn_OFF.png", "img/btn/titleBtn_ON.png", 70, 70};
    title_ = eng::Button::make(engine(), &view(), spec);
    title_->x = 160;
    title_->y = 360;
    title_->visible = false;
    title_->on_release = [this](eng::Button&) {
        game.playSounds(gateSE, "SE");
        game.changeScene("title", eng::Effect::Fade, 500,
                         eng::Params{{"old_scene_ID", "game_over"}});
    };

    running_ = tween(text_, eng::TweenTo{.alpha = 1}, 1500, 0, [this] {
        running_ = tween(picture_, eng::TweenTo{.y = 170, .alpha = 1}, 2000, 0, [this] {
            running_ = {};
            title_->visible = true;
        });
    });
}

void GameOverScene::sceneExit() {
    if (running_) engine().tweens.cancel(running_);
    running_ = {};
}

void registerGameOver(Game& g) {
    g.registerScene("game_over", [](Game& gm) { return std::make_unique<GameOverScene>(gm); });
}

}  // namespace ostrel
