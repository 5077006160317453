// Room 12, the bathroom: the stopper and the mirror hiding the ball, the tap, the box with its two
// buttons, the button panel over the heating dials, and the tub where the dissolved additive
// leaves key 2.
#include <array>

#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

// Four views of one bathroom play a chain of puzzles whose state sits outside them, in the room's
// steps and the item flags, so what is done in one view shows in another once that one is built.
// Each build() turns this state into pictures and touch handlers; the handlers then change the
// state, save changed steps and correct the pictures already made. The chain crosses the views:
// the ball plugs the tub, the tap fills it, the panel code bares the dials, the dials heat the
// water, and the additive in hot water brings up the key.
constexpr int kRoom = 12;
// The item flags also tell where the thing ended up. Ball: 2 is in the drain with the tub not yet
// filled, 3 is in the drain of a filled tub. Additive: 0 is not taken, 2 lies undissolved in cold
// water, 3 has dissolved. Tests such as `>= 2` for a plugged drain rest on this order.
constexpr int kBall = 17, kAdditive = 18;

// step[12][1] stopper: 0 holds the mirror, 1 removed.
// step[12][2] water: 0 tap closed, tub empty; 1 tap running into the open drain;
//                    2 tap closed, tub full; 3 tap running into the plugged tub.
// step[12][3] panel and heat: 0 panel closed; 1 open, water not hot; 2 dials at the hot setting.
// step[12][4] box: 0 locked, 1 unlocked.

// ---- view 1: the tap and the mirror ------------------------------------------------------

class View1 : public RoomView {
  public:
    explicit View1(Game& g) : RoomView(g, kRoom, 1) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& g = sub(1);
        hotspot(g, {130, 170, 150, 410}, saying("word_stage12_3_2"));
        hotspot(g, {190, 250, 370, 410}, saying("word_stage12_3_3"));
        // Rectangles read left, right, top, bottom. Of this one, x 30 to 70 only gives a line, and
        // the rest up to 110 works the tap.
        hotspotAt(g, {30, 110, 290, 330}, [this](double x, double) {
            if (x <= 70)
                say("word_stage12_4_1");
            else
                tapRule();
            return Touch::Acted;
        });
        // Behind the mirror: reachable only where the mirror, moved aside, no longer lies.
        hotspot(g, {201, 271, 210, 250}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        background(g, 1);
        // Centred at 236 and 92 wide, the mirror spans x 190 to 282 and covers the whole spot
        // behind it. Moved to 300 it starts at 254, which bares the spot from x 201 to 254. The
        // exact comparison with 236 in the handler works because x takes just these two values.
        mirror_ = centred(g, picture("mirror.png"), 236, 209, 92, 142);
        onTap(mirror_, [this] {
            if (step(1) == 0)
                say("word_stage12_2");
            else
                mirror_->x = mirror_->x == 236 ? 300 : 236;
            return Touch::Acted;
        });
        auto stopper = centred(g, picture("stopper.png"), 200, 210, 40, 40);
        stopper->visible = step(1) == 0;
        std::weak_ptr<eng::Image> w = stopper;
        // The first touch only speaks and the second removes the stopper. The count is not saved,
        // so a newly made view asks for both touches again; the removal itself is kept in step 1.
        onTap(stopper, [this, w] {
            if (++stopper_touches_ == 1) {
                say("word_stage12_1_1");
                return Touch::Acted;
            }
            step(1) = 1;
            if (auto p = w.lock()) p->visible = false;
            game.playSounds(lockSE, "SE");
            say("word_stage12_1_2");
            game.store->SAVE_STEP(1);
            return Touch::Acted;
        });
        // Steps 1 and 3 are the two running states, into the open drain and into the plugged tub.
        // This sets the picture for a new view; tapRule keeps it right afterwards.
        running_ = centred(g, picture("water_1.png"), 30, 370, 60, 60);
        running_->visible = step(2) == 1 || step(2) == 3;
        onTap(running_, saying("word_stage12_3_1"));

        auto& behind = sub(2);
        hotspot(behind, {80, 240, 270, 330}, saying("word_stage12_3_4"));
        background(behind, 2);
        pickItem(centred(behind, "img/item/item_17.png", 200, 260, 60, 60), kBall,
                 "word_stage12_5");
    }

