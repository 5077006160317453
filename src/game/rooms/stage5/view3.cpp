// Room 5, view 3: the door, the enemy in the dark, and the second half of the
// transformation-drug event (beats 9 to 24: the approach, the drink, the first change and the
// dialogue).
#include "game/frame/sound.h"
#include "game/rooms/stage5/room.h"

namespace ostrel::rooms::stage5 {

namespace {

constexpr int kLit = 1, kDark = 2;
// The enemy's bob between y 260 and 270, a tenth of a point a frame; its flag.
constexpr double kBobTop = 260, kBobBottom = 270, kBobStep = 0.1;
enum EnemyFlag { kSinking = 0, kRising = 1, kStill = 2 };
// The approach: 20 s to scale 2.5, then 500 ms to 5, whose end is the game over.
constexpr double kApproachMs = 20000, kLastMs = 500;
constexpr int kEnemyGameOver = 1;
// Beats that the form button and the end of the first change move on.
constexpr int kApproach = 9, kDrinkPrompt = 10, kDrink = 11;

class View3 : public WarehouseView {
  public:
    explicit View3(Game& g) : WarehouseView(g, 3) {}

  protected:
    void build() override {
        auto& v = view();
        hotspot(v, {90, 230, 120, 360}, [this] {
            exitDoor();  // its rule ignores the door while the event runs
            return Touch::Acted;
        });
        for (int k = kLit; k <= kDark; ++k) {
            auto bg = background(sub(k), k);
            onTapAt(bg, [this](double x, double) {
                if (x < 80)
                    say("word_stage5_1");
                else if (x > 240)
                    sayLight();
                else
                    return Touch::Pass;
                return Touch::Acted;
            });
        }
        enemy_ = eng::newImage(&sub(kDark), "img/chara/chara_enemy.png", 90, 165);
        enemy_->name = "enemy";
        if (eventUnderWay()) {
            enemy_->anchor_y = 0.2;
            enemy_->x = 160;
            enemy_->y = kBobTop;
        } else {
            enemy_->x = 90;
            enemy_->y = 300;
        }
        onTap(enemy_, [this] { return enemyTap(); });
        veil(v);
        showSub(dark() ? kDark : kLit);
        onLine("get_transDrug", [this] { getTransDrug_2(); });
        // While the event runs the form button drinks the drug, and only the end of the change
        // into form 2 moves it on: the short runs that every show of the character restarts do
        // not.
        onForm(Answer::FormButton, [this] {
            if (!eventUnderWay()) return false;
            int& beat = step(kBeatCounter);
            // After the approach, or after a prompt refused: the prompt (again).
            if (beat == kDrinkPrompt) beat = kApproach;
            if (beat == kApproach) getTransDrug_2();
            return true;
        });
        onForm(Answer::FormChanged, [this] {
            if (!eventUnderWay()) return false;
            if (st().chara_flag == 4) {
                st().chara_flag = 2;
                getTransDrug_2();
            }
            return true;
        });
    }

    void entered() override {
        if (!eventUnderWay()) return;
        onEnterFrame([this](double) { bob(); });
        // Beat 9 follows the event's wait for this view, and only that.
        if (step(kBeatCounter) == kWaitForDoorView) getTransDrug_2();
    }

  private:
    Touch enemyTap() {
        if (eventUnderWay() && enemy_flag_ != kStill)
            say(st().itemSelect_flag == 0 ? "word_stage5_20" : "word_stage5_21");
        else if (st().game_step >= kAfterEvent)
            say("word_enemy_1", 2);
        return Touch::Acted;  // never reaches the door beneath
    }

    void bob() {
        if (enemy_flag_ == kSinking) {
            enemy_->y += kBobStep;
            if (enemy_->y >= kBobBottom) {
                enemy_flag_ = kRising;
                if (enemy_->xscale < 1.2 || enemy_->xscale > 2.5) game.playSounds(enemySE, "SE");
            }
        } else if (enemy_flag_ == kRising) {
            enemy_->y -= kBobStep;
            if (enemy_->y <= kBobTop) enemy_flag_ = kSinking;
        }
    }

    void approach() {
        growth_ = anim(enemy_, eng::TweenTo{.xscale = 2.5, .yscale = 2.5}, kApproachMs, 0, [this] {
            growth_ = anim(enemy_, eng::TweenTo{.xscale = 5, .yscale = 5}, kLastMs, 0,
                           [this] { tooLate(); });
        });
    }

    void tooLate() {
        game.stopSounds(footstep2SE, "SE");
        if (engine().alerts.isOpen(drink_alert_)) engine().alerts.dismiss(drink_alert_);
        game.maskHide();
        step(kBeatCounter) = 0;
        game.gameOver(kEnemyGameOver);
    }

