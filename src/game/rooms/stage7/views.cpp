// Room 7, the curtain room: a lights-out panel that frees a light switch (view 3), a covered dial
// that gives a button and a rope that the padlock can hold down (view 2), and a device whose
// three-button order frees the red crystal (view 1).
#include <algorithm>

#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

// These numbers index item_flag. A flag of 0 means not yet taken: the crystal and the loose button
// are shown on that condition. The second argument of lostItem is the value the views test for
// afterwards, such as kOnRope or kSetIn.
constexpr int kPadlockKey = 2, kPadlock = 3, kCrystal = 14, kButton = 32;
constexpr int kOnRope = 2;  // item 3 while it holds the rope down
constexpr int kSetIn = 2;   // item 32 while it sits in the device's socket
// step[7][1]: 0 the panel unsolved, 1 solved (the switch works).
// step[7][2]: 0 nothing opened, 1 the dial solved, 2 the order lock solved.
constexpr int kDialSolved = 1, kLockOpen = 2;

// Common base of the three views. They hand results to one another through the game's state, not
// through pointers: the light, the item flags and the two step counters. A view reads these when
// it is built, so a change made in one view shows up in the next.
class Room7View : public RoomView {
  public:
    Room7View(Game& g, int view) : RoomView(g, 7, view) {}

  protected:
    bool hasSubViews() const override { return true; }
    bool dark() { return st().brifhtLevel_stage[7] == 0; }
    // The dark veil over the whole view, above every sub-view.
    std::shared_ptr<eng::DisplayObject> veil() {
        // The overlay is fetched as the view's last child, so nothing may be added between these
        // two lines. Each build() calls veil() at its end, because what is added later would lie
        // above the darkness.
        lightOverlays(view(), true, false);
        return view().children().back();
    }
};

// ---- view 1: the device --------------------------------------------------------------

class View1 : public Room7View {
  public:
    // The device appears twice, small in the room and large in the close-up. The pairs frame,
    // crystal and button have to agree, so their visibility is set from the saved state in
    // showDevice() and not at the single places that change it.
    explicit View1(Game& g) : Room7View(g, 1) {}