  private:
    // Opens or closes the tap from the current water state. The even states, 0 and 2, have the tap
    // closed, and each opens to an odd one chosen by whether the ball is in the drain.
    void tapRule() {
        auto& s = st();
        int& water = step(2);
        if (water == 0 || water == 2) {
            if (s.item_flag[kBall] >= 2) {
                water = 3;
                // Moves the ball's flag on from 2 to 3 when the tub fills for the first time. On
                // reopening over a full tub it is 3 already.
                game.lostItem(kBall, 3);
            } else {
                water = 1;
            }
            game.playSounds(waterSE, "SE");
            say("word_stage12_4_2");
            running_->visible = true;
        } else {
            // Closing relies on the numbering: 1 falls to 0, an empty tub, and 3 falls to 2, a
            // full one. Renumbering the states would break this.
            --water;
            game.playSounds(water_stopSE, "SE");
            say("word_stage12_4_3");
            running_->visible = false;
        }
        game.store->SAVE_STEP(2);
    }

    std::shared_ptr<eng::Image> mirror_, running_;
    int stopper_touches_ = 0;
};

// ---- view 2: the exit door and the box ---------------------------------------------------

class View2 : public RoomView {
  public:
    explicit View2(Game& g) : RoomView(g, kRoom, 2) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& g = sub(1);
        hotspot(g, {90, 230, 90, 370}, [this] {
            exitDoor();
            return Touch::Acted;
        });
        hotspotAt(g, {15, 65, 270, 370}, [this](double, double y) {
            if (y < 300)
                say("word_stage12_12");
            else
                openSub(2);
            return Touch::Acted;
        });
        background(g, 1);

        auto& box = sub(2);
        hotspot(box, {30, 290, 220, 380}, [this] { return boxFront(); });
        background(box, 2);
        lid_ = twoFrames(box, picture("cover.png"), 270, 120);
        lid_->x = 160;
        lid_->y = 230;
        // The lid is shown shut even when the box is already unlocked; a touch on the front then
        // opens it through boxFront.
        lid_->setSequence("2");
        for (int b = 1; b <= 2; ++b) {
            auto spec =
                eng::ButtonSpec::picture(picture("boxBtn_off.png"), picture("boxBtn_on.png"), 70,
                                         50, "boxBtn" + std::to_string(b));
            auto btn = eng::Button::make(engine(), &box, spec, b == 1 ? 110 : 210, 240);
            if (b == 2) btn->xscale = -1;  // the same button, drawn mirrored
            btn->on_release = [this, b](eng::Button&) { press(b); };
            buttons_[static_cast<size_t>(b - 1)] = btn;
        }
        additive_ = centred(box, "img/item/item_18.png", 160, 260, 100, 100);
        pickItem(additive_, kAdditive, "word_stage12_14");
        additive_->visible = false;  // inside the shut box
    }

    // Hides the additive on leaving the close-up. boxFront shows it again at the next touch if it
    // has not been taken.
    void onDown() override {
        additive_->visible = false;
        closeSub();
    }

  private:
    // Unlocking and opening are separate: press only sets step 4, and the next touch on the front
    // lifts the lid, removes the buttons and shows the additive, provided its flag is still 0.
    Touch boxFront() {
        if (step(4) == 0) {
            say("word_stage12_11");
            return Touch::Acted;
        }
        lid_->setSequence("1");
        for (auto& b : buttons_) b->visible = false;
        additive_->visible = st().item_flag[kAdditive] == 0;
        return Touch::Acted;
    }

    // Solution 1, 2, 1, 1, 2, 1: `tracker_` counts the presses of the try that fit so far.
    void press(int b) {
        if (step(4) != 0) return;
        if (b == 1) {
            // Five presses fit, so this 1 completes the solution. The tracker runs 1, 2, 3, 4, 5
            // over the presses 1, 2, 1, 1, 2, and the last 1 unlocks the box.
            if (tracker_ == 5) {
                step(4) = 1;
                game.playSounds(lockSE, "SE");
                say("word_stage12_13");
                game.store->SAVE_STEP(4);
                return;
            }
            // Out of turn, this press is the first of a new try.
            tracker_ = tracker_ == 2 || tracker_ == 3 ? tracker_ + 1 : 1;
        } else {
            // A 2 fits only after one or four good presses; elsewhere it clears the try, since no
            // solution starts with 2. A repeated 1 costs nothing: 1, 1, 2 stands at 2, just as 1,
            // 2 does.
            tracker_ = tracker_ == 1 || tracker_ == 4 ? tracker_ + 1 : 0;
        }
    }

    std::shared_ptr<eng::Sprite> lid_;
    std::array<std::shared_ptr<eng::Button>, 2> buttons_;
    std::shared_ptr<eng::Image> additive_;
    int tracker_ = 0;
};

