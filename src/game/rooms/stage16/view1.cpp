// Room 16, view 1: the gate, the two coffins of the wall, the number grid behind the left one
// and the sliding puzzle behind the right one.
#include <array>

#include "game/frame/sound.h"
#include "game/rooms/stage16/room.h"

namespace ostrel::rooms::stage16 {

namespace {

// The gap is tile 13 of the table: it has a cell like the others but stays hidden until the puzzle
// is solved. Its home is the middle of the board, x 160, y 250.
constexpr int kGap = 13;
// The dark rim around a tile's number, as the story text has: it reads on every piece.
constexpr eng::Color kNumberRim{0, 0, 0, 0.8f};
// The cells the grid's answer fills, in the order the digits 1..6 go.
constexpr std::array<int, 6> kAnswerCells{1, 3, 7, 5, 6, 8};

// Cells count from 1, five to a row, and these give the position of a tile: cell 7 has column 1
// and row 1 counted from 0, so x 110, y 200.
double tileX(int cell) { return 60 + 50.0 * ((cell - 1) % 5); }
double tileY(int cell) { return 150 + 50.0 * ((cell - 1) / 5); }
bool leftColumn(int cell) { return cell % 5 == 1; }
bool rightColumn(int cell) { return cell % 5 == 0; }

// A tile beside the gap in its row or column may slide into it; rows do not wrap.
bool movable(int cell, int gap) {
    // Above and below need no edge test, as no tile has a cell outside the board. Sideways the
    // numbers run on from row to row: with the gap at 11, cell 10 is gap - 1 but ends the row
    // above, so leftColumn(11) refuses it.
    if (cell == gap - 5 || cell == gap + 5) return true;
    if (cell == gap - 1 && !leftColumn(gap)) return true;
    return cell == gap + 1 && !rightColumn(gap);
}

std::shared_ptr<eng::Text> nameText(eng::Group& g, const std::string& s, double x, double y,
                                    double w, double h, double size) {
    auto t = eng::newText(&g, s, x, y, w, 0, NAME_FONT.en, size);
    t->align = eng::Align::Center;
    t->height = h;
    return t;
}

// Sub-view 1 is the wall, 2 and 3 are the coffin close-ups, 4 the grid and 5 the puzzle. Each
// inside is numbered two above its coffin, which buildCoffin and onDown both count on. Lids and
// light overlays belong to the view itself, so go() and showLight() must keep them in line with
// the sub-view and the light.
class View1 : public RoomView {
  public:
    View1(Game& g, Fire& fire) : RoomView(g, kRoom, 1), fire_(fire) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        buildMain(sub(1));
        buildCoffin(sub(2), 4);
        buildCoffin(sub(3), 5);
        buildGrid(sub(4));
        buildPuzzle(sub(5));
        // The lids lie above every sub-view and show only in the coffin close-ups.
        closed_ = object(view(), "coffin_cover_1", 85, 90, 150, 321);
        open_ = object(view(), "coffin_cover_2", 170, 90, 130, 321);
        closed_->visible = open_->visible = false;
        onTap(closed_, [this] { return lid(true); });
        onTap(open_, [this] { return lid(false); });
        lightOverlays(view(), true, true);
        // The veil and the tint are taken by position as the last two children, so nothing may be
        // added to the view between lightOverlays and here.
        auto& kids = view().children();
        veil_ = kids[kids.size() - 2];
        tint_ = kids.back();
        // The gate's first open() sets this flag along with the fire's first line. The call here
        // is the second, which raises the beat count to 2 and turns the room to view 3.
        onLine("last_stage_open", [this] {
            fire_.open();
            showLight();
        });
    }

    void entered() override {
        // The character hides behind the grid and the puzzle, unless a form change runs.
        onEnterFrame([this](double) {
            if (shownSub() != 4 && shownSub() != 5) return;
            const int f = st().chara_flag;
            // Testing visibility first means the character is hidden once, not again on every
            // frame.
            if ((f == 1 || f == 2) && game.chara()->visible) game.visible_chara(false);
        });
    }

    // The put-out alert is the view's: leaving closes it unanswered; the mask behind it goes too.
    void leaving() override { game.maskHide(); }

    void onDown() override {
        const int from = shownSub();
        if (from == 4 || from == 5) {
            // The way back from an inside leads to its coffin, 4 to 2 and 5 to 3. The character is
            // shown only after go(), because the frame handler hides it while 4 or 5 is the shown
            // sub-view.
            go(from - 2);
            game.visible_chara(true);
            return;
        }
        closeSub();
        go(1);
    }