    void drinkAlert() {
        drink_alert_ =
            engine().alerts.show("", game.getString("word_stage5_22"),
                                 {game.getString("word_stage5_23"), game.getString("Cancel")},
                                 [this](const eng::AlertResult& r) {
                                     if (r.dismissed)
                                         return;  // the enemy came first: no button acts
                                     game.maskHide();
                                     if (r.index == 1) {
                                         game.stopSounds(kisyuBGM, "BGM");
                                         getTransDrug_2();
                                     } else {
                                         // The counter stays at 10: the form button asks again.
                                         say("word_stage5_24");
                                     }
                                 });
    }

    void drink() {
        engine().tweens.pause(growth_);
        game.stopSounds(footstep2SE, "SE");
        enemy_flag_ = kStill;
        // Nothing is written until the dialogue's last beat: a cold start before it plays the
        // whole event again, dialogue included.
        game.visible_header(false);
        game.visible_itemBtn(false);  // with the selected item's icon
        st().itemSelect_flag = 0;
        // The character comes to the middle of the screen, growing to full size.
        auto chara = game.chara();
        chara->anchor_x = chara->anchor_y = 0.5;
        chara->x = 315 - chara->width * chara->xscale / 2;
        chara->y = 475 - chara->height * chara->yscale / 2;
        anim(chara, eng::TweenTo{.x = 160, .y = 240, .xscale = 1, .yscale = 1}, 1000, 0, [this] {
            game.playSounds(wingSE, "SE");
            st().chara_flag = 4;
            game.visible_chara(true);  // the change into form 2; its end calls beat 12
        });
    }

    void backToPlace() {
        enemy_->xscale = enemy_->yscale = 1;
        enemy_->x = 160;
        enemy_->y = kBobTop;
        game.playSounds(stageBGM, "BGM", -1);
        auto chara = game.chara();
        chara->xscale = chara->yscale = 0.5;
        chara->anchor_x = chara->anchor_y = 1;
        chara->x = 315;
        chara->y = 475;
        game.visible_header(true);
        game.visible_itemBtn(true);
    }

    // The drug event's second half: one beat per call, each on the counter's next value.
    void getTransDrug_2() {
        int& beat = step(kBeatCounter);
        ++beat;
        // The dialogue: each line takes the next beat when it is closed.
        struct Line {
            const char* key;
            int pos;
        };
        static const Line kDialogue[] = {
            {"word_stage5_25", 1}, {"word_stage5_26", 1}, {"word_stage5_27", 2},
            {"word_stage5_28", 1}, {"word_stage5_29", 2}, {"word_stage5_30", 1},
            {"word_stage5_31", 2}, {"word_stage5_32", 2}, {"word_stage5_33", 2},
            {"word_stage5_34", 1}, {"word_stage5_35", 1}, {"word_stage5_36", 1},
        };
        switch (beat) {
            case kApproach:
                game.stopSounds(stageBGM, "BGM");
                game.playSounds(kisyuBGM, "BGM", -1);
                game.playSounds(shockSE, "SE");
                game.playSounds(footstep2SE, "SE", -1);
                game.visible_leftBtn_rightBtn(false, false);
                approach();
                say("word_stage5_19");
                return;
            case kDrinkPrompt:
                game.playSounds(getSE, "SE");
                drinkAlert();
                return;
            case kDrink:
                drink();
                return;
            case kLastBeat + 1:
                game.timed_event_running = false;  // over
                return;
            default:
                break;
        }
        if (beat < kDrink + 1 || beat > kLastBeat) return;
        if (beat == kDrink + 1) game.playSounds(getSE, "SE");  // the frame has made her form 2
        if (beat == kDrink + 2) backToPlace();
        if (beat == 20) game.playSounds(enemySE, "SE");
        if (beat == kLastBeat) {
            st().game_step = kAfterEvent;
            st().howto_flag = "trans";  // the hall shows the form change's how-to next
            game.store->SAVE_EVENT({SavePart::HallLightsAndStory, SavePart::HowtoPicture});
        }
        const Line& l = kDialogue[beat - (kDrink + 1)];
        sayThen(l.key, "get_transDrug", l.pos);
    }

    std::shared_ptr<eng::Image> enemy_;
    int enemy_flag_ = kSinking;
    eng::TweenHandle growth_;
    eng::AlertHandle drink_alert_;
};

}  // namespace

void registerView3(Game& g) {
    g.registerScene("stage5.view3", [](Game& gm) { return std::make_unique<View3>(gm); });
}

}  // namespace ostrel::rooms::stage5