// ---- view 3: the panel, the dials and the towel ------------------------------------------

constexpr std::array<int, 3> kHot = {180, 225, 90};
// The digit 3 occurs only at the start, which lets press treat any 3 as the beginning of a new
// try. A code that repeats its first digit would need another rule there.
constexpr std::array<int, 6> kPanelCode = {3, 5, 9, 1, 2, 8};

// Step 3 drives this view: the panel code takes it from 0 to 1, and the dials then move it between
// 1 and 2. The panel does not close again.
class View3 : public RoomView {
  public:
    explicit View3(Game& g) : RoomView(g, kRoom, 3) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& g = sub(1);
        hotspot(g, {190, 240, 310, 360}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        background(g, 1);
        small_panel_ = centred(g, picture("panel.png"), 215, step(3) > 0 ? 315 : 335, 50, 50);
        auto towel = twoFrames(g, picture("towel.png"), 100, 110);
        towel->x = 100;
        towel->y = 275;
        towel->setSequence("1");
        std::weak_ptr<eng::Sprite> wt = towel;
        // Only the end of a touch counts, so one tap flips the towel once. The upper part gives a
        // line and the lower part switches between the two frames, with the boundary at y 290
        // while hanging and 280 otherwise. The handler belongs to the towel itself, so it holds a
        // weak pointer; a shared one would keep the towel alive through its own handler.
        towel->on_touch = [this, wt](eng::TouchEvent& e) {
            auto t = wt.lock();
            if (!t || e.phase != eng::Phase::Ended) return false;
            const bool hanging = t->sequence() == "1";
            if (e.y < (hanging ? 290 : 280))
                say("word_stage12_9");
            else
                t->setSequence(hanging ? "2" : "1");
            return true;
        };

        auto& close = sub(2);
        hotspot(close, {70, 250, 180, 220}, saying("word_stage12_10_4"));
        background(close, 2);
        // Only the hot setting can be restored, because step 3 does not record partial turns. In
        // any other state a new view starts with all dials at 0.
        angles_ = step(3) == 2 ? kHot : std::array<int, 3>{0, 0, 0};
        for (size_t i = 0; i < 3; ++i) {
            auto d = centred(close, picture("dial.png"), 100 + 60.0 * static_cast<double>(i), 260,
                             60, 60);
            d->name = "dial" + std::to_string(i + 1);
            d->rotation = angles_[i];
            onTap(d, [this, i] {
                turn(i);
                return Touch::Acted;
            });
            dials_[i] = d;
        }
        // The buttons and bars share one group, made after the dials so that it lies over them.
        // Moving the group to y -200 clears the dials in one go: the lowest row goes from y 330 to
        // 130, above the dials at 260.
        panel_ = eng::newGroup(&close);
        panel_->name = "buttonPanel";
        panel_->y = step(3) > 0 ? -200 : 0;
        for (int k = 1; k <= 9; ++k) {
            auto spec =
                eng::ButtonSpec::picture(picture("panelBtn_off.png"), picture("panelBtn_on.png"),
                                         70, 70, "panelBtn" + std::to_string(k));
            // Keys 1 to 9 fill three rows from the top left. Key 6 has column 2 and row 1, so it
            // lands at x 230, y 260.
            auto b = eng::Button::make(engine(), panel_.get(), spec, 90 + 70.0 * ((k - 1) % 3),
                                       190 + 70.0 * ((k - 1) / 3));
            b->on_release = [this, k](eng::Button&) { press(k); };
        }
        // The bars lie midway between neighbouring keys: 125 between columns 90 and 160, 225
        // between rows 190 and 260.
        for (double x : {125.0, 195.0}) bar(x, 260, 10, 210);
        for (double y : {225.0, 295.0}) bar(160, y, 210, 10);
    }

