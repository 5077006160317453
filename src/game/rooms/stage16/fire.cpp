// Room 16's fire: the gate starts it, view 3 grows it in steps of 5000 ms, and only the gate's
// "OK" within 15 s leads on into room 17; otherwise the fire ends the game. The fire keeps going
// while the player turns to the other views, so its state belongs to the room, not to a view.
#include "game/frame/sound.h"
#include "game/rooms/rooms.h"
#include "game/rooms/stage16/room.h"

namespace ostrel::rooms::stage16 {

namespace {

constexpr int kFade = 5000;

class View3 : public RoomView {
  public:
    View3(Game& g, Fire& fire) : RoomView(g, kRoom, 3), fire_(fire) {}

    // Fire layer n (2..4): each larger and lower than the last, every other one mirrored.
    std::shared_ptr<eng::Image> addLayer(int n, double alpha) {
        auto f = eng::newImage(layers_.get(), picture("fire_2.png"), 320, 321);
        const double scale = 1 + 0.2 * (n - 2);
        f->anchor_x = 0.5;
        f->anchor_y = 0;
        f->x = 160;
        f->y = 90 + 10.0 * (n - 2);
        f->xscale = n % 2 == 1 ? -scale : scale;
        f->yscale = scale;
        f->alpha = alpha;
        f->name = "fire_layer_" + std::to_string(n);
        onTap(f, saying("word_stage16_9"));
        return f;
    }

  protected:
    void build() override {
        auto& v = view();
        hotspot(v, {105, 215, 100, 260}, [this] {
            exitDoor();
            return Touch::Acted;
        });
        for (double x0 : {50.0, 210.0})
            hotspot(v, {x0, x0 + 60, 200, 280}, [this] { return wall(); });
        background(v, 1);
        auto lit = object(v, "fire_1", 0, 90, 320, 321);
        lit->visible = light(st()) >= 1;
        layers_ = eng::newGroup(&v);
        lightOverlays(v, true, true);
        const int count = step(3);
        if (count < 2) return;
        for (int n = 2; n <= std::min(count, 4); ++n) addLayer(n, 1);
        fire_.arrive();
    }

  private:
    Touch wall() {
        const int l = light(st());
        if (l == 0)
            say("word_stage16_3_1");
        else if (l == 1)
            say("word_stage16_3_2");
        return Touch::Acted;
    }

    Fire& fire_;
    std::shared_ptr<eng::Group> layers_;
};

}  // namespace

bool Fire::burning() const { return beats() != 0; }

void Fire::open() {
    auto& s = g_.state;
    const int count = ++beats();
    if (count == 1) {
        g_.timed_event_running = true;
        g_.playSounds(fireSE, "SE");
        g_.setWordFlag("last_stage_open");
        g_.wordOpen(g_.getString("word_stage16_8_1"), 1);
        s.brifhtLevel_stage[kRoom] = 2;
        g_.visible_header(true);
        if (s.chara_flag != 1) {
            // A running form change is cut short: the fire needs form 1.
            s.chara_flag = 1;
            g_.visible_chara(true);
        }
    } else if (count == 2) {
        g_.changeScene("stage16.view3", eng::Effect::SlideLeft, 500);
    }
}

void Fire::arrive() {
    g_.wordOpen(g_.getString("word_stage16_8_2"), 1);
    if (beats() == 2) {
        g_.stopSounds(stageBGM, "BGM");
        g_.playSounds(kisyuBGM, "BGM", -1);
    } else {
        stopFade();  // its layer has just been drawn whole
    }
    step();
}

void Fire::step() {
    auto& s = g_.state;
    int& count = beats();
    // A fade that ends after the fire is over (room 17 reached) finds nothing to do.
    if (s.stage != kRoom || count < 2 || count > 5) return;
    ++count;
    if (count == 6) {
        end();
        return;
    }
    // Tweens hold their object weakly, so the fire keeps what it fades until the fade ends:
    // its clock must not depend on a view still holding the layer.
    eng::ObjPtr& faded = fading_;
    if (count == 5) {
        fire_3_ = eng::newImage(&g_.engine.topLayer(), objectPicture(10, "fire.jpg"), 320, 480);
        fire_3_->anchor_x = fire_3_->anchor_y = 0;
        fire_3_->alpha = 0;
        fire_3_->name = "fire_3";
        faded = fire_3_;
    } else if (auto* v3 = dynamic_cast<View3*>(g_.engine.scenes.find("stage16.view3"))) {
        faded = v3->addLayer(count, 0);
    } else {
        // No view 3 to show it in: an unseen layer keeps the time only.
        faded = eng::newImage(nullptr, objectPicture(kRoom, "fire_2.png"), 320, 321);
    }
    fade_ = g_.engine.tweens.to(faded, eng::TweenTo{.alpha = 1}, kFade, 0, [this] {
        fade_ = {};
        fading_.reset();
        step();
    });
}

void Fire::askPassage() {
    // Nobody's: the fire, not the view, decides when it goes.
    alert_ = confirm(g_, "word_stage16_4_3", [this] { pass(); });
}

void Fire::pass() {
    auto& s = g_.state;
    stopFade();
    beats() = 0;
    s.brifhtLevel_stage[kRoom] = 1;
    g_.timed_event_running = false;
    removeFullFire();
    if (s.stage_flag[17] == 0) {
        s.stage_flag[17] = 1;
        g_.store->saveStageEntered(17);
    }
    g_.stopSounds(kisyuBGM, "BGM");
    g_.visible_leftBtn_rightBtn(false, false);
    g_.visible_header(false);
    g_.changeScene("stage17.view1", eng::Effect::Fade, 500);
}

void Fire::end() {
    if (alert_ && g_.engine.alerts.isOpen(alert_)) g_.engine.alerts.dismiss(alert_);
    alert_ = {};
    stopFade();
    beats() = 0;
    g_.state.brifhtLevel_stage[kRoom] = 1;
    removeFullFire();
    g_.gameOver(5);
}

void Fire::stopFade() {
    if (fade_) g_.engine.tweens.cancel(fade_);
    fade_ = {};
    fading_.reset();
}

void Fire::removeFullFire() {
    if (fire_3_) fire_3_->removeSelf();
    fire_3_.reset();
}

void registerFireView(Game& g, const std::shared_ptr<Fire>& fire) {
    g.registerScene("stage16.view3",
                    [fire](Game& gm) { return std::make_unique<View3>(gm, *fire); });
}

}  // namespace ostrel::rooms::stage16

namespace ostrel::rooms {

void registerStage16(Game& g) {
    auto fire = std::make_shared<stage16::Fire>(g);
    stage16::registerViews(g, fire);
    stage16::registerFireView(g, fire);
}

}  // namespace ostrel::rooms
