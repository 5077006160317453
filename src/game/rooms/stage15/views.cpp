// Room 15, the knife room: a knife under a cover that stands up only while five things hold at
// once (the horn moved, the wall set, the candle lit, the paper and the door knob taken), the
// mirror whose dials and reversed cells tell the wall's pattern, and a door without its knob.
#include <array>
#include <memory>

#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

constexpr int kRoom = 15;
constexpr int kKnob = 21, kPaper = 22, kKnife = 23, kFlame = 8;

// step[15][1] horn: 0 in place, 1 moved. step[15][2]: 0, 1 dials set, 2 wall set.
// step[15][3] candle: 0 out, 1 lit.

int conditionsHeld(const GameState& s) {
    // Each comparison counts as 0 or 1. The wall needs the value 2, so dials that are set but a
    // wall that is not do not count. Nothing is cached: the sum is taken from the state on each
    // call, and a condition that is undone stops counting.
    return (s.step[kRoom][1] == 1) + (s.step[kRoom][2] == 2) + (s.step[kRoom][3] == 1) +
           (s.item_flag[kKnob] != 0) + (s.item_flag[kPaper] != 0);
}
bool allHold(const GameState& s) { return conditionsHeld(s) == 5; }

// The edges are excluded: with limits 100 and 150, x = 100 is outside and x = 101 inside.
bool strictlyIn(double x, double y, double x0, double x1, double y0, double y1) {
    return x > x0 && x < x1 && y > y0 && y < y1;
}

// The anchor is moved to the top left corner, so the picture starts at x 0, y 90 and covers the
// band down to y 411. Its path serves as its name too.
std::shared_ptr<eng::Image> bandPicture(eng::Group& g, const std::string& path) {
    auto i = eng::newImage(&g, path, 320, 321);
    i->name = path;
    i->anchor_x = i->anchor_y = 0;
    i->y = 90;
    return i;
}

// The twelve cells that the wall of view 2 and the mirror of view 4 share: two columns of six,
// laid out at full size for the close-up and shrunk to 0.4 about (96, 180) in the room's view.
class Cells {
  public:
    // The seven cells that stay raised in the finished wall. View 2 compares against this list,
    // and the list in View4::reflect() is its mirrored counterpart, so the two must be changed
    // together.
    static constexpr std::array<int, 7> kSet{1, 3, 5, 7, 8, 10, 12};

    // Cells 1 to 6 run down the left column at x 140 and 7 to 12 down the right one at x 180, with
    // y from 150 to 350. Each cell gets its base first and its top over it; the pattern cells get
    // a hidden set picture as well.
    explicit Cells(eng::Group& parent) : group_(eng::newGroup(&parent)) {
        group_->name = "cells";
        for (int c = 1; c <= 12; ++c) {
            const double x = c <= 6 ? 140 : 180, y = 110 + 40.0 * ((c - 1) % 6 + 1);
            auto& cell = cell_[static_cast<size_t>(c - 1)];
            cell.base = centred(*group_, objectPicture(kRoom, "panel_2.jpg"), x, y, 40, 40);
            cell.top = centred(*group_, objectPicture(kRoom, "panel_1.jpg"), x, y, 40, 40);
            cell.top->name = "top" + std::to_string(c);
            if (hasSet(c)) {
                cell.set = centred(*group_, objectPicture(kRoom, "panel_3.jpg"), x, y, 40, 40);
                cell.set->name = "set" + std::to_string(c);
                cell.set->visible = false;
            }
        }
        small(true);
    }

    static bool hasSet(int c) {
        for (int s : kSet)
            if (s == c) return true;
        return false;
    }

    // Changes the group alone, so the cells keep their full-size coordinates. When small, cell 1
    // at (140, 150) appears at (152, 240) and cell 12 at (180, 350) at (168, 320), inside the spot
    // both views use to open the close-up.
    void small(bool yes) {
        group_->x = yes ? 96 : 0;
        group_->y = yes ? 180 : 0;
        group_->xscale = group_->yscale = yes ? 0.4 : 1;
    }
    eng::Group& group() { return *group_; }
    // c runs from 1 to 12 here and in the accessors below; it is not checked.
    eng::Image& base(int c) { return *cell_[static_cast<size_t>(c - 1)].base; }
    eng::Image& top(int c) { return *cell_[static_cast<size_t>(c - 1)].top; }
    // Null for cells outside the pattern (2, 4, 6, 9 and 11), so callers test it. The pointer does
    // not own the picture.
    eng::Image* set(int c) { return cell_[static_cast<size_t>(c - 1)].set.get(); }
    // The wall once set: no top pictures, the seven set pictures shown.
    void showSet() {
        for (int c = 1; c <= 12; ++c) {
            top(c).visible = false;
            if (auto* s = set(c)) s->visible = true;
        }
    }
    // Hands every cell's base picture a handler that acts on "ended" when `fn` says so.
    void onCell(std::function<Touch(int)> fn) {
        // The handler sits on the base because that picture is never hidden, so a cell answers
        // whether its top is showing or not.
        for (int c = 1; c <= 12; ++c)
            base(c).on_touch = [fn, c](eng::TouchEvent& e) {
                if (e.phase != eng::Phase::Ended) return false;
                // Pass becomes false and lets the touch go on to the spot beneath. This is how a
                // touch on the shrunken cells still opens the close-up.
                return fn(c) == Touch::Acted;
            };
    }

