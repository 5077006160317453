// Room 9, views 1 and 2: the clock with its screw, arrow lock and gear slots, and the wall with
// the sliding door and the opening that the second slot opens.
#include "game/rooms/common/anchor_drag.h"
#include "game/rooms/common/room.h"
#include "game/rooms/stage9/room.h"

namespace ostrel::rooms::stage9 {

namespace {

eng::SpriteSequence loop(std::vector<int> frames, double ms) { return {std::move(frames), ms, 0}; }

// Sub-views of view 1.
constexpr int kOverview = 1, kFace = 2, kClockwork = 3, kPanel = 4;

// The four sub-views are built together and share their state through the room's step counters:
// the screw, the two slots and the arrow lock. Handlers change a counter, save it and, where the
// clockwork is affected, call refresh(), which sets the sprites from the counters again.
class View1 : public RoomView {
  public:
    explicit View1(Game& g) : RoomView(g, 9, 1) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        // A gear placed in a slot sets that slot's counter.
        for (int gear : {kGearDoor, kGearWall}) {
            // The item flag tells where a gear sits: 2 is slot 1, 3 is slot 2, and either gear
            // fits either slot. This only ever fills a counter and never clears one, so a counter
            // may stand at 1 with no gear behind it; takeBack() handles that case.
            if (st().item_flag[gear] == 2) step(kSlot1) = 1;
            if (st().item_flag[gear] == 3) step(kSlot2) = 1;
        }
        buildOverview();
        buildFace();
        buildClockwork();
        buildPanel();
        // Must come last: it dereferences the pendulum, the gears and the moon, which the builders
        // above create.
        refresh();
    }

    void entered() override {
        // The moon plate turns counter-clockwise by 2 degrees a frame.
        onEnterFrame([this](double) {
            if (moon_turning_) moon_->rotation -= 2;
        });
    }

  private:
    bool clockRuns() { return step(kArrowLock) == 1 && slot(1) && slot(2); }
    // k is 1 or 2. The arithmetic relies on kSlot2 following directly after kSlot1. The reference
    // lets callers write the counter itself.
    int& slot(int k) { return step(kSlot1 + k - 1); }

    void buildOverview() {
        auto& g = sub(kOverview);
        hotspot(g, {80, 240, 120, 220}, [this] {
            openSub(kFace);
            return Touch::Acted;
        });
        // The panel stays reachable until the lock and both slots are done; with the lock solved
        // and a slot still empty it opens, but press() only answers with a line.
        hotspot(g, {130, 190, 320, 380}, [this] {
            if (clockRuns())
                say("word_stage9_14");
            else
                openSub(kPanel);
            return Touch::Acted;
        });
        background(g, 1);
        pendulum_ = eng::newSprite(&g, picture("clock_1_1.png"), 230, 290, 7, 7);
        pendulum_->anchor_y = 0;
        pendulum_->x = 160;
        pendulum_->y = 90;
        pendulum_->sequences["still"] = {{4}, 0, 1};
        // One full swing from the middle frame 4 up to 7, down to 1 and back. It stops at 3 so
        // that the repeat, starting at 4, shows no frame twice in a row.
        pendulum_->sequences["swing"] = loop({4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 2, 3}, 2000);
    }

    void buildFace() {
        auto& g = sub(kFace);
        hotspot(g, {0, 320, 90, 411}, [this] {
            if (step(kScrew) == 0) {
                say("word_stage9_1");
            } else {
                game.playSounds(lockSE, "SE");
                showSub(kClockwork);
            }
            return Touch::Acted;
        });
        background(g, 2);
        auto screw = object(g, "screw", 260, 230, 60, 60);
        screw->visible = step(kScrew) == 0;
        // The handler is kept by the screw itself, so capturing the shared pointer would make the
        // screw own itself and never be freed.
        std::weak_ptr<eng::Image> w = screw;
        onTap(screw, [this, w] {
            if (!holding(kDriver)) {
                say("word_stage9_2_1");
                return Touch::Acted;
            }
            game.playSounds(getSE, "SE");
            say("word_stage9_2_2");
            if (auto p = w.lock()) p->visible = false;
            // SAVE_STEP gets only the counter's number, so the new value has to be in place before
            // the call.
            step(kScrew) = 1;
            game.store->SAVE_STEP(kScrew);
            return Touch::Acted;
        });
    }

