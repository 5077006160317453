// Room 5, view 4: the candle lying on the crates, to be taken while the room is lit.
#include "game/rooms/stage5/room.h"

namespace ostrel::rooms::stage5 {

namespace {

// Looks: 1 the candle lying there, 2 taken, 3 the dark.
constexpr int kLying = 1, kTaken = 2, kDarkLook = 3;

class View4 : public WarehouseView {
  public:
    explicit View4(Game& g) : WarehouseView(g, 4) {}

  protected:
    void build() override {
        auto& v = view();
        hotspot(v, {0, 80, 231, 411}, [this] {
            sayLight();
            return Touch::Acted;
        });
        auto& lying = sub(kLying);
        hotspot(lying, {176, 256, 110, 190}, [this] {
            say("word_stage5_4");
            showSub(kTaken);
            game.getItem(kCandle);
            return Touch::Acted;
        });
        background(lying, kLying);
        background(sub(kTaken), kTaken);
        // The dark picture still shows the candle while it lies there.
        const bool still_there = st().item_flag[kCandle] == 0;
        auto dark_bg = background(sub(kDarkLook), kDarkLook);
        if (still_there) dark_bg->path = "stage5/img/bg/bg_4_3_2.jpg";
        showSub(dark() ? kDarkLook : still_there ? kLying : kTaken);
    }
};

}  // namespace

void registerView4(Game& g) {
    g.registerScene("stage5.view4", [](Game& gm) { return std::make_unique<View4>(gm); });
}

}  // namespace ostrel::rooms::stage5
