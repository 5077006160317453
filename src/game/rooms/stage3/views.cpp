// Room 3, the dining room: the table with its five close-up spots, the exit door, the kitchen
// door behind a lights-out panel, and the box whose dial keeps key 3.
#include <array>

#include "game/frame/sound.h"
#include "game/rooms/rooms.h"
#include "game/rooms/stage3/room.h"

namespace ostrel::rooms {

namespace stage3 {

void CloseUp::onDown() {
    // From a zoom it takes two presses to leave: the kitchen door's lock, sub-view 2, first gives
    // way to the door, and only the next press reaches the room's own handling.
    if (shownSub() != 1) {
        showSub(1);
        return;
    }
    RoomView::onDown();
}

// Item 7 makes a faint text panel readable; both panels share step[3][5] as two flags.
bool CloseUp::revealPanel(int flag, const std::shared_ptr<eng::Image>& panel) {
    // A false result changes nothing and lets the caller choose its own refusal line.
    if (!holding(kLens)) return false;
    game.playSounds(getSE, "SE");
    panel->alpha = 1;
    // The flag is added, not or-ed, so callers must first check that it is not set. Adding 1 twice
    // would give 2, which reads as the other panel.
    step(kPanels) += flag;
    game.store->SAVE_STEP(kPanels);
    return true;
}

namespace {

// The number becomes part of the scene name, so each one passed here needs a scene registered
// under it in registerStage3().
void toCloseUp(Game& g, int v) {
    g.changeScene("stage3.view" + std::to_string(v), eng::Effect::None, 0);
}

class Table : public RoomView {
  public:
    explicit Table(Game& g) : RoomView(g, 3, 1) {}

  protected:
    void build() override {
        auto& g = view();
        struct Spot {
            Area area;
            int close_up;  // 0: the small spot's line
        };
        // Bottom first: where spots overlap, the later one lies above and takes the touch.
        const Spot spots[] = {
            {{0, 70, 130, 270}, 3},    {{150, 230, 150, 230}, 5}, {{50, 130, 220, 300}, 6},
            {{180, 240, 220, 300}, 7}, {{135, 195, 220, 280}, 4}, {{185, 255, 295, 325}, 0},
        };
        // A touch at (185, 250) lies in the spots for views 7 and 4 and opens 4, the later one; at
        // (190, 298) the small spot wins over view 7.
        for (const Spot& s : spots) {
            // The number is copied into the handler because the array is local and gone once
            // build() returns.
            hotspot(g, s.area, [this, v = s.close_up] {
                if (v == 0)
                    say("word_stage3_6");
                else
                    toCloseUp(game, v);
                return Touch::Acted;
            });
        }
        background(g);
        object(g, "light", 130, 220, 40, 40)->visible = step(kFire) == 1;
    }
};

// "stage3.view3": the kitchen door and its 4 x 4 lights-out lock, six presses a series.
class KitchenDoor : public CloseUp {
  public:
    explicit KitchenDoor(Game& g) : CloseUp(g, 3) {}

  protected:
    static constexpr int kTries = 6;

    void build() override {
        auto& door = sub(1);
        hotspot(door, {190, 250, 235, 295}, [this] {
            showSub(2);
            if (!solved()) resetCells();
            return Touch::Acted;
        });
        hotspot(door, {50, 190, 141, 411}, [this] {
            openDoor();
            return Touch::Acted;
        });
        background(door, 1);
        clear_panel_ = object(door, "clear_panel", 200, 240, 40, 50);
        clear_panel_->visible = solved();

        auto& lock = sub(2);
        background(lock, 2);
        for (int k = 1; k <= 16; ++k) {
            // Cells run row by row from 1. For k = 7, r = 10 / 4 = 2 and c = 7 - 4 = 3, which puts
            // the tile at x = 180, y = 230. The step of 40 equals the tile size, so the tiles
            // touch.
            const int r = (k + 3) / 4, c = k - 4 * (r - 1);
            const double x = 60 + 40 * c, y = 150 + 40 * r;
            auto tile = [&](const char* name) {
                auto t = eng::newImage(&lock, std::string(picture("")) + name, 40, 40);
                t->x = x;
                t->y = y;
                return t;
            };
            // The unlit picture lies at the bottom, is never hidden and carries the touch. The lit
            // and solved pictures above it are only switched on and off.
            onTap(tile("panel_2.jpg"), [this, k] {
                press(k);
                return Touch::Acted;
            });
            Cell& cell = cells_[static_cast<size_t>(k - 1)];
            cell.on_tile = tile("panel_1.jpg");
            cell.solved_tile = tile("panel_3.jpg");
            cell.on_tile->name = "on_" + std::to_string(k);
            cell.solved_tile->name = "solved_" + std::to_string(k);
        }
        tries_ = eng::newText(&lock, "", 160, 150, 300, 30, "", 22);
        tries_->align = eng::Align::Center;
        tries_->name = "tries";
        // This has to follow the loop, because setCell() touches the pictures of all sixteen
        // cells.
        resetCells();
        if (solved()) showSolved();
        showTries();
    }

