// Room 6, the cabinet room: a drawer and a close-up in view 1, a cabinet whose dial knows two
// codes in view 2, and the wall above and beside the door of view 3 that shows the codes.
#include <algorithm>

#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

// Items and key of the room.
constexpr int kPaper = 6, kGlass = 7, kFlame = 8;
constexpr int kMemo = 3;

// The dial's two codes, one per drawer of the cabinet.
constexpr std::array<int, 4> kCodeA{3, 7, 4, 5}, kCodeB{8, 0, 9, 6};

// The two touch spots belong to the view itself and not to one of its three looks, so they are
// still there under the close-up. That is why both handlers test for kCloseUp and pass the touch
// on.
class View1 : public RoomView {
  public:
    explicit View1(Game& g) : RoomView(g, 6, 1) {}

  protected:
    bool hasSubViews() const override { return true; }
    static constexpr int kShut = 1, kOpen = 2, kCloseUp = 3;
    static constexpr double kDrawerShutY = 345, kDrawerLift = 54;

    void build() override {
        auto& g = view();
        drawer_ = hotspot(g, {30, 150, kDrawerShutY, kDrawerShutY + 50}, [this] {
            if (shownSub() == kCloseUp) return Touch::Pass;
            setDrawer(shownSub() == kShut);
            return Touch::Acted;
        });
        hotspot(g, {180, 320, 320, 370}, [this] {
            if (shownSub() == kCloseUp) return Touch::Pass;
            openSub(kCloseUp);
            memo_->visible = false;
            return Touch::Acted;
        });
        background(sub(kShut), kShut);
        background(sub(kOpen), kOpen);
        pickItem(object(sub(kOpen), "paper", 60, 350, 60, 60), kPaper, "word_stage6_4");
        background(sub(kCloseUp), kCloseUp);
        auto glass = eng::newImage(&sub(kCloseUp), "img/item/item_7.png", 200, 200);
        glass->x = 160;
        glass->y = 180;
        pickItem(glass, kGlass, "word_stage6_3");
        // Above every sub-view; it goes with the close-up.
        memo_ = object(g, "memo", 200, 350, 60, 60);
        memoSpot(memo_, kMemo);
    }

    // Leaving the close-up shuts the drawer, whichever way it stood before, and brings back the
    // memo that opening the close-up hid. The flag test keeps a memo that is already in the
    // notebook from appearing again.
    void onDown() override {
        closeSub();
        setDrawer(false);
        memo_->visible = st().notebook_flag[kMemo] == 0;
    }

  private:
    // Look and touch spot must change together: on opening, the spot's y goes from 345 to 345 - 54
    // = 291. A bare showSub would leave the spot at the old height.
    void setDrawer(bool open) {
        showSub(open ? kOpen : kShut);
        drawer_->y = open ? kDrawerShutY - kDrawerLift : kDrawerShutY;
    }

    std::shared_ptr<eng::Rect> drawer_;
    std::shared_ptr<eng::Image> memo_;
};

// Dial and cabinet are linked by the dial's digits alone: cabinet() reads them at the moment of
// the touch, and no step counter records a solved code. Turning the dial off a code therefore
// makes the cabinet refuse again.
class View2 : public RoomView {
  public:
    explicit View2(Game& g) : RoomView(g, 6, 2) {}

  protected:
    bool hasSubViews() const override { return true; }
    static constexpr int kShut = 1, kDrawerA = 2, kDrawerB = 3, kDial = 4;

