// Room 11, the piano room: three melodies on the piano bring the chandelier down, move the
// picture aside and drop key 6; the emblem under the piano springs a trap only form 2 survives;
// the note box holds the score for the music stand.
#include <array>

#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

// Runs a chain of puzzles that crosses between two views through saved steps, with a plain door as
// the third. Keys pressed in view 1 feed the melody trackers, and a finished melody sets a step
// that view 2 reads when it is next built. In the other direction, the emblem taken under the
// piano goes into the slot in view 2, which frees the G key, and the score from the box there goes
// back to the music stand. C and G are both refused at first, so the third melody, which needs
// them, can only come last.
constexpr int kRoom = 11;
// For both items item_flag 0 means not yet taken and 2 means put in its place: the score on the
// stand, the emblem in the slot.
constexpr int kScore = 19, kEmblem = 20;

// step[11][1] melody 1 played (chandelier down); [2] trap survived (C sounds);
// [3] 1 melody 2 played (picture aside), 2 emblem placed (G sounds, hand gone);
// [4] note box open; [5] melody 3 played (key 6 dropped).
bool bright(const GameState& s) { return s.brifhtLevel_stage[kRoom] == 2; }

// The language of the pictures that carry words.
std::string lang(const GameState& s) { return s.langSetting == "ja" ? "ja" : "en"; }

// ---- the piano's melodies -----------------------------------------------------------------

enum Note { C, D, E, F, G, A, B, Black };

// Three trackers follow the keys; each reports its melody once the last note of it sounds.
struct Melodies {
    // Each counter holds how many notes of its melody have matched so far. Melody 1 is D F A A B,
    // melody 2 is A D F A D F and melody 3 is D E F G C D G E.
    int t1 = 0, t2 = 0, t3 = 0;
    // The melody (1..3) this note completes, 0 for none.
    int play(Note n) {
        int done = 0;
        // Every key moves all three counters, since one note can carry one melody on and break
        // another. The melodies end on different keys (B, F and E), so a single result is enough.
        switch (n) {
            case C:
                t1 = 0;
                t2 = 0;
                t3 = t3 == 4 ? 5 : 0;
                break;
            case D:
                t1 = 1;
                t2 = t2 == 1 ? 2 : (t2 == 4 ? 5 : 0);
                // A D out of place is still the first note of melody 3, so it restarts the count
                // at 1 instead of 0: D E D leaves t3 at 1.
                t3 = t3 == 5 ? 6 : 1;
                break;
            case E:
                t1 = 0;
                t2 = 0;
                if (t3 == 7)
                    done = 3;
                else
                    t3 = t3 == 1 ? 2 : 0;
                break;
            case F:
                t1 = t1 == 1 ? 2 : 0;
                // The counter is not reset on completion, so a further F reports melody 2 again.
                // The step checks in press() make such repeats harmless.
                if (t2 == 5)
                    done = 2;
                else
                    t2 = t2 == 2 ? 3 : 0;
                t3 = t3 == 2 ? 3 : 0;
                break;
            case G:
                t1 = 0;
                t2 = 0;
                t3 = t3 == 3 ? 4 : (t3 == 6 ? 7 : 0);
                break;
            case A:
                t1 = t1 == 2 ? 3 : (t1 == 3 ? 4 : 0);
                // A begins melody 2 and is also its fourth note: after A D F it moves on to 4,
                // anywhere else it starts over at 1.
                t2 = t2 == 3 ? 4 : 1;
                t3 = 0;
                break;
            case B:
                if (t1 == 4)
                    done = 1;
                else
                    t1 = 0;
                t2 = 0;
                t3 = 0;
                break;
            case Black:
                // No melody has a black key, so one of them breaks all three.
                t1 = t2 = t3 = 0;
                break;
        }
        return done;
    }
};

// Indexed by Note from C to B. Black has no entry, so the value used here must be the sound of the
// key, never Black itself.
constexpr int kNoteSE[7] = {C_SE, D_SE, E_SE, F_SE, G_SE, A_SE, B_SE};

// ---- view 1: the piano, its keyboard and the plate ---------------------------------------