    void buildClockwork() {
        auto& g = sub(kClockwork);
        hotspot(g, {85, 135, 225, 275}, [this] { return slotTouch(1); });
        hotspot(g, {185, 235, 225, 275}, [this] { return slotTouch(2); });
        background(g, 3);
        for (int n = 1; n <= 5; ++n) {
            auto gear =
                eng::newSprite(&g, picture("gear_" + std::to_string(n) + ".png"), 320, 225, 7, 7);
            gear->anchor_y = 0;
            gear->x = 160;
            gear->y = 140;
            gear->sequences["still"] = {{1}, 0, 1};
            gear->sequences["turn"] = loop({1, 2, 3, 4, 5, 6, 7}, 200);
            // Picture numbers start at 1 and the array at 0: gears_[3] and gears_[4] are gear_4
            // and gear_5, the ones shown for filled slots.
            gears_[static_cast<size_t>(n - 1)] = gear;
        }
        moon_ = object(g, "pass_moon", 43, 277, 90, 90);
        // The plate has to spin about its own centre. Moving the anchor there would shift the
        // picture, so x and y become the centre of the 90 by 90 box: 43 + 45 = 88 and 277 + 45 =
        // 322.
        moon_->anchor_x = moon_->anchor_y = 0.5;
        moon_->x = 88;
        moon_->y = 322;
        onTap(moon_, [this] {
            if (!moon_turning_) return Touch::Pass;
            say("word_stage9_10");
            return Touch::Acted;
        });
        auto key = object(g, "key", 140, 90, 40, 190);
        pickItem(key, kDeskKey, "word_stage9_6");
        object(g, "clock_1_3", 0, 90, 320, 321);
    }

    // A gear goes into an empty slot, or the gear in a filled one comes back selected.
    Touch slotTouch(int k) {
        const int state = k + 1;  // 2 in slot 1, 3 in slot 2
        int& filled = slot(k);
        const int sel = st().itemSelect_flag;
        // Any other selected item counts as an empty hand and gets the line of the next branch.
        if (filled == 0 && (sel == kGearDoor || sel == kGearWall)) {
            filled = 1;
            // The state stored with the gear is what build() and takeBack() later use to find its
            // slot.
            game.lostItem(sel, state);
            game.playSounds(setSE, "SE");
            // Slot 2 and the arrow lock together open the wall of view 2. Whichever is done second
            // plays the sliding sound: here the gear, in solved() the lock.
            if (k == 2 && step(kArrowLock) == 1) {
                say("word_stage9_3");
                game.playSounds(hikizuriSE, "SE");
            } else {
                say("word_stage9_9_1");
            }
            game.store->SAVE_STEP(kSlot1 + k - 1);
        } else if (filled == 0) {
            say("word_stage9_9_2");
        } else {
            game.playSounds(setSE, "SE");
            say("word_stage9_9_3");
            filled = 0;
            takeBack(k, state);
        }
        refresh();
        return Touch::Acted;
    }

    // Back in the hand without the bag's pick-up: no sound, the menu stays closed.
    void takeBack(int k, int state) {
        // The slot counter does not say which gear it holds, so the flags are searched. With
        // kGearWall in slot 1, state is 2 and the second test finds it.
        int gear = 0;
        if (st().item_flag[kGearDoor] == state)
            gear = kGearDoor;
        else if (st().item_flag[kGearWall] == state)
            gear = kGearWall;
        if (gear == 0) {
            // No gear in that state: only the counter was set; clear it alone.
            game.store->SAVE_STEP(kSlot1 + k - 1);
            return;
        }
        auto& icons = game.itemSelect();
        // Read before the selection is overwritten below, or the old icon would stay visible next
        // to the new one. The range test covers having nothing selected, and an icon entry may be
        // null.
        const int old = st().itemSelect_flag;
        if (old >= 1 && old <= item_count && icons[static_cast<size_t>(old)])
            icons[static_cast<size_t>(old)]->visible = false;
        st().item_flag[gear] = 1;
        st().itemSelect_flag = gear;
        if (icons[static_cast<size_t>(gear)]) icons[static_cast<size_t>(gear)]->visible = true;
        // The gear's flag and the slot's counter changed together. If the flag were still stored
        // as 2 or 3, the next build() would fill the slot again.
        game.store->saveGearTakenBack(gear, k);
    }

