// Room 10, the fireplace room: the fire put out by turning item 33 in the socket, the back wall
// behind the fireplace with its symbol and letter dials, the passage to room 8, the book, and the
// chest with its number and moon locks.
#include <array>

#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

// Builds three of the room's views from the saved steps and item flags; a touch then changes a
// step, saves it and patches the pictures already on show. The views depend on each other through
// that saved state: view 2 lowers the room's light level, without which view 1 won't open its back
// wall, and view 4 sets the step that the word ALICE needs. Dial positions, the raised wall and
// the turn count live in the view objects, so they start afresh with each new view. Later children
// lie above earlier ones, so the order of the build calls decides which picture gets a touch.
constexpr int kRoom = 10;
// These index item_flag, where 0 means not yet taken. For kSocketItem, 2 means it sits in the
// socket, the value handed to lostItem when it is placed.
constexpr int kCrystal = 15, kPoem = 39, kSocketItem = 33;
constexpr double kColumn[5] = {64, 112, 160, 208, 256};  // the moon lock's column centres

// step[10][1] upper drawer: 0 locked, 1 open. step[10][2]: 0 locked, 1 code found, 2 poem out.
// step[10][3] back wall: 0 bricks, 1 bricks pushed, 2 symbols solved, 3 "SMITH" entered.
bool fireBurns(const GameState& s) { return s.brifhtLevel_stage[kRoom] == 2; }

// ---- view 1: the fireplace wall ---------------------------------------------------------

class View1 : public RoomView {
  public:
    explicit View1(Game& g) : RoomView(g, kRoom, 1) {}

  protected:
    bool hasSubViews() const override { return true; }

    // The dial values must be set before buildBackWall, which draws them through showDials. The
    // overview and crystal screens come first too, because handlers on the back wall switch
    // pictures that belong to them.
    void build() override {
        // Per-visit dials: symbols all 1 (all 4 once solved); letters C L E A R, or S M I T H.
        symbols_.fill(step(3) >= 2 ? 4 : 1);
        // With step 3 at 3 the word is already dialled, so on a later visit one press of the enter
        // button raises the wall again. That press is needed because the step is saved but
        // wall_state_ is not.
        letters_ = step(3) == 3 ? std::array<int, 5>{19, 13, 9, 20, 8}
                                : std::array<int, 5>{3, 12, 5, 1, 18};
        buildOverview(sub(1));
        buildCrystal(sub(2));
        auto& low = sub(3);
        auto low_bg = background(low, 3);
        onTap(low_bg, saying("word_stage10_2"));
        buildBackWall(sub(4));
        lightOverlays(view(), false, true);
    }

    // The ALLEN ending raises this flag while its flames fade in, and nothing else in this view
    // lowers it again.
    void leaving() override { game.timed_event_running = false; }

