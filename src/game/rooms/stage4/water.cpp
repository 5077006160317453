// Room 4's water and plate: the sink, jugs and scale where the bottle is measured, and the
// turning view whose plate holds the cage over the way back up.
#include <algorithm>

#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/stage4/kitchen.h"

namespace ostrel::rooms::kitchen {

namespace {

std::string grams(int g) { return std::to_string(g) + "g"; }

// The sink, two jugs and the scale. Water only moves between the bottle and the sink or a jug.
class Water : public RoomView {
  public:
    explicit Water(Game& g) : RoomView(g, 4, 5, ViewKind::CloseUp) {}

  protected:
    void build() override {
        auto& g = view();
        hotspot(g, {130, 190, 260, 320}, [this] { return pourBack(jug_b_); });
        hotspot(g, {10, 70, 260, 320}, [this] { return pourBack(jug_a_); });
        hotspot(g, {130, 190, 110, 170}, [this] { return fill(jug_b_); });
        hotspot(g, {10, 70, 120, 180}, [this] { return fill(jug_a_); });
        hotspot(g, {70, 130, 180, 300}, [this] { return scale(); });
        hotspot(g, {195, 305, 245, 315}, [this] { return sink(); });
        background(g);

        water_ = object(g, "water", 250, 275, 20, 30);
        water_->visible = false;  // the tap is off at every entry
        bottle_ = object(g, "bottle_3", 70, 180, 60, 120);
        bottle_->visible = onScale();

        scale_label_ = label(122, 168, "scaleLabel");
        jug_a_ = {kJugA, kJugAHolds, label(70, 198, "jugALabel")};
        jug_b_ = {kJugB, kJugBHolds, label(190, 182, "jugBLabel")};
        showWeights();
    }

  private:
    struct Jug {
        int counter = 0;
        int holds = 0;
        std::shared_ptr<eng::Text> shown;
    };

    std::shared_ptr<eng::Text> label(double right, double y, const char* name) {
        auto t = eng::newText(&view(), "", right, y, 80, 0, "", 15);
        t->anchor_x = 1;
        t->align = eng::Align::Right;
        t->color = {1.0f, 0.82f, 0.48f, 1};
        t->name = name;
        return t;
    }

    int& water(int counter) { return step(counter); }
    bool onScale() { return st().item_flag[kBottleItem] == kOnScale; }
    // The water answers the settled form 1 only, not a change on its way there.
    bool form1() { return st().chara_flag == 1; }

    void showWeights() {
        scale_label_->setText(grams(onScale() ? water(kBottle) + kBottleWeight : 0));
        for (Jug* j : {&jug_a_, &jug_b_}) j->shown->setText(grams(water(j->counter)));
    }

    void saveMove(const Jug& j) {
        showWeights();
        game.store->SAVE_STEP(kBottle);
        game.store->SAVE_STEP(j.counter);
    }

    void tap(bool on) {
        tap_on_ = on;
        water_->visible = on;
        game.playSounds(on ? waterSE : water_stopSE, "SE");
        say(on ? "word_stage4_14_1" : "word_stage4_14_2");
    }

    Touch sink() {
        if (!form1()) {
            say("word_stage4_14_3");
        } else if (!holding(kBottleItem)) {
            tap(!tap_on_);
        } else if (water(kBottle) != 0) {
            game.playSounds(getSE, "SE");
            say("word_stage4_13_2");
            water(kBottle) = 0;
            game.store->SAVE_STEP(kBottle);
        } else if (!tap_on_) {
            tap(true);
        } else {
            game.playSounds(getSE, "SE");
            say("word_stage4_13_1");
            water(kBottle) = kBottleHolds;
            game.store->SAVE_STEP(kBottle);
        }
        return Touch::Acted;
    }

    Touch scale() {
        if (onScale()) {
            say("word_stage4_15_1");
            bottle_->visible = false;
            game.getItem(kBottleItem);
        } else if (holding(kBottleItem)) {
            game.playSounds(setSE, "SE");
            say("word_stage4_15_2");
            bottle_->visible = true;
            game.lostItem(kBottleItem, kOnScale);
        } else {
            say("word_stage4_15_3");
        }
        showWeights();
        return Touch::Acted;
    }

    // The lines of one way of pouring: nothing to pour with, poured, no room left, nothing to pour.
    struct PourLines {
        const char *no_bottle, *poured, *full, *empty;
    };
    static constexpr PourLines kIntoJug{"word_stage4_16_4", "word_stage4_16_1", "word_stage4_16_2",
                                        "word_stage4_16_3"};
    static constexpr PourLines kIntoBottle{"word_stage4_17_4", "word_stage4_17_1",
                                           "word_stage4_17_2", "word_stage4_17_3"};

    Touch fill(Jug& j) { return pour(water(kBottle), water(j.counter), j.holds, j, kIntoJug); }
    Touch pourBack(Jug& j) {
        return pour(water(j.counter), water(kBottle), kBottleHolds, j, kIntoBottle);
    }

    // Moves as much as `to` can take; a full `to` answers before an empty `from`.
    Touch pour(int& from, int& to, int to_holds, const Jug& j, const PourLines& l) {
        if (!holding(kBottleItem)) {
            say(l.no_bottle);
        } else if (!form1()) {
            say("word_stage4_14_3");
        } else if (to >= to_holds) {
            say(l.full);
        } else if (from > 0) {
            game.playSounds(sosoguSE, "SE");
            say(l.poured);
            const int moved = std::min(from, to_holds - to);
            to += moved;
            from -= moved;
            saveMove(j);
        } else {
            say(l.empty);
        }
        return Touch::Acted;
    }