class View1 : public RoomView {
  public:
    explicit View1(Game& g) : RoomView(g, kRoom, 1) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        buildRoom(sub(1));
        buildKeyboard(sub(2));
        buildPlate(sub(3));
        lightOverlays(view(), false, true);
        onLine("stage11_trap", [this] { trapEvent(); });
    }

    void entered() override {
        onEnterFrame([this](double) {
            // Off the keys the character is in the way (its touch area lies over B).
            // A running form change keeps its animation until it settles.
            const int f = st().chara_flag;
            if (f != 1 && f != 2) return;
            // Compared with the current state first, so visible_chara is called only when
            // something has to change.
            const bool want = shownSub() != 2;
            if (game.chara()->visible != want) game.visible_chara(want);
        });
    }

    // The veil must go as well, or the plate would still be dark the next time it is opened during
    // this visit.
    void onDown() override {
        veil_->visible = false;
        closeSub();
    }

  private:
    void buildRoom(eng::Group& g) {
        auto& s = st();
        hotspotAt(g, {60, 260, 160, 340}, [this](double x, double y) { return middle(x, y); });
        hotspot(g, {40, 100, 255, 315}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        background(g, 1);
        key_ = objectAt(g, "key", 160, 380, 60, 60);
        pickKey(key_, keyID_statue, "word_stage11_15");
        // Covers a key that was dropped on an earlier visit but left lying; during a visit,
        // press() shows it.
        key_->visible = step(5) == 1 && s.key_flag[keyID_statue] == 0;
    }

    // Splits one large touch area by position. Right of x 120 the heights give a line, the plate
    // (between 220 and 270) and another line; to the left only the part below y 240 answers, and
    // the rest is passed on.
    Touch middle(double x, double y) {
        if (x > 120 && x < 260) {
            if (y <= 220)
                say("word_stage11_3_1");
            else if (y < 270)
                openSub(3);
            else
                say("word_stage11_3_2");
            return Touch::Acted;
        }
        if (x <= 120 && y > 240) {
            say("word_stage11_3_2");
            return Touch::Acted;
        }
        return Touch::Pass;
    }

    void buildKeyboard(eng::Group& g) {
        auto& s = st();
        hotspot(g, {10, 310, 90, 180}, [this] {
            stand();
            return Touch::Acted;
        });
        background(g, 2);
        auto strip = objectAt(g, "note_" + lang(s), 160, 205, 320, 40);
        onTap(strip, saying("word_stage11_1_2"));
        // White keys are 45 wide with centres from 24.5 to 294.5. The black ones are added
        // afterwards so that they lie on top and win the touch where they overlap.
        for (int n = 1; n <= 7; ++n)
            key(g, n, 45.0 * n - 20.5, 305, 45, 170, static_cast<Note>(n - 1));
        const double black_x[5] = {47, 92, 182, 227, 272};
        for (int n = 8; n <= 12; ++n) key(g, n, black_x[n - 8], 270, 20, 100, Black);
        objectAt(g, "blood", 210, 350, 220, 80);
        score_ = objectAt(g, "score_2", 160, 135, 320, 90);
        score_->visible = s.item_flag[kScore] == 2;
        // The hand is decided at build time. That is enough, because step 3 reaches 2 in the other
        // view and this one is then built anew.
        if (step(3) < 2) objectAt(g, "hand", 200, 316, 180, 190);
    }

    void key(eng::Group& g, int n, double cx, double cy, double w, double h, Note note) {
        const std::string base = picture("kenban/" + std::to_string(n));
        auto spec = eng::ButtonSpec::picture(base + "_OFF.png", base + "_ON.png", w, h,
                                             "kenban" + std::to_string(n));
        auto b = eng::Button::make(engine(), &g, spec, cx, cy);
        // Black keys sound C, D, F, G and A.
        static const Note kBlackSound[5] = {C, D, F, G, A};
        // A key carries two values: the note for the melodies and the sound to play. They differ
        // for black keys, where n from 8 to 12 picks the sound.
        const Note sound = note == Black ? kBlackSound[n - 8] : note;
        b->on_event = [this, note, sound](const eng::ButtonEvent& e) {
            // Reacts when the finger goes down, so the note sounds at once rather than on release.
            if (e.phase == eng::Phase::Began) press(note, sound);
        };
    }

    // Gate, sound, then melody. The refusals test the note and not the sound, so a black key that
    // sounds C or G plays even while the white one is blocked.
    void press(Note note, Note sound) {
        auto& s = st();
        // A refused key returns before the trackers see it, so it neither advances nor breaks a
        // melody in progress.
        if (note == C && step(2) < 1) {
            say("word_stage11_2_1");
            return;
        }
        if (note == G && step(3) < 2) {
            say("word_stage11_2_2");
            return;
        }
        game.playSounds(kNoteSE[sound], "SE");
        switch (melodies_.play(note)) {
            case 1:
                // Each melody takes effect once; played again, it is only heard.
                if (step(1) != 0) break;
                step(1) = 1;
                game.playSounds(hikizuriSE, "SE");
                say("word_stage11_12_1");
                game.store->SAVE_STEP(1);
                break;
            case 2:
                if (step(3) != 0) break;
                step(3) = 1;
                game.playSounds(hikizuriSE, "SE");
                say("word_stage11_12_2");
                game.store->SAVE_STEP(3);
                break;
            case 3:
                if (s.key_flag[keyID_statue] != 0 || step(5) != 0) break;
                step(5) = 1;
                game.playSounds(dropSE, "SE");
                say("word_stage11_12_3");
                game.store->SAVE_STEP(5);
                // The key picture belongs to the room screen, which was built while it was hidden,
                // so it is shown here by hand.
                key_->visible = true;
                break;
            default:
                break;
        }
    }

    // The flag is tested before the hand, so a score already on the stand gets its own line.
    void stand() {
        auto& s = st();
        if (s.item_flag[kScore] == 2) {
            say("word_stage11_13_1");
        } else if (holding(kScore)) {
            say("word_stage11_13_2");
            score_->visible = true;
            game.lostItem(kScore, 2);
        } else {
            say("word_stage11_13_3");
        }
    }

    void buildPlate(eng::Group& g) {
        auto& s = st();
        auto bg = background(g, 3);
        bg->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase != eng::Phase::Ended) return false;
            // The same area as the label added next, which is centred at 160, 385 and 60 by 50 in
            // size. The label has no handler of its own, so its touches are answered here.
            say(e.x >= 130 && e.x <= 190 && e.y >= 360 ? "word_stage11_14" : "word_stage11_3_3");
            return true;
        };
        objectAt(g, "pass_" + lang(s), 160, 385, 60, 50);
        if (s.item_flag[kEmblem] == 0) {
            auto emblem = objectAt(g, "emblem_2", 130, 200, 60, 60);
            // The handler is stored in the picture itself. A strong pointer captured there would
            // keep the picture alive for ever, so it holds a weak one.
            std::weak_ptr<eng::Image> w = emblem;
            onTap(emblem, [this, w] {
                auto p = w.lock();
                if (!p || st().item_flag[kEmblem] != 0) return Touch::Pass;
                // The first of two waits: when this line ends, trapEvent darkens the plate and
                // speaks, and when that second line ends it runs again to show the outcome.
                sayThen("word_stage11_4_2", "stage11_trap");
                p->visible = false;
                springTrap();
                game.playSounds(C_SE, "SE");
                return Touch::Acted;
            });
        }
        // The trap's darkness: takes every touch on the picture band until the down button.
        veil_ = eng::newRect(&g, 0, 90, 320, 321);
        veil_->anchor_x = veil_->anchor_y = 0;
        veil_->fill = {0, 0, 0, 1};
        veil_->name = "veil";
        veil_->visible = false;
        veil_->on_touch = [](eng::TouchEvent&) { return true; };
    }

    // The touch on the emblem decides the trap, by the form she will have when it closes (a
    // running change is long over by then), and writes what it settles at once and whole: a
    // survivor keeps the emblem and the sounding C together; form 1 keeps nothing, since the
    // game over gives the emblem back.
    void springTrap() {
        trap_survived_ = settledForm(st().chara_flag) != 1;
        game.getItem(kEmblem, false);
        if (!trap_survived_) return;
        step(2) = 1;
        game.store->saveItemAndStep(kEmblem, 2);
    }

    // Called twice through the same event name, with trap_beat_ telling the calls apart; a further
    // call does nothing. The outcome comes from trap_survived_, set at the touch, and is not
    // worked out again here.
    void trapEvent() {
        if (trap_beat_ == 0) {
            trap_beat_ = 1;
            sayThen("word_stage11_5_1", "stage11_trap");
            game.playSounds(downSE, "SE");
            veil_->visible = true;
            game.itemMenuOpenClose(false);
            return;
        }
        if (trap_beat_ != 1) return;
        trap_beat_ = 2;
        if (!trap_survived_) {
            // Takes back the emblem that springTrap handed out, returning its flag to 0 before the
            // game over.
            game.lostItem(kEmblem, 0);
            game.gameOver(2);
            return;
        }
        say("word_stage11_5_2");
    }

    Melodies melodies_;
    int trap_beat_ = 0;
    bool trap_survived_ = false;
    std::shared_ptr<eng::Image> key_, score_;
    std::shared_ptr<eng::Rect> veil_;
};

