// Room 14, the candle room: five candles whose patterns open two small doors, a card lock that
// frees the light switch, a picture that answers to knocks, three crystal switches and crystal 16.
#include <array>
#include <map>
#include <optional>

#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

constexpr int kRoom = 14;
// kPassItem and kMemo share the value 7 but are used apart: the first goes to holding(), the
// second to memoSpot(). Changing one must not change the other.
constexpr int kCrystal = 16, kFlame = 8, kPassItem = 7, kScrewdriver = 9, kMemo = 7;

// step[14][1] candle patterns (bits: 1 left door, 2 right door); [2] switches on as a set
// number; [3] picture 0 hanging, 1 slides, 2 cover off; [4] card lock; [5] pass picture.
bool dark(const GameState& s) { return s.brifhtLevel_stage[kRoom] == 0; }

// The set number of step[14][2] and the bit set it stands for (switch n is bit n - 1).
constexpr int kSetBits[8] = {0, 1, 2, 4, 3, 5, 6, 7};
// Searches kSetBits backwards, from bit set to index. The table holds each value from 0 to 7 once,
// so a valid three-bit set is found at one place: bits 3 (switches 1 and 2) give 4, bits 4 (switch
// 3 alone) give 3. Anything else falls back to 0, no switch on.
int setNumber(int bits) {
    for (int v = 0; v < 8; ++v)
        if (kSetBits[v] == bits) return v;
    return 0;
}
// The range check comes first because v indexes an eight-entry table. With v = 5 the bits are 5,
// so switches 1 and 3 count as on and switch 2 as off. n runs from 1 to 3.
bool switchOn(const GameState& s, int n) {
    const int v = s.step[kRoom][2];
    return v >= 0 && v < 8 && (kSetBits[v] & (1 << (n - 1))) != 0;
}

// The candles burning, left to right (1 burning): turning between the views or switching the
// light keeps them; coming from the hall puts them out. Kept in memory only, one list per game,
// empty until the first view makes it.
using Candles = std::optional<std::array<int, 5>>;

// A picture that answers on "ended" and lets no phase of the touch reach what lies beneath.
void keepTouch(const std::shared_ptr<eng::DisplayObject>& o,
               std::function<void(double, double)> fn) {
    // The function is moved into the handler, so it lives as long as the picture keeps that
    // handler. The true is returned for each phase, not just the one that runs fn, otherwise the
    // start of a touch could still reach a crystal switch or cover below.
    o->on_touch = [fn = std::move(fn)](eng::TouchEvent& e) {
        if (e.phase == eng::Phase::Ended) fn(e.x, e.y);
        return true;
    };
}

// Everything a view of this room shares: the veil, the crystal switches.
class Room14View : public RoomView {
  public:
    Room14View(Game& g, int view) : RoomView(g, kRoom, view) {}

  protected:
    // The views call this as the last step of build(), after their pictures and spots have been
    // added.
    void veil() {
        lightOverlays(view(), true, false);
        // The overlay is found as the newest child of the view, so nothing may be added between
        // the call above and this line. View 3 later shows and hides it through veil_ when the
        // light changes.
        veil_ = view().children().back();
    }

