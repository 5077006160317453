// The option scene: the music and effect switches, and deleting the saved game.
#include "engine/widgets.h"
#include "game/scenes/nav_scenes.h"

namespace ostrel {

namespace {

// The flags in game.state hold the real setting of both switches. The "off" pictures only mirror
// them, so every change of a flag here sets the matching picture too.
class OptionScene : public GameScene {
  public:
    using GameScene::GameScene;

    void sceneCreate(const eng::Params& p) override {
        auto& st = game.state;
        takeSceneIDs(p);

        navPicture(&view(), "img/sound/sound.png", 320, 390, 0, 0, 0, 90);
        navPicture(&view(), "img/titlebar/option_name.png", 90, 30, 1, 1, 295, 90);
        // Each switch acts when its touch ends and keeps every phase from what lies beneath.
        switchPicture("img/sound/data.png", 150, 180, 0, 0, 120, 150, [this] { askDelete(); });
        switchPicture("img/sound/BGMset.png", 150, 150, 0, 0, 0, 240, [this] { switchMusic(); });
        switchPicture("img/sound/SEset.png", 180, 130, 0, 1, 90, 480, [this] { switchEffects(); });
        // The "off" pictures have no handler: touches reach the switch beneath.
        bgm_off_ = navPicture(&view(), "img/sound/BGMOFF.png", 170, 120, 0, 0, 0, 240);
        // Shown for any value other than 1, not just for 0.
        bgm_off_->visible = st.BGM_flag != 1;
        se_off_ = navPicture(&view(), "img/sound/SEOFF.png", 180, 130, 0, 1, 90, 480);
        se_off_->visible = st.SE_flag != 1;

        auto back = navButton(game, &view(), "titleBtn", "img/btn/titleBtn_OFF.png",
                              "img/btn/titleBtn_ON.png", 50, 50, 35, 445);
        back->on_release = [this](eng::Button&) {
            game.playSounds(gateSE, "SE");
            game.changeScene("title", eng::Effect::Fade, 500,
                             eng::Params{{"old_scene_ID", "option"}});
        };
    }

    void sceneEnter(const eng::Params&) override {
        game.AdNetworkSetting(false);
        game.AdNetworkSetting(true);
    }

    // The switches change only game.state; saving is asked for once, on leaving, however often
    // they were pressed. Without a store the step is skipped.
    void sceneExit() override {
        if (game.store) game.store->saveSoundRows();
    }

  private:
    // Returns true for every phase, even those it does not act on, so the touch goes no further
    // down. `on_end` is copied into the handler, which outlives this call.
    void switchPicture(const std::string& path, double w, double h, double ax, double ay, double px,
                       double py, std::function<void()> on_end) {
        navPicture(&view(), path, w, h, ax, ay, px, py)->on_touch = [on_end](eng::TouchEvent& ev) {
            if (ev.phase == eng::Phase::Ended) on_end();
            return true;
        };
    }

    // The flag is raised before playSounds, so anything that reads it during that call already
    // finds 1. A value other than 0 or 1 is left alone.
    void switchMusic() {
        auto& st = game.state;
        if (st.BGM_flag == 0) {
            st.BGM_flag = 1;
            game.playSounds(titleBGM, "BGM", -1);
            bgm_off_->visible = false;
        } else if (st.BGM_flag == 1) {
            st.BGM_flag = 0;
            game.stopSounds(titleBGM, "BGM");
            bgm_off_->visible = true;
        }
        // The click follows the effects switch, not the music switch, and sounds in both
        // directions.
        if (st.SE_flag == 1) game.playSounds(cursorSE, "SE");
    }

    // Switching on clicks after the flag is set; switching off is silent.
    void switchEffects() {
        auto& st = game.state;
        if (st.SE_flag == 0) {
            st.SE_flag = 1;
            se_off_->visible = false;
            game.playSounds(cursorSE, "SE");
        } else if (st.SE_flag == 1) {
            st.SE_flag = 0;
            se_off_->visible = true;
        }
    }

    // The mask and the activity indicator go up before the question. Cancelling takes both down at
    // once; after a delete attempt, deleted() removes the indicator and its own alert's closing
    // removes the mask.
    void askDelete() {
        game.playSounds(cursorSE, "SE");
        game.setMaskFlag("");
        engine().setActivityIndicator(true);
        alert("", game.getString("deleteAlert"),
              {game.getString("delete"), game.getString("Cancel")},
              [this](const eng::AlertResult& r) {
                  // Buttons count from 1 in the order given, so 1 is "delete" and 2 is "Cancel".
                  if (r.dismissed || r.index != 1) {
                      // Cancelled, or closed without a choice: nothing deleted.
                      game.maskHide();
                      engine().setActivityIndicator(false);
                      return;
                  }
                  // A delete that did not land leaves the game as it was.
                  const bool done = game.store && game.store->DELETE_DATA();
                  // Events are loaded again only after a successful delete. With no store, `done`
                  // is false and the failure text follows.
                  if (done) game.store->LOAD_EVENT();
                  // The result alert opens from a timer, after this callback has returned, not
                  // from inside it.
                  timer(1, [this, done](int) { deleted(done); });
              });
    }

    // The mask stays until the player closes this alert, whether the delete worked or not.
    void deleted(bool done) {
        engine().setActivityIndicator(false);
        game.playSounds(damageSE, "SE");
        alert("", game.getString(done ? "delete_complete" : "delete_failed"), {"OK"},
              [this](const eng::AlertResult&) { game.maskHide(); });
    }

    // Kept as members because the switch handlers show and hide them long after sceneCreate has
    // ended.
    std::shared_ptr<eng::Image> bgm_off_, se_off_;
};

}  // namespace

std::unique_ptr<GameScene> makeOptionScene(Game& g) { return std::make_unique<OptionScene>(g); }

}  // namespace ostrel