  private:
    struct Cell {
        std::shared_ptr<eng::Image> base, top, set;
    };
    std::shared_ptr<eng::Group> group_;
    std::array<Cell, 12> cell_;
};

// ---- view 1: the niche, the horn and the paper ------------------------------------------

class View1 : public RoomView {
  public:
    explicit View1(Game& g) : RoomView(g, kRoom, 1) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& s = st();
        auto& main = sub(1);
        hotspotAt(main, {30, 290, 240, 380}, [this](double x, double y) {
            say(lowerLine(x, y));
            return Touch::Acted;
        });
        // Two equal spots, 60 wide, one on each side of the niche.
        for (double x0 : {60.0, 200.0})
            hotspot(main, {x0, x0 + 60, 120, 180}, saying("word_stage15_9"));
        hotspot(main, {135, 185, 160, 220}, [this] { return niche(); });
        background(main, 1);
        knife_ = centred(main, picture("knife.png"), 160, 190, 50, 60);
        knife_->visible = s.item_flag[kKnife] == 0;
        // The cover starts in its raised place if all five conditions hold already, for instance
        // when the last one was met in another view; in that case nothing is animated. When
        // lowered it spans y 130 to 250 and hides the knife, and its own tap handler answers in
        // place of the niche.
        cover_ = centred(main, picture("cover.png"), 160, allHold(s) ? 110 : 190, 60, 120);
        onTap(cover_, saying("word_stage15_8"));
        // Has to be added after the knife and the cover, so that it hides the part of the cover
        // outside the opening, and before the paper and the horn, which hang in front of it.
        bandPicture(main, "stage15/img/bg/bg_1_1.png");  // the wall in front of the niche
        paper_ = centred(main, picture("paper.png"), 105, 210, 70, 80);
        paper_->visible = s.item_flag[kPaper] == 0;
        onTap(paper_, [this] {
            openSub(2);
            return Touch::Acted;
        });
        horn_ = centred(main, picture("horn.png"), 125, 260, 50, 60);
        horn_->visible = step(1) == 0;
        onTap(horn_, [this] { return horn(); });
        progress_ = eng::newSprite(&main, picture("step_mark.png"), 130, 70, 1, 5);
        progress_->name = "step_mark";
        // The sequences are named "1" to "5" after the count they show, so showProgress() can use
        // the number as the name.
        for (int f = 1; f <= 5; ++f) progress_->sequences[std::to_string(f)] = {{f}, 0, 1};
        progress_->x = 160;
        progress_->y = 345;
        showProgress();

