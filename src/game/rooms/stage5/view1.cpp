// Room 5, view 1: the treasure box behind the box, the candle stand, and the first half of the
// transformation-drug event (its beats 1 to 8, the darkness and the shake).
#include "game/frame/sound.h"
#include "game/rooms/common/anchor_drag.h"
#include "game/rooms/rooms.h"
#include "game/rooms/stage5/room.h"

namespace ostrel::rooms::stage5 {

namespace {

// Looks: 1 plain, 2 the candle burning on the stand, 3 the same in the dark.
constexpr int kPlain = 1, kBurning = 2, kBurningDark = 3;
// The box's range and the place from which the treasure box is free.
constexpr double kBoxHome = 160, kBoxEnd = 235, kBoxFreeAt = 230;
// The treasure box's frames.
constexpr int kLocked = 1, kOpenLock = 2, kOpened = 3;
// The shake: six 100 ms steps to either side, then back to 0.
constexpr double kShakeStep = 100, kShakeWidth = 10;
constexpr int kShakeMoves = 7;

class View1 : public WarehouseView {
  public:
    explicit View1(Game& g) : WarehouseView(g, 1) {}

  protected:
    void build() override {
        auto& v = view();
        // Spots beneath the pictures; the left of the stand lies over the stand.
        hotspot(v, {195, 255, 230, 290}, [this] { return stand(); });
        hotspot(v, {155, 215, 230, 290}, [this] {
            if (!candleOnStand() || dark()) return Touch::Pass;
            say("word_stage5_8");
            return Touch::Acted;
        });
        hotspot(v, {140, 260, 360, 400}, saying("word_stage5_12"));
        for (int k = kPlain; k <= kBurningDark; ++k) {
            auto bg = background(sub(k), k);
            bg->on_touch = [this](eng::TouchEvent& e) { return backgroundTouch(e); };
        }

        treasure_ = eng::newSprite(&v, picture("treasure_box.png"), 200, 180, 3, 3);
        treasure_->name = "treasure_box";
        treasure_->xscale = treasure_->yscale = 0.5;
        treasure_->x = 160;
        treasure_->y = 320;
        for (int f = kLocked; f <= kOpened; ++f)
            treasure_->sequences[std::to_string(f)] = {{f}, 100, 1};
        showTreasure(st().game_step >= kEventStep                            ? kOpened
                     : st().item_flag[kPadlock] != 0 || step(1) == kUnlocked ? kOpenLock
                                                                             : kLocked);
        onTap(treasure_, [this] { return treasureBox(); });

        padlock_ = object(v, "padlock", 130, 350, 60, 60);
        pickItem(padlock_, kPadlock, "word_stage5_11");
        padlock_->visible = padlockShown();

        box_ = object(v, "box", 0, 0, 110, 130);
        box_->anchor_x = box_->anchor_y = 0.5;
        box_->x = step(1) >= kBoxAside || padlock_->visible ? kBoxEnd : kBoxHome;
        box_->y = 342;
        anchorDrag(game, box_, kBoxHome, kBoxEnd, [this] { boxMoved(); });

        veil_ = veil(v);
        showSub(candleOnStand() ? (dark() ? kBurningDark : kBurning) : kPlain);

        onLine("get_transDrug", [this] { getTransDrug_1(); });
        // The memo's notebook: its closing takes the next beat.
        onMask("get_transDrug", [this] {
            game.notebookOpenClose(false);
            getTransDrug_1();
        });
    }

  private:
    bool candleOnStand() { return st().item_flag[kCandle] == 2; }
    bool padlockShown() {
        return st().item_flag[kPadlock] == 0 &&
               (step(1) == kUnlocked || st().game_step >= kEventStep);
    }
    void showTreasure(int frame) {
        treasure_->setSequence(std::to_string(frame));
        treasure_->pause();
    }

    // The background answers its upper part and lets the touch go on to the spots beneath, whose
    // line then replaces its own.
    bool backgroundTouch(eng::TouchEvent& e) {
        if (e.phase == eng::Phase::Ended && e.y <= 300 && (!candleOnStand() || dark()))
            say("word_stage5_9");
        return false;
    }

