// Room 8, the secret room: reached only through the fireplace passage of room 10 and dark for
// good. The key cover, the wall buttons, the keyhole and six eyes that take two codes; the drug
// behind a wall cover, and below the floor the column where the padlock can be locked.
#include <array>

#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

constexpr int kRoom = 8;
// Items of the room.
constexpr int kPadlockKey = 2, kPadlock = 3, kScrewdriver = 9, kKey = 34, kDrug = 35;
// step[8][1]: the key cover and the floor. step[8][2]: the keyhole and the wall cover.
constexpr int kCoverOff = 1, kFloorOpen = 2;
constexpr int kKeyholeFree = 1, kWallOpen = 2;
// The padlock's second state: locked on the column below the floor.
constexpr int kLockedOnColumn = 3;
// The turned key, in the keyhole for good.
constexpr int kKeyTurned = 2;

// Eye pictures: 1 at rest, 2..5 the cycle, 6 after a code.
constexpr int kEyeRest = 1, kEyeFirst = 2, kEyeLast = 5, kEyeCode = 6;
using EyeRow = std::array<int, 6>;
constexpr EyeRow kCodeA = {2, 3, 4, 5, 5, 2};  // frees the drug
constexpr EyeRow kCodeB = {5, 2, 5, 4, 3, 3};  // opens the floor

int nextEye(int p) { return p >= kEyeFirst && p < kEyeLast ? p + 1 : kEyeFirst; }

// What the views of the room share: its two counters by name, an item picked up once ready, the
// close-up sub-view of views 1 and 2.
class Room8View : public RoomView {
  public:
    Room8View(Game& g, int view, ViewKind kind = ViewKind::Ring) : RoomView(g, kRoom, view, kind) {}

  protected:
    // The two counters by their numbers, for SAVE_STEP.
    static constexpr int kCoverStep = 1, kWallStep = 2;
    int& cover() { return step(kCoverStep); }
    int& wall() { return step(kWallStep); }

    // A picked-up item that answers only once `ready` holds; before, the touch goes on beneath.
    void pickItemWhen(const std::shared_ptr<eng::DisplayObject>& pic, int item,
                      const std::string& line, std::function<bool()> ready) {
        pickItem(pic, item, line);
        pic->on_touch = [take = pic->on_touch, ready = std::move(ready)](eng::TouchEvent& e) {
            return ready() && take(e);
        };
    }

    // Between view 1 and the space below the floor: the footsteps and a slow fade.
    void walkTo(int view) {
        game.playSounds(footstepSE, "SE", 2);
        game.changeScene("stage8.view" + std::to_string(view), eng::Effect::Fade, 1000);
    }

    // The close-up of views 1 and 2, opened once code A has freed the walls.
    Touch openCloseUp() {
        if (wall() != kWallOpen) return Touch::Pass;
        openSub(2);
        return Touch::Acted;
    }
    void buildCloseUp() {
        auto& z = sub(2);
        hotspot(z, {130, 210, 230, 310}, saying("word_stage8_12"));
        background(z, 2);
    }
};

// View 1: the drug behind the wall cover, the floor, a close-up.
class View1 : public Room8View {
  public:
    explicit View1(Game& g) : Room8View(g, 1) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& room = sub(1);
        hotspot(room, {210, 290, 90, 150}, [this] { return openCloseUp(); });
        hotspot(room, {45, 205, 280, 340}, [this] {
            if (cover() != kFloorOpen) {
                say("word_stage8_16");
                return Touch::Acted;
            }
            confirm("word_stage8_2", [this] {
                game.visible_leftBtn_rightBtn(false, false);
                walkTo(4);
            });
            return Touch::Acted;
        });
        background(room, 1);
        objectAt(room, "floor_cover", 125, 310, 170, 60)->visible = cover() < kFloorOpen;
        auto drug = objectAt(room, "drug", 110, 180, 60, 60);
        pickItemWhen(drug, kDrug, "word_stage8_3", [this] { return wall() == kWallOpen; });
        auto cover_pic = objectAt(room, "wall_cover", 115, 165, 110, 70);
        cover_pic->visible = wall() < kWallOpen;
        onTap(cover_pic, saying("word_stage8_4"));
        buildCloseUp();
    }

    // Also when coming up from below the floor, where they were hidden.
    void entered() override { game.visible_leftBtn_rightBtn(true, true); }
};