  private:
    void bar(double cx, double cy, double w, double h) {
        auto r = eng::newRect(panel_.get(), cx, cy, w, h);
        r->fill = {0, 0, 0, 1};
    }

    // Checks the code one key at a time. `tracker_` is both the number of keys that fit and the
    // index of the next one. The sixth sets step 3 in the same call, and later presses then stop
    // at the check above, so the index stays within the array. Pressing 3, 5, 3, 5, 9, 1, 2, 8
    // opens the panel, as the second 3 starts afresh.
    void press(int k) {
        game.playSounds(setSE, "SE");
        if (step(3) != 0) return;
        if (k == kPanelCode[0]) {
            tracker_ = 1;  // a new try, whatever came before
        } else if (tracker_ >= 1 && k == kPanelCode[static_cast<size_t>(tracker_)]) {
            ++tracker_;
        } else {
            tracker_ = 0;
        }
        if (tracker_ < 6) return;
        step(3) = 1;
        game.playSounds(getSE, "SE");
        anim(panel_, eng::TweenTo{.y = -200.0}, 1000);
        // Keeps the small panel in the main view in line with the close-up, at the height build()
        // gives it for an open panel.
        small_panel_->y = 315;
        game.store->SAVE_STEP(3);
    }

    void turn(size_t i) {
        if (step(2) < 2) {
            say("word_stage12_10_3");  // no water to heat
            return;
        }
        // Angles stay multiples of 45 from 0 to 315, so the values in kHot must be such multiples
        // too. From 0 the hot setting takes 4, 5 and 2 taps; a dial turned too far comes round
        // again after eight.
        angles_[i] = (angles_[i] + 45) % 360;
        dials_[i]->rotation = angles_[i];
        if (angles_ == kHot) {
            step(3) = 2;
            game.playSounds(setSE, "SE");
            say("word_stage12_10_1");
            // The first turn away from the hot setting lands here and drops the heat to 1. Turns
            // between two settings that are not hot change no step and save nothing.
            game.store->SAVE_STEP(3);
        } else if (step(3) == 2) {
            step(3) = 1;
            game.playSounds(setSE, "SE");
            say("word_stage12_10_2");
            game.store->SAVE_STEP(3);
        }
    }

    std::shared_ptr<eng::Image> small_panel_;
    std::shared_ptr<eng::Group> panel_;
    std::array<std::shared_ptr<eng::Image>, 3> dials_;
    std::array<int, 3> angles_{};
    int tracker_ = 0;
};

// ---- view 4: the tub ---------------------------------------------------------------------

class View4 : public RoomView {
  public:
    explicit View4(Game& g) : RoomView(g, kRoom, 4) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& s = st();
        auto& g = sub(1);
        hotspot(g, {60, 260, 90, 120}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        // The handler tells the ball's place, the tub's edge and the water apart by position, in
        // tub().
        hotspotAt(g, {0, 320, 220, 350}, [this](double x, double y) { return tub(x, y); });
        background(g, 1);
        ball_ = centred(g, picture("rubber_ball.png"), 45, 320, 50, 50);
        ball_->visible = s.item_flag[kBall] >= 2;
        // Cold water left the additive undissolved; found hot now, it dissolves.
        if (s.item_flag[kAdditive] == 2 && step(2) >= 2 && step(3) >= 2)
            game.lostItem(kAdditive, 3);
        // The flag is read after the dissolving rule above, so an additive that has just dissolved
        // is not drawn. The key uses the same place; flag 2 shows the one and flag 3 the other, so
        // they do not overlap.
        additive_ = centred(g, picture("bath_additive.png"), 160, 330, 60, 40);
        additive_->visible = s.item_flag[kAdditive] == 2;
        onTap(additive_, saying("word_stage12_16"));
        // A full tub counts the tap as closed; this reaches the store with the next save.
        if (s.item_flag[kBall] == 3) step(2) = 2;
        water_ = centred(g, picture("water_4.png"), 160, 285, 320, 130);
        water_->visible = step(2) >= 2;
        auto steam = centred(g, picture("steam.png"), 160, 250.5, 320, 321);
        steam->visible = water_->visible && step(3) >= 2;
        key_ = centred(g, "img/item/key.png", 160, 330, 30, 30);
        pickKey(key_, keyID_dining, "word_stage12_17_2");
        // Keeps the handler that pickKey installed before replacing it. The new one answers the
        // first finished touch with a line and passes later ones on to the old one, which takes
        // the key. Touch phases before the end must not count, or a single tap would use up both.
        auto take = key_->on_touch;
        key_->on_touch = [this, take](eng::TouchEvent& e) {
            if (e.phase != eng::Phase::Ended) return false;
            if (++key_touches_ == 1) {
                say("word_stage12_17_1");
                return true;
            }
            return take(e);
        };
        showKey();

        auto& close = sub(2);
        hotspot(close, {60, 260, 130, 330}, saying("word_stage12_6"));
        background(close, 2);
    }

