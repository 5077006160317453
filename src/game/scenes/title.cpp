// The title: Play, Option, Story, More and Hint, with the three main buttons bobbing in step.
#include <array>

#include "engine/widgets.h"
#include "game/scenes/nav_scenes.h"

namespace ostrel {

namespace {

// The buttons' handlers either change scene or open an alert; each alert's callback ends in
// clearMask(). The bobbing runs beside this as an endless chain of tweens until sceneExit cancels
// it.
class TitleScene : public GameScene {
  public:
    using GameScene::GameScene;

    void sceneCreate(const eng::Params& p) override {
        auto& st = game.state;
        takeSceneIDs(p);
        // Only an arrival from a scene whose ID contains "ed_" reads the flag. From anywhere else
        // it stays 0 and sceneEnter does not ask for a review.
        if (st.old_scene_ID.find("ed_") != std::string::npos)
            review_flag_ = p.getInt("review_flag");
        const std::string lang = st.langSetting;

        navPicture(&view(), "img/bg/bg_title.jpg", 320, 480, 0, 0, 0, 0);
        navPicture(&view(), "img/titlebar/title_name_" + lang + ".png", 320, 110, 0.5, 0, 160, 70);

        play_ = navButton(game, &view(), "playBtn", "img/btn/playBtn_OFF_" + lang + ".png",
                          "img/btn/playBtn_ON_" + lang + ".png", 150, 60, 160, 250);
        play_->on_release = [this](eng::Button&) { onPlay(); };
        option_ = navButton(game, &view(), "optionBtn", "img/btn/optionBtn_OFF_" + lang + ".png",
                            "img/btn/optionBtn_ON_" + lang + ".png", 150, 60, 160, 320);
        option_->on_release = [this](eng::Button&) { onOption(); };
        bool op_seen = st.story_flag[storyID_OP] == 1;
        // Until the opening has been seen, the Story button uses one picture pair shared by all
        // languages.
        std::string suffix = op_seen ? lang + ".png" : "first.png";
        story_ = navButton(game, &view(), "storyBtn", "img/btn/storyBtn_OFF_" + suffix,
                           "img/btn/storyBtn_ON_" + suffix, 150, 60, 160, 390);
        story_->on_release = [this](eng::Button&) { onStory(); };
        auto more = navButton(game, &view(), "moreBtn", "img/btn/moreBtn_OFF_" + lang + ".png",
                              "img/btn/moreBtn_ON_" + lang + ".png", 80, 60, 10 + 40, 440);
        more->on_release = [this](eng::Button&) { onMore(); };
        auto hint = navButton(game, &view(), "hintBtn", "img/btn/hintBtn_OFF_" + lang + ".png",
                              "img/btn/hintBtn_ON_" + lang + ".png", 80, 60, 310 - 40, 440);
        hint->on_release = [this](eng::Button&) { onHint(); };

        // Started last, since the tweens need all three buttons to exist.
        Btn_up();
    }

    void sceneEnter(const eng::Params&) override {
        game.AdNetworkSetting(false);
        game.AdNetworkSetting(true);
        // The option scene and the hint viewer leave the title's music running.
        const auto& old = game.state.old_scene_ID;
        if (old != "option" && old != "hint") game.playSounds(titleBGM, "BGM", -1);
        if (review_flag_ == 1) askReview();
    }

    void sceneExit() override {
        // The bob has no end of its own: each finished leg starts the next through a callback that
        // holds this scene. Cancelling the current leg breaks that chain.
        for (auto& t : bob_) engine().tweens.cancel(t);
    }

  private:
    // Lifts each button 10 above its starting place, Play from 250 to 240 for example; Btn_down
    // brings it back. A full cycle takes 3000 ms. The arguments run play, story, option, which is
    // not the order on screen.
    void Btn_up() {
        bob(240, 380, 310, [this] { Btn_down(); });
    }
    void Btn_down() {
        bob(250, 390, 320, [this] { Btn_up(); });
    }
    // Only the last tween carries `next`. All three last 1500 ms, so one callback restarts them
    // together; one on each would start three legs at every turn.
    void bob(double play_y, double story_y, double option_y, std::function<void()> next) {
        bob_[0] = tween(play_, {.y = play_y}, 1500);
        bob_[1] = tween(story_, {.y = story_y}, 1500);
        bob_[2] = tween(option_, {.y = option_y}, 1500, 0, std::move(next));
    }

    void clearMask() {
        game.setMaskFlag("");
        game.maskHide();
    }

    // Button 1 opens the store page. Any other answer, a dismissal included, just clears the mask.
    void askReview() {
        alert("", game.getString("reviewAlert"),
              {game.getString("review_OK"), game.getString("review_Cancel")},
              [this](const eng::AlertResult& r) {
                  if (!r.dismissed && r.index == 1) game.openStorePage(game.options.review_page);
                  clearMask();
              });
    }