    std::shared_ptr<eng::Image> water_, bottle_;
    std::shared_ptr<eng::Text> scale_label_;
    Jug jug_a_, jug_b_;
    bool tap_on_ = false;
};

// Two halves side by side that the view buttons turn: the plate, and the way back to the
// kitchen under the cage.
class Turning : public RoomView {
  public:
    explicit Turning(Game& g) : RoomView(g, 4, 7, ViewKind::OffRing) {}

  protected:
    void build() override {
        cage_down_ = !cageRuleUp(st());

        plate_half_ = eng::newGroup(&view());
        plate_half_->name = "half1";
        auto& plate = *plate_half_;
        hotspot(plate, {130, 190, 170, 230}, [this] { return place(); });
        background(plate, 1);
        bone_ = object(plate, "bone_1", 130, 170, 60, 60);
        bone_->visible = st().item_flag[kBone] == 0;
        onTap(bone_, [this] { return take(bone_, kBone, "word_stage4_10_29"); });
        bottle_ = object(plate, "bottle_2", 130, 170, 60, 60);
        bottle_->visible = st().item_flag[kBottleItem] == kOnPlate;
        onTap(bottle_, [this] { return take(bottle_, kBottleItem, "word_stage4_10_28"); });

        way_half_ = eng::newGroup(&view());
        way_half_->name = "half2";
        way_half_->x = 320;
        auto& way = *way_half_;
        hotspot(way, {80, 240, 90, 370}, [this] {
            if (cage_down_)
                say("word_stage4_9");
            else
                game.changeScene("stage4.view1", eng::Effect::None, 0);
            return Touch::Acted;
        });
        background(way, 2);
        cage_ = object(way, "cage", 90, 90, 140, 280);
        cage_->visible = cage_down_;

        onLine("stage4_cage", [this] { cageEvent(); });
        onMask("stage4_cage", [this] {
            game.itemMenuOpenClose(false);
            cageEvent();
        });
        // A pick-up in the bag (a combination) takes the place of the take's key; the cage must
        // still follow the plate whenever the bag closes here.
        onMask("item", [this] { cageEvent(); });
        onTurn([this](int dir) { turn(dir); });
    }

    // Here the view buttons turn the halves.
    void entered() override { game.visible_leftBtn_rightBtn(true, true); }

  private:
    eng::Group& half(int n) { return n == 1 ? *plate_half_ : *way_half_; }
    eng::ObjPtr halfPtr(int n) {
        return n == 1 ? eng::ObjPtr(plate_half_) : eng::ObjPtr(way_half_);
    }

    void stopSlides() {
        for (auto h : slides_) engine().tweens.cancel(h);
        slides_.clear();
    }

    // A new turn while the halves slide takes over from where they are.
    void turn(int dir) {
        stopSlides();
        const int out = shown_, in = shown_ == 1 ? 2 : 1;
        const double side = dir < 0 ? 320 : -320;  // where the shown half goes
        half(in).x = -side;
        slides_.push_back(anim(halfPtr(out), eng::TweenTo{.x = side}, 500));
        slides_.push_back(anim(halfPtr(in), eng::TweenTo{.x = 0}, 500));
        shown_ = in;
    }

    Touch place() {
        struct Placing {
            int item;
            int state;
            const char* line;
            std::shared_ptr<eng::Image> Turning::*pic;
        };
        static const Placing kPlacings[] = {
            {kBottleItem, kOnPlate, "word_stage4_11_28", &Turning::bottle_},
            {kBone, 0, "word_stage4_11_29", &Turning::bone_},
        };
        for (const Placing& p : kPlacings) {
            if (!holding(p.item)) continue;
            game.playSounds(okuSE, "SE");
            say(p.line);
            (this->*p.pic)->visible = true;
            game.lostItem(p.item, p.state);
            if (cageRuleUp(st())) game.setWordFlag("stage4_cage");
            return Touch::Acted;
        }
        say("word_stage4_12");
        return Touch::Acted;
    }

    Touch take(const std::shared_ptr<eng::Image>& pic, int item, const char* line) {
        say(line);
        pic->visible = false;
        game.getItem(item);
        // Closing the bag drops the cage.
        if (!cage_down_) game.setMaskFlag("stage4_cage");
        return Touch::Acted;
    }

    // The follow-up of a placing line or of the bag opened by a take. The cage follows the
    // plate; a follow-up lost to another key (a combination made in the bag) must not leave it
    // the wrong way round.
    void cageEvent() {
        const bool down = !cageRuleUp(st());
        if (down == cage_down_) return;
        cage_down_ = down;
        cage_->visible = down;
        game.playSounds(downSE, "SE");
        say("word_stage4_10_0");
    }

    std::shared_ptr<eng::Group> plate_half_, way_half_;
    std::shared_ptr<eng::Image> bone_, bottle_, cage_;
    std::vector<eng::TweenHandle> slides_;
    int shown_ = 1;
    bool cage_down_ = false;
};

}  // namespace

void registerWaterAndPlate(Game& g) {
    g.registerScene("stage4.view5", [](Game& gm) { return std::make_unique<Water>(gm); });
    g.registerScene("stage4.view7", [](Game& gm) { return std::make_unique<Turning>(gm); });
}

}  // namespace ostrel::rooms::kitchen