  private:
    void buildOverview(eng::Group& g) {
        auto& s = st();
        hotspot(g, {130, 190, 110, 170}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        hotspot(g, {120, 200, 200, 280}, [this] { return fireplace(); });
        hotspot(g, {100, 160, 290, 350}, [this] {
            openSub(3);
            return Touch::Acted;
        });
        background(g, 1);
        // The wall and its hole are added before the front picture, so the front is drawn over
        // them while they slide up. Both are kept as members because enter() moves them together.
        wall_ = centred(g, picture("wall.jpg"), 160, 235, 80, 70);
        hole_ = centred(g, picture("wall_hole.png"), 160, 235, 20, 20);
        hole_->visible = step(3) >= 1;
        auto front = eng::newImage(&g, "stage10/img/bg/bg_1_1.png", 320, 321);
        front->anchor_x = front->anchor_y = 0;
        front->y = 90;
        pushed_ = centred(g, picture("bricks_1.png"), 130, 260, 20, 15);
        pushed_->visible = step(3) >= 1;
        frame1_ = centred(g, picture("crystal_frame_1.png"), 160, 140, 40, 40);
        frame1_->visible = step(3) >= 2;
        crystal1_ = centred(g, picture("crystal_1.png"), 160, 140, 25, 25);
        crystal1_->visible = s.item_flag[kCrystal] == 0;
        auto fire = centred(g, picture("fire.png"), 160, 230, 100, 80);
        fire->visible = fireBurns(s);
        auto memo = centred(g, picture("memo.png"), 190, 320, 60, 60);
        memoSpot(memo, 6);
    }

    // The close-up of the crystal. Its frame and crystal have twins in the overview, and each
    // change must be made to both, or the two screens would disagree until the view is built
    // again.
    void buildCrystal(eng::Group& g) {
        auto& s = st();
        background(g, 2);
        frame2_ = centred(g, picture("crystal_frame_2.png"), 160, 155, 110, 90);
        frame2_->visible = step(3) >= 2;
        crystal2_ = centred(g, picture("crystal_2.png"), 160, 155, 80, 70);
        crystal2_->visible = s.item_flag[kCrystal] == 0;
        onTap(crystal2_, [this] {
            // The crystal can't be taken until the symbols are solved (step 3 at 2 or more);
            // before that a tap only brings a line.
            if (step(3) < 2) {
                say("word_stage9_15");
                return Touch::Acted;
            }
            crystal1_->visible = crystal2_->visible = false;
            game.getItem(kCrystal);
            say("word_stage9_16");
            return Touch::Acted;
        });
    }

    // Layers from bottom to top: enter button, dials with their letters, hint, loose bricks,
    // paper. The bricks span x 15 to 305 and y 190 to 350, so until they are pushed they cover
    // both the dials and the button.
    void buildBackWall(eng::Group& g) {
        auto& s = st();
        hotspot(g, {70, 120, 110, 180}, [this] {
            say(step(3) <= 1 ? "word_stage10_17_1" : "word_stage10_17_2");
            return Touch::Acted;
        });
        background(g, 4);
        auto spec = eng::ButtonSpec::picture(picture("enterBtn_off.png"),
                                             picture("enterBtn_on.png"), 130, 40, "enterBtn");
        enter_ = eng::Button::make(engine(), &g, spec, 160, 295);
        enter_->visible = step(3) >= 1;
        enter_->on_release = [this](eng::Button&) { enter(); };
        for (int k = 1; k <= 5; ++k) {
            auto d = eng::newSprite(&g, picture("dia_symbol.png"), 40, 60, 5, 5);
            // Each frame becomes a sequence of its own, named "1" to "5", so that showDials can
            // pick a still picture by name.
            for (int f = 1; f <= 5; ++f) d->sequences[std::to_string(f)] = {{f}, 0, 1};
            d->x = 40 + 40.0 * k;
            d->y = 240;
            onTap(d, [this, k] {
                turnDial(k);
                return Touch::Acted;
            });
            auto t = eng::newText(&g, "", 40 + 40.0 * k, 240, 40, 0, NAME_FONT.en, 18);
            t->align = eng::Align::Center;
            t->height = 24;
            t->color = {0, 0, 0, 1};
            dials_[static_cast<size_t>(k - 1)] = d;
            letter_text_[static_cast<size_t>(k - 1)] = t;
        }
        showDials();
        hint_ = centred(g, "", 95, 145, 50, 30);
        showHint();
        bricks_ = centred(g, picture("bricks_2.png"), 160, 270, 290, 160);
        bricks_->visible = step(3) == 0;
        onTap(bricks_, [this] { return pushBricks(); });
        // Once the poem has been taken no paper is built and paper_ stays null, which is why
        // enter() tests it. If the paper came out on an earlier visit but was left there, it is
        // shown at its final place, y 290, straight away.
        if (s.item_flag[kPoem] == 0) {
            const bool out = step(2) >= 2;
            paper_ = centred(g, picture("sotubun.png"), 160, out ? 290 : 240, 150, 40);
            paper_->alpha = out ? 1 : 0;
            // The paper lies over the enter button: it keeps the whole touch, or the button
            // beneath would take it at its start.
            paper_->on_touch = [this](eng::TouchEvent& e) {
                if (e.phase == eng::Phase::Ended) {
                    paper_->visible = false;
                    game.getItem(kPoem);
                    say("word_stage10_16_2");
                }
                return true;
            };
        }
    }

    // Redraws all five dials from symbols_ and letters_. Call it after any change to either array
    // or to step 3, which decides whether the letters show.
    void showDials() {
        // Symbol value v shows frame 4, 3, 1, 5, 2 for v = 1..5.
        static const int kFrame[6] = {0, 4, 3, 1, 5, 2};
        const bool letters = step(3) >= 2;
        for (size_t i = 0; i < 5; ++i) {
            dials_[i]->setSequence(std::to_string(kFrame[symbols_[i]]));
            // Letters are held as 1 to 26, so 19 gives 'A' + 18, which is 'S'.
            letter_text_[i]->text = std::string(1, static_cast<char>('A' + letters_[i] - 1));
            letter_text_[i]->visible = letters;
        }
    }

    void showHint() { hint_->path = picture(step(3) < 2 ? "hint_1.png" : "hint_2.png"); }

    // Moves one dial a single place forward and wraps: symbol 5 goes back to 1, letter 26 (Z) back
    // to 1 (A). Step 3 decides which of the two arrays a tap changes, so a dial never alters both.
    void turnDial(int k) {
        size_t i = static_cast<size_t>(k - 1);
        if (step(3) < 2)
            symbols_[i] = symbols_[i] % 5 + 1;
        else
            letters_[i] = letters_[i] % 26 + 1;
        showDials();
    }

    // Moves step 3 from 0 to 1. It also shows the enter button, since enter() is of use only from
    // step 1 on, and the pushed bricks and the hole in the overview, which was built while they
    // were still hidden.
    Touch pushBricks() {
        if (st().chara_flag == 1) {  // only the settled form 1 is too weak
            say("word_stage10_11_1");
            return Touch::Acted;
        }
        game.playSounds(zureSE, "SE");
        say("word_stage10_11_2");
        bricks_->visible = false;
        enter_->visible = true;
        pushed_->visible = hole_->visible = true;
        step(3) = 1;
        game.store->SAVE_STEP(3);
        return Touch::Acted;
    }

    // Spells the letter dials from left to right, so 19, 13, 9, 20, 8 gives "SMITH".
    std::string word() const {
        std::string w;
        for (int l : letters_) w += static_cast<char>('A' + l - 1);
        return w;
    }

    // The button's meaning follows step 3: at 1 it checks the symbols, at 2 or 3 it reads the
    // letters as a word. Three words have an effect, and another word gets the miss sound.
    void enter() {
        if (step(3) == 1) {
            // From the starting 1 1 1 1 1 this takes 2, 4, 1, 0 and 3 taps on the dials, left to
            // right.
            if (symbols_ == std::array<int, 5>{3, 5, 2, 1, 4}) {
                game.playSounds(getSE, "SE");
                say("word_stage10_12");
                // Matches what build() sets for a solved lock, so the dials look the same now and
                // on later visits. Step 3 must be 2 before showDials and showHint run, because
                // both read it to switch to letters.
                symbols_.fill(4);
                step(3) = 2;
                game.store->SAVE_STEP(3);
                showDials();
                showHint();
                frame1_->visible = frame2_->visible = true;
            } else {
                game.playSounds(missSE, "SE");
                say("word_stage10_14");
            }
            return;
        }
        if (step(3) < 2) return;
        const std::string w = word();
        if (w == "SMITH") {
            game.playSounds(getSE, "SE");
            step(3) = 3;
            game.store->SAVE_STEP(3);
            // The wall rises in the overview, so this goes back to sub view 1 and swaps the down
            // button for the side arrows.
            downButton()->visible = false;
            game.visible_leftBtn_rightBtn(true, true);
            showSub(1);
            wall_state_ = 1;
            // The move starts after 200 ms and lasts 1500 ms, so the 1700 ms timer below fires as
            // it ends. Until then wall_state_ is 1 and the fireplace neither reopens the back wall
            // nor offers the passage.
            for (auto& p : {wall_, hole_}) anim(p, eng::TweenTo{.y = p->y - 70}, 1500, 200);
            after(1700, [this](int) {
                wall_state_ = 2;
                say("word_stage10_13");
            });
        } else if (w == "ALLEN") {
            game.stopSounds(stageBGM, "BGM");
            game.playSounds(fireSE, "SE");
            downButton()->visible = false;
            game.timed_event_running = true;
            // Added to the view itself, above its sub views, and it takes every touch on the
            // picture band, so nothing beneath can be used during the 2000 ms before the game
            // over.
            auto fire = eng::newImage(&view(), picture("fire.jpg"), 320, 321);
            fire->anchor_x = fire->anchor_y = 0;
            fire->y = 90;
            fire->alpha = 0;
            fire->on_touch = [](eng::TouchEvent&) { return true; };
            anim(fire, eng::TweenTo{.alpha = 1}, 2000, 0, [this] { game.gameOver(4); });
        } else if (w == "ALICE") {
            // The paper comes out once, and only after the chest's lower drawer has been unlocked
            // (step 2 at 1). With step 2 still 0 the word is accepted without a sound or a line.
            if (step(2) == 1) {
                step(2) = 2;
                game.store->SAVE_STEP(2);
                game.playSounds(paperSE, "SE");
                if (paper_) {
                    paper_->alpha = 1;
                    anim(paper_, eng::TweenTo{.y = 290}, 150, 0,
                         [this] { say("word_stage10_16_1"); });
                } else {
                    say("word_stage10_16_1");
                }
            } else if (step(2) == 2) {
                say("word_stage10_16_3");
            }
        } else {
            game.playSounds(missSE, "SE");
            say("word_stage10_14");
        }
    }

    // Tests run from the outermost obstacle inwards: the fire, then the raised wall, then the
    // closed wall. While the wall is rising none of them applies and the tap is swallowed.
    Touch fireplace() {
        auto& s = st();
        if (fireBurns(s)) {
            say("word_stage10_1_1");
            return Touch::Acted;
        }
        if (step(3) == 3 && wall_state_ == 2) {
            // Form 2 alone is offered the passage and form 1 gets a line. Any other value of
            // chara_flag gets no answer, though the touch still counts as handled.
            if (s.chara_flag == 1)
                say("word_stage10_1_3");
            else if (s.chara_flag == 2)
                askPassage();
            return Touch::Acted;
        }
        if (wall_state_ == 0) openSub(4);
        return Touch::Acted;
    }

    void askPassage() {
        confirm("word_stage10_1_2", [this] {
            game.visible_leftBtn_rightBtn(false, false);
            game.visible_header(false);
            // Room 8 is marked and saved as entered the first time only, before the scene changes.
            if (st().stage_flag[8] == 0) {
                st().stage_flag[8] = 1;
                game.store->saveStageEntered(8);
            }
            passage("stage8.view1", false);
        });
    }

    std::array<int, 5> symbols_{}, letters_{};
    std::array<std::shared_ptr<eng::Sprite>, 5> dials_;
    std::array<std::shared_ptr<eng::Text>, 5> letter_text_;
    std::shared_ptr<eng::Image> wall_, hole_, pushed_, frame1_, crystal1_, frame2_, crystal2_,
        hint_, bricks_, paper_;
    std::shared_ptr<eng::Button> enter_;
    int wall_state_ = 0;  // 0 down, 1 rising, 2 up: the raised wall belongs to this visit only
};

// ---- view 2: the table, the socket and the book -----------------------------------------

class View2 : public RoomView {
  public:
    explicit View2(Game& g) : RoomView(g, kRoom, 2) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& s = st();
        auto& table = sub(1);
        hotspot(table, {30, 290, 190, 310}, [this] {
            // The book opens through the line's event: sayThen names "stage10_book", and the
            // onLine handler registered at the end of build() calls openBook.
            sayThen("word_stage10_7", "stage10_book");
            return Touch::Acted;
        });
        hotspot(table, {120, 200, 100, 180}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        background(table, 1);
        small_ = centred(table, "img/item/item_33.png", 160, 155, 60, 60);

        auto& socket = sub(2);
        auto sbg = background(socket, 2);
        sbg->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase == eng::Phase::Ended) socketTouch(e.x, e.y);
            return true;
        };
        big_ = centred(socket, "img/item/item_33.png", 160, 250, 200, 200);
        // Flag 2 means the item was placed earlier. The table and the close-up each have their own
        // picture of it, and both must show or hide together.
        small_->visible = big_->visible = s.item_flag[kSocketItem] == 2;

