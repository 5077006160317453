// Room 1, the start room: the tutorial notebook, the screw and the drawer, the ropes that light
// the first floor of the hall, and the door with the monster behind it.
#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

// step[1][1]: 0 nothing done, 1 the first notebook closed, 2 the screw out, 3 the drawer open.
constexpr int kNotebookClosed = 1, kScrewOut = 2, kDrawerOpen = 3;

// One saved counter decides the look of screw and drawer, so the view can be rebuilt at any point.
// Handlers that raise the counter change the pictures themselves, as build does not run again
// during the visit.
class View1 : public RoomView {
  public:
    explicit View1(Game& g) : RoomView(g, 1, 1) {}

  protected:
    SaveParts entrySaves() const override { return {SavePart::RoomAndForm, SavePart::View}; }

    void build() override {
        auto& g = view();
        // Refers to the counter in the game state, not to a copy, so the handlers below read and
        // write it after build has returned.
        int& s = step(1);
        hotspot(g, {150, 270, 260, 320}, [this, &s] {
            if (s < kScrewOut) {
                game.playSounds(gatyaSE, "SE");
                say("word_stage1_4");
                return Touch::Acted;
            }
            if (s == kScrewOut) {
                game.playSounds(hikizuriSE, "SE");
                say("word_stage1_5");
                drawer_->visible = true;
                s = kDrawerOpen;
                game.store->SAVE_STEP(1);
                return Touch::Acted;
            }
            // Once open, the drawer's picture covers this spot (x 120 to 320, y 251 to 411) and
            // answers the taps with its own line.
            return Touch::Pass;
        });
        background(g);
        drawer_ = object(g, "drawer", 120, 251, 200, 160);
        drawer_->visible = s == kDrawerOpen;
        onTap(drawer_, saying("word_stage1_6"));

        screw_in_ = object(g, "bis_1", 135, 225, 50, 50);
        screw_out_ = object(g, "bis_2", 135, 225, 50, 50);
        // The two tests are opposites, so exactly one screw picture shows.
        screw_in_->visible = s < kScrewOut;
        screw_out_->visible = s >= kScrewOut;
        onTap(screw_out_, saying("word_stage1_8"));
        onTap(screw_in_, [this, &s] {
            // The first touch only gives a line; the second takes the screw out. This mark is not
            // saved, so a newly made view asks for two touches again.
            if (!screw_touched_) {
                screw_touched_ = true;
                say("word_stage1_7");
                return Touch::Acted;
            }
            say("word_stage1_8");
            screw_in_->visible = false;
            screw_out_->visible = true;
            s = kScrewOut;
            game.store->SAVE_STEP(1);
            return Touch::Acted;
        });

        // Everything below belongs to story step 0; later visits end here.
        if (st().game_step != 0) return;
        // The notebook's how-to: its counter is saved with the room's next step.
        onLine("get_notebook", [this] { step(1) = kNotebookClosed; });
        // Lying here until the how-to has run: after a kill between filing memo 1 and the
        // how-to's save, taking it again is the way on. Back from the hints at this step, the
        // player holds it (only its Hint bookmark leads there) and the how-to runs now.
        if (st().old_scene_ID == "hint" && st().notebook_flag[1] == 1) return;
        // Same place and size as the screw but made later, so it lies on top and must be gone
        // before the screw can be touched.
        notebook_ = object(g, "notebook", 135, 225, 50, 50);
        onTap(notebook_, [this] {
            sayThen("word_stage1_9", "first_notebook");
            return Touch::Acted;
        });
        std::weak_ptr<eng::Image> w = notebook_;
        onLine("first_notebook", [this, w] {
            if (auto n = w.lock()) n->visible = false;
            game.getNotebook(1);
        });
    }

  private:
    std::shared_ptr<eng::Image> drawer_, screw_in_, screw_out_, notebook_;
    bool screw_touched_ = false;
};

// Sub-view 1 is the wall, 2 the ropes, and 3 the monster, which is built only while the hall's
// first floor is dark. Pulling the ropes in the right order lights that floor, and the door then
// offers the exit.
class View2 : public RoomView {
  public:
    explicit View2(Game& g) : RoomView(g, 1, 2) {}

  protected:
    bool hasSubViews() const override { return true; }
    bool floorLit() { return st().brifhtLevel_hall[1] != 0; }