        auto& paper = sub(2);
        auto pbg = background(paper, 2);
        // Returns true for each phase, so nothing under the opened paper receives the touch.
        pbg->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase == eng::Phase::Ended) paperTouch(e.x, e.y);
            return true;
        };
        auto text = eng::newText(&paper, game.getString("word_stage15_4_1"), 60, 170, 200, 200,
                                 NAME_FONT.of(s.langSetting), SIZE_FONT[3]);
        text->anchor_x = text->anchor_y = 0;
        text->color = {0, 0, 0, 1};
        text->name = "paperText";
    }

  private:
    // The tests run from special to general, and the first match wins: (120, 260) lies in the left
    // box, (120, 350) in the low middle strip, (120, 300) falls to the side line. What remains for
    // the last line is x from 140 to 180 with y up to 340.
    static const char* lowerLine(double x, double y) {
        if (strictlyIn(x, y, 100, 150, 230, 290) || strictlyIn(x, y, 170, 220, 230, 290))
            return "word_stage15_6_1";
        if (x > 95 && x < 225 && y > 340) return "word_stage15_6_2";
        if (x < 140 || x > 180) return "word_stage15_6_3";
        return "word_stage15_6_4";
    }

    void showProgress() {
        const int n = conditionsHeld(st());
        // There is no sequence for 0, so the mark is hidden then and no sequence is set.
        progress_->visible = n > 0;
        if (n > 0) progress_->setSequence(std::to_string(n));
    }

    // After a condition is met here: the count, and the cover when it was the fifth.
    bool maybeRaiseCover() {
        // The callers change the state first, since both the mark and the test read it afresh. The
        // result tells them whether to add the line about the cover. The horn and the paper each
        // vanish when used, so neither can start this animation twice.
        showProgress();
        if (!allHold(st())) return false;
        anim(cover_, eng::TweenTo{.y = 110}, 2000);
        return true;
    }

    Touch horn() {
        if (st().chara_flag == 1) {  // only the settled form 1; a running change moves it
            say("word_stage15_5_1");
            return Touch::Acted;
        }
        // The first touch gives just a hint and the second one moves the horn. The flag is not
        // saved, so a new visit begins with the hint again.
        if (!horn_touched_) {
            horn_touched_ = true;
            say("word_stage15_5_2");
            return Touch::Acted;
        }
        game.playSounds(zureSE, "SE");
        say("word_stage15_5_3");
        horn_->visible = false;
        // Must come before maybeRaiseCover(), which counts this step as one of the five.
        step(1) = 1;
        game.store->SAVE_STEP(1);
        if (maybeRaiseCover()) {
            game.playSounds(getSE, "SE");
            say("word_stage15_13_1");
        }
        return Touch::Acted;
    }

    void paperTouch(double x, double y) {
        // The paper is taken by touching its upper part, x between 130 and 190 and y below 150.
        // Elsewhere it gives a line and stays open.
        if (!(x > 130 && x < 190 && y < 150)) {
            say("word_stage15_4_2");
            return;
        }
        closeSub();
        paper_->visible = false;
        // The item is taken before the count, because conditionsHeld() reads its item flag.
        game.getItem(kPaper);
        say("word_stage15_3");
        if (maybeRaiseCover()) say("word_stage15_13_1");
    }

    Touch niche() {
        auto& s = st();
        // Three cases in order: the knife still lies here and can be taken in form 1 alone; it is
        // in hand and is put back; or it is owned but not in hand, which gives a line.
        if (s.item_flag[kKnife] == 0) {
            if (s.chara_flag != 1) {
                say("word_stage15_7_2");
                return Touch::Acted;
            }
            knife_->visible = false;
            game.getItem(kKnife);
            say("word_stage15_7_1");
            return Touch::Acted;
        }
        if (holding(kKnife)) {
            say("word_stage15_7_3");
            knife_->visible = true;
            game.lostItem(kKnife, 0);
            return Touch::Acted;
        }
        say("word_stage15_7_4");
        return Touch::Acted;
    }

    std::shared_ptr<eng::Image> knife_, cover_, paper_, horn_;
    std::shared_ptr<eng::Sprite> progress_;
    bool horn_touched_ = false;
};

// ---- view 2: the wall of twelve cells ---------------------------------------------------

class View2 : public RoomView {
  public:
    explicit View2(Game& g) : RoomView(g, kRoom, 2) {}

  protected:
    bool hasSubViews() const override { return true; }

    // The cells are children of the view and not of a sub-view, so one set serves the room and the
    // close-up and is merely rescaled. They are added after both backgrounds. An unfinished
    // pattern is not restored: a new view starts with all tops showing.
    void build() override {
        auto& main = sub(1);
        for (double x0 : {20.0, 220.0})
            hotspot(main, {x0, x0 + 80, 105, 175}, saying("word_stage15_9"));
        hotspot(main, {130, 190, 220, 340}, [this] {
            // Enlarged before the close-up opens; onDown() is the counterpart that shrinks the
            // cells again.
            cells_->small(false);
            openSub(2);
            return Touch::Acted;
        });
        background(main, 1);
        background(sub(2), 2);
        cells_ = std::make_unique<Cells>(view());
        if (step(2) == 2) cells_->showSet();
        cells_->onCell([this](int c) { return cell(c); });
    }

    void onDown() override {
        // The sound marks leaving an unfinished wall. The cells already changed keep their state
        // while this view lives.
        if (step(2) < 2) game.playSounds(missSE, "SE");
        cells_->small(true);
        closeSub();
    }