        auto& book = sub(3);
        auto bbg = background(book, 3);
        bbg->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase == eng::Phase::Ended) turnPage();
            return true;
        };
        page_ =
            eng::newText(&book, "", 30, 130, 260, 270, NAME_FONT.of(s.langSetting), SIZE_FONT[4]);
        page_->anchor_x = page_->anchor_y = 0;
        page_->color = {0.15f, 0.1f, 0.05f, 1};
        // Keep this after the sub views are filled: the overlays go on top of them, and lightTint
        // takes whichever child was added last.
        tint_ = lightTint();
        onLine("stage10_book", [this] { openBook(); });
    }

    void entered() override {
        // While the pages show, the character stays hidden (unless a form change is running).
        onEnterFrame([this](double) {
            if (shownSub() != 3) return;
            const int f = st().chara_flag;
            // Checked on each frame rather than once on opening, so a form change that ends while
            // the book is open is caught too.
            if ((f == 1 || f == 2) && game.chara()->visible) game.visible_chara(false);
        });
    }

    // The book needs its own way out, because closeBook also brings the character back. Leaving by
    // the down button skips the line spoken after the last page.
    void onDown() override {
        if (shownSub() == 3)
            closeBook(false);
        else
            closeSub();
    }

  private:
    std::shared_ptr<eng::DisplayObject> lightTint() {
        lightOverlays(view(), false, true);
        return view().children().back();
    }

    void openBook() {
        game.playSounds(paperSE, "SE");
        page_n_ = 0;
        page_->text = game.getString("book_stage10_0");
        openSub(3);
    }

    void turnPage() {
        game.playSounds(paperSE, "SE");
        // Pages run from 0 to 5. Opening shows page 0, five taps lead to page 5, and the sixth tap
        // closes the book as read to the end.
        if (page_n_ < 5) {
            ++page_n_;
            const std::string key = "book_stage10_" + std::to_string(page_n_);
            page_->text = game.getString(key);
            return;
        }
        closeBook(true);
    }

    void closeBook(bool read_through) {
        if (read_through) say("word_stage10_15");
        page_n_ = 0;
        closeSub();
        game.visible_chara(true);
    }

    void setAngle() { small_->rotation = big_->rotation = angle_; }

    // Coordinates are those of the screen. The middle square (x 130 to 190, y 220 to 280) is
    // tested first and is for placing the item; the band around it turns the item once it is in
    // place.
    void socketTouch(double x, double y) {
        auto& s = st();
        const bool placed = s.item_flag[kSocketItem] == 2;
        if (x >= 130 && x <= 190 && y >= 220 && y <= 280) {
            if (holding(kSocketItem)) {
                game.playSounds(setSE, "SE");
                say("word_stage10_9_1");
                // The item goes in upright. The first right turn of the sequence counts only from
                // angle 0, so the angle and the pictures must agree here.
                angle_ = 0;
                setAngle();
                small_->visible = big_->visible = true;
                game.lostItem(kSocketItem, 2);
            } else {
                say(placed ? "word_stage10_9_3" : "word_stage10_9_2");
            }
            return;
        }
        const bool out = s.brifhtLevel_stage[kRoom] == 1;
        // Turning stops for good once the fire is out. Between x 140 and 180 a touch in the band
        // is swallowed without a turn, so a tap near the centre line can't pick a side by chance.
        if (placed && !out && x > 40 && x < 280 && y > 210 && y < 310) {
            if (x < 140)
                turn(false);
            else if (x > 180)
                turn(true);
            return;
        }
        say(out ? "word_stage10_10_2" : "word_stage10_8");
    }

    // Right, left, right, right, left, left from upright puts the fire out.
    void turn(bool right) {
        game.playSounds(setSE, "SE");
        // t_ counts how many turns of the sequence have been matched. The full run gives t_ 1, 2,
        // 3, 4, 5, 6 with angles 90, 0, 90, 180, 90, 0.
        if (!right) {
            if (t_ == 1 || t_ == 4 || t_ == 5)
                ++t_;
            else if (t_ == 3)
                t_ = 2;
            else {
                if (t_ >= 1) game.playSounds(missSE, "SE");
                t_ = 0;
            }
            angle_ -= 90;
        } else {
            // The angle tested below is the one before this turn, so a new attempt can begin only
            // from upright. A right turn that doesn't fit drops the count to 0, with the miss
            // sound if an attempt was under way.
            if (t_ == 2 || t_ == 3)
                ++t_;
            else if (angle_ == 0)
                t_ = 1;
            else {
                if (t_ >= 1) game.playSounds(missSE, "SE");
                t_ = 0;
            }
            angle_ += 90;
        }
        // A full circle either way counts as upright again; without this the test for angle 0
        // would fail after four turns in one direction.
        if (angle_ == 360 || angle_ == -360) angle_ = 0;
        setAngle();
        // Level 1 means the fire is out. View 1 reads it when it is next built, while the tint of
        // this view is already on screen and has to be hidden by hand.
        if (t_ == 6) {
            game.playSounds(getSE, "SE");
            st().brifhtLevel_stage[kRoom] = 1;
            say("word_stage10_10_1");
            tint_->visible = false;
            game.visible_header(true);
            game.store->SAVE_EVENT({SavePart::RoomLight});
        }
    }

    std::shared_ptr<eng::Image> small_, big_;
    std::shared_ptr<eng::Text> page_;
    std::shared_ptr<eng::DisplayObject> tint_;
    int page_n_ = 0, t_ = 0, angle_ = 0;
};