    // Makes switch n as a two-frame sprite whose first look comes from the saved set. A switch
    // goes on once and never off here: a tap on one that is on just gives a line.
    std::shared_ptr<eng::Sprite> crystalSwitch(eng::Group& g, int n, double cx, double cy) {
        auto s = eng::newSprite(&g, picture("crystal_switch.png"), 60, 140, 2, 2);
        s->name = "switch" + std::to_string(n);
        s->sequences["off"] = {{1}, 0, 1};
        s->sequences["on"] = {{2}, 0, 1};
        s->setSequence(switchOn(st(), n) ? "on" : "off");
        s->x = cx;
        s->y = cy;
        // The handler is attached to the sprite itself, so it holds the sprite weakly. A shared
        // pointer captured there would let the sprite keep itself alive.
        std::weak_ptr<eng::Sprite> w = s;
        onTap(s, [this, w, n] {
            if (switchOn(st(), n)) {
                say("word_stage14_6_2");
                return Touch::Acted;
            }
            int& v = step(2);
            // Goes from set number to bits, adds this switch's bit and goes back to a set number.
            // With switch 1 on, v is 1; tapping switch 2 gives bits 1 | 2 = 3, which is stored as
            // 4. A value outside 0 to 7 is treated as the empty set. Because v is a reference,
            // this already updates the state that is saved below.
            v = setNumber(kSetBits[v >= 0 && v < 8 ? v : 0] | (1 << (n - 1)));
            game.playSounds(getSE, "SE");
            if (auto p = w.lock()) p->setSequence("on");
            say("word_stage14_6_1");
            game.store->SAVE_STEP(2);
            // Called after the new set is in the state, since an override reads it back through
            // switchOn().
            switched();
            return Touch::Acted;
        });
        return s;
    }

    // Hook for a view that shows the switches elsewhere too. View 2 uses it to refresh its crystal
    // frames; the default does nothing.
    virtual void switched() {}

    std::shared_ptr<eng::DisplayObject> veil_;
};

// ---- view 1: the candles --------------------------------------------------------------

constexpr double kFlameX[5] = {77, 118, 159, 200, 241};
// Pattern A (candles 1, 3 and 5) adds bit 1 to step 1 and so opens the left door of view 2.
constexpr int kPatternA[5] = {1, 0, 1, 0, 1};
// Pattern B (candles 1, 3 and 4) adds bit 2 and opens the right door. In the dark it also picks
// the flame pictures, so the room itself shows this pattern.
constexpr int kPatternB[5] = {1, 0, 1, 1, 0};

class View1 : public Room14View {
  public:
    // The list is shared with the scene factory in registerStage14, which keeps it alive between
    // visits. This view must write through the pointer and not keep a copy, or the candles would
    // be forgotten on turning away.
    View1(Game& g, std::shared_ptr<Candles> candles)
        : Room14View(g, 1), candle_flag_(std::move(candles)) {}

  protected:
    void build() override {
        auto& list = *candle_flag_;
        // The braces give five zeros, so every candle starts out. The emptiness test comes first
        // in time too: the code below dereferences the list without checking it again.
        if (!list || st().old_scene_ID == "hall") list = std::array<int, 5>{};
        auto& v = view();
        hotspot(v, {135, 185, 110, 160}, saying("word_stage14_1"));
        hotspot(v, {165, 215, 320, 360}, saying("word_stage14_1"));
        // One spot spans the whole row of candles; candle() works out from x which one was meant.
        hotspotAt(v, {60, 260, 190, 250}, [this](double x, double) {
            candle(x);
            return Touch::Acted;
        });
        background(v, 1);
        // The cushions stand at x 90, 230 and 160 and are 90 wide, so neighbours overlap by 20.
        // The middle one is added last, after both of those it overlaps.
        for (int c : {1, 3, 2}) {
            auto cushion = objectAt(v, "cushion_" + std::to_string(c), 20 + 70.0 * c, 340, 90, 60);
            std::weak_ptr<eng::Image> w = cushion;
            onTap(cushion, [w] {
                // Toggles between two exact values, so comparing the double with == is sound here.
                // A third resting height would need another test, since anything other than 340
                // goes back to 340.
                if (auto p = w.lock()) p->y = p->y == 340 ? 300 : 340;
                return Touch::Acted;
            });
        }
        const bool in_dark = dark(st());
        // All five flames are made at once and the unlit ones hidden, so candle() just flips
        // visibility. In the dark candles 2 and 5 get "fire_0" and the others "fire_1"; in the
        // light all get "fire_1". The look is chosen once per build, which is enough because the
        // light is switched in view 3.
        for (size_t i = 0; i < 5; ++i) {
            const int look = in_dark ? kPatternB[i] : 1;
            flames_[i] = objectAt(v, "fire_" + std::to_string(look), kFlameX[i], 205, 90, 90);
            flames_[i]->name = "flame" + std::to_string(i + 1);
            flames_[i]->visible = (*list)[i] == 1;
        }
        veil();
    }