  private:
    // Every change of sub-view after the build: the lids and the per-visit states follow it.
    void go(int k) {
        // The old sub-view must be read before showSub replaces it, as it decides the lid: from
        // the wall the coffin appears closed, from its inside it is still open.
        const int from = shownSub();
        showSub(k);
        closed_->visible = open_->visible = false;
        if (k == 2 || k == 3) (from >= 4 ? open_ : closed_)->visible = true;
        // In the dark a half-filled grid starts afresh at each visit; in the light the answer
        // stays. An unsolved puzzle is laid again, which ends any glide still running.
        if (k == 4 && light(st()) == 0) blankGrid();
        if (k == 5 && !puzzleSolved(st())) layTiles();
    }

    void enterSub(int k) {
        openSub(shownSub());  // view buttons off, down button on
        go(k);
    }

    void showLight() {
        // Light 0 shows the veil, 2 the tint, and 1 neither. Call this after each change of the
        // light made from this view.
        veil_->visible = light(st()) == 0;
        tint_->visible = light(st()) == 2;
    }

    Touch lid(bool opening) {
        game.playSounds(okuSE, "SE");
        closed_->visible = !opening;
        open_->visible = opening;
        return Touch::Acted;
    }

    // ---- sub-view 1 ----
    void buildMain(eng::Group& g) {
        hotspot(g, {100, 220, 130, 250}, [this] { return gate(); });
        hotspot(g, {10, 70, 150, 270}, [this] {
            enterSub(2);
            return Touch::Acted;
        });
        hotspot(g, {250, 310, 150, 270}, [this] {
            enterSub(3);
            return Touch::Acted;
        });
        background(g, 1);
        memoSpot(object(g, "memo", 130, 350, 60, 60), kMemo);
    }

    Touch gate() {
        auto& s = st();
        // The order of the tests matters: form 2 is turned away before anything else. The last
        // branch is then left with a solved puzzle and a beat count other than 0, so the fire is
        // running and the gate asks about passage.
        if (s.chara_flag == 2) {
            say("word_stage16_4_1");
        } else if (puzzleSolved(s) && step(3) == 0) {
            fire_.open();
            // fire_.open() has just set the light to 2, so the overlays must follow it.
            showLight();
        } else if (!puzzleSolved(s)) {
            say("word_stage16_4_2");
        } else {
            fire_.askPassage();
        }
        return Touch::Acted;
    }

    void buildCoffin(eng::Group& g, int inside) {
        hotspot(g, {120, 200, 170, 250}, [this, inside] {
            go(inside);
            return Touch::Acted;
        });
        background(g, inside - 2);
    }

    // ---- sub-view 4: the number grid ----
    void buildGrid(eng::Group& g) {
        hotspot(g, {25, 295, 100, 160}, saying("word_stage16_6_4"));
        for (int c = 1; c <= 9; ++c) {
            // Nine cells, three to a row, counted from 1: cell 6 is centred on x 210, y 250 and
            // takes touches 25 to each side. The texts below use the same sum and must stay on
            // their hotspots.
            const double x = 110 + 50.0 * ((c - 1) % 3), y = 200 + 50.0 * ((c - 1) / 3);
            hotspot(g, {x - 25, x + 25, y - 25, y + 25}, [this, c] {
                cell(c);
                return Touch::Acted;
            });
        }
        background(g, 4);
        centred(g, picture("hint_num_3.png"), 160, 125, 270, 70);
        for (int c = 1; c <= 9; ++c) {
            const double x = 110 + 50.0 * ((c - 1) % 3), y = 200 + 50.0 * ((c - 1) / 3);
            // A single space marks an empty cell; cell() compares with exactly that text.
            auto t = nameText(g, " ", x, y, 50, 50, 30);
            t->name = "cell_" + std::to_string(c);
            cells_[static_cast<size_t>(c - 1)] = t;
        }
        if (light(st()) == 0)
            blankGrid();
        else
            showAnswer();
    }

    std::string& cellText(int c) { return cells_[static_cast<size_t>(c - 1)]->text; }

    // Texts and counter are cleared together, otherwise the next digit would not start again from
    // 1.
    void blankGrid() {
        for (auto& t : cells_) t->text = " ";
        digits_ = 0;
    }

    void showAnswer() {
        for (size_t d = 0; d < kAnswerCells.size(); ++d)
            cellText(kAnswerCells[d]) = std::to_string(d + 1);
    }

