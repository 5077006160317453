/*
 * Runs the application around the game: a splash with a logo animation, the load, the title, then
 * the back key and the system's suspend and exit events. start only shows the pictures and sets
 * the animation going; its end leads to loadFrame, and only then are keys handled and the title
 * opened. Suspend and exit share one small save, and exit first takes the player out of play.
 * phase_ keeps the step from logo to title from happening twice.
 */
#include "game/main_module.h"

#include "engine/image_info.h"

namespace ostrel {

namespace {
// The art pipeline renders every picture at twice its display size.
constexpr double kArtPixelsPerPoint = 2;
}  // namespace

MainModule::MainModule(eng::Engine& e, GameOptions opts) : e_(e) {
    e_.audio.setAmbient();
    game_ = std::make_unique<Game>(e_, std::move(opts));
    game_->state.langSetting = "en";
    registerScenes(*game_);
}

MainModule::~MainModule() {
    // Both handlers capture this module and the engine is only borrowed, so they must be gone
    // before the module is.
    e_.setKeyHandler(nullptr);
    e_.setLifecycleHandler(nullptr);
}

std::string MainModule::chooseLanguage(const std::string& device_lang) {
    return ostrel::chooseLanguage(device_lang);
}

void MainModule::start() {
    e_.setStatusBarHidden(true);
    game_->state.langSetting = chooseLanguage(e_.preferredLanguage());
    game_->adverts.start();

    auto& top = e_.topLayer();
    // The engine's own width and height stand in when the picture's size cannot be read. Otherwise
    // a picture of 640 by 960 pixels is shown at 320 by 480.
    double sw = eng::Engine::kWidth, sh = eng::Engine::kHeight;
    // Its own size in points, not in pixels.
    if (auto p = e_.resourcePath("Default.png"))
        if (auto sz = eng::pictureSize(*p))
            sw = sz->first / kArtPixelsPerPoint, sh = sz->second / kArtPixelsPerPoint;
    splash_ = eng::newImage(&top, "Default.png", sw, sh);
    splash_->anchor_x = splash_->anchor_y = 0;

    logo_ = eng::newSprite(nullptr, "animationComapnyPattern001-portrait.png", 275, 29, 1, 47);
    logo_->name = "logo";
    eng::SpriteSequence seq;
    for (int f = 1; f <= 42; ++f) seq.frames.push_back(f);
    // The last five frames are held by repetition, 5 + 3 + 3 + 2 + 1 = 14 entries, which makes 56
    // in all.
    for (auto [f, n] : {std::pair{43, 5}, {44, 3}, {45, 3}, {46, 2}, {47, 1}})
        for (int k = 0; k < n; ++k) seq.frames.push_back(f);
    seq.time_ms = 3500;
    seq.loop_count = 1;
    logo_->sequences["logoAnimation"] = seq;
    logo_->x = 180;
    logo_->y = 370;
    top.insert(logo_);

    loading_ = eng::newImage(&top, "img/font/now_loading.png", 140, 35);
    loading_->anchor_x = loading_->anchor_y = 1;
    loading_->x = 320;
    loading_->y = 480;

    e_.setActivityIndicator(true);
    logo_->on_end = [this](eng::Sprite&) { onLogoEnd(); };
    logo_->setSequence("logoAnimation");
    logo_->play();
    e_.setLifecycleHandler([this](eng::Lifecycle ev) { return onLifecycle(ev); });
}

void MainModule::onLogoEnd() {
    if (phase_ != Phase::Logo) return;
    e_.console("sprite event");
    game_->loadFrame();
    // Keys wait until here because the back key plays a sound from the bank that loadFrame has
    // just loaded.
    e_.setKeyHandler([this](const std::string& k, eng::KeyPhase p) { return onKey(k, p); });
    loadStartedMenu();
}

void MainModule::loadStartedMenu() {
    phase_ = Phase::Running;
    e_.console("loadMenu");
    for (eng::DisplayObject* o : {static_cast<eng::DisplayObject*>(splash_.get()),
                                  static_cast<eng::DisplayObject*>(logo_.get()),
                                  static_cast<eng::DisplayObject*>(loading_.get())})
        if (o) o->removeSelf();
    e_.setActivityIndicator(false);
    game_->refreshWebAdNetwork();
    // The only change that does not discard its target: the title has never been built.
    e_.scenes.changeScene("title", eng::Effect::Fade, 500, {{"old_scene_ID", "main"}});
}

void MainModule::suspendSave() {
    // The flag is 1 only once the load has run to its end; a save before that could put defaults
    // over stored progress.
    if (game_->state.now_loading_flag == 1 && game_->store)
        game_->store->SAVE_EVENT({SavePart::SoundSwitches, SavePart::StepCounters});
}

void MainModule::exitSave() {
    // The way out of play first: a change of form running now ends unsaved.
    if (game_->frameLoaded()) game_->leavePlay();
    suspendSave();
}

bool MainModule::onLifecycle(eng::Lifecycle ev) {
    switch (ev) {
        case eng::Lifecycle::Start:
            return true;
        case eng::Lifecycle::Suspend:
            suspendSave();
            return true;
        case eng::Lifecycle::Exit:
            exitSave();
            return true;
        case eng::Lifecycle::Resume:
            return true;
    }
    return false;
}

bool MainModule::onKey(const std::string& key, eng::KeyPhase phase) {
    if (key != "back") return false;
    // The press is claimed but asks nothing; the question comes on release. A release with no
    // press seen before is left unhandled.
    if (phase == eng::KeyPhase::Down) {
        back_armed_ = true;
        return true;
    }
    if (!back_armed_) return false;
    // One quit question at a time; a second press while it shows is swallowed.
    if (e_.alerts.isOpen(quit_alert_)) return true;
    game_->playSounds(cursorSE, "SE");
    quit_alert_ = e_.alerts.show("", game_->getString("alert_exit"),
                                 {game_->getString("OK"), game_->getString("Cancel")},
                                 [this](const eng::AlertResult& r) {
                                     // Only OK, button 1, goes on to save and quit; cancel and a
                                     // dismissed alert change nothing.
                                     if (r.dismissed || r.index != 1) return;
                                     exitSave();
                                     e_.quit();
                                 });
    return true;
}

}  // namespace ostrel