    // An accepted move of the box; one that would pass an end leaves it where it stood.
    void boxMoved() {
        game.playSounds(hikizuriSE, "SE");
        // Written only with the suspend save of every counter.
        if (step(1) == 0 && box_->x >= kBoxFreeAt) step(1) = kBoxAside;
    }

    Touch treasureBox() {
        if (st().game_step >= kEventStep) {
            say("word_stage5_10_1");
        } else if (st().item_flag[kPadlock] != 0 || step(1) == kUnlocked) {
            game.playSounds(getSE, "SE");
            showTreasure(kOpened);
            getTransDrug_1();
        } else if (holding(kPadlockKey)) {
            game.playSounds(lockSE, "SE");
            showTreasure(kOpenLock);
            padlock_->visible = true;
            say("word_stage5_10_2");
            step(1) = kUnlocked;
            game.store->SAVE_STEP(1);
        } else {
            game.playSounds(gatyaSE, "SE");
            say("word_stage5_10_3");
        }
        return Touch::Acted;
    }

    Touch stand() {
        if (candleOnStand()) {
            say(dark() ? "word_stage5_5" : "word_stage5_6");
        } else if (holding(kCandle)) {
            game.playSounds(fireSE, "SE");
            game.lostItem(kCandle, 2);
            showSub(kBurning);
            say("word_stage5_6");
        } else {
            say("word_stage5_7");
        }
        return Touch::Acted;
    }

    // The drug event's first half: one beat per call, each on the counter's next value.
    void getTransDrug_1() {
        int& beat = step(kBeatCounter);
        ++beat;
        const std::string next = "get_transDrug";
        switch (beat) {
            case 1:
                // Leaving for the hints would cut the event off.
                game.timed_event_running = true;
                game.visible_leftBtn_rightBtn(false, false);
                sayThen("word_stage5_15", next);
                break;
            case 2:
                game.getNotebook(8);
                game.setMaskFlag(next);
                break;
            case 3:
                sayThen("word_stage5_16", next);
                break;
            case 4: {
                game.playSounds(getSE, "SE");
                auto& arrow = *game.arrow();  // over the form button
                arrow.x = 100;
                arrow.y = 90;
                arrow.visible = true;
                st().game_step = kEventStep;  // not written: a cold start begins the event anew
                game.visible_header(true);
                sayThen("word_howto_transDrug", next, 2);
                break;
            }
            case 5:
                darkness();
                break;
            case 6:
                game.playSounds(downSE, "SE");
                shake_moves_ = 0;
                displayRight();
                break;
            case 7:
                sayThen("word_stage5_18", next);
                break;
            case kWaitForDoorView:
                // The event goes on when the player reaches the door's view.
                game.visible_leftBtn_rightBtn(true, true);
                break;
            default:
                break;
        }
    }

    void darkness() {
        game.arrow()->visible = false;
        game.stopSounds(stageBGM, "BGM");
        game.playSounds(fireSE, "SE");
        st().brifhtLevel_stage[kRoom] = 0;
        game.visible_header(true);  // the candle shows the darkness
        veil_->visible = true;
        if (st().item_flag[kCandle] == 1)
            game.lostItem(kCandle, 3);  // lost in the dark
        else if (candleOnStand())
            showSub(kBurningDark);
        game.store->SAVE_EVENT({SavePart::RoomLight});
        sayThen("word_stage5_17", "get_transDrug");
    }

    // One step of the shake; the last one's end runs the next beat.
    void displayRight() {
        const int m = shake_moves_;
        const double x = m + 1 < kShakeMoves ? (m % 2 == 0 ? kShakeWidth : -kShakeWidth) : 0;
        anim(viewPtr(), eng::TweenTo{.x = x}, kShakeStep, 0, [this] {
            if (++shake_moves_ < kShakeMoves)
                displayRight();
            else
                getTransDrug_1();
        });
    }

    std::shared_ptr<eng::Sprite> treasure_;
    std::shared_ptr<eng::Image> padlock_, box_;
    std::shared_ptr<eng::DisplayObject> veil_;
    int shake_moves_ = 0;
};

}  // namespace

void registerView1(Game& g) {
    g.registerScene("stage5.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
}

}  // namespace ostrel::rooms::stage5