    void cell(int c) {
        auto& s = st();
        // Digits can be entered only at light 0. At light 2 the touch just says a line; at light 1
        // the character's form decides between a line and the question about putting the light
        // out.
        if (light(s) == 2) {
            say("word_stage16_5_4");
            return;
        }
        if (light(s) == 1) {
            if (s.chara_flag == 1)
                say("word_stage16_5_1");
            else if (s.chara_flag == 2)
                askPutOut();
            return;
        }
        game.playSounds(setSE, "SE");
        if (cellText(c) != " ") {
            miss();
            return;
        }
        // The player chooses the place, never the digit: the fourth touch on an empty cell writes
        // 4. Nothing is judged before the sixth.
        cellText(c) = std::to_string(++digits_);
        if (digits_ < 6) return;
        std::string entered;
        // Reading the cells in answer order turns a right grid into "123456". If the first two
        // touches went to cell 3 and then cell 1, this reads "213456" and the whole grid is
        // cleared.
        for (int k : kAnswerCells) entered += cellText(k);
        if (entered != "123456") {
            miss();
            return;
        }
        game.playSounds(getSE, "SE");
        game.playSounds(fireSE, "SE");
        say("word_stage16_5_5");
        s.brifhtLevel_stage[kRoom] = 1;
        showLight();
        game.visible_header(true);
        game.store->SAVE_EVENT({SavePart::RoomLight});
    }

    void miss() {
        game.playSounds(missSE, "SE");
        blankGrid();
    }

    void askPutOut() {
        confirm("word_stage16_5_3", [this] {
            say("word_stage16_5_2");
            game.playSounds(getSE, "SE");
            game.playSounds(fireSE, "SE");
            // After a solved entry the digits are still in the cells and digits_ is 6, so both
            // must be cleared before the dark lets the player enter digits again.
            blankGrid();
            st().brifhtLevel_stage[kRoom] = 0;
            showLight();
            game.visible_header(true);
            game.store->SAVE_EVENT({SavePart::RoomLight});
        });
    }

    // ---- sub-view 5: the sliding puzzle ----
    struct Tile {
        std::shared_ptr<eng::Image> back;
        std::shared_ptr<eng::Sprite> piece;
        std::shared_ptr<eng::Text> number;
    };

    void buildPuzzle(eng::Group& g) {
        background(g, 5);
        // A solving move whose consequences never landed (an older store) is settled now.
        if (!puzzleSolved(st()) && allHome()) settleSolved();
        const bool solved = puzzleSolved(st());
        if (solved)
            for (int k = 1; k <= panel_count; ++k) cells()[k] = k;
        // Read only after a solved board has been put in order above, so that the gap is then at
        // 13.
        gap_ = cells()[kGap];
        for (int k = 1; k <= panel_count; ++k) {
            Tile& t = tiles_[static_cast<size_t>(k - 1)];
            t.back = eng::newImage(&g, picture("panel_bg.jpg"), 50, 50);
            t.back->name = "tile_" + std::to_string(k);
            onTap(t.back, [this, k] {
                tileTouch(k);
                return Touch::Acted;
            });
            t.piece = eng::newSprite(&g, picture("panel_img.jpg"), 80, 80, 5, 25);
            t.piece->sequences["1"] = {{k}, 0, 1};
            t.piece->setSequence("1");
            // The 80-wide frames shrink to 40 on a back of 50.
            t.piece->xscale = t.piece->yscale = 0.5;
            t.number = nameText(g, std::to_string(k), 0, 0, 50, 50, 30);
            t.number->name = "tile_number_" + std::to_string(k);
            t.number->visible = false;
            t.number->shadow = kNumberRim;  // white on a pale piece would not read
            t.back->visible = t.piece->visible = solved || k != kGap;
        }
        // The tiles were made without a position; this puts each on the cell the table gives it.
        layTiles();
        button(g, "Hint", 25, [this] { hint(); });
        button(g, "Reset", 295, [this] { reset(); });
    }

    void button(eng::Group& g, const std::string& label, double x, std::function<void()> fn) {
        auto spec = eng::ButtonSpec::picture(picture("panel_bg.jpg"), picture("panel_bg.jpg"),
                                             kPuzzleButtonW, 30, label);
        spec.label = label;
        spec.font = NAME_FONT.en;
        spec.font_size = kPuzzleLabelSize;
        spec.label_pressed = {0.6f, 0.6f, 0.6f, 1};
        auto b = eng::Button::make(engine(), &g, spec, x, 105);
        b->on_release = [fn = std::move(fn)](eng::Button&) { fn(); };
    }