    void buildPanel() {
        auto& g = sub(kPanel);
        background(g, 4);
        struct Arrow {
            const char* id;
            double x, y, turn;
        };
        // One upward arrow picture serves all four, turned in quarter steps and set 85 from the
        // centre (160, 260).
        for (const Arrow& a :
             {Arrow{"arrow_up", 160, 175, 0}, Arrow{"arrow_right", 245, 260, 90},
              Arrow{"arrow_down", 160, 345, 180}, Arrow{"arrow_left", 75, 260, 270}}) {
            auto spec = eng::ButtonSpec::picture(picture("directionBtn_off.png"),
                                                 picture("directionBtn_on.png"), 60, 60, a.id);
            auto b = eng::Button::make(engine(), &g, spec, a.x, a.y);
            b->rotation = a.turn;
            // The handler outlives the loop, and `a` refers to a list that is gone by then, so it
            // keeps its own copy of the name.
            const std::string dir = a.id;
            b->on_release = [this, dir](eng::Button&) { press(dir); };
        }
    }

    // Up, right, left, up, right, down, down; the last up, right, left of a try start a new one.
    void press(const std::string& dir) {
        if (step(kArrowLock) == 1) {
            say("word_stage1_3");
            return;
        }
        // Counts the correct presses so far: up 1, right 2, left 3, up 4, right 5, down 6, and the
        // second down solves it. Up never drops to 0, since it can always begin a new try.
        int& t = tracker_;
        if (dir == "arrow_up")
            t = (t == 3) ? 4 : 1;
        else if (dir == "arrow_right")
            t = (t == 1) ? 2 : (t == 4) ? 5 : 0;
        else if (dir == "arrow_left")
            t = (t == 2 || t == 5) ? 3 : 0;
        else if (t == 6)
            return solved();
        else
            t = (t == 5) ? 6 : 0;
    }

    void solved() {
        game.playSounds(setSE, "SE");
        if (slot(2) == 0) {
            say("word_stage9_18_1");
        } else {
            game.playSounds(hikizuriSE, "SE");
            say("word_stage9_18_2");
        }
        step(kArrowLock) = 1;
        game.store->SAVE_STEP(kArrowLock);
        refresh();
    }

    // Derives everything from the counters, so it can follow any change. The moon goes back
    // upright each time, even if it then turns on.
    void refresh() {
        moon_->rotation = 0;
        moon_turning_ = false;
        gears_[3]->visible = slot(1) != 0;
        gears_[4]->visible = slot(2) != 0;
        // This means only that the lock is solved, unlike clockRuns(), which also needs both
        // slots.
        const bool runs = step(kArrowLock) != 0;
        auto set = [](eng::Sprite& sp, bool turn) {
            sp.setSequence(turn ? "turn" : "still");
            if (turn) sp.play();
        };
        // With the lock solved and only slot 1 filled, gears 1, 3 and 4 and the moon turn, gear 2
        // and the pendulum stand still, and gear 5 is hidden.
        for (int n : {1, 4, 5}) set(*gears_[static_cast<size_t>(n - 1)], runs);
        set(*gears_[2], runs && slot(1));
        set(*gears_[1], runs && slot(2));
        moon_turning_ = runs && slot(1);
        pendulum_->setSequence(clockRuns() ? "swing" : "still");
        if (clockRuns()) pendulum_->play();
    }