  private:
    Touch cell(int c) {
        // In the room's view the cells are only a picture, and the touch passes on to the spot
        // that opens the close-up.
        if (shownSub() != 2) return Touch::Pass;
        auto& s = st();
        if (step(2) == 2) {
            say("word_stage15_13_2");
            return Touch::Acted;
        }
        game.playSounds(setSE, "SE");
        auto& top = cells_->top(c);
        top.visible = !top.visible;
        // The pattern is tested after each toggle but accepted just when the dials of view 4 have
        // been set (1). At 0 the cells can be moved without result.
        if (step(2) == 1 && patternSet()) {
            game.playSounds(getSE, "SE");
            // Set before allHold() is asked below, so that the wall itself counts and the right
            // line is chosen.
            step(2) = 2;
            game.store->SAVE_STEP(2);
            cells_->showSet();
            say(allHold(s) ? "word_stage15_14_2" : "word_stage15_13_1");
        }
        return Touch::Acted;
    }

    bool patternSet() {
        // Compares in both directions: a top must show on each pattern cell and be hidden on each
        // other one. From the starting state that means touching 2, 4, 6, 9 and 11.
        for (int c = 1; c <= 12; ++c)
            if (cells_->top(c).visible != Cells::hasSet(c)) return false;
        return true;
    }

    std::unique_ptr<Cells> cells_;
};

// ---- view 3: the door and its knob ------------------------------------------------------

class View3 : public RoomView {
  public:
    explicit View3(Game& g) : RoomView(g, kRoom, 3) {}

  protected:
    void build() override {
        hotspot(view(), {120, 260, 141, 411}, [this] {
            exitDoor();
            return Touch::Acted;
        });
        // The spot and the picture share one handler. When the picture is hidden, the spot still
        // answers, which is how the knob can be put back.
        hotspot(view(), {110, 170, 270, 330}, [this] { return knob(); });
        background(view(), 1);
        knob_ = centred(view(), picture("knob.png"), 140, 300, 60, 60);
        knob_->visible = st().item_flag[kKnob] == 0;
        onTap(knob_, [this] { return knob(); });
    }

  private:
    Touch knob() {
        auto& s = st();
        if (s.item_flag[kKnob] == 0) {
            // As with the horn, the first touch only gives a line. Within the same view the flag
            // stays set, so a knob that was put back no longer needs the extra touch.
            if (!knob_touched_) {
                knob_touched_ = true;
                say("word_stage15_1_1");
                return Touch::Acted;
            }
            knob_->visible = false;
            game.getItem(kKnob);
            say("word_stage15_1_2");
            // Asked after getItem(), because the knob's item flag is one of the five conditions.
            // The cover is part of view 1, which places it when it is built, so a line is enough
            // here.
            if (allHold(s)) say("word_stage15_14_1");
            return Touch::Acted;
        }
        if (holding(kKnob)) {
            game.playSounds(setSE, "SE");
            say("word_stage15_1_3");
            knob_->visible = true;
            game.lostItem(kKnob, 0);
            return Touch::Acted;
        }
        say("word_stage15_1_4");
        return Touch::Acted;
    }

    std::shared_ptr<eng::Image> knob_;
    bool knob_touched_ = false;
};

// ---- view 4: the mirror, its dials and the candle ---------------------------------------

class View4 : public RoomView {
  public:
    explicit View4(Game& g) : RoomView(g, kRoom, 4) {}

  protected:
    bool hasSubViews() const override { return true; }
    // Sub-view 3 is the room with the candle lit and 1 the room without it; onDown() makes the
    // same choice.
    int firstSub() const override { return step(3) == 1 ? 3 : 1; }

    void build() override {
        // The spots lie under every sub-view and act only outside the close-up.
        auto outside = [this](std::function<void()> fn) {
            // fn is captured by value because the wrapper outlives the call that made it. In the
            // close-up the spots pass the touch on, so the candle cannot be lit from there.
            return [this, fn] {
                if (shownSub() == 2) return Touch::Pass;
                fn();
                return Touch::Acted;
            };
        };
        hotspot(view(), {20, 100, 105, 175}, outside([this] { say("word_stage15_9"); }));
        hotspot(view(), {220, 300, 105, 175}, outside([this] { candle(); }));
        hotspot(view(), {130, 190, 220, 340}, outside([this] {
                    cells_->small(false);
                    openSub(2);
                }));
        background(sub(1), 1);
        bandPicture(sub(2), "stage15/img/bg/bg_2_2.jpg");
        bandPicture(sub(3), "stage15/img/bg/bg_2_1.jpg");
        cells_ = std::make_unique<Cells>(view());
        for (int c = 1; c <= 12; ++c) {
            // When the wall has been finished the mirror shows the set look too, by giving its
            // tops the set picture. The pattern here is drawn with the tops alone, and the cells'
            // own set pictures stay hidden, since they mark the wall's side and not the mirrored
            // one.
            if (step(2) == 2) cells_->top(c).path = picture("panel_3.jpg");
            if (auto* set = cells_->set(c)) set->visible = false;
        }
        if (step(2) >= 1) reflect();
        cells_->onCell([this](int) {
            if (shownSub() != 2) return Touch::Pass;
            // Before the dials are set a touch on a cell is taken without a line.
            if (step(2) >= 1) say("word_stage15_12");
            return Touch::Acted;
        });
        // Dials exist just while they are unsolved; later the entries of dial_ and pads_ stay
        // null.
        if (step(2) == 0) makeDials();
    }

