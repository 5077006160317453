// Room 16, views 2 and 4: three coffins each, numbered 1 to 6. Their lids move only in the dark,
// and each coffin's inside tells where its number goes in the grid.
#include "game/frame/sound.h"
#include "game/rooms/rooms.h"
#include "game/rooms/stage16/room.h"

namespace ostrel::rooms::stage16 {

// `open` numbers the picture and object names of the lid; 1 gets the closed lid's measures, any
// other value the open lid's.
Lid makeLid(eng::Group& g, int open) {
    Lid l;
    l.cover =
        eng::newImage(&g, objectPicture(kRoom, "coffin_cover_" + std::to_string(open) + ".png"),
                      open == 1 ? 150 : 130, 321);
    l.cover->anchor_x = l.cover->anchor_y = 0;
    l.cover->x = open == 1 ? 85 : 170;
    l.cover->y = 90;
    l.cover->name = "coffin_cover_" + std::to_string(open);
    const std::string sheet = objectPicture(kRoom, "hint_num_" + std::to_string(open) + ".png");
    l.number = open == 1 ? eng::newSprite(&g, sheet, 85, 110, 3, 6)
                         : eng::newSprite(&g, sheet, 70, 110, 3, 6);
    // Each sequence holds one still frame and is named after its coffin, so showLids picks the
    // number by text: coffin 5 uses sequence "5".
    for (int k = 1; k <= 6; ++k) l.number->sequences[std::to_string(k)] = {{k}, 0, 1};
    l.number->setSequence("1");
    l.number->x = open == 1 ? 160 : 235;
    l.number->y = open == 1 ? 215 : 225;
    l.number->name = "hint_num_" + std::to_string(open);
    l.show(false);
    return l;
}

namespace {

class CoffinView : public RoomView {
  public:
    CoffinView(Game& g, int view) : RoomView(g, kRoom, view) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& row = sub(1);
        hotspotAt(row, {0, 320, 185, 355}, [this](double x, double) {
            // The strip is cut at x 110 and 210, each bound belonging to the coffin on its right:
            // x 110 opens the second, x 210 the third.
            openCoffin(x < 110 ? 1 : x < 210 ? 2 : 3);
            return Touch::Acted;
        });
        background(row, 1);

        auto& close = sub(2);
        hotspot(close, {120, 200, 130, 410}, [this] {
            // The key is put together at the touch, since coffin_ changes after build: coffin 5
            // says "word_stage16_1_5".
            const std::string key = "word_stage16_1_" + std::to_string(coffin_);
            say(key, 2);
            return Touch::Acted;
        });
        // Both views share the one close-up picture.
        auto bg = eng::newImage(&close, "stage16/img/bg/bg_2_2.jpg", 320, 321);
        bg->anchor_x = bg->anchor_y = 0;
        bg->y = 90;
        closed_ = makeLid(close, 1);
        open_ = makeLid(close, 2);
        onTap(closed_.cover, [this] { return lid(true); });
        onTap(open_.cover, [this] { return lid(false); });
        lightOverlays(view(), true, true);
    }

    void onDown() override {
        showLids(false, false);
        closeSub();
    }

  private:
    int first() const { return viewNumber() == 2 ? 1 : 4; }

    void openCoffin(int k) {
        // coffin_ must be set before showLids, which reads it for the number. In view 4 a touch at
        // x 150 gives k = 2, so 4 + 2 - 1 = coffin 5. Every opening starts with the lid closed.
        coffin_ = first() + k - 1;
        openSub(2);
        showLids(true, false);
    }

    void showLids(bool closed, bool open) {
        // Both lids get the number, the hidden one too, so whichever is shown next already carries
        // it.
        for (Lid* l : {&closed_, &open_}) l->number->setSequence(std::to_string(coffin_));
        closed_.show(closed);
        open_.show(open);
    }

    Touch lid(bool opening) {
        // Any light but 0 keeps the lid where it is: the touch gives only a sound and a line.
        if (light(st()) != 0) {
            game.playSounds(zureSE, "SE");
            say("word_stage16_2");
            return Touch::Acted;
        }
        game.playSounds(okuSE, "SE");
        showLids(!opening, opening);
        return Touch::Acted;
    }

    int coffin_ = 1;
    Lid closed_, open_;
};

}  // namespace

std::unique_ptr<GameScene> makeView1(Game& g, Fire& fire);

void registerViews(Game& g, const std::shared_ptr<Fire>& fire) {
    // The factory's copy of the shared pointer keeps the fire alive, because the view it makes
    // holds only a reference.
    g.registerScene("stage16.view1", [fire](Game& gm) { return makeView1(gm, *fire); });
    g.registerScene("stage16.view2", [](Game& gm) { return std::make_unique<CoffinView>(gm, 2); });
    g.registerScene("stage16.view4", [](Game& gm) { return std::make_unique<CoffinView>(gm, 4); });
}

}  // namespace ostrel::rooms::stage16