// View 2: the keyhole and the six eyes.
class View2 : public Room8View {
  public:
    explicit View2(Game& g) : Room8View(g, 2) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& room = sub(1);
        hotspot(room, {0, 60, 90, 130}, [this] { return openCloseUp(); });
        hotspot(room, {130, 190, 205, 265}, [this] { return keyhole(); });
        background(room, 1);
        key_ = objectAt(room, "key_2", 160, 235, 50, 50);
        key_->visible = keyTurned();

        constexpr std::array<std::array<double, 2>, 6> kAt = {
            {{160, 150}, {80, 200}, {240, 200}, {80, 270}, {240, 270}, {160, 320}}};
        const int start = startPicture();
        for (size_t i = 0; i < eyes_.size(); ++i) {
            eyes_[i] = eyeSprite(room, kAt[i][0], kAt[i][1]);
            eyes_[i]->name = "eye_" + std::to_string(i + 1);
            onTap(eyes_[i], [this, i] { return tapEye(i); });
            show(i, start);
        }
        auto seventh = eyeSprite(room, 160, 235);
        seventh->name = "eye_keyhole";
        seventh->setSequence(std::to_string(kEyeRest));
        seventh->visible = wall() == 0;
        buildCloseUp();
    }

  private:
    bool keyTurned() { return st().item_flag[kKey] == kKeyTurned; }
    bool bothCodes() { return cover() == kFloorOpen && wall() == kWallOpen; }

    int startPicture() {
        if (bothCodes()) return kEyeRest;
        if (cover() == kFloorOpen || wall() == kWallOpen) return kEyeCode;
        return keyTurned() ? kEyeFirst : kEyeRest;
    }

    std::shared_ptr<eng::Sprite> eyeSprite(eng::Group& g, double cx, double cy) {
        auto e = eng::newSprite(&g, picture("eyes.png"), 60, 60, 6, 6);
        for (int f = 1; f <= 6; ++f) e->sequences[std::to_string(f)] = {{f}, 100, 1};
        e->x = cx;
        e->y = cy;
        return e;
    }

    void show(size_t i, int picture) {
        pictures_[i] = picture;
        eyes_[i]->setSequence(std::to_string(picture));
    }
    void showAll(int picture) {
        for (size_t i = 0; i < eyes_.size(); ++i) show(i, picture);
    }

    Touch keyhole() {
        if (wall() == 0) {
            say("word_stage8_5");
        } else if (keyTurned()) {
            say("word_stage8_6_4");
        } else if (holding(kKey)) {
            game.playSounds(lockSE, "SE");
            say("word_stage8_6_2");
            key_->visible = true;
            showAll(kEyeFirst);
            game.lostItem(kKey, kKeyTurned);
        } else {
            say("word_stage8_6_3");
        }
        return Touch::Acted;
    }

    Touch tapEye(size_t i) {
        if (!keyTurned()) {
            say("word_stage8_5");
            return Touch::Acted;
        }
        if (bothCodes()) {
            say("word_stage8_17");
            return Touch::Acted;
        }
        show(i, nextEye(pictures_[i]));
        if (wall() < kWallOpen && pictures_ == kCodeA) codeEntered(kWallStep, kWallOpen);
        if (cover() < kFloorOpen && pictures_ == kCodeB) codeEntered(kCoverStep, kFloorOpen);
        if (bothCodes()) showAll(kEyeRest);
        return Touch::Acted;
    }

    void codeEntered(int counter, int value) {
        game.playSounds(getSE, "SE");
        game.playSounds(hikizuriSE, "SE");
        showAll(kEyeCode);
        say("word_stage8_11");
        step(counter) = value;
        game.store->SAVE_STEP(counter);
    }

    std::array<std::shared_ptr<eng::Sprite>, 6> eyes_;
    EyeRow pictures_{};
    std::shared_ptr<eng::Image> key_;
};

// View 3: the key cover, the wall buttons and the passage back to room 10.
class View3 : public Room8View {
  public:
    explicit View3(Game& g) : Room8View(g, 3) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& room = sub(1);
        hotspot(room, {90, 230, 90, 290}, [this] {
            confirm("word_stage8_1", [this] {
                game.visible_leftBtn_rightBtn(false, false);
                game.visible_header(false);
                passage(doorRule(kRoom).passage_to, false);
            });
            return Touch::Acted;
        });
        hotspot(room, {246, 306, 160, 250}, saying("word_stage8_9"));
        hotspot(room, {130, 190, 330, 390}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        background(room, 1);
        auto key = objectAt(room, "key_1", 40, 210, 60, 60);
        pickItemWhen(key, kKey, "word_stage8_7", [this] { return cover() >= kCoverOff; });
        on_wall_ = objectAt(room, "key_cover_1", 40, 210, 60, 100);
        on_floor_ = objectAt(room, "key_cover_2", 40, 391, 80, 40);
        on_wall_->visible = cover() == 0;
        on_floor_->visible = cover() >= kCoverOff;
        onTap(on_wall_, [this] { return tapCover(); });
        onTap(on_floor_, [this] { return tapCover(); });

        auto& buttons = sub(2);
        background(buttons, 2);
        wallButton(buttons, 100, false);
        wallButton(buttons, 220, true);
    }