    void onDown() override {
        cells_->small(true);
        showSub(step(3) == 1 ? 3 : 1);
        downButton()->visible = false;
        game.visible_leftBtn_rightBtn(true, true);
    }

  private:
    // What the mirror shows once the dials are set; left and right exchanged, it is the wall's.
    void reflect() {
        // The cells left showing are 1, 2, 4, 6, 7, 9 and 11. Exchanging the columns (c with c +
        // 6) gives 7, 8, 10, 12, 1, 3 and 5, which is Cells::kSet.
        for (int c : {3, 5, 8, 10, 12}) cells_->top(c).visible = false;
    }

    void makeDials() {
        // The dials go into the cells' group, so they shrink and grow with it and use its
        // full-size coordinates.
        auto& g = cells_->group();
        for (size_t i = 0; i < 3; ++i) {
            const double y = 170 + 80.0 * static_cast<double>(i);
            auto pad = eng::newRect(&g, 160, y, 25, 45);
            pad->fill = {0, 0, 0, 0};
            pad->name = "dial" + std::to_string(i + 1);
            pad->on_touch = [this, i](eng::TouchEvent& e) {
                // While small, the pad lets the touch through to the spot that opens the close-up.
                // In the close-up it keeps each phase, so the cells beneath stay quiet.
                if (shownSub() != 2) return false;
                if (e.phase == eng::Phase::Ended) turn(i);
                return true;
            };
            dial_[i] = customNumber::create(&g, 160, y, 25, 45, 0, "013", true);
            pads_[i] = pad;
        }
    }

    void turn(size_t i) {
        game.playSounds(setSE, "SE");
        // Wraps from 9 to 0; a dial turns one way, so a digit that was passed needs a full round.
        digits_[i] = (digits_[i] + 1) % 10;
        dial_[i]->setRenewNumber(digits_[i]);
        // The three digits are compared after each turn, so the dials may be set in any order.
        if (digits_ != std::array<int, 3>{2, 7, 4}) return;
        game.playSounds(getSE, "SE");
        step(2) = 1;
        say("word_stage15_11");
        reflect();
        // Hiding the pads along with the digits ends the dials for this view; a later one does not
        // make them at all.
        for (size_t k = 0; k < 3; ++k) dial_[k]->group().visible = pads_[k]->visible = false;
        game.store->SAVE_STEP(2);
    }

    void candle() {
        auto& s = st();
        if (step(3) == 1) {
            say("word_stage15_9");
            return;
        }
        if (!holding(kFlame)) {
            say("word_stage15_10_2");
            return;
        }
        // Set before showSub() and allHold(), so the lit candle is already counted when the line
        // is chosen. A second lighting is stopped by the first test above.
        step(3) = 1;
        game.playSounds(fireSE, "SE");
        showSub(3);
        game.store->SAVE_STEP(3);
        say(allHold(s) ? "word_stage15_14_3" : "word_stage15_10_1");
    }

    std::unique_ptr<Cells> cells_;
    std::array<std::shared_ptr<customNumber>, 3> dial_;
    std::array<std::shared_ptr<eng::Rect>, 3> pads_;
    std::array<int, 3> digits_{};
};

}  // namespace

// Each factory call makes a new view, which reads its look from the saved steps and item flags.
// The views share nothing directly: the wall learns of the dials, and the cover of all five
// conditions, through the game state alone.
void registerStage15(Game& g) {
    g.registerScene("stage15.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene("stage15.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
    g.registerScene("stage15.view3", [](Game& gm) { return std::make_unique<View3>(gm); });
    g.registerScene("stage15.view4", [](Game& gm) { return std::make_unique<View4>(gm); });
}

}  // namespace ostrel::rooms