// ---- view 4: the chest ------------------------------------------------------------------

class View4 : public RoomView {
  public:
    explicit View4(Game& g) : RoomView(g, kRoom, 4) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& chest = sub(1);
        hotspot(chest, {126, 186, 140, 200}, saying("word_stage10_6"));
        hotspotAt(chest, {150, 270, 250, 370}, [this](double, double y) {
            drawers(y);
            return Touch::Acted;
        });
        background(chest, 1);
        upper_ = object(chest, "drawer_1", 110, 251, 210, 160);
        upper_->visible = false;
        // The open drawer's picture reaches over the lower drawer's front. A tap below y 310
        // therefore shuts the upper drawer first, and the next one reaches the lower.
        upper_->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase != eng::Phase::Ended) return false;
            if (e.y < 310) {
                say("word_stage10_4");
            } else {
                game.playSounds(hikizuriSE, "SE");
                upper_->visible = false;
            }
            return true;
        };
        lower_ = object(chest, "drawer_2", 110, 251, 210, 160);
        lower_->visible = false;
        onTap(lower_, [this] {
            game.playSounds(hikizuriSE, "SE");
            lower_->visible = false;
            item_->visible = false;
            return Touch::Acted;
        });
        // Added after the lower drawer, so a tap on the item picks it up instead of closing the
        // drawer under it.
        item_ = centred(chest, picture("item.png"), 200, 330, 60, 60);
        pickItem(item_, kSocketItem, "word_stage10_5");
        item_->visible = false;

        auto& dial = sub(2);
        background(dial, 2);
        // This lock opens only from drawers() while step 2 is 0, so setting it to 1 can't undo the
        // 2 that view 1 stores when the paper comes out.
        dial_ = std::make_unique<Dial>(dial, 250, std::array<int, 4>{4, 7, 2, 5}, [this] {
            game.playSounds(lockSE, "SE");
            say("word_stage10_3");
            step(2) = 1;
            game.store->SAVE_STEP(2);
            closeSub();
        });

        auto& moons = sub(3);
        for (int j = 1; j <= 5; ++j) {
            // Each column takes touches 20 to either side of its centre. The centres are 48 apart,
            // which leaves a gap of 8 between neighbours.
            hotspotAt(moons, {kColumn[j - 1] - 20, kColumn[j - 1] + 20, 177, 327},
                      [this, j](double, double y) {
                          moveMoon(j, y);
                          return Touch::Acted;
                      });
        }
        background(moons, 3);
        for (int m = 0; m < 3; ++m) {
            moon_[static_cast<size_t>(m)] = object(moons, "moon", 0, 0, 30, 30);
            moon_[static_cast<size_t>(m)]->anchor_x = moon_[static_cast<size_t>(m)]->anchor_y = 0.5;
            moon_[static_cast<size_t>(m)]->x = kColumn[0];
            moon_[static_cast<size_t>(m)]->y = 202 + 50.0 * m;
        }
        // Column 1 for each moon, matching the x of kColumn[0] set in the loop above.
        column_.fill(1);
        lightOverlays(view(), false, true);
    }

  private:
    // The touch height picks the drawer: up to 310 the upper one, below that the lower. A locked
    // drawer opens the close-up of its lock; an unlocked one slides out.
    void drawers(double y) {
        auto& s = st();
        if (y <= 310) {
            if (step(1) == 0) {
                openSub(3);
                return;
            }
            game.playSounds(hikizuriSE, "SE");
            upper_->visible = true;
            return;
        }
        if (step(2) == 0) {
            openSub(2);
            return;
        }
        game.playSounds(hikizuriSE, "SE");
        lower_->visible = true;
        // The item appears with the drawer only if it was never taken. Flag 2, placed in the
        // socket, keeps it hidden as well.
        item_->visible = s.item_flag[kSocketItem] == 0;
    }

    // The height picks the moon and the column says where it goes, so a moon jumps straight to the
    // touched column in its own row. A touch at y 190 in column 4 moves moon 0 to x 208.
    void moveMoon(int column, double y) {
        const size_t m = y < 227 ? 0 : (y < 277 ? 1 : 2);
        column_[m] = column;
        moon_[m]->x = kColumn[column - 1];
        // Checked after each move, with no button to confirm. The lock opens with the moons at x
        // 208, 112 and 256 from top to bottom.
        if (column_ == std::array<int, 3>{4, 2, 5}) {
            game.playSounds(lockSE, "SE");
            say("word_stage10_3");
            step(1) = 1;
            game.store->SAVE_STEP(1);
            closeSub();
        }
    }

    std::shared_ptr<eng::Image> upper_, lower_, item_;
    std::unique_ptr<Dial> dial_;
    std::array<std::shared_ptr<eng::Image>, 3> moon_;
    std::array<int, 3> column_{};
};

}  // namespace

void registerStage10(Game& g) {
    g.registerScene("stage10.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene("stage10.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
    // The door has no class here; the shared helper registers it.
    registerDoorView(g, kRoom, 3, true);  // view 3: the exit door
    g.registerScene("stage10.view4", [](Game& gm) { return std::make_unique<View4>(gm); });
}

}  // namespace ostrel::rooms