  private:
    void candle(double x) {
        auto& list = **candle_flag_;
        // The limits lie near the midpoints between the flames, and a limit belongs to the candle
        // on its left: x = 140 is the second candle, x = 141 the third. Everything beyond 220 is
        // the fifth.
        const size_t i = x <= 100 ? 0 : x <= 140 ? 1 : x <= 180 ? 2 : x <= 220 ? 3 : 4;
        // A burning candle goes out whatever is held; lighting one needs the flame item in hand.
        if (list[i] == 1) {
            list[i] = 0;
            say("word_stage14_2_1");
            flames_[i]->visible = false;
        } else if (holding(kFlame)) {
            list[i] = 1;
            game.playSounds(fireSE, "SE");
            say("word_stage14_2_2");
            flames_[i]->visible = true;
        } else {
            say("word_stage14_2_3");
        }
        int& p = step(1);
        // All five places must match, so an extra burning candle spoils a pattern as much as a
        // missing one.
        auto is = [&](const int(&pat)[5]) {
            for (size_t k = 0; k < 5; ++k)
                if (list[k] != pat[k]) return false;
            return true;
        };
        bool changed = false;
        // The bit is added just when it is absent, which is what makes += work as a bitwise OR: 0
        // becomes 1 and 2 becomes 3. Making the same pattern again later changes nothing, and the
        // two patterns can be made in either order.
        if (is(kPatternA) && (p == 0 || p == 2)) {
            p += 1;
            changed = true;
        } else if (is(kPatternB) && (p == 0 || p == 1)) {
            p += 2;
            changed = true;
        }
        // Without a new door there is no sound, no line and no save.
        if (!changed) return;
        game.playSounds(lockSE, "SE");
        say("word_stage14_3");
        game.store->SAVE_STEP(1);
    }

    std::shared_ptr<Candles> candle_flag_;
    std::array<std::shared_ptr<eng::Image>, 5> flames_;
};

// ---- view 2: the two doors and the card lock -------------------------------------------

class View2 : public Room14View {
  public:
    explicit View2(Game& g) : Room14View(g, 2) {}

  protected:
    bool hasSubViews() const override { return true; }

    // Sub-view 1 is the front with both doors, 2 lies behind the left door, 3 behind the right
    // one, and 4 is the close-up with the cards and the crystal. All four are built at once, so a
    // change made in one must update the pictures of another by hand.
    void build() override {
        auto& s = st();
        auto& front = sub(1);
        hotspot(front, {85, 155, 260, 370}, [this] { return door(1, 2); });
        hotspot(front, {165, 235, 260, 370}, [this] { return door(2, 3); });
        // Unlike the doors, this close-up opens without any condition.
        hotspot(front, {100, 220, 162, 248}, [this] {
            openSub(4);
            return Touch::Acted;
        });
        background(front, 1);

        auto& left = sub(2);
        background(left, 2);
        memoSpot(objectAt(left, "memo", 160, 380, 60, 60), kMemo);
        // Switch 3 is behind the left door and switch 2 behind the right one, while switch 1 is
        // behind the picture of view 4. The crystal therefore needs both candle patterns and the
        // knocking picture.
        crystalSwitch(left, 3, 160, 186);

        auto& right = sub(3);
        hotspot(right, {70, 190, 140, 260}, [this] { return passPicture(); });
        hotspot(right, {260, 320, 190, 350}, saying("word_stage14_8"));
        background(right, 3);
        pass_ = objectAt(right, "picture_pass", 124, 190, 100, 60);
        // Must follow the creation of pass_, whose alpha it sets.
        showPass();
        crystalSwitch(right, 2, 140, 330);

        auto& middle = sub(4);
        hotspot(middle, {100, 220, 356, 396}, saying("word_stage14_1"));
        background(middle, 4);
        for (size_t i = 0; i < 3; ++i)
            frames_[i] =
                objectAt(middle, "crystal_frame_" + std::to_string(i + 1), 160, 250, 140, 130);
        showFrames();
        crystal_ = objectAt(middle, "crystal", 160, 250, 140, 130);
        crystal_->visible = s.item_flag[kCrystal] == 0;
        onTap(crystal_, [this] {
            // Set number 7 is the one that stands for all three switches, and each lower number
            // lacks at least one. The plain comparison works for that reason, although the set
            // numbers are not bit sets.
            if (step(2) < 7) {
                say("word_stage9_15");
                return Touch::Acted;
            }
            say("word_stage9_16");
            crystal_->visible = false;
            game.getItem(kCrystal);
            showFrames();
            return Touch::Acted;
        });
        // Button positions in the order top, right, bottom, left, for buttons 1 to 4. card()
        // relies on this numbering.
        const double kCard[4][2] = {{160, 160}, {250, 250}, {160, 334}, {70, 250}};
        for (int b = 1; b <= 4; ++b) {
            const std::string name = "trumpBtn_" + std::to_string(b);
            auto spec = eng::ButtonSpec::picture(picture(name + "_off.png"),
                                                 picture(name + "_on.png"), 60, 60, name);
            auto btn = eng::Button::make(engine(), &middle, spec, kCard[b - 1][0], kCard[b - 1][1]);
            btn->on_release = [this, b](eng::Button&) { card(b); };
        }
        veil();
    }