    void build() override {
        auto& wall = sub(1);
        hotspot(wall, {20, 180, 110, 410}, [this] {
            if (!floorLit())
                say("word_stage1_1");
            else
                exitDoor();
            return Touch::Acted;
        });
        hotspot(wall, {264, 304, 90, 270}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        // Fixed for the visit, so lighting the floor leaves the monster's spot in place; that is
        // why its handler tests the light again and passes the touch on.
        monster_room_ = !floorLit();
        if (monster_room_) {
            hotspot(wall, {60, 160, 125, 255}, [this] {
                if (floorLit()) return Touch::Pass;
                openSub(3);
                showMonster();
                return Touch::Acted;
            });
        }
        background(wall, 1);
        background(sub(2), 2);
        if (monster_room_) {
            auto& close = sub(3);
            background(close, 3);
            // Starts at y 480, below the picture band, at 0.6 of its size. The door is added after
            // it and so lies in front.
            monster_ = object(close, "enemy", 0, 480, 320, 321);
            monster_->xscale = monster_->yscale = 0.6;
            object(close, "door", 0, 90, 320, 390);
        }
    }

    // The ropes join sub-view 2 after its background and so lie above it, with left edges at x 49,
    // 113, 177 and 241.
    void entered() override {
        for (int k = 1; k <= 4; ++k) {
            auto r = object(sub(2), "rope_" + std::to_string(k), 64.0 * k - 15, 30, 30, 250);
            onTap(r, [this, k] { return pull(k); });
            ropes_[static_cast<size_t>(k - 1)] = r;
        }
    }

  private:
    // The first time, the monster waits 500 ms, rises for 200 ms and then sounds. Later it is
    // already in place, so a 700 ms timer alone keeps the sound at the same moment.
    void showMonster() {
        if (!monster_seen_) {
            monster_seen_ = true;
            anim(monster_, eng::TweenTo{.y = 90, .xscale = 1, .yscale = 1}, 200, 500,
                 [this] { game.playSounds(enemySE, "SE"); });
            return;
        }
        after(700, [this](int) { game.playSounds(enemySE, "SE"); });
    }

    Touch pull(int k) {
        auto& rope = ropes_[static_cast<size_t>(k - 1)];
        if (st().game_step < 1) {
            say("word_stage1_11");
            return Touch::Acted;
        }
        // A rope in motion swallows the tap, so one pull cannot count twice. The mark is per rope,
        // so another rope can be pulled meanwhile.
        if (moving_[static_cast<size_t>(k - 1)]) return Touch::Acted;
        if (floorLit()) {
            say("word_stage1_3");
            return Touch::Acted;
        }
        moving_[static_cast<size_t>(k - 1)] = true;
        // Counting happens at the bottom, after 500 ms, while the rope is busy until it is back up
        // at 1000 ms.
        anim(rope, eng::TweenTo{.y = 60}, 500, 0, [this, k, rope] {
            game.playSounds(ropeSE, "SE");
            anim(rope, eng::TweenTo{.y = 30}, 500, 0,
                 [this, k] { moving_[static_cast<size_t>(k - 1)] = false; });
            count(k);
        });
        return Touch::Acted;
    }

    // The order is counted as the pulls reach the bottom: 3, 1, 2, 4.
    void count(int k) {
        // Rope 3 restarts the order from any point: 3, 1, 3, 1, 2, 4 succeeds. Any other wrong
        // rope sets it to 0, so 3, 1, 1 must begin again with 3.
        if (k == 3)
            c_ = 1;
        else if (c_ == 1 && k == 1)
            c_ = 2;
        else if (c_ == 2 && k == 2)
            c_ = 3;
        else if (c_ == 3 && k == 4) {
            say("word_stage1_2");
            game.playSounds(getSE, "SE");
            c_ = 4;
            st().brifhtLevel_hall[1] = 1;
            game.store->SAVE_EVENT({SavePart::HallLightsAndStory});
        } else
            c_ = 0;
    }

    std::array<std::shared_ptr<eng::Image>, 4> ropes_;
    std::array<bool, 4> moving_{};
    // How many pulls of the order are right so far; it is not saved.
    int c_ = 0;
    bool monster_room_ = false, monster_seen_ = false;
    std::shared_ptr<eng::Image> monster_;
};

}  // namespace

// The names must keep the form "stage1.view1", which the down button of a close-up builds from the
// room number.
void registerStage1(Game& g) {
    g.registerScene("stage1.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene("stage1.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
}

}  // namespace ostrel::rooms