  private:
    // The flag is the state the puzzle is judged by; the pictures only follow it through
    // setCell().
    struct Cell {
        bool on = false;
        std::shared_ptr<eng::Image> on_tile, solved_tile;
    };

    bool solved() { return step(kDoorPanel) == 1; }

    static bool corner(int k) { return k == 1 || k == 4 || k == 13 || k == 16; }

    // A series starts with twelve cells lit and the four corners dark.
    void resetCells() {
        for (int k = 1; k <= 16; ++k) setCell(k, !corner(k));
    }
    void setCell(int k, bool on) {
        Cell& c = cells_[static_cast<size_t>(k - 1)];
        c.on = on;
        // Once the lock is solved, the solved picture replaces the lit one whatever the cell's
        // flag says.
        c.on_tile->visible = on && !solved();
        c.solved_tile->visible = solved();
    }
    bool cellOn(int k) const { return cells_[static_cast<size_t>(k - 1)].on; }

    void showSolved() {
        for (int k = 1; k <= 16; ++k) setCell(k, true);
        clear_panel_->visible = true;
    }
    // One circle stands for each press left, so a fresh series shows six.
    void showTries() {
        std::string s;
        if (solved() || t_ <= 0)
            s = "OPEN";
        else
            for (int i = 0; i < t_; ++i) s += "○";
        tries_->setText(s);
    }

    void press(int k) {
        if (solved()) {
            say("word_stage3_1_2");
            return;
        }
        game.playSounds(setSE, "SE");
        --t_;
        // The same row and column as in build(). They guard the edges: cell 5 is in column 1, so
        // its left neighbour by number, 4, which ends the row above, stays as it is. Pressing 5
        // flips 5, 1, 9 and 6.
        const int r = (k + 3) / 4, c = k - 4 * (r - 1);
        setCell(k, !cellOn(k));
        if (r > 1) setCell(k - 4, !cellOn(k - 4));
        if (r < 4) setCell(k + 4, !cellOn(k + 4));
        if (c > 1) setCell(k - 1, !cellOn(k - 1));
        if (c < 4) setCell(k + 1, !cellOn(k + 1));
        bool all_on = true;
        for (int i = 1; i <= 16; ++i) all_on = all_on && cellOn(i);
        // The sixth press of a series may still solve it: success is judged first.
        if (all_on) {
            game.playSounds(getSE, "SE");
            // The step must be set before showSolved() and showTries(), since both depend on
            // solved() to switch the pictures and the text.
            step(kDoorPanel) = 1;
            game.store->SAVE_STEP(kDoorPanel);
            showSolved();
            say("word_stage3_1_3");
        } else if (t_ <= 0) {
            game.playSounds(missSE, "SE");
            // A failed series starts over at once: six new presses and the first pattern, with
            // nothing saved.
            t_ = kTries;
            resetCells();
        }
        showTries();
    }

    void openDoor() {
        if (!solved()) {
            game.playSounds(gatyaSE, "SE");
            say("word_stage3_1_1");
            return;
        }
        confirm("word_stage3_2", [this] {
            // Only the first passage marks the kitchen as entered and saves that; later ones go
            // straight to the door sound.
            if (st().stage_flag[4] == 0) {
                st().stage_flag[4] = 1;
                game.store->saveStageEntered(4);
            }
            game.playSounds(doorSE, "SE");
            passage("stage4.view1", true);
        });
    }

