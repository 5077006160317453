// Room 13, the music-box room: a dark room whose light comes from the moon in its painting.
// Two rod pieces make the long rod; the rod frees the wind-up key, the key winds the music box,
// the music brings out the moon, the moon at the right lights the slot, the rod in the slot
// keeps the light, and the moon at the left uncovers key 4.
#include "game/frame/sound.h"
#include "game/rooms/common/anchor_drag.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

constexpr int kRoom = 13;
// step[13][1]: 1 the music box has played. step[13][2]: where the moon stands.
constexpr int kMusic = 1, kMoon = 2;
constexpr int kMiddle = 0, kLeft = 1, kRight = 2;
constexpr double kMoonMin = 100, kMoonMax = 220, kLeftAt = 110, kRightAt = 210;

constexpr int kRodPiece = 4, kWindKey = 5, kRodPiece2 = 37, kLongRod = 38;
constexpr int kInSlot = 2, kInBox = 2;
constexpr int kCentralKey = 4;

class MusicBoxView : public RoomView {
  public:
    MusicBoxView(Game& g, int view) : RoomView(g, kRoom, view) {}

  protected:
    int item(int n) { return st().item_flag[n]; }
    // Pictures only: the room's light level stays 0.
    bool lightOn() { return step(kMoon) == kRight || item(kLongRod) == kInSlot; }

    // A light overlay over the picture band, shown while the light is on.
    std::shared_ptr<eng::Image> lightOverlay(eng::Group& g, const std::string& name) {
        auto o = object(g, name, 0, 90, 320, 321);
        o->visible = lightOn();
        return o;
    }

    // Once the box has played, its tune is the room's music.
    int roomMusic() const override { return step(kMusic) == 1 ? musicboxBGM : stageBGM; }
};

// ---- view 1: the painting and its moon -------------------------------------------------------

class View1 : public MusicBoxView {
  public:
    explicit View1(Game& g) : MusicBoxView(g, 1) {}

  protected:
    // No sub-views, but the large painting has the down button.
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& v = view();
        background(v, 1);
        light_ = lightOverlay(v, "light_1");
        behind_ = background(v, 2);
        painting_ = eng::newGroup(&v);
        painting_->name = "painting";
        auto pic = object(*painting_, "picture", 0, 90, 320, 321);
        onTap(pic, [this] { return paintingTouched(); });

        moon_ = object(*painting_, "moon", 0, 0, 80, 80);
        moon_->anchor_x = moon_->anchor_y = 0.5;
        const int at = step(kMoon);
        moon_->x = at == kLeft ? kMoonMin : at == kRight ? kMoonMax : 160;
        moon_->y = 180;
        moon_->alpha = 0.8;
        moon_->visible = step(kMusic) == 1;
        anchorDrag(
            game, moon_, kMoonMin, kMoonMax, [this] { moonMoved(); }, Capture::No);
        auto drag = moon_->on_touch;
        moon_->on_touch = [this, drag](eng::TouchEvent& e) {
            if (e.phase == eng::Phase::Began) dragging_ = true;
            drag(e);
            if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) dragging_ = false;
            return true;
        };
        setLarge(false);
    }

    void onDown() override {
        setLarge(false);
        closeSub();
    }

  private:
    void setLarge(bool large) {
        large_ = large;
        behind_->visible = large;
        painting_->x = large ? 0 : 128;
        painting_->y = large ? 0 : 140;
        painting_->xscale = painting_->yscale = large ? 1 : 0.2;
        light_->visible = lightOn();
    }

    Touch paintingTouched() {
        if (!large_) {
            setLarge(true);
            game.visible_leftBtn_rightBtn(false, false);
            if (auto* d = downButton()) d->visible = true;
        } else if (!dragging_) {
            say(moon_->visible ? "word_stage13_1_1" : "word_stage13_1_2");
        }
        dragging_ = false;
        return Touch::Acted;
    }

    // After each accepted move: the moon's place, written when it changes.
    void moonMoved() {
        const double x = moon_->x;
        const int at = x <= kLeftAt ? kLeft : x >= kRightAt ? kRight : kMiddle;
        if (at != step(kMoon)) {
            step(kMoon) = at;
            game.playSounds(lockSE, "SE");
            if (at != kMiddle) {
                say("word_stage13_1_3");
                // The line takes the rest of this touch, whose end the moon will never see.
                dragging_ = false;
            }
            game.store->SAVE_STEP(kMoon);
        }
        light_->visible = lightOn();
    }

    std::shared_ptr<eng::Group> painting_;
    std::shared_ptr<eng::Image> light_, behind_, moon_;
    bool large_ = false, dragging_ = false;
};

