/*
 * Ties the engine to the game's own parts and gives scenes one object to call. The constructor
 * hooks the engine so that a discarded scene loses its answers and the writes of an event are
 * grouped; loadFrame then builds the store and the overlay, and the overlay forwarders work only
 * after it. A scene records its own name through takeSceneIDs, and changeScene reads that name
 * from the state as the old_scene_ID of the next change. leavePlay clears away what play left
 * running.
 */
#include "game/game.h"

#include "game/frame/overlay.h"

namespace ostrel {

void GameScene::takeSceneIDs(const eng::Params& p) {
    game.state.old_scene_ID = p.get("old_scene_ID");
    game.state.now_scene_ID = sceneName();
}

void GameScene::onLine(const std::string& key, std::function<void()> fn) {
    // The comma runs fn and then yields true, so a line counts as answered whatever fn did; onMask
    // and onTurn do the same, while onForm passes on the callback's own verdict.
    game.rooms.add(owner(), Answer::Line, key, [fn = std::move(fn)](int) { return fn(), true; });
}

void GameScene::onMask(const std::string& key, std::function<void()> fn) {
    game.rooms.add(owner(), Answer::Mask, key, [fn = std::move(fn)](int) { return fn(), true; });
}

void GameScene::onTurn(std::function<void(int dir)> fn) {
    game.rooms.add(owner(), Answer::Turn, "",
                   [fn = std::move(fn)](int dir) { return fn(dir), true; });
}

void GameScene::onForm(Answer kind, std::function<bool()> fn) {
    game.rooms.add(owner(), kind, "", [fn = std::move(fn)](int) { return fn(); });
}

ResourceReader resourceReader(eng::Engine& e) {
    return [&e](const std::string& rel) { return e.readResource(rel); };
}

// Members are built in their declared order: options and state come before the sound bank and the
// adverts, which are given parts of them. The store and the overlay stay null until loadFrame.
Game::Game(eng::Engine& e, GameOptions opts)
    : engine(e),
      options(std::move(opts)),
      strings(resourceReader(e), e.preferredLanguage()),
      sound(e, state.BGM_flag, state.SE_flag),
      adverts(e, options.ads) {
    strings.setKeyMode(options.string_keys);
    if (!strings.problem().empty()) console(strings.problem());
    engine.scenes.on_discard = [this](eng::Scene& sc) { rooms.removeOwner(sc.owner()); };
    // Everything one event writes lands in one transaction.
    engine.event_scope = [this](bool begin) {
        // Before loadFrame there is no store, so early events have nothing to group.
        if (!store) return;
        if (begin)
            store->beginEvent();
        else
            store->endEvent();
    };
}

Game::~Game() {
    // The scenes hold the game: they go first, and at shutdown none of them is left, so no
    // scene's leave writes anything.
    engine.scenes.discardAll();
    engine.scenes.collect();
    // The engine is only referenced here, so hooks that capture this game must not stay in it.
    // They are cleared after the scenes because discarding those still needs on_discard to drop
    // their answers.
    engine.event_scope = nullptr;
    engine.scenes.on_discard = nullptr;
    engine.releaseOwner(frame_owner);
    overlay_.reset();
}

void Game::loadFrame() {
    if (frame_loaded_) return;  // the frame module loads once per run
    frame_loaded_ = true;
    std::string lang = state.langSetting;  // fixed by start-up, not a default
    // The defaults are assigned into the same object, so the sound bank's references to the two
    // switches stay valid.
    state.resetToDefaults();
    state.langSetting = lang;
    store = std::make_unique<SaveStore>(state, engine.documentsDir() + "/ostrelDB.db",
                                        [this](const std::string& s) { console(s); });
    store->open();
    sound.load();
    buildOverlay();
    store->LOAD_EVENT();
}

void Game::buildOverlay() {
    if (!overlay_) overlay_ = std::make_unique<Overlay>(*this);
}

// The overlay calls from here on go straight through with no null check, so the frame must be
// loaded first.
void Game::wordOpen(const std::string& text, int pos) { overlay_->wordOpen(text, pos); }
void Game::setWordFlag(const std::string& key) { overlay_->word_flag = key; }
const std::string& Game::wordFlag() const { return overlay_->word_flag; }
void Game::wordClear() { overlay_->wordClear(); }
void Game::maskTrue(double r, double g, double b, double alpha) {
    overlay_->maskTrue(r, g, b, alpha);
}
void Game::maskHide() { overlay_->mask->visible = false; }
void Game::setMaskFlag(const std::string& key) { overlay_->mask_flag = key; }
const std::string& Game::maskFlag() const { return overlay_->mask_flag; }
void Game::visible_header(bool v) { overlay_->visible_header(v); }
void Game::visible_chara(bool v) { overlay_->visible_chara(v); }
void Game::visible_itemBtn(bool v) { overlay_->visible_itemBtn(v); }
void Game::visible_leftBtn_rightBtn(bool l, bool r) { overlay_->visible_leftBtn_rightBtn(l, r); }
void Game::notebookOpenClose(bool open) { overlay_->notebookOpenClose(open); }
void Game::keyMenuOpenClose(bool open) { overlay_->keyMenuOpenClose(open); }
void Game::itemMenuOpenClose(bool open) { overlay_->itemMenuOpenClose(open); }
void Game::getNotebook(int memo) { overlay_->getNotebook(memo); }
void Game::getItem(int item, bool write) { overlay_->getItem(item, write); }
void Game::poemStop() { overlay_->poemStop(); }
void Game::settleFormChange() { state.chara_flag = settledForm(state.chara_flag); }
void Game::lostItem(int item, int flag) { overlay_->lostItem(item, flag); }
void Game::backFromHint() { overlay_->backFromHint(); }
const std::shared_ptr<eng::Sprite>& Game::chara() const { return overlay_->chara; }
const std::shared_ptr<eng::Image>& Game::arrow() const { return overlay_->arrow; }
const std::array<std::shared_ptr<eng::Image>, 40>& Game::itemSelect() const {
    return overlay_->itemSelect;
}
const std::shared_ptr<eng::Rect>& Game::mask() const { return overlay_->mask; }

void Game::leavePlay() {
    settleFormChange();
    engine.alerts.closeOwner(frame_owner);
    if (overlay_) overlay_->closeAll();  // the poem with it
    // Assigning false tells on_change only if an event was running.
    timed_event_running = false;
    engine.cancelTouches();
}

eng::OwnerId Game::onScreen() {
    eng::Scene* sc = engine.scenes.find(engine.scenes.current());
    return sc ? sc->owner() : eng::kNoOwner;
}

void Game::changeScene(const std::string& name, eng::Effect effect, double ms, eng::Params params) {
    if (engine.scenes.changing()) {
        // Discarding now could pull the scene being built out from under its own change.
        engine.scenes.afterChange(
            [this, name, effect, ms, params] { changeScene(name, effect, ms, params); });
        return;
    }
    // A request that had to wait reads the state only when it runs, so the scene it names as left
    // is the one the earlier change has just entered, not the one showing when it was asked for.
    if (!params.has("old_scene_ID")) params.set("old_scene_ID", state.now_scene_ID);
    engine.scenes.discardScene(name);
    engine.scenes.changeScene(name, effect, ms, params);
}

void Game::hintChoice(std::function<void()> before_go,
                      std::function<void(const eng::AlertResult&)> after, eng::OwnerId owner) {
    engine.alerts.show(
        getString("alert_hint_t"), getString("alert_hint_c"),
        {getString("hint_simple"), getString("hint_detail"), getString("hint_cancel")},
        [this, before_go, after](const eng::AlertResult& r) {
            // Runs first and for every close, cancel and dismissal included, so it comes before
            // any scene change begins.
            if (after) after(r);
            // Buttons count from 1: button 2 goes on with hintWeb "2", while button 3, cancel,
            // stops here.
            if (r.dismissed || (r.index != 1 && r.index != 2)) return;
            if (before_go) before_go();
            AdNetworkSetting(false);
            changeScene("hint", eng::Effect::Fade, 1000,
                        eng::Params{{"hintWeb", std::to_string(r.index)}});
        },
        owner);
}

void Game::registerScene(const std::string& name,
                         std::function<std::unique_ptr<GameScene>(Game&)> f) {
    engine.scenes.registerScene(name, [this, f] { return f(*this); });
}

}  // namespace ostrel