  protected:
    void build() override {
        auto& room = sub(1);
        hotspot(room, {80, 140, 150, 210}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        hotspot(room, {60, 130, 345, 395}, saying("word_stage7_1"));
        // The file name ends in 0 for the dark and 1 for the light. The light switch is in view 3,
        // so choosing the picture once at build is enough here.
        centred(room, "stage7/img/bg/bg_1_1_" + std::to_string(dark() ? 0 : 1) + ".jpg", 160, 250.5,
                320, 321);
        frame1_ = objectAt(room, "frame_1", 110, 180, 20, 60);
        crystal1_ = objectAt(room, "crystal_1", 110, 180, 20, 60);
        btn1_ = objectAt(room, "btn_1", 110, 180, 20, 60);
        auto cushion = objectAt(room, "cushion", 90, 370, 120, 60);
        // The handler is stored in the cushion, so capturing a shared_ptr to it would make the
        // cushion own itself and never be freed.
        std::weak_ptr<eng::Image> wc = cushion;
        onTap(cushion, [wc] {
            // The tap moves the cushion up by 50 points and back again, which uncovers the spot
            // behind it. Comparing doubles exactly works because y holds one of these two
            // constants and nothing in between.
            if (auto c = wc.lock()) c->y = c->y == 370 ? 320 : 370;
            return Touch::Acted;
        });

        auto& device = sub(2);
        // The socket. Button 3, placed at 160, 340 with a size of 60, covers x 130 to 190 and y
        // 310 to 370, exactly this spot, so once it is set in it takes the touches instead.
        hotspot(device, {130, 190, 310, 370}, [this] {
            if (!holding(kButton)) {
                say("word_stage7_2_2");
                return Touch::Acted;
            }
            game.playSounds(setSE, "SE");
            say("word_stage7_2_1");
            game.lostItem(kButton, kSetIn);
            // Must follow lostItem, since showDevice() reads the flag to decide whether the button
            // is in its socket.
            showDevice();
            return Touch::Acted;
        });
        background(device, 2);
        frame2_ = objectAt(device, "frame_2", 160, 245, 140, 130);
        crystal2_ = objectAt(device, "crystal_2", 160, 245, 140, 130);
        // The crystal answers a tap that ends on nearly all of it (above y 310).
        crystal2_->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase != eng::Phase::Ended || e.y >= 310) return false;
            takeCrystal();
            return true;
        };
        // Buttons 1 and 2 sit left and right at y 200 and belong to the device; button 3 is the
        // one the player has to bring.
        for (int k = 1; k <= 3; ++k) {
            auto s = eng::ButtonSpec::picture("stage9/img/object/directionBtn_off.png",
                                              "stage9/img/object/directionBtn_on.png", 60, 60,
                                              "orderBtn" + std::to_string(k));
            auto b = eng::Button::make(engine(), &device, s,
                                       k == 1   ? 80
                                       : k == 2 ? 240
                                                : 160,
                                       k == 3 ? 340 : 200);
            b->on_release = [this, k](eng::Button&) { press(k); };
            buttons_[static_cast<size_t>(k - 1)] = b;
        }
        showDevice();
        veil();
    }

  private:
    // Both copies of the crystal are hidden by hand, without going through showDevice(); after a
    // rebuild the item flag keeps them hidden.
    void takeCrystal() {
        if (step(2) < kLockOpen) {
            say("word_stage9_15");
            return;
        }
        say("word_stage9_16");
        crystal1_->visible = crystal2_->visible = false;
        game.getItem(kCrystal);
    }

    // Safe to call again at any time, as it derives everything from the flags and the counter and
    // keeps nothing itself.
    void showDevice() {
        const bool set_in = st().item_flag[kButton] == kSetIn;
        const bool open = step(2) == kLockOpen;
        const bool crystal = st().item_flag[kCrystal] == 0;
        frame1_->visible = frame2_->visible = open;
        crystal1_->visible = crystal2_->visible = crystal;
        btn1_->visible = set_in;
        buttons_[2]->visible = set_in;
    }

    // The order 3, 1, 3, 2, 2, 1 opens the lock; it stays live after.
    void press(int k) {
        game.playSounds(setSE, "SE");
        if (k == 1) {
            if (c_ == 5) {
                game.playSounds(getSE, "SE");
                // This overwrites kDialSolved in the same counter. View 2 merely asks whether the
                // counter is 0, so the dial still counts as solved there.
                step(2) = kLockOpen;
                showDevice();
                say("word_stage9_17");
                game.store->SAVE_STEP(2);
            } else {
                c_ = c_ == 1 ? 2 : 0;
            }
        } else if (k == 2) {
            c_ = c_ == 3 || c_ == 4 ? c_ + 1 : 0;
        } else {
            c_ = c_ == 2 ? 3 : 1;
        }
    }

    std::shared_ptr<eng::Image> frame1_, crystal1_, btn1_, frame2_, crystal2_;
    std::array<std::shared_ptr<eng::Button>, 3> buttons_;
    int c_ = 0;
};

// ---- view 2: curtain, rope and covered dial -------------------------------------------

class View2 : public Room7View {
  public:
    explicit View2(Game& g) : Room7View(g, 2) {}

  protected:
    static constexpr double kRopeUp = 160, kRopePulled = 225;