    // The switches of sub-views 2 and 3 change what sub-view 4 shows, and its frames already exist
    // by then, so they are refreshed here.
    void switched() override { showFrames(); }

  private:
    // bit is the door's bit in step 1. If step 1 is 2, door(2, 3) opens the right side while
    // door(1, 2) still rattles and gives the locked line.
    Touch door(int bit, int sub_view) {
        if (step(1) & bit) {
            openSub(sub_view);
        } else {
            game.playSounds(gatyaSE, "SE");
            say("word_stage14_5");
        }
        return Touch::Acted;
    }

    // Fully transparent until the picture has been placed, then plain in the dark and a faint
    // trace (0.05) in the light. It is worked out at build and after placing; a change of the
    // light happens in view 3.
    void showPass() { pass_->alpha = step(5) == 0 ? 0 : dark(st()) ? 1 : 0.05; }

    Touch passPicture() {
        auto& s = st();
        // The placed state is tested before the held item, so the item cannot be used a second
        // time.
        if (step(5) != 0) {
            say(dark(s) ? "word_stage14_7_3" : "word_stage14_7_4");
        } else if (holding(kPassItem)) {
            step(5) = 1;
            say("word_stage14_7_2");
            game.store->SAVE_STEP(5);
            showPass();
        } else {
            say("word_stage14_7_1");
        }
        return Touch::Acted;
    }

    // Frame i belongs to switch i + 1. Once the crystal has been taken all frames show, whatever
    // the switch set says.
    void showFrames() {
        const bool taken = st().item_flag[kCrystal] != 0;
        for (size_t i = 0; i < 3; ++i)
            frames_[i]->visible = taken || switchOn(st(), static_cast<int>(i) + 1);
    }

    // Right, left, top, bottom, top (buttons 2, 4, 1, 3, 1); button 2 always starts again.
    void card(int b) {
        game.playSounds(setSE, "SE");
        // The click sounds even after the lock is open, but nothing more is counted.
        if (step(4) != 0) return;
        // tracker_ is the number of right presses so far: 2, 4, 1, 3, 1 takes it through 1, 2, 3,
        // 4, 5. A press out of turn leaves the count as it is, and button 2 sets it to 1 from any
        // state, since it occurs just once, at the start.
        if (b == 2)
            tracker_ = 1;
        else if ((b == 4 && tracker_ == 1) || (b == 1 && tracker_ == 2) ||
                 (b == 3 && tracker_ == 3) || (b == 1 && tracker_ == 4))
            ++tracker_;
        if (tracker_ != 5) return;
        game.playSounds(getSE, "SE");
        say("word_stage9_3");
        // This flag is what view 3 reads to leave out the lattice and let the light switch work.
        step(4) = 1;
        game.store->SAVE_STEP(4);
    }

