// Room 9, views 3 to 5: the crystal socket beside the exit door (and the quake that opens the
// third floor), the desk with its dial and drawers, and the dark space off the ring.
#include "game/rooms/common/room.h"
#include "game/rooms/stage9/room.h"

namespace ostrel::rooms::stage9 {

namespace {

// Builds three views of one room whose puzzles meet in the shared game state. Each build() places
// pictures and touch areas from the item flags and step values, so a view entered again shows the
// progress made. Touch handlers then change that state, save it and adjust the pictures at once.
// The crystal freed by the sun and moon buttons in View5 is the one View3's socket takes as
// kCrystal, and View4 and View5 share step(kDesk), which must never fall back.
class View3 : public RoomView {
  public:
    explicit View3(Game& g) : RoomView(g, 9, 3) {}

  protected:
    void build() override {
        auto& g = view();
        hotspot(g, {120, 260, 141, 411}, [this] {
            exitDoor();
            return Touch::Acted;
        });
        hotspot(g, {55, 125, 185, 255}, [this] { return socket(); });
        background(g);
        // Items 13 to 16 share one spot and fill slots 0 to 3: 13 is "crystal_key_6", while 14
        // gives "crystal_key_3_1" and 16 gives "crystal_key_3_3".
        for (int item = kCrystal; item <= 16; ++item) {
            const std::string name =
                item == kCrystal ? "crystal_key_6" : "crystal_key_3_" + std::to_string(item - 13);
            auto c = object(g, name, 60, 190, 60, 60);
            c->visible = st().item_flag[item] == 2;
            crystals_[static_cast<size_t>(item - kCrystal)] = c;
        }
    }

    // Leaving cancels the last move of the quake and with it the callback that clears these flags,
    // so they are cleared here. The quaking_ test keeps this from clearing a timed event the quake
    // did not start.
    void leaving() override {
        if (quaking_) {
            quaking_ = false;
            game.timed_event_running = false;
        }
    }

  private:
    // Answers by the selected item first; with none of the four crystals selected, the line
    // depends on the story step.
    Touch socket() {
        const int sel = st().itemSelect_flag;
        if (sel == kCrystal) {
            game.playSounds(getSE, "SE");
            crystals_[0]->visible = true;
            say("word_stage9_13_1");
            game.lostItem(kCrystal, 2);
            // The story never goes back: the other three may already be in.
            st().game_step = std::max(st().game_step, 6);
            // The hall picks its second-floor background by this value and refuses form 1 the
            // stairs up from floor 1 while it is 0.
            st().brifhtLevel_hall[2] = 1;
            game.store->SAVE_EVENT({SavePart::HallLightsAndStory});
        } else if (sel >= 14 && sel <= 16) {
            game.playSounds(getSE, "SE");
            crystals_[static_cast<size_t>(sel - kCrystal)]->visible = true;
            game.lostItem(sel, 2);
            // The three may come in any order. The one just placed counts too, so this test has to
            // follow lostItem().
            if (st().item_flag[14] == 2 && st().item_flag[15] == 2 && st().item_flag[16] == 2)
                quake();
            else
                say("word_stage9_13_2");
        } else if (st().game_step < 6) {
            say("word_stage9_13_3");
        } else {
            say(st().game_step == 6 ? "word_stage9_13_4" : "word_stage9_13_5");
        }
        return Touch::Acted;
    }

    // The house shakes; the third floor opens. The progress is written at once, so leaving
    // during the shake (which cancels it) loses nothing.
    void quake() {
        // From step 7 the hall shows the stairs to the third floor; the first press on them there
        // moves the story to 8.
        st().game_step = std::max(st().game_step, 7);
        game.store->SAVE_EVENT({SavePart::HallLightsAndStory});
        quaking_ = true;
        game.timed_event_running = true;
        game.playSounds(downSE, "SE");
        game.visible_leftBtn_rightBtn(false, false);
        const eng::ObjPtr v = viewPtr();
        // Each delay is the end of the move before: 100 + 80 = 180, 180 + 160 = 340, and the last
        // ends at 420 ms.
        anim(v, eng::TweenTo{.y = -10}, 80, 100);
        anim(v, eng::TweenTo{.y = 10}, 160, 180);
        // Leaving the view ends the moves with it; its end then never comes.
        anim(v, eng::TweenTo{.y = 0}, 80, 340, [this] {
            quaking_ = false;
            game.timed_event_running = false;
            game.visible_leftBtn_rightBtn(true, true);
            // The player is on the way out: the line would stay open into the hall.
            if (!exitAsked()) say("word_stage9_20");
        });
    }