    void build() override {
        // The saved padlock flag decides how the view starts: with the padlock on, the rope is
        // down, the padlock is visible and both curtains are open.
        const bool locked = padlockOn();
        auto& room = sub(1);
        hotspot(room, {240, 280, 90, 230}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        // The curtain pictures have no handler of their own, so the touch reaches this spot even
        // when the curtain is shut; curtain_open_ is what refuses it.
        hotspot(room, {130, 190, 145, 205}, [this] {
            if (!curtain_open_) return Touch::Pass;
            say("word_stage7_8");
            return Touch::Acted;
        });
        background(room, 1);
        curtain_[0] = objectAt(room, "curtain_1_1", 160, 175, 210, 170);
        curtain_[1] = objectAt(room, "curtain_1_2", 160, 175, 210, 170);
        // These pictures exist only if the view was built in the dark. In the light pass_ stays
        // null, which setCurtain() checks.
        if (dark()) {
            pass_[0] = objectAt(room, "curtain_pass", 160, 175, 210, 170);
            // Further right the touch goes on to the rope spot.
            pass_[0]->on_touch = [this](eng::TouchEvent& e) {
                if (e.phase != eng::Phase::Ended || e.x >= 240) return false;
                say("word_stage7_5");
                return true;
            };
            pass_[1] = objectAt(room, "curtain_pass_2", 160, 175, 210, 170);
        }
        cover_open_ = objectAt(room, "cover_open", 160, 265, 120, 50);
        cover_open_->visible = false;
        onTap(cover_open_, [this] {
            cover_open_->visible = false;
            cover_shut_->visible = true;
            return Touch::Acted;
        });
        if (st().item_flag[kButton] == 0) {
            button_ = objectAt(room, "btn_2", 160, 290, 60, 60);
            std::weak_ptr<eng::Image> wb = button_;
            onTap(button_, [this, wb] {
                auto b = wb.lock();
                // The test of the cover is needed because the button sticks out below it: the
                // button reaches from y 260 to 320, the shut cover from 260 to 310. Without the
                // test the last 10 points would give the button away while the cover is shut.
                if (!b || !cover_open_->visible) return Touch::Pass;
                b->visible = false;
                game.getItem(kButton);
                say("word_stage7_4");
                return Touch::Acted;
            });
        }
        cover_shut_ = objectAt(room, "cover_close", 160, 285, 120, 50);
        // Until the dial is solved the shut cover leads to the dial's close-up. After that a tap
        // swaps it for the open cover, whose own tap swaps them back. A rebuilt view starts with
        // the cover shut again.
        onTap(cover_shut_, [this] {
            if (step(2) == 0) {
                openSub(3);
                return Touch::Acted;
            }
            cover_shut_->visible = false;
            cover_open_->visible = true;
            return Touch::Acted;
        });
        // Comes after the curtain and its dark pictures are made, as it sets the visibility of
        // both.
        setCurtain(locked);

        auto& close = sub(2);
        background(close, 2);
        half_[0] = objectAt(close, "curtain_2_1", 80, 250.5, 160, 321);
        half_[1] = objectAt(close, "curtain_2_2", 80, 250.5, 160, 321);
        rope_ = objectAt(close, "rope", 160, locked ? kRopePulled : kRopeUp, 60, 270);
        rope_->on_touch = [this](eng::TouchEvent& e) { return rope(e); };
        lock_ = objectAt(close, "lock", 170, 360, 60, 60);
        lock_->visible = locked;
        // Returning true in every phase keeps touches on the padlock from reaching the rope
        // beneath it.
        lock_->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase == eng::Phase::Ended) unlock();
            return true;
        };
        showHalf(locked);

        auto& dial = sub(3);
        background(dial, 3);
        dial_ = std::make_unique<Dial>(dial, 250, std::array<int, 4>{5, 9, 6, 0}, [this] {
            game.playSounds(lockSE, "SE");
            say("word_stage6_5_2");
            step(2) = kDialSolved;
            game.store->SAVE_STEP(2);
        });
        dial_->band()->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase != eng::Phase::Ended) return false;
            // Once solved, the dial no longer turns. This also keeps its callback from running
            // again and setting the counter from kLockOpen back to kDialSolved.
            if (step(2) != 0)
                say("word_stage7_3");
            else
                dial_->tapAt(e.x);
            return true;
        };
        veil();
    }

    // Runs for the dial's close-up as well as for the rope's. Without the padlock the rope may not
    // stay down, so both curtains are reset on the way out.
    void onDown() override {
        closeSub();
        if (!padlockOn()) letGo();
    }

  private:
    bool padlockOn() { return st().item_flag[kPadlock] == kOnRope; }
    // An exact comparison is enough, since the rope's y is set to kRopeUp or kRopePulled and to no
    // value between them.
    bool pulled() const { return rope_->y == kRopePulled; }
    // The lower edge is passed in because it moves with the rope: 160 + 130 = 290 with the rope
    // up, 225 + 130 = 355 with it pulled. A finger that follows the rope down therefore stays on
    // the band.
    static bool inBand(double x, double y, double bottom) {
        return x > 135 && x < 185 && y > 140 && y < bottom;
    }

    // The room's curtain and, in the dark, the picture over it.
    void setCurtain(bool open) {
        curtain_open_ = open;
        curtain_[0]->visible = !open;
        curtain_[1]->visible = open;
        if (pass_[0]) {
            pass_[0]->visible = !open;
            pass_[1]->visible = open;
        }
    }
    void showHalf(bool open) {
        half_[0]->visible = !open;
        half_[1]->visible = open;
    }
    // The rope back up, both curtains shut.
    void letGo() {
        rope_->y = kRopeUp;
        showHalf(false);
        setCurtain(false);
    }

    // The rope takes every touch on its picture; only one that began on its band and while the
    // padlock is off pulls it, for as long as the finger stays on the band.
    bool rope(eng::TouchEvent& e) {
        if (e.phase == eng::Phase::Began) {
            rope_live_ = !padlockOn() && inBand(e.x_start, e.y_start, 290);
            // The focus keeps this finger's events coming to the rope even when it slides off the
            // picture, so that leaving the band is noticed and the rope goes back up.
            if (rope_live_) engine().setFocus(rope_, e.id);
        }
        if (!rope_live_) return true;
        const bool on_band = inBand(e.x, e.y, rope_->y + 130);
        const bool ends = e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled;
        if (!on_band || e.phase == eng::Phase::Cancelled) {
            rope_live_ = false;
            engine().clearFocus(e.id);
            letGo();
            return true;
        }
        // The pull happens on the first touch, without waiting for a movement: the rope jumps to
        // 225 and the near curtain opens. The room's curtain is left alone until the padlock
        // holds.
        if (!ends) {
            rope_->y = kRopePulled;
            showHalf(true);
            return true;
        }
        rope_live_ = false;
        if (!pulled()) {
            letGo();
        } else if (holding(kPadlock)) {
            game.playSounds(lockSE, "SE");
            say("word_stage7_6_1");
            // Sets the flag that padlockOn() reads. From here on the rope ignores pulls, and
            // onDown() leaves it down.
            game.lostItem(kPadlock, kOnRope);
            setCurtain(true);
            lock_->visible = true;
        } else {
            say("word_stage7_6_2");
            letGo();
        }
        return true;
    }

    // Undoes what the rope's release with the padlock did: the item comes back, then rope and
    // curtains return. Without the key in hand nothing changes.
    void unlock() {
        if (!holding(kPadlockKey)) {
            say("word_stage7_7_2");
            return;
        }
        game.playSounds(lockSE, "SE");
        say("word_stage7_7_1");
        game.getItem(kPadlock);
        lock_->visible = false;
        letGo();
    }

    std::array<std::shared_ptr<eng::Image>, 2> curtain_, pass_, half_;
    std::shared_ptr<eng::Image> cover_open_, cover_shut_, button_, rope_, lock_;
    std::unique_ptr<Dial> dial_;
    bool curtain_open_ = false, rope_live_ = false;
};