    std::array<Cell, 16> cells_;
    // Presses left in the running series. It lives in the view and is not saved.
    int t_ = kTries;
    std::shared_ptr<eng::Text> tries_;
    std::shared_ptr<eng::Image> clear_panel_;
};

// "stage3.view4": the box, closed (1), open with key 3 (2), and its dial (3).
class Box : public CloseUp {
  public:
    explicit Box(Game& g) : CloseUp(g, 4) {}

  protected:
    void build() override {
        auto& closed = sub(1);
        hotspot(closed, {70, 250, 180, 320}, [this] {
            // The step chooses the zoom: 0 leads to the dial, anything else opens the box.
            if (step(kBox) == 0) {
                showSub(3);
            } else {
                game.playSounds(setSE, "SE");
                showSub(2);
            }
            return Touch::Acted;
        });
        background(closed, 1);

        auto& open = sub(2);
        hotspot(open, {70, 250, 180, 320}, [this] {
            say(st().key_flag[keyID_room2] == 0 ? "word_stage3_5_1" : "word_stage3_5_2");
            return Touch::Acted;
        });
        background(open, 2);

        auto& dial = sub(3);
        // The clue strip answers by the dial's own digit bands.
        auto clues = eng::newRect(&dial, -20, 250, 360, 60);
        // The strip is made before the background and so lies behind it: its black is covered, and
        // it serves only to catch touches.
        clues->anchor_x = clues->anchor_y = 0;
        clues->fill = {0, 0, 0, 1};
        clues->on_touch = [this](eng::TouchEvent& e) {
            // Phases other than the end are left unhandled, so one tap gives one clue.
            if (e.phase != eng::Phase::Ended) return false;
            static const char* const kClues[] = {"word_stage3_3_1", "word_stage3_3_2",
                                                 "word_stage3_3_3", "word_stage3_3_4"};
            // Digit positions count from 1 and the table from 0, hence the - 1; position 4 reads
            // the last clue.
            say(kClues[Dial::digitFor(e.x) - 1]);
            return true;
        };
        background(dial, 3);
        // Solving only sets and saves the step; the dial stays in view. The down button then leads
        // to the closed box, where the next touch finds the step at 1 and shows the open one.
        dial_ = std::make_unique<Dial>(dial, 190, std::array<int, 4>{6, 4, 9, 2}, [this] {
            game.playSounds(lockSE, "SE");
            say("word_stage6_5_2");
            step(kBox) = 1;
            game.store->SAVE_STEP(kBox);
        });
    }

    // Only the dial goes back to the closed box; the open box leaves for view 1.
    void onDown() override {
        // This replaces the rule of CloseUp, which would send the open box back to the closed one.
        if (shownSub() == 3)
            showSub(1);
        else
            RoomView::onDown();
    }

    void entered() override {
        // Made after build(), so the key lies above the picture of the open box.
        pickKey(object(sub(2), "key", 120, 210, 80, 60), keyID_room2, "word_stage3_4");
    }

  private:
    // The view owns the dial, whose callback uses the view; the two go together.
    std::unique_ptr<Dial> dial_;
};

}  // namespace
}  // namespace stage3

void registerStage3(Game& g) {
    using namespace stage3;
    // These names must match those built in toCloseUp(). Number 2 is taken by the exit door, which
    // registerDoorView() sets up.
    g.registerScene("stage3.view1", [](Game& gm) { return std::make_unique<Table>(gm); });
    registerDoorView(g, 3, 2);
    g.registerScene("stage3.view3", [](Game& gm) { return std::make_unique<KitchenDoor>(gm); });
    g.registerScene("stage3.view4", [](Game& gm) { return std::make_unique<Box>(gm); });
    g.registerScene("stage3.view5", makeTableEnd);
    g.registerScene("stage3.view6", makeFireGlass);
    g.registerScene("stage3.view7", makeSoupPot);
}

}  // namespace ostrel::rooms