// ---- view 2: the rod, the music box and the slot ---------------------------------------------

class View2 : public MusicBoxView {
  public:
    explicit View2(Game& g) : MusicBoxView(g, 2) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        enum { kView = 1, kWindSpot, kBox, kRod, kSlot };
        auto& main = sub(kView);
        hotspot(main, {40, 320, 320, 370}, [this] { return open(kWindSpot); });
        hotspot(main, {150, 210, 250, 310}, [this] { return open(kBox); });
        hotspot(main, {240, 300, 150, 210}, [this] {
            if (!light_->visible) {
                say("word_stage13_7_1");
                return Touch::Acted;
            }
            return open(kSlot);
        });
        hotspot(main, {60, 120, 220, 280}, [this] { return open(kRod); });
        background(main, 1);
        small_rod_ = object(main, "bar", 40, 220, 60, 60);
        small_rod_->visible = item(kRodPiece) == 0;
        light_ = lightOverlay(main, "light_2");
        slot_rod_ = object(main, "bar2", 270, 150, 30, 60);
        slot_rod_->visible = item(kLongRod) == kInSlot;

        auto& wind = sub(kWindSpot);
        background(wind, 2);
        wind_key_ = object(wind, "zenmai", 130, 190, 60, 60);
        wind_key_->visible = item(kWindKey) == 0;
        onTap(wind_key_, [this] { return windKey(); });

        auto& box = sub(kBox);
        hotspot(box, {60, 280, 180, 320}, [this] { return musicBox(); });
        background(box, 3);
        boxed_key_ = eng::newImage(&box, "img/item/item_5.png", 90, 80);
        boxed_key_->x = 45;
        boxed_key_->y = 260;
        boxed_key_->name = "item_5";
        boxed_key_->visible = item(kWindKey) == kInBox;

        auto& rod = sub(kRod);
        background(rod, 4);
        rod_ = object(rod, "bar3", 100, 160, 50, 120);
        rod_->visible = item(kRodPiece) == 0;
        onTap(rod_, [this] { return rodPiece(); });