    void build() override {
        auto& g = view();
        hotspot(g, {50, 210, 250, 370}, [this] {
            if (shownSub() == kDial) return Touch::Pass;
            cabinet();
            return Touch::Acted;
        });
        // Above the cabinet: it takes the strip they share.
        hotspot(g, {100, 180, 220, 260}, [this] {
            if (shownSub() == kDial) return Touch::Pass;
            openSub(kDial);
            return Touch::Acted;
        });
        background(sub(kShut), kShut);
        background(sub(kDrawerA), kDrawerA);
        auto flame = eng::newImage(&sub(kDrawerA), "img/item/item_8.png", 60, 60);
        flame->x = 90;
        flame->y = 300;
        pickItem(flame, kFlame, "word_stage6_6");
        background(sub(kDrawerB), kDrawerB);
        auto key = eng::newImage(&sub(kDrawerB), "img/item/key.png", 30, 30);
        key->x = 90;
        key->y = 340;
        pickKey(key, keyID_piano, "word_stage6_7");
        background(sub(kDial), kDial);
        // Either code rings the lock; nothing opens until the cabinet is touched.
        dial_ = std::make_unique<Dial>(sub(kDial), 250, kCodeA, [this] { matched(); });
        // The Dial is given one code, kCodeA. This handler replaces the band's own so that the
        // digits can also be compared with kCodeB, and it has to do so after tapAt, which turns
        // them. The two codes differ, so one tap cannot match both.
        dial_->band()->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase != eng::Phase::Ended) return false;
            dial_->tapAt(e.x);
            if (dial_->digits() == kCodeB) matched();
            return true;
        };
    }

  private:
    void matched() {
        game.playSounds(lockSE, "SE");
        say("word_stage6_5_2");
    }

    // The digits choose the drawer: 3745 stands for drawer A, 8096 for drawer B. If the chosen
    // drawer is already showing, the touch shuts it; if the other one is showing, the chosen one
    // replaces it.
    void cabinet() {
        const auto d = dial_->digits();
        if (d == kCodeA || d == kCodeB) {
            const int drawer = d == kCodeA ? kDrawerA : kDrawerB;
            showSub(shownSub() == drawer ? kShut : drawer);
            game.playSounds(hikizuriSE, "SE");
            return;
        }
        game.playSounds(gatyaSE, "SE");
        say("word_stage6_5_1");
    }

    std::unique_ptr<Dial> dial_;
};

// step[6][1]: 0 nothing shown, 1 the glass showed spot A's code, 2 the flame showed spot B's.
class View3 : public RoomView {
  public:
    explicit View3(Game& g) : RoomView(g, 6, 3) {}

  protected:
    void build() override {
        auto& g = view();
        // The handlers below capture the counter itself through this reference, not a copy, so
        // they see the value that reveal() writes later.
        int& s = step(1);
        hotspot(g, {120, 260, 141, 411}, [this] {
            exitDoor();
            return Touch::Acted;
        });
        // The glass works at counter 0 alone. Otherwise the counter picks the line, so after the
        // flame has set 2 the glass gets the third line and no code. The clamp keeps the array
        // index within 0 to 2.
        hotspot(g, {140, 200, 180, 240}, [this, &s] {
            if (holding(kGlass) && s == 0)
                reveal(1, "word_stage6_1_3");
            else
                say(kSpotALines[static_cast<size_t>(std::clamp(s, 0, 2))]);
            return Touch::Acted;
        });
        // The flame does not need spot A first: it takes the counter from 0 or from 1 straight to
        // 2.
        hotspot(g, {40, 120, 160, 240}, [this, &s] {
            if (s == 2)
                say("word_stage6_2_0");
            else if (!holding(kFlame))
                say("word_stage6_2_1");
            else
                reveal(2, "word_stage6_2_2");
            return Touch::Acted;
        });
        // The wall's three looks, chosen by the counter at build.
        for (int n = 1; n <= 3; ++n) walls_[static_cast<size_t>(n - 1)] = background(g, n);
        showWall(s);
    }

  private:
    static constexpr std::array<const char*, 3> kSpotALines{"word_stage6_1_0", "word_stage6_1_1",
                                                            "word_stage6_1_2"};

    // The counter has to be set before SAVE_STEP, or the old value would be written.
    void reveal(int value, const char* line) {
        game.playSounds(getSE, "SE");
        say(line);
        step(1) = value;
        game.store->SAVE_STEP(1);
        showWall(value);
    }
    // Picture n sits at index n - 1, so counter 0 shows picture 1 and counter 2 shows picture 3.
    // With a value outside 0 to 2 no picture would show.
    void showWall(int s) {
        for (size_t i = 0; i < walls_.size(); ++i) walls_[i]->visible = static_cast<int>(i) == s;
    }

    std::array<std::shared_ptr<eng::Image>, 3> walls_;
};

}  // namespace

// Room 7 has classes View1 to View3 in the same outer namespace; the unnamed namespaces keep them
// apart, and the scene names must differ.
void registerStage6(Game& g) {
    g.registerScene("stage6.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene("stage6.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
    g.registerScene("stage6.view3", [](Game& gm) { return std::make_unique<View3>(gm); });
}

}  // namespace ostrel::rooms