  private:
    Touch tapCover() {
        if (cover() >= kCoverOff) {
            say("word_stage8_8_3");
        } else if (holding(kScrewdriver)) {
            game.playSounds(okuSE, "SE");
            on_wall_->visible = false;
            on_floor_->visible = true;
            say("word_stage8_8_1");
            cover() = kCoverOff;
            game.store->SAVE_STEP(kCoverStep);  // the screwdriver stays in the bag
        } else {
            say("word_stage8_8_2");
        }
        return Touch::Acted;
    }

    void wallButton(eng::Group& g, double cx, bool right) {
        auto s = eng::ButtonSpec::picture(picture("wallBtn_off.jpg"), picture("wallBtn_on.jpg"),
                                          120, 80, right ? "wallBtn_right" : "wallBtn_left");
        auto b = eng::Button::make(engine(), &g, s, cx, 240);
        if (right) b->xscale = -1;
        b->on_release = [this, right](eng::Button&) { press(right); };
    }

    // From 0: left, left, right, right, right, left, right.
    void press(bool right) {
        if (wall() != 0) return;
        if (!right) {
            if (c_ == 1 || c_ == 5)
                ++c_;
            else if (c_ == 2 || c_ == 6)
                c_ = 2;
            else
                c_ = 1;
            return;
        }
        if (c_ == 6) {
            game.playSounds(setSE, "SE");
            say("word_stage8_10");
            wall() = kKeyholeFree;
            game.store->SAVE_STEP(kWallStep);
        } else if (c_ >= 2 && c_ <= 4) {
            ++c_;
        } else {
            c_ = 0;
        }
    }

    std::shared_ptr<eng::Image> on_wall_, on_floor_;
    int c_ = 0;
};

// View 4: below the floor, off the ring; the column takes the padlock.
class View4 : public Room8View {
  public:
    explicit View4(Game& g) : Room8View(g, 4, ViewKind::OffRing) {}

  protected:
    void build() override {
        auto& g = view();
        hotspotAt(g, {0, 320, 90, 411}, [this](double, double y) {
            if (y < 160)
                say("word_stage8_13_1");
            else if (y > 250)
                say("word_stage8_13_2");
            else
                return Touch::Pass;
            return Touch::Acted;
        });
        hotspotAt(g, {90, 150, 160, 360}, [this](double, double y) {
            if (y > 300 && holding(kPadlock)) {
                game.playSounds(lockSE, "SE");
                say("word_stage8_14_1");
                padlock_->visible = true;
                game.lostItem(kPadlock, kLockedOnColumn);
            } else {
                say("word_stage8_14_2");
            }
            return Touch::Acted;
        });
        background(g);
        padlock_ = objectAt(g, "padlock", 140, 360, 60, 60);
        padlock_->visible = st().item_flag[kPadlock] == kLockedOnColumn;
        onTap(padlock_, [this] {
            if (!holding(kPadlockKey)) {
                say("word_stage8_15_2");
                return Touch::Acted;
            }
            game.playSounds(lockSE, "SE");
            padlock_->visible = false;
            game.getItem(kPadlock);
            say("word_stage8_15_1");  // the line lies above the bag
            return Touch::Acted;
        });
    }

    void entered() override {
        // Opening play shows the whole overlay; this view has no ring to turn.
        game.visible_leftBtn_rightBtn(false, false);
        makeDownButton(true);
    }

    void onDown() override { walkTo(1); }

  private:
    std::shared_ptr<eng::Image> padlock_;
};

}  // namespace

void registerStage8(Game& g) {
    g.registerScene("stage8.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene("stage8.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
    g.registerScene("stage8.view3", [](Game& gm) { return std::make_unique<View3>(gm); });
    g.registerScene("stage8.view4", [](Game& gm) { return std::make_unique<View4>(gm); });
}

}  // namespace ostrel::rooms