// ---- view 3: panel, light switch and door ---------------------------------------------

class View3 : public Room7View {
  public:
    // none
    explicit View3(Game& g) : Room7View(g, 3) {}

  protected:
    static constexpr double kCoverShutY = 220, kCoverUpY = 170;

    void build() override {
        int& s = step(1);
        auto& room = sub(1);
        hotspot(room, {120, 260, 141, 411}, [this] {
            exitDoor();
            return Touch::Acted;
        });
        // The spot takes the touch even before the panel is solved, but the switch answers only
        // from counter 1 on.
        hotspot(room, {60, 120, 200, 260}, [this] {
            if (step(1) == 1) flipSwitch();
            return Touch::Acted;
        });
        background(room, 1);
        cover_up_ = objectAt(room, "panel_2", 90, kCoverUpY, 60, 80);
        cover_up_->visible = s == 1;
        cover_ = objectAt(room, "panel_1", 90, kCoverShutY, 60, 80);
        cover_->visible = s == 0;
        onTap(cover_, [this] {
            openSub(2);
            return Touch::Pass;  // on to the switch beneath, which does nothing yet
        });
        // A solved panel needs no close-up: its shut cover, which opens it, is hidden. on_ then
        // stays null, so code that uses the cells must run at counter 0 or check first.
        if (s == 0) buildPanel(sub(2));
        veil_ = veil();
    }

    void entered() override {
        // Entering assumes that the side buttons are showing. If they should not be, the first
        // frame hides them.
        buttons_mark_ = true;
        onEnterFrame([this](double) { keepViewButtons(); });
    }

    void onDown() override { leavePanel(); }

  private:
    // Cells that must be lit at the end, numbered 1 to 16 row by row; the others must be dark.
    static constexpr std::array<int, 6> kTarget{2, 4, 5, 12, 13, 15};