    std::shared_ptr<eng::Sprite> pendulum_;
    std::array<std::shared_ptr<eng::Sprite>, 5> gears_;
    std::shared_ptr<eng::Image> moon_;
    bool moon_turning_ = false;
    // Progress on the arrows; not saved, so a new building of the view starts from 0.
    int tracker_ = 0;
};

// View 2: sub-view 1 is the wall as this building finds it (closed, or open once the arrow lock
// is solved and slot 2 is filled); it changes only with a new building.
constexpr int kWall = 1, kDoorCloseUp = 2, kInside = 3;

class View2 : public RoomView {
  public:
    explicit View2(Game& g) : RoomView(g, 9, 2) {}

  protected:
    bool hasSubViews() const override { return true; }
    // Depends on from_dark_, which build() sets, so the list is right only after build() has run.
    SaveParts entrySaves() const override {
        if (from_dark_) return {SavePart::View, SavePart::RoomLight};
        return {SavePart::View};
    }

    void build() override {
        from_dark_ = st().old_scene_ID == kView5;
        if (from_dark_) {
            st().brifhtLevel_stage[9] = 1;
            game.visible_header(true);
        }
        open_ = step(kArrowLock) == 1 && step(kSlot2) == 1;
        if (open_)
            buildOpen();
        else
            buildClosed();
    }

  private:
    void buildClosed() {
        auto& wall = sub(kWall);
        hotspot(wall, {140, 200, 90, 350}, saying("word_stage9_11"));
        hotspot(wall, {110, 170, 310, 350}, [this] {
            openSub(kDoorCloseUp);
            return Touch::Acted;
        });
        background(wall, 1);

        auto& close = sub(kDoorCloseUp);
        background(close, 3);
        auto gear = eng::newImage(&close, "img/item/item_11.png", 160, 160);
        // Added before the door, so the door covers it until slid aside.
        gear->x = 140;
        gear->y = 260;
        gear->name = "item_11";
        pickItem(gear, kGearDoor, "word_stage9_8");
        door_ = object(close, "sliding_door", 20, 165, 300, 175);
        anchorDrag(game, door_, 20, 240, [this] { game.playSounds(hikizuriSE, "SE"); });
    }

    void buildOpen() {
        auto& wall = sub(kWall);
        pointSpot(wall, {0, 186, 90, 390}, [this](double x, double y) {
            if (y < 140) return topStrip();
            // The opening has a slanted edge, running from about x = 82 at y = 140 to x = 40 at y
            // = 390. A touch at (60, 200) is within 630 - 360 = 270 and goes inside; at (100, 200)
            // the limit is 30 and only the line is said.
            if (y <= 630 - 6 * x)
                showSub(kInside);
            else
                say("word_stage9_12");
            return Touch::Acted;
        });
        background(wall, 2);

        auto& in = sub(kInside);
        pointSpot(in, {100, 320, 90, 390}, [this](double x, double y) {
            if (y < 140) return topStrip();
            // The edge leans the other way here: (250, 300) is within 750 - 390 = 360 and leads
            // back to the wall, (150, 300) is not.
            if (y <= 3 * x - 390)
                showSub(kWall);
            else
                say("word_stage9_12");
            return Touch::Acted;
        });
        background(in, 4);
        auto gear = object(in, "gear_object", 100, 301, 60, 60);
        // This gear can be reached only while slot 2 is filled, so the gear from behind the
        // sliding door has to go into slot 2 first; in slot 1 it leaves the wall closed.
        pickItem(gear, kGearWall, "word_stage9_8");
    }

    // The way up into the dark space: form 1 cannot take it.
    Touch topStrip() {
        if (settledForm(st().chara_flag) == 1) {
            say("word_stage9_19");
            return Touch::Acted;
        }
        walkTo(game, kView5);
        return Touch::Acted;
    }

    bool from_dark_ = false, open_ = false;
    std::shared_ptr<eng::Image> door_;
};

}  // namespace

void registerViews1And2(Game& g) {
    g.registerScene("stage9.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene(kView2, [](Game& gm) { return std::make_unique<View2>(gm); });
}

}  // namespace ostrel::rooms::stage9

namespace ostrel::rooms {

void registerStage9(Game& g) {
    stage9::registerViews1And2(g);
    stage9::registerViews3To5(g);
}

}  // namespace ostrel::rooms