    // Indexed by item number minus kCrystal.
    std::array<std::shared_ptr<eng::Image>, 4> crystals_;
    bool quaking_ = false;
};

constexpr int kDeskSub = 1, kDialSub = 2;

// The desk and its dial are two sub-views. Open drawers are pictures laid over the closed desk, so
// opening and closing only switches visibility and nothing about it is saved.
class View4 : public RoomView {
  public:
    explicit View4(Game& g) : RoomView(g, 9, 4) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& desk = sub(kDeskSub);
        // One spot covers both closed drawers; drawers() tells them apart by the height of the
        // touch.
        pointSpot(desk, {150, 270, 250, 370}, [this](double, double y) {
            drawers(y);
            return Touch::Acted;
        });
        background(desk, 1);
        memoSpot(object(desk, "memo", 120, 210, 60, 60), 4);
        upper_ = object(desk, "drawer_1", 110, 251, 210, 160);
        lower_ = object(desk, "drawer_2", 110, 251, 210, 160);
        upper_->visible = lower_->visible = false;
        upper_->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase != eng::Phase::Ended) return false;
            // The upper part of the open drawer only gives a line; a touch from 310 down pushes it
            // shut.
            if (e.y < 310) {
                say("word_stage9_7");
            } else {
                game.playSounds(hikizuriSE, "SE");
                upper_->visible = false;
            }
            return true;
        };
        onTap(lower_, [this] {
            game.playSounds(hikizuriSE, "SE");
            lower_->visible = false;
            // The driver is a picture of its own and would hang over the closed desk if it stayed
            // visible.
            driver_->visible = false;
            return Touch::Acted;
        });
        driver_ = object(desk, "driver", 170, 310, 60, 60);
        pickItem(driver_, kDriver, "word_stage9_5");
        driver_->visible = false;

        auto& dial = sub(kDialSub);
        background(dial, 2);
        // Armed for the whole visit: 1 0 0 9 again repeats the success.
        dial_ = std::make_unique<Dial>(dial, 250, std::array<int, 4>{1, 0, 0, 9}, [this] {
            game.playSounds(lockSE, "SE");
            say("word_stage9_4_3");
            int& s = step(kDesk);
            // The sun-and-moon lock may already have set 2. Writing a plain 1 would undo it, and
            // View5 would refuse the crystal again.
            s = std::max(s, 1);
            game.store->SAVE_STEP(kDesk);
        });
    }

  private:
    // A touch at exactly 310 belongs to the upper drawer: 300 asks for the desk key, 340 for the
    // dial code.
    void drawers(double y) {
        if (y <= 310) {
            if (st().item_flag[kDeskKey] == 2) {
                game.playSounds(hikizuriSE, "SE");
                upper_->visible = true;
            } else if (holding(kDeskKey)) {
                game.playSounds(lockSE, "SE");
                // Using the key only unlocks: state 2 is what the branch above looks for, so the
                // drawer slides out on the next touch.
                game.lostItem(kDeskKey, 2);
                say("word_stage9_4_1");
            } else {
                game.playSounds(gatyaSE, "SE");
                say("word_stage9_4_2");
            }
        } else if (step(kDesk) == 0) {
            openSub(kDialSub);
        } else {
            game.playSounds(hikizuriSE, "SE");
            lower_->visible = true;
            // Shown only while the driver has not been picked up yet; an emptied drawer opens
            // without it.
            driver_->visible = st().item_flag[kDriver] == 0;
        }
    }

    std::shared_ptr<eng::Image> upper_, lower_, driver_;
    std::unique_ptr<Dial> dial_;
};

class View5 : public RoomView {
  public:
    explicit View5(Game& g) : RoomView(g, 9, 5, ViewKind::OffRing) {}

  protected:
    // The room light is saved along with the view because build() may change it.
    SaveParts entrySaves() const override { return {SavePart::View, SavePart::RoomLight}; }