    void buildPanel(eng::Group& g) {
        background(g, 2);
        for (int k = 1; k <= 16; ++k) {
            // Cell 6, for example, has column 1 and row 1 and so its centre at 140, 230. The unlit
            // picture beneath takes the tap; the lit one above has no handler, and its visibility
            // is the cell's state.
            const double cx = 100 + 40 * ((k - 1) % 4), cy = 190 + 40 * ((k - 1) / 4);
            auto off = centred(g, "stage3/img/object/panel_2.jpg", cx, cy, 40, 40);
            onTap(off, [this, k] {
                cell(k);
                return Touch::Acted;
            });
            on_[static_cast<size_t>(k - 1)] =
                centred(g, "stage3/img/object/panel_1.jpg", cx, cy, 40, 40);
        }
        for (size_t i = 0; i < kTarget.size(); ++i) {
            const int k = kTarget[i];
            marks_[i] = centred(g, "stage3/img/object/panel_3.jpg", 100 + 40 * ((k - 1) % 4),
                                190 + 40 * ((k - 1) / 4), 40, 40);
            marks_[i]->visible = false;
        }
    }

    bool isOn(int k) const { return on_[static_cast<size_t>(k - 1)]->visible; }
    void flip(int k) { on_[static_cast<size_t>(k - 1)]->visible = !isOn(k); }

    // A tap flips the cell and its neighbours above, below, left and right: cell 6 flips 6, 2, 10,
    // 5 and 7, the corner cell 1 flips 1, 5 and 2. The row and column tests stop at the edges;
    // without them cell 5 would also flip 4, at the far end of the row above. In the solved panel
    // a tap on a cell closes the close-up.
    void cell(int k) {
        if (step(1) == 1) {
            leavePanel();
            return;
        }
        game.playSounds(setSE, "SE");
        const int r = (k - 1) / 4, c = (k - 1) % 4;
        flip(k);
        if (r > 0) flip(k - 4);
        if (r < 3) flip(k + 4);
        if (c > 0) flip(k - 1);
        if (c < 3) flip(k + 1);
        for (int n = 1; n <= 16; ++n) {
            const bool want = std::find(kTarget.begin(), kTarget.end(), n) != kTarget.end();
            if (isOn(n) != want) return;
        }
        game.playSounds(getSE, "SE");
        for (auto& m : marks_) m->visible = true;
        step(1) = 1;
        game.store->SAVE_STEP(1);
    }

    // Both ways out of the panel end here. Unsolved, the cells are lit again, so the next try
    // starts afresh. Solved, the first exit swaps the shut cover for the raised one, which starts
    // at 220 and slides to 170 in 1.5 seconds; the hidden shut cover keeps later exits from
    // repeating this.
    void leavePanel() {
        closeSub();
        if (step(1) == 0) {
            for (auto& c : on_)
                if (c) c->visible = true;
            return;
        }
        if (cover_->visible) {
            cover_->visible = false;
            cover_up_->y = kCoverShutY;
            cover_up_->visible = true;
            anim(cover_up_, eng::TweenTo{.y = kCoverUpY}, 1500);
        }
    }

    void flipSwitch() {
        game.playSounds(setSE, "SE");
        // A reference into the game's state, so the assignments below already change what dark(),
        // the header and the save will read.
        auto& light = st().brifhtLevel_stage[7];
        if (light == 0) {
            light = 1;
            say("word_stage14_4_2");
            veil_->visible = false;
            game.visible_leftBtn_rightBtn(true, true);
        } else {
            light = 0;
            veil_->visible = true;
            say(st().chara_flag == 2 ? "word_stage14_4_3" : "word_stage14_4_4");
        }
        game.visible_header(true);  // its candle follows the light
        game.store->SAVE_EVENT({SavePart::RoomLight});
    }

    // Form 1 in the dark cannot turn the ring from here; the mark keeps what was last done.
    void keepViewButtons() {
        const int form = st().chara_flag;
        if (form == 3 || form == 4) return;
        const bool show = !dark() || form == 2;
        if (show && !buttons_mark_) {
            buttons_mark_ = true;
            game.visible_leftBtn_rightBtn(true, true);
        } else if (!show && buttons_mark_) {
            buttons_mark_ = false;
            game.visible_leftBtn_rightBtn(false, false);
        }
    }

    std::shared_ptr<eng::Image> cover_, cover_up_;
    std::shared_ptr<eng::DisplayObject> veil_;
    std::array<std::shared_ptr<eng::Image>, 16> on_;
    std::array<std::shared_ptr<eng::Image>, 6> marks_;
    bool buttons_mark_ = true;
};

}  // namespace

void registerStage7(Game& g) {
    g.registerScene("stage7.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene("stage7.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
    g.registerScene("stage7.view3", [](Game& gm) { return std::make_unique<View3>(gm); });
}

}  // namespace ostrel::rooms