    std::shared_ptr<eng::Image> pass_, crystal_;
    std::array<std::shared_ptr<eng::Image>, 3> frames_;
    // Progress on the lock lives in the view object and is not saved; a newly made view starts at
    // 0.
    int tracker_ = 0;
};

// ---- view 3: the exit and the light switch ---------------------------------------------

class View3 : public Room14View {
  public:
    explicit View3(Game& g) : Room14View(g, 3) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& front = sub(1);
        hotspot(front, {120, 260, 141, 411}, [this] {
            exitDoor();
            return Touch::Acted;
        });
        // This spot overlaps the exit's between x 120 and 175, and both return Acted, so the order
        // in which they are added matters.
        hotspot(front, {115, 175, 275, 335}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        hotspot(front, {60, 120, 200, 260}, [this] {
            lightSwitch();
            return Touch::Acted;
        });
        background(front, 1);
        lattice_ = objectAt(front, "lattice", 90, 235, 60, 90);
        // The lattice covers the light switch until the card lock of view 2 has been opened.
        // lightSwitch() checks the same step, so picture and behaviour agree.
        lattice_->visible = step(4) == 0;
        auto& zoom = sub(2);
        hotspot(zoom, {115, 205, 210, 300}, saying("word_stage14_1"));
        background(zoom, 2);
        veil();
    }

    void entered() override {
        // The rule runs each frame because the form can change while the view stands on screen,
        // with no touch to hang the check on.
        onEnterFrame([this](double) { darkRule(); });
    }

    void onDown() override {
        showSub(1);
        downButton()->visible = false;
        // The buttons come back just when darkRule() allows them; otherwise leaving the zoom would
        // be a way round the rule.
        if (buttons_allowed_) game.visible_leftBtn_rightBtn(true, true);
    }

  private:
    // Form 1 may not turn away in the dark; form 2 and the light give the view buttons back.
    void darkRule() {
        const int form = st().chara_flag;
        // Starting from the present answer means that in the dark any form value other than 1 or 2
        // keeps things as they were.
        bool allow = buttons_allowed_;
        if (!dark(st()))
            allow = true;
        else if (form == 2)
            allow = true;
        else if (form == 1)
            allow = false;
        // Acts on a change alone, so the buttons are not set again every frame. The flag starts as
        // true, so entering in the dark with form 1 hides them on the first run.
        if (allow == buttons_allowed_) return;
        buttons_allowed_ = allow;
        // In the zoom the down button gives them back when it is pressed.
        if (shownSub() == 1) game.visible_leftBtn_rightBtn(allow, allow);
    }

    void lightSwitch() {
        auto& s = st();
        // Blocked while the lattice is still in place.
        if (step(4) == 0) {
            say("word_stage14_4_1");
            return;
        }
        game.playSounds(setSE, "SE");
        if (dark(s)) {
            s.brifhtLevel_stage[kRoom] = 1;
            say("word_stage14_4_2");
            veil_->visible = false;
            // Shown at once instead of waiting for the next frame. In the other direction nothing
            // is done here: after the light goes out, the next darkRule() hides the buttons if the
            // form is 1.
            game.visible_leftBtn_rightBtn(true, true);
        } else {
            s.brifhtLevel_stage[kRoom] = 0;
            veil_->visible = true;
            say(s.chara_flag == 2 ? "word_stage14_4_3" : "word_stage14_4_4");
        }
        game.visible_header(true);  // its candle follows the light
        // The light is kept outside the step array, so it is saved through its own part and not
        // with SAVE_STEP.
        game.store->SAVE_EVENT({SavePart::RoomLight});
    }

