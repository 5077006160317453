#include "game/game.h"

namespace ostrel {

namespace {
// Shows the scene's name until the real scene is built.
class StandIn : public GameScene {
public:
    using GameScene::GameScene;
    void sceneCreate(const eng::Params& p) override {
        game.state.old_scene_ID = p.get("old_scene_ID");
        game.state.now_scene_ID = sceneName();
        auto bg = eng::newRect(&view(), 0, 0, eng::Engine::kWidth, eng::Engine::kHeight);
        bg->anchor_x = bg->anchor_y = 0;
        bg->fill = {0.08f, 0.07f, 0.1f, 1};
        auto t = eng::newText(&view(), sceneName(), 20, 200, 280, 40, "", 18);
        t->anchor_x = t->anchor_y = 0;
        t->align = eng::Align::Center;
    }
};
}  // namespace

ResourceReader resourceReader(eng::Engine& e) {
    return [&e](const std::string& rel) { return e.readResource(rel); };
}

Game::Game(eng::Engine& e, GameOptions opts)
    : engine(e),
      options(std::move(opts)),
      strings(resourceReader(e), e.preferredLanguage()),
      sound(e, state.BGM_flag, state.SE_flag),
      adverts(e, options.ads) {
    strings.setKeyMode(options.string_keys);
}

Game::~Game() = default;

void Game::loadFrame() {
    if (frame_loaded_) return;  // the frame module loads once per run
    frame_loaded_ = true;
    std::string lang = state.langSetting;  // fixed by start-up, not a default
    state.resetToDefaults();
    state.langSetting = lang;
    store = std::make_unique<SaveStore>(state, engine.documentsDir() + "/ostrelDB.db",
                                        [this](const std::string& s) { console(s); });
    store->open();
    sound.load();
    buildOverlay();
    store->LOAD_EVENT();
}

void Game::changeScene(const std::string& name, eng::Effect effect, double ms, eng::Params params) {
    if (!params.has("old_scene_ID")) params.set("old_scene_ID", state.now_scene_ID);
    engine.scenes.discardScene(name);
    engine.scenes.changeScene(name, effect, ms, params);
}

void Game::hintChoice(std::function<void()> before_go,
                      std::function<void(const eng::AlertResult&)> after) {
    engine.alerts.show(getString("alert_hint_t"), getString("alert_hint_c"),
                       {getString("hint_simple"), getString("hint_detail"), getString("hint_cancel")},
                       [this, before_go, after](const eng::AlertResult& r) {
                           if (after) after(r);
                           if (r.dismissed || (r.index != 1 && r.index != 2)) return;
                           if (before_go) before_go();
                           AdNetworkSetting(false);
                           changeScene("hint", eng::Effect::Fade, 1000,
                                       eng::Params{{"hintWeb", std::to_string(r.index)}});
                       });
}

void Game::registerScene(const std::string& name,
                         std::function<std::unique_ptr<GameScene>(Game&)> f) {
    engine.scenes.registerScene(name, [this, f] { return f(*this); });
}

void Game::registerStandIn(const std::string& name) {
    if (engine.scenes.isRegistered(name)) return;
    registerScene(name, [](Game& g) { return std::make_unique<StandIn>(g); });
}

}  // namespace ostrel