        auto& slot_view = sub(kSlot);
        hotspot(slot_view, {140, 280, 150, 290}, [this] { return slot(); });
        background(slot_view, 5);
        slot_rod_close_ = object(slot_view, "bar4", 230, 180, 20, 80);
        slot_rod_close_->visible = item(kLongRod) == kInSlot;
    }

  private:
    Touch open(int k) {
        openSub(k);
        return Touch::Acted;
    }

    Touch windKey() {
        if (holding(kRodPiece)) {
            say("word_stage13_9_3");  // too short to reach it
        } else if (holding(kLongRod)) {
            wind_key_->visible = false;
            game.getItem(kWindKey);
            say("word_stage13_9_2");
        } else {
            say("word_stage13_9_1");
        }
        return Touch::Acted;
    }

    Touch musicBox() {
        if (holding(kWindKey)) {
            game.playSounds(getSE, "SE");
            boxed_key_->visible = true;
            game.lostItem(kWindKey, kInBox);
            say("word_stage13_10_3");
            return Touch::Acted;
        }
        if (item(kWindKey) != kInBox) {
            say("word_stage13_10_1");
            return Touch::Acted;
        }
        if (step(kMusic) == 0) {
            game.stopSounds(stageBGM, "BGM");
            game.playSounds(musicboxBGM, "BGM", -1);
            step(kMusic) = 1;
            game.store->SAVE_STEP(kMusic);
        }
        say("word_stage13_10_2");
        return Touch::Acted;
    }

    // Two touches of one visit take it.
    Touch rodPiece() {
        if (item(kRodPiece) != 0) return Touch::Pass;
        if (++rod_touches_ == 1) {
            say("word_stage13_8_1");
            return Touch::Acted;
        }
        rod_->visible = false;
        small_rod_->visible = false;
        game.getItem(kRodPiece);
        say("word_stage13_8_2");
        return Touch::Acted;
    }

    Touch slot() {
        if (holding(kLongRod)) {
            slot_rod_->visible = true;
            slot_rod_close_->visible = true;
            game.lostItem(kLongRod, kInSlot);
            say("word_stage13_7_3");
        } else {
            say("word_stage13_7_2");
        }
        return Touch::Acted;
    }

    std::shared_ptr<eng::Image> small_rod_, light_, slot_rod_, wind_key_, boxed_key_, rod_,
        slot_rod_close_;
    int rod_touches_ = 0;
};

// ---- view 3: the exit ------------------------------------------------------------------------

class View3 : public MusicBoxView {
  public:
    explicit View3(Game& g) : MusicBoxView(g, 3) {}

  protected:
    void build() override {
        auto& v = view();
        hotspot(v, {120, 260, 141, 411}, [this] {
            exitDoor();
            return Touch::Acted;
        });
        hotspot(v, {20, 100, 220, 410}, saying("word_enemy_2", 2));
        background(v, 1);
    }
};

// ---- view 4: the floor, its two looks and key 4 ----------------------------------------------

class View4 : public MusicBoxView {
  public:
    explicit View4(Game& g) : MusicBoxView(g, 4) {}

  protected:
    // The look follows the moon when the view is built.
    int firstSub() const override { return moon_left_ ? 2 : 1; }

    void build() override {
        moon_left_ = step(kMoon) == kLeft;
        auto& v = view();
        hotspot(v, {10, 270, 90, 190}, [this] {
            say(lightOn() ? "word_stage13_2" : "word_stage13_3");
            return Touch::Acted;
        });

        auto& plain = sub(1);
        hotspot(plain, {50, 170, 270, 330}, [this] {
            game.playSounds(gatyaSE, "SE");
            say("word_stage1_4");
            return Touch::Acted;
        });
        background(plain, 1);
        lightOverlay(plain, "light_4_1");

        auto& moved = sub(2);
        hotspot(moved, {65, 165, 275, 325}, [this] {
            say(lightOn() ? "word_stage13_4" : "word_stage13_5");
            return Touch::Acted;
        });
        background(moved, 2);
        lightOverlay(moved, "light_4_2");
        auto key = object(moved, "key", 80, 280, 80, 40);
        pickKey(key, kCentralKey, "word_stage13_6");
        auto take = key->on_touch;
        auto cover = object(moved, "cover", 80, 280, 80, 40);
        cover->visible = !lightOn();
        // The cover has no answer of its own: a touch on it goes on to the spot beneath.
        key->on_touch = [cover, take](eng::TouchEvent& e) { return !cover->visible && take(e); };

        auto piece = eng::newImage(&v, "img/item/item_37.png", 50, 50);
        piece->x = 160;
        piece->y = 220;
        piece->name = "item_37";
        pickItem(piece, kRodPiece2, "word_stage13_11");
    }

  private:
    bool moon_left_ = false;
};

}  // namespace

void registerStage13(Game& g) {
    g.registerScene("stage13.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene("stage13.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
    g.registerScene("stage13.view3", [](Game& gm) { return std::make_unique<View3>(gm); });
    g.registerScene("stage13.view4", [](Game& gm) { return std::make_unique<View4>(gm); });
}

}  // namespace ostrel::rooms