    // A game at step 0 goes to the opening, with "stage1.view1" passed on as the scene to follow.
    // Otherwise stage 0 means the hall, and stage 2 with view 3 gives "stage2.view3".
    void onPlay() {
        game.playSounds(cursorSE, "SE");
        auto& st = game.state;
        eng::Params p{{"next_scene_ID", "stage1.view1"}};
        if (st.game_step == 0) {
            // The opening stops the title music itself.
            game.changeScene("first_event", eng::Effect::Fade, 500, p);
            return;
        }
        game.stopSounds(titleBGM, "BGM");
        std::string to =
            st.stage == 0 ? "hall"
                          : "stage" + std::to_string(st.stage) + ".view" + std::to_string(st.view);
        game.changeScene(to, eng::Effect::Fade, 500, p);
    }

    void onOption() {
        game.playSounds(cursorSE, "SE");
        game.changeScene("option", eng::Effect::Fade, 500);
    }

    void onMore() {
        game.playSounds(cursorSE, "SE");
        // On other platforms the press gives the cursor sound and nothing more.
        if (engine().platformName() == "Android") engine().ads().moreAppsWall();
    }

    void onHint() {
        game.playSounds(cursorSE, "SE");
        game.hintChoice(
            {}, [this](const eng::AlertResult&) { clearMask(); }, owner());
    }

    bool seen(int story) const { return game.state.story_flag[story] == 1; }

    void onStory() {
        game.playSounds(cursorSE, "SE");
        // Label 1 is the opening, labels 2 to 5 the endings 4, 3, 2 and 1.
        std::array<std::string, 6> label;
        // Every label starts as the placeholder, and only stories already seen get their names.
        // Slot 0 is never shown; it lets the indexes match the button numbers in endingsAlert.
        for (auto& l : label) l = game.getString("story_???");
        if (seen(storyID_OP)) label[1] = game.getString("story_OP");
        if (seen(storyID_ED4)) label[2] = game.getString("story_ED4");
        if (seen(storyID_ED3)) label[3] = game.getString("story_ED3");
        if (seen(storyID_ED2)) label[4] = game.getString("story_ED2");
        if (seen(storyID_ED1)) label[5] = game.getString("story_ED1");

        // With the opening unseen there is nothing to choose, so one "back" button is offered and
        // the rest is skipped.
        if (!seen(storyID_OP)) {
            alert("", game.getString("storyAlert2"), {game.getString("story_back")},
                  [this](const eng::AlertResult&) { clearMask(); });
            return;
        }
        bool any_ending =
            seen(storyID_ED1) || seen(storyID_ED2) || seen(storyID_ED3) || seen(storyID_ED4);
        std::vector<std::string> buttons{game.getString("story_cancel"), label[1]};
        // Added only when an ending has been seen, so index 3 below cannot come up without one.
        // Index 1 is cancel and 2 the opening.
        if (any_ending) buttons.push_back(game.getString("story_ED"));
        alert("", game.getString("storyAlert"), buttons, [this, label](const eng::AlertResult& r) {
            if (!r.dismissed && r.index == 2) {
                // Passes "title" as the next scene, where onPlay passes the first room.
                game.changeScene("first_event", eng::Effect::Fade, 1000,
                                 eng::Params{{"next_scene_ID", "title"}});
            } else if (!r.dismissed && r.index == 3) {
                // The second alert waits for a timer, so this callback finishes first and its
                // clearMask() cannot act on the new alert. `label` is captured by copy because
                // onStory has long returned by then.
                timer(1, [this, label](int) { endingsAlert(label); });
            }
            clearMask();
        });
    }

    void endingsAlert(const std::array<std::string, 6>& label) {
        alert("", game.getString("storyAlert"),
              {game.getString("story_cancel"), label[2], label[3], label[4], label[5]},
              [this](const eng::AlertResult& r) {
                  // Indexed by button number: 0 is no button and 1 is cancel, so both are padding.
                  // Button 3 gives storyID_ED3, the same ending as label[3].
                  static constexpr std::array<int, 6> kEnding{
                      0, 0, storyID_ED4, storyID_ED3, storyID_ED2, storyID_ED1};
                  // The range test comes before the lookup and keeps the index inside kEnding.
                  // Pressing an ending still shown as the placeholder fails seen() and only closes
                  // the alert.
                  if (!r.dismissed && r.index >= 2 && r.index <= 5 && seen(kEnding[r.index])) {
                      game.stopSounds(titleBGM, "BGM");
                      game.changeScene("ED.ed_" + std::to_string(kEnding[r.index]),
                                       eng::Effect::Fade, 1000);
                  }
                  clearMask();
              });
    }

    int review_flag_ = 0;
    std::shared_ptr<eng::Button> play_, option_, story_;
    // Overwritten at every leg, so the handles always belong to the tweens started last, the ones
    // sceneExit has to cancel.
    std::array<eng::TweenHandle, 3> bob_{};
};

}  // namespace

std::unique_ptr<GameScene> makeTitleScene(Game& g) { return std::make_unique<TitleScene>(g); }

}  // namespace ostrel