    void build() override {
        // Only the walk in from view 2 darkens the room; arriving from any other scene keeps the
        // light as it was.
        if (st().old_scene_ID == kView2) {
            st().brifhtLevel_stage[9] = 0;
            game.visible_header(true);
        }
        auto& g = view();
        hotspot(g, {100, 220, 180, 220}, saying("word_stage9_14"));
        hotspot(g, {15, 95, 175, 345}, [this] {
            // Touching here throws away the button sequence: after five suns and three moons the
            // tracker falls from 8 to 0.
            tracker_ = 0;
            say("word_enemy_3", 2);
            return Touch::Acted;
        });
        background(g);
        frame_ = object(g, "crystal_frame", 130, 220, 60, 60);
        // The frame shows once the lock is solved and stays after the crystal is taken.
        frame_->visible = st().item_flag[kCrystal] != 0 || step(kDesk) == 2;
        auto crystal = object(g, "crystal", 130, 220, 60, 60);
        crystal->visible = st().item_flag[kCrystal] == 0;
        // The handler is stored in the crystal itself; a shared pointer captured there would make
        // the picture keep itself alive.
        std::weak_ptr<eng::Image> w = crystal;
        onTap(crystal, [this, w] {
            if (step(kDesk) < 2) {
                say("word_stage9_15");
                return Touch::Acted;
            }
            if (auto c = w.lock()) c->visible = false;
            game.getItem(kCrystal);
            say("word_stage9_16");  // above the bag
            return Touch::Acted;
        });
        button(g, "sun", 110);
        button(g, "moon", 210);
    }

    void entered() override {
        game.visible_leftBtn_rightBtn(false, false);
        makeDownButton(true);
    }

    // Brings back the side arrows that entered() hid, since the view walked to needs them.
    void onDown() override {
        downButton()->visible = false;
        walkTo(game, kView2);
        game.visible_leftBtn_rightBtn(true, true);
    }

  private:
    void button(eng::Group& g, const std::string& kind, double x) {
        auto spec = eng::ButtonSpec::picture(picture(kind + "Btn_off.png"),
                                             picture(kind + "Btn_on.png"), 40, 40, kind);
        auto b = eng::Button::make(engine(), &g, spec, x, 248);
        const bool sun = kind == "sun";
        b->on_release = [this, sun](eng::Button&) { press(sun); };
    }

    // Five suns, six moons, five suns. Suns beyond the fifth are absorbed; a sun among the
    // moons starts a new try; a seventh moon resets it.
    void press(bool sun) {
        // Once the lock is solved or the crystal taken, presses do nothing, so the success cannot
        // repeat.
        if (st().item_flag[kCrystal] != 0 || step(kDesk) >= 2) return;
        // The tracker is the position in the sequence: five suns bring it to 5, six moons to 11,
        // five more suns to 16. A sun at 8 gives 1, as it counts as the first of the new try; a
        // moon at 13 gives 0.
        int& t = tracker_;
        if (sun)
            t = (t == 5) ? 5 : (t >= 6 && t <= 10) ? 1 : t + 1;
        else
            t = (t >= 5 && t <= 10) ? t + 1 : 0;
        if (t < 16) return;
        say("word_stage9_17");
        game.playSounds(getSE, "SE");
        // drawers() in View4 asks only whether this value is 0, so 2 opens the lower drawer just
        // as 1 does.
        step(kDesk) = 2;
        frame_->visible = true;
        game.store->SAVE_STEP(kDesk);
    }

    std::shared_ptr<eng::Image> frame_;
    // Kept in the view and not saved: a half-entered sequence is lost with the view.
    int tracker_ = 0;
};

}  // namespace

// Each factory call makes a new view, so members start from their defaults and lasting progress
// has to live in the game state.
void registerViews3To5(Game& g) {
    g.registerScene("stage9.view3", [](Game& gm) { return std::make_unique<View3>(gm); });
    g.registerScene("stage9.view4", [](Game& gm) { return std::make_unique<View4>(gm); });
    g.registerScene(kView5, [](Game& gm) { return std::make_unique<View5>(gm); });
}

}  // namespace ostrel::rooms::stage9