    void place(int k, bool glide) {
        Tile& t = tiles_[static_cast<size_t>(k - 1)];
        const double x = tileX(cells()[k]), y = tileY(cells()[k]);
        for (const eng::ObjPtr& o :
             {eng::ObjPtr(t.back), eng::ObjPtr(t.piece), eng::ObjPtr(t.number)}) {
            if (!glide) {
                engine().tweens.cancelObject(o.get());
                o->x = x;
                o->y = y;
            } else {
                engine().tweens.cancelObject(o.get());  // a tile touched again glides back
                // Back, piece and number glide as one tile, but only the back reports the end, so
                // solvedCheck runs once per glide and not three times.
                anim(o, eng::TweenTo{.x = x, .y = y}, 500, 0,
                     o == t.back ? [this] { solvedCheck(); } : std::function<void()>{});
            }
        }
    }

    void layTiles() {
        for (int k = 1; k <= panel_count; ++k) place(k, false);
    }

    void tileTouch(int k) {
        if (st().chara_flag == 2) {
            say("word_stage16_7_1");
            return;
        }
        if (puzzleSolved(st())) {
            say("word_stage16_7_2");
            return;
        }
        // The gap itself and tiles not beside it ignore the touch, without sound or line.
        if (k == kGap || !movable(cells()[k], gap_)) return;
        const int from = cells()[k];
        // Tile and gap trade cells: with tile 12 on cell 12 and the gap on 13, the tile gets 13
        // and both gap_ and the gap's table entry get 12. The trade is complete before the move is
        // saved and allHome looks at the board.
        cells()[k] = gap_;
        gap_ = from;
        cells()[kGap] = gap_;
        game.store->savePanelMove(k);
        // The move that solves settles the room at once, in the same touch: a glide cut short
        // must not leave a solved board in an unsolved room.
        if (allHome()) {
            settleSolved();
            solved_glide_ = true;
        }
        // The hidden gap tile jumps without a glide, so after the solving move it already lies on
        // cell 13 when solvedCheck shows it.
        place(kGap, false);
        place(k, true);
    }

    // The gap need not be tested: once the other tiles are home, only its own cell is left.
    bool allHome() {
        for (int k = 1; k <= panel_count; ++k)
            if (k != kGap && st().panel_posi[k] != k) return false;
        return true;
    }

    // Changes and saves state only, with no sound or picture, so buildPuzzle can use it as well as
    // the solving touch.
    void settleSolved() {
        auto& s = st();
        step(1) = 1;
        s.game_step = 9;
        game.store->SAVE_STEP(1);
        game.store->SAVE_EVENT({SavePart::HallLightsAndStory});
    }

    // The end of the solving move's glide shows the whole picture.
    void solvedCheck() {
        // Every glide ends here, but only the solving one has the flag set; clearing it keeps the
        // line and sound to one time.
        if (!solved_glide_) return;
        solved_glide_ = false;
        game.playSounds(getSE, "SE");
        say("word_stage16_7_3");
        Tile& gap = tiles_[kGap - 1];
        gap.back->visible = gap.piece->visible = true;
        showNumbers(false);
    }

    void showNumbers(bool v) {
        for (int k = 1; k <= panel_count; ++k)
            tiles_[static_cast<size_t>(k - 1)].number->visible = v && k != kGap;
    }

    void hint() {
        if (puzzleSolved(st())) return;
        // Tile 1 speaks for all: the numbers are switched together, and it is never the gap, whose
        // number stays hidden.
        showNumbers(!tiles_[0].number->visible);
    }

    void reset() {
        game.playSounds(setSE, "SE");
        if (puzzleSolved(st())) {
            say("word_stage16_7_2");
            return;
        }
        cells() = kPanelStartPosi;
        // gap_ must be read again from the new table, or movable() would judge touches by the old
        // gap. Numbers shown by the hint stay on and move with their tiles.
        gap_ = cells()[kGap];
        game.store->resetPanelPositions();
        layTiles();
    }

    Fire& fire_;
    std::shared_ptr<eng::Image> closed_, open_;
    eng::ObjPtr veil_, tint_;
    std::array<std::shared_ptr<eng::Text>, 9> cells_;
    // Digits entered so far in the dark; the next one written is this plus 1.
    int digits_ = 0;
    std::array<Tile, panel_count> tiles_;
    // The tiles' cells live in the game state, like every other table of the store.
    PanelPositions& cells() { return st().panel_posi; }
    // A copy of cells()[kGap], so whatever changes the table must set both.
    int gap_ = kGap;
    bool solved_glide_ = false;  // the solving tile is gliding home
};

}  // namespace

// The view keeps the reference, so the fire must outlive it.
std::unique_ptr<GameScene> makeView1(Game& g, Fire& fire) {
    return std::make_unique<View1>(g, fire);
}

}  // namespace ostrel::rooms::stage16