    std::shared_ptr<eng::Image> lattice_;
    bool buttons_allowed_ = true;
};

// ---- view 4: the knocking picture ------------------------------------------------------

constexpr double kHang = 160, kAside = -20, kPictureY = 225;

class View4 : public Room14View {
  public:
    explicit View4(Game& g) : Room14View(g, 4) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& front = sub(1);
        hotspot(front, {183, 233, 360, 410}, saying("word_stage14_1"));
        hotspot(front, {40, 100, 305, 355}, [this] { return open(2); });
        hotspot(front, {120, 200, 150, 230}, [this] { return open(3); });
        background(front, 1);
        removed_ = objectAt(front, "cover_2", 160, 366, 60, 90);
        // The removed cover appears on the front view when step 3 is 2; coverTouch() shows it at
        // the moment the cover comes off.
        removed_->visible = step(3) == 2;
        onTap(removed_, saying("word_stage14_13"));

        auto& left = sub(2);
        auto left_bg = background(left, 2);
        onTap(left_bg, saying("word_stage14_9"));

        auto& pic = sub(3);
        hotspot(pic, {120, 200, 335, 365}, [this] {
            store();
            return Touch::Acted;
        });
        background(pic, 3);
        // The order of adding makes the layers: the switch at the bottom, then the cover, then the
        // picture. The two upper ones keep their touches, so the switch can be reached just when
        // both are out of the way.
        crystalSwitch(pic, 1, 160, kPictureY);
        // Once the cover is off it is not made at all and cover_ stays null. coverTouch() uses it
        // without a check because it is called from the cover's own handler.
        if (step(3) < 2) {
            cover_ = objectAt(pic, "cover", 160, kPictureY, 220, 210);
            keepTouch(cover_, [this](double, double) { coverTouch(); });
        }
        picture_ = objectAt(pic, "picture", kHang, kPictureY, 220, 210);
        keepTouch(picture_, [this](double x, double y) { pictureTouch(x, y); });
        veil();
    }

  private:
    // Opening a sub-view always hangs the picture back in place, even after it has been solved.
    // The shake is stopped first, or a running tween could still move the picture.
    Touch open(int k) {
        stopShake();
        picture_->x = kHang;
        openSub(k);
        return Touch::Acted;
    }

    // The handles are dropped after cancelling, so the list holds just the tweens of the latest
    // knock.
    void stopShake() {
        for (auto h : shake_) engine().tweens.cancel(h);
        shake_.clear();
    }

    // Moves the picture from 160 to 155 and back. An earlier shake is stopped first so that quick
    // knocks do not have several tweens pulling on the same x.
    void knock() {
        game.playSounds(zureSE, "SE");
        stopShake();
        shake_.push_back(anim(picture_, eng::TweenTo{.x = kHang - 5}, 50));
        shake_.push_back(anim(picture_, eng::TweenTo{.x = kHang}, 50, 50));
    }

    // The shake must end before x is set, because its last tween would otherwise bring the picture
    // back to 160. At -20 the picture, 220 wide, reaches to x = 90, clear of the switch around 160
    // but still within reach of a touch.
    void slideAside() {
        stopShake();
        picture_->x = kAside;
    }

    void pictureTouch(double x, double y) {
        const bool hanging = picture_->x > 0;  // a shake keeps it near its place
        // The corner is measured from where the picture is now. While it hangs at 160 this is x up
        // to 100 and y up to 165; it gives the common line and does not disturb the knocks.
        if (x <= picture_->x - 60 && y <= kPictureY - 60) {
            say("word_stage14_1");
            return;
        }
        // After the knocks have been solved a single touch slides the picture away again.
        if (step(3) >= 1) {
            if (hanging) {
                game.playSounds(hikizuri2SE, "SE");
                slideAside();
            } else {
                say("word_stage14_11_1");
            }
            return;
        }
        // The four knocking zones are strips around the centre (160, 225), with gaps between them.
        // A touch in the middle or in a gap ends in the last branch and leaves the count alone.
        const bool across = x >= 130 && x <= 190, along = y >= 195 && y <= 255;
        if (across && y <= 180) {  // top
            knock();
            // knocks_ is the number of right knocks so far, and each zone accepts just the counts
            // at which it is next. The solution runs right 1, left 2, right 3, bottom 4, right 5,
            // top 6, and then left solves it. A wrong top, bottom or left knock sets the count to
            // 0.
            knocks_ = knocks_ == 5 ? 6 : 0;
        } else if (across && y >= 270) {  // bottom
            knock();
            knocks_ = knocks_ == 3 ? 4 : 0;
        } else if (along && x <= 110) {  // left
            if (knocks_ == 6) {
                solved();
                return;
            }
            knock();
            knocks_ = knocks_ == 1 ? 2 : 0;
        } else if (along && x >= 210) {  // right
            knock();
            // A right knock at the wrong moment gives 1 and not 0, since it may itself be the
            // first knock of a new attempt.
            knocks_ = (knocks_ == 2 || knocks_ == 4) ? knocks_ + 1 : 1;
        } else {
            say("word_stage14_11_1");
        }
    }

    // Right, left, right, bottom, right, top, left.
    void solved() {
        // Stored before the save. The position of the picture is not stored, so later visits start
        // with it hanging.
        step(3) = 1;
        game.playSounds(getSE, "SE");
        slideAside();
        say("word_stage14_11_2");
        game.store->SAVE_STEP(3);
    }

    void coverTouch() {
        auto& s = st();
        // Works just between solving the knocks (1) and taking the cover off (2); in any other
        // state the touch is swallowed without a line.
        if (step(3) != 1 || !cover_->visible) return;
        if (holding(kScrewdriver)) {
            game.playSounds(okuSE, "SE");
            step(3) = 2;
            cover_->visible = false;
            say("word_stage14_10_1");
            game.store->SAVE_STEP(3);
            removed_->visible = true;
        } else {
            // Tells apart not owning the screwdriver from owning it without having it in hand.
            say(s.item_flag[kScrewdriver] == 0 ? "word_stage14_10_2" : "word_stage14_10_3");
        }
    }

    void store() {
        if (engine().platformName() == "Android") {
            say("word_stage14_11_1");
            return;
        }
        // Not the view's alert: an answer after the view is gone still hides the mask and opens
        // the store page; only the line needs the view on screen.
        std::weak_ptr<eng::Group> alive = viewPtr();
        // A local reference lets the first callback capture the game without capturing this, since
        // that callback may run after the view has been destroyed.
        Game& g = game;
        rooms::confirm(
            g, "alert_app_2", [&g] { g.openStorePage(g.options.more_apps_page); },
            [this, &g, alive] {
                // The order matters: expired() is asked first, because sceneName() belongs to the
                // view and may be called just while the view exists. The second test covers a view
                // that still exists but is no longer the current scene.
                if (alive.expired() || g.engine.scenes.current() != sceneName()) return;
                say("word_stage14_12");
            });
    }

    std::shared_ptr<eng::Image> removed_, cover_, picture_;
    std::vector<eng::TweenHandle> shake_;
    // Kept in the view object alone, so a half-finished knocking sequence is lost when the view is
    // made anew.
    int knocks_ = 0;
};

}  // namespace

// The candle list is made once per registration and held by the first factory. Each factory call
// builds a fresh view, so members such as the lock and knock counters start over, while the
// candles and the game state carry on.
void registerStage14(Game& g) {
    auto candles = std::make_shared<Candles>();
    g.registerScene("stage14.view1",
                    [candles](Game& gm) { return std::make_unique<View1>(gm, candles); });
    g.registerScene("stage14.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
    g.registerScene("stage14.view3", [](Game& gm) { return std::make_unique<View3>(gm); });
    g.registerScene("stage14.view4", [](Game& gm) { return std::make_unique<View4>(gm); });
}

}  // namespace ostrel::rooms
