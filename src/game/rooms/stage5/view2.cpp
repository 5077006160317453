// Room 5, view 2: the code box with its small four-digit lock and the padlock key inside.
#include <array>

#include "game/frame/sound.h"
#include "game/rooms/stage5/room.h"

namespace ostrel::rooms::stage5 {

namespace {

// Looks: 1 shut with the dial, 2 open with the padlock key inside, 3 open and empty.
constexpr int kShut = 1, kFull = 2, kEmpty = 3;
constexpr std::array<int, 4> kCode = {1, 6, 8, 2};

class View2 : public WarehouseView {
  public:
    explicit View2(Game& g) : WarehouseView(g, 2) {}

  protected:
    void build() override {
        auto& v = view();
        // The tap band of the dial lies over the box spot and takes its touches.
        hotspot(v, {60, 260, 210, 330}, [this] { return boxSpot(); });
        band_ = hotspotAt(v, {80, 240, 250, 290}, [this](double x, double) {
            turn(x);
            return Touch::Acted;
        });
        for (int k = kShut; k <= kEmpty; ++k) background(sub(k), k);
        // Smaller and closer than the other rooms' dials.
        for (int k = 0; k < 4; ++k) {
            digits_[k] =
                customNumber::create(&sub(kShut), 100.0 + 40 * k, 270, 10, 18, 9, "013", true);
            digits_[k]->setRenewNumber(0);
        }
        veil(v);
        open(step(2) == kCodeOpen);
    }

  private:
    void open(bool is_open) {
        band_->visible = !is_open;
        showSub(!is_open ? kShut : st().item_flag[kPadlockKey] != 0 ? kEmpty : kFull);
    }

    static int digitAt(double x) { return x <= 120 ? 0 : x <= 160 ? 1 : x <= 200 ? 2 : 3; }

    void turn(double x) {
        const int k = digitAt(x);
        value_[k] = (value_[k] + 1) % 10;
        digits_[k]->setRenewNumber(value_[k]);
        if (value_ != kCode) return;
        game.playSounds(lockSE, "SE");
        step(2) = kCodeOpen;  // written only with the suspend save of every counter
        open(true);
        say("word_stage5_13_2");
    }

    Touch boxSpot() {
        switch (shownSub()) {
            case kShut:
                say("word_stage5_13_1");
                break;
            case kFull:
                say("word_stage5_14");
                showSub(kEmpty);
                game.getItem(kPadlockKey);
                break;
            default:
                say("word_stage5_10_1");
                break;
        }
        return Touch::Acted;
    }

    std::shared_ptr<eng::Rect> band_;
    std::array<std::shared_ptr<customNumber>, 4> digits_;
    std::array<int, 4> value_{};
};

}  // namespace

void registerView2(Game& g) {
    g.registerScene("stage5.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
}

}  // namespace ostrel::rooms::stage5