  private:
    // Called from build() and again when the additive dissolves in front of the player. It does
    // not look at the heat, so cooling the water later does not hide the key.
    void showKey() {
        key_->visible = st().item_flag[kAdditive] == 3 && st().key_flag[keyID_dining] == 0;
    }

    // Order matters: a held additive is dealt with first wherever the tub is touched, then the
    // ball's place, and last the lines that describe the tub.
    Touch tub(double x, double y) {
        auto& s = st();
        if (holding(kAdditive)) {
            if (!water_->visible) {
                say("word_stage12_15_2");
                return Touch::Acted;
            }
            say("word_stage12_15_1");
            // In cold water the additive stays visible with flag 2. Heating the water afterwards
            // dissolves it the next time this view is built. In hot water it goes straight to 3
            // and the key appears at once.
            if (step(3) < 2) {
                game.lostItem(kAdditive, 2);
                additive_->visible = true;
            } else {
                game.lostItem(kAdditive, 3);
                showKey();
            }
            return Touch::Acted;
        }
        // Exactly the ball's picture: 50 by 50 around 45, 320.
        if (x >= 20 && x <= 70 && y >= 295 && y <= 345) {
            if (!holding(kBall)) {
                say(s.item_flag[kBall] < 2 ? "word_stage12_8_2" : "word_stage12_8_1");
                return Touch::Acted;
            }
            say("word_stage12_8_1");
            ball_->visible = true;
            // With the tap closed the ball merely waits in the drain at flag 2, and tapRule fills
            // the tub when the tap is next opened. The water step is unchanged, so there is none
            // to save.
            if (step(2) == 0) {
                game.lostItem(kBall, 2);
            } else {
                // The tap runs: the plugged tub fills at once.
                step(2) = 3;
                game.lostItem(kBall, 3);
                // Steam needs no update here: the dials refuse to turn until the tub holds water,
                // so the heat cannot be at 2 yet.
                water_->visible = true;
                game.store->SAVE_STEP(2);
            }
            return Touch::Acted;
        }
        if (x <= 60 && y <= 290)
            say("word_stage12_8_3");
        else if (!water_->visible)
            say("word_stage12_7_1");
        else if (step(3) != 2)
            say("word_stage12_7_2");
        else
            say("word_stage12_7_3");
        return Touch::Acted;
    }

    std::shared_ptr<eng::Image> ball_, additive_, water_, key_;
    int key_touches_ = 0;
};

}  // namespace

void registerStage12(Game& g) {
    // Water all around: form 1 may not change here.
    g.rooms.setRules(kRoom, {.refuseFormChange = [](const GameState& s) -> const char* {
                         return s.chara_flag == 1 ? "word_danger_water_2" : nullptr;
                     }});
    // Each scene name is tied to a factory that makes a fresh view, so members such as the touch
    // counts and trackers start from zero with every view made.
    g.registerScene("stage12.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene("stage12.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
    g.registerScene("stage12.view3", [](Game& gm) { return std::make_unique<View3>(gm); });
    g.registerScene("stage12.view4", [](Game& gm) { return std::make_unique<View4>(gm); });
}

}  // namespace ostrel::rooms