// ---- view 2: the chandelier, the picture and the note box ----------------------------------

constexpr const char* kMiddleLines[2] = {"word_stage11_9_1", "word_stage11_9_2"};
constexpr const char* kGroupLines[3] = {"word_stage11_16_1", "word_stage11_16_2",
                                        "word_stage11_16_3"};
constexpr const char* kNoteNames[2][7] = {{"C", "D", "E", "F", "G", "A", "B"},
                                          {"ド", "レ", "ミ", "ﾌｧ", "ソ", "ラ", "シ"}};
// Counted from C as 1, like dials_, so the index into kNoteNames is one less.
constexpr std::array<int, 4> kBoxCode{3, 4, 6, 7};  // E F A B

class View2 : public RoomView {
  public:
    explicit View2(Game& g) : RoomView(g, kRoom, 2) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        buildRoom(sub(1));
        buildBox(sub(2));
        lightOverlays(view(), false, true);
        // The tint is the last child lightOverlays added, so nothing may be added to the view
        // between these two lines. chandelier() hides it when the light goes out.
        tint_ = view().children().back();
    }

  private:
    void buildRoom(eng::Group& g) {
        auto& s = st();
        hotspot(g, {40, 280, 210, 310}, [this] {
            // The two lines take turns, starting with the first on each new view.
            say(kMiddleLines[middle_line_]);
            middle_line_ = 1 - middle_line_;
            return Touch::Acted;
        });
        // Each row is centre x, centre y and group. Spots of one group share a line, and each
        // takes touches 15 to the sides and 20 up and down.
        const double spots[6][3] = {{110, 245, 1}, {188, 245, 1}, {155, 270, 2},
                                    {230, 270, 2}, {135, 300, 3}, {210, 300, 3}};
        for (auto& sp : spots) {
            const int group = static_cast<int>(sp[2]);
            hotspot(g, {sp[0] - 15, sp[0] + 15, sp[1] - 20, sp[1] + 20}, [this, group] {
                say(kGroupLines[group - 1]);
                return Touch::Acted;
            });
        }
        hotspot(g, {60, 120, 170, 210}, [this] {
            openSub(2);
            return Touch::Acted;
        });
        hotspot(g, {110, 210, 330, 370}, saying("word_stage11_14"));
        background(g, 1);

        slot_ = objectAt(g, "emblem_1", 160, 160, 60, 60);
        // Before the emblem is placed the slot is faint, not hidden, and can still be tapped.
        slot_->alpha = s.item_flag[kEmblem] == 2 ? 1 : 0.1;
        onTap(slot_, [this] {
            emblemSlot();
            return Touch::Acted;
        });

        // The picture stands aside only when the view is built after melody 2.
        const bool aside = step(3) != 0;
        // Added after the slot and at the same place, the picture covers it until it stands aside
        // at x 220. So the emblem can't be set before melody 2 has been played.
        auto painting = objectAt(g, "picture", aside ? 220 : 160, 160, 60, 60);
        onTap(painting, [this, aside] {
            say(aside ? "word_stage11_8_2" : "word_stage11_8_1");
            return Touch::Acted;
        });

        lift_ = twoFrames(g, picture("lift.png"), 320, 321);
        lift_->anchor_y = 0;
        lift_->x = 160;
        // The top edge is at 90 when the chandelier is down and at -120 when it is up. It hangs
        // low only while it is lit and melody 1 has been played.
        lift_->y = bright(s) && step(1) == 1 ? 90 : -120;
        lift_->setSequence(bright(s) ? "2" : "1");
        lift_->on_touch = [this](eng::TouchEvent& e) {
            const double top = lift_->y;
            // The sprite is as large as the whole picture, so it answers only in a small area and
            // lets other touches through. That area moves with it: y 290 to 340 when down, 80 to
            // 130 when up.
            if (e.x < 110 || e.x > 210 || e.y <= top + 200 || e.y >= top + 250) return false;
            if (e.phase != eng::Phase::Ended) return false;
            chandelier();
            return true;
        };
    }

    // Puts the light out, but only when it is lit and has come down. Otherwise it just says which
    // of the two is lacking.
    void chandelier() {
        auto& s = st();
        if (!bright(s)) {
            say("word_stage11_6_1");
            return;
        }
        if (step(1) == 0) {
            say("word_stage11_6_2");
            return;
        }
        game.playSounds(getSE, "SE");
        tint_->visible = false;
        say("word_stage11_6_3");
        s.brifhtLevel_stage[kRoom] = 1;
        lift_->setSequence("1");
        game.visible_header(true);
        game.store->SAVE_EVENT({SavePart::RoomLight});
        anim(lift_, eng::TweenTo{.y = -120}, 1400);
    }

    void emblemSlot() {
        auto& s = st();
        if (holding(kEmblem)) {
            // Step 3 at 2 lets the G key sound and removes the hand once view 1 is built again.
            step(3) = 2;
            game.playSounds(G_SE, "SE");
            slot_->alpha = 1;
            say("word_stage11_7_1");
            game.lostItem(kEmblem, 2);
            game.store->SAVE_STEP(3);
        } else if (s.item_flag[kEmblem] != 2) {
            say("word_stage11_7_2");
        } else {
            say("word_stage11_7_3");
        }
    }

    void buildBox(eng::Group& g) {
        auto& s = st();
        background(g, 2);
        const bool open = step(4) == 1;
        // An opened box shows its code again; a locked one starts at C C C C on each visit.
        dials_ = open ? kBoxCode : std::array<int, 4>{1, 1, 1, 1};
        box_ = twoFrames(g, picture("box.png"), 210, 180);
        box_->x = 160;
        box_->y = 250;
        box_->setSequence(open ? "2" : "1");
        box_->on_touch = [this](eng::TouchEvent& e) {
            if (e.phase != eng::Phase::Ended) return false;
            boxTouch(e.x, e.y);
            return true;
        };
        const int names = lang(s) == "ja" ? 1 : 0;
        for (size_t k = 0; k < 4; ++k) {
            auto t = eng::newText(&g, kNoteNames[names][dials_[k] - 1],
                                  100 + 40.0 * static_cast<double>(k), 270, 40, 0,
                                  NAME_FONT.of(s.langSetting), 18);
            t->align = eng::Align::Center;
            t->height = 24;
            t->color = {0.9f, 0.85f, 0.7f, 1};
            t->name = "note" + std::to_string(k + 1);
            names_[k] = t;
        }
        // Added above the box, so once it is visible a tap on the score picks it up and doesn't
        // reach boxTouch.
        score_ = objectAt(g, "score_1", 160, 225, 120, 70);
        pickItem(score_, kScore, "word_stage11_11");
        score_->visible = open && s.item_flag[kScore] == 0;
    }

    void boxTouch(double x, double y) {
        auto& s = st();
        // Once the box is open its dials no longer turn, and a tap gives a line that depends on
        // whether the score is still inside.
        if (step(4) == 1) {
            say(s.item_flag[kScore] == 0 ? "word_stage11_10_2" : "word_stage11_10_3");
            return;
        }
        if (x < 80 || x > 240 || y < 250 || y > 290) {
            say("word_stage11_10_1");
            return;
        }
        // The four dials are 40 wide, from x 80 to 240, so a touch at x 150 turns the second.
        // After B (7) a dial returns to C (1).
        const size_t k = x <= 120 ? 0 : (x <= 160 ? 1 : (x <= 200 ? 2 : 3));
        dials_[k] = dials_[k] % 7 + 1;
        const int names = lang(s) == "ja" ? 1 : 0;
        names_[k]->text = kNoteNames[names][dials_[k] - 1];
        // Checked after each turn, without a button. From the start the code takes 2, 3, 5 and 6
        // taps, and the box opens on the last of them.
        if (dials_ != kBoxCode) return;
        game.playSounds(lockSE, "SE");
        step(4) = 1;
        say("word_stage11_10_2");
        box_->setSequence("2");
        game.store->SAVE_STEP(4);
        score_->visible = s.item_flag[kScore] == 0;
    }

    int middle_line_ = 0;
    std::array<int, 4> dials_{};
    std::array<std::shared_ptr<eng::Text>, 4> names_;
    std::shared_ptr<eng::Image> slot_, score_;
    std::shared_ptr<eng::Sprite> lift_, box_;
    std::shared_ptr<eng::DisplayObject> tint_;
};

// ---- view 3: the exit door ----------------------------------------------------------------

class View3 : public RoomView {
  public:
    explicit View3(Game& g) : RoomView(g, kRoom, 3) {}

  protected:
    void build() override {
        hotspot(view(), {120, 260, 141, 411}, [this] {
            exitDoor();
            return Touch::Acted;
        });
        // The door's picture carries words, one per language.
        auto bg = eng::newImage(&view(), "stage11/img/bg/bg_3_1_" + lang(st()) + ".jpg", 320, 321);
        bg->anchor_x = bg->anchor_y = 0;
        bg->y = 90;
        lightOverlays(view(), false, true);
    }
};

}  // namespace

// Makes the three scenes known by name; each view object is created when its scene is asked for,
// which is why the views can read the saved steps as they build.
void registerStage11(Game& g) {
    g.registerScene("stage11.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene("stage11.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
    g.registerScene("stage11.view3", [](Game& gm) { return std::make_unique<View3>(gm); });
}

}  // namespace ostrel::rooms
