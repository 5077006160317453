// Room 3, close-ups of the table: its end (rose, memo 5, fruit, eye socket, wine on a faint
// text), the fire spot with the glass of powder and the pan, and the soup pot.
#include "game/frame/sound.h"
#include "game/rooms/stage3/room.h"

namespace ostrel::rooms::stage3 {

namespace {

// "stage3.view5": the table's end; looking up (2) and looking down (3).
class TableEnd : public CloseUp {
  public:
    explicit TableEnd(Game& g) : CloseUp(g, 5) {}

  protected:
    // Pictures and spots are stacked in the order they are made, the latest on top, so the order
    // below decides which one gets a touch.
    void build() override {
        auto& g = sub(1);
        // An Area reads left, right, top, bottom: this one covers x 120 to 200 and y 90 to 170.
        hotspot(g, {120, 200, 90, 170}, [this] {
            showSub(2);
            return Touch::Acted;
        });
        hotspot(g, {0, 320, 350, 410}, [this] {
            showSub(3);
            return Touch::Acted;
        });
        line(g, {190, 290, 240, 320}, "word_stage3_8_1");
        line(g, {30, 110, 185, 315}, "word_stage3_8_2");
        line(g, {200, 250, 250, 300}, "word_stage3_6");  // under the fruit, once it is moved
        background(g, 1);
        // The fruit covers x 200 to 260 and y 240 to 300. A touch at (225, 275) therefore meets
        // the fruit first; with the fruit moved away it gets the third line above, not the first,
        // since the third was laid later over the same point.
        fruit_ = object(g, "fruit_1", 200, 240, 60, 60);
        moved_ = object(g, "fruit_2", 165, 195, 50, 50);
        moved_->visible = false;
        // The two pictures of one fruit: a touch on either puts it in the other place.
        for (auto* from : {&fruit_, &moved_}) {
            // The handler keeps the address of the member, not of a loop copy, so it stays valid
            // as long as the view and can tell the two pictures apart by comparing addresses.
            onTap(*from, [this, from] {
                (*from)->visible = false;
                (from == &fruit_ ? moved_ : fruit_)->visible = true;
                return Touch::Acted;
            });
        }
        memoSpot(object(g, "memo", 130, 290, 60, 60), 5);
        pickItem(object(g, "rose_1", 30, 200, 60, 60), kRose, "word_stage3_7_24");

        auto& up = sub(2);
        line(up, {50, 250, 120, 370}, "word_stage3_8_3");
        line(up, {60, 120, 180, 240}, "word_stage3_8_4");
        hotspot(up, {170, 230, 180, 240}, [this] {
            eyeSocket();
            return Touch::Acted;
        });
        background(up, 2);
        eye_ = object(up, "eye", 170, 180, 60, 60);
        // The socket has no step of its own. The crystal's item flag at 2 is the record that it
        // sits here, and eyeSocket() tests the same value.
        eye_->visible = st().item_flag[kCrystal] == 2;

        auto& down = sub(3);
        background(down, 3);
        // This must be made before the wine, whose picture overlaps it and has to lie on top.
        panel_ = object(down, "pass_2", 45, 240, 230, 80);
        panel_->alpha = revealed() ? 1 : 0.2;
        onTap(panel_, [this] { return touchPanel(); });
        pickItem(object(down, "wine", 90, 245, 120, 90), kWine, "word_stage3_7_25");
    }

  private:
    // The step holds two flags in one number: 1 is the pot's panel alone, 2 this one alone, 3
    // both. With 1 stored, 1 & 2 gives 0 and this panel is still faint.
    bool revealed() { return (step(kPanels) & kEndPanel) != 0; }

    // The handler stores only the pointer, so the key must outlive the view; string literals do.
    void line(eng::Group& g, Area a, const char* key) {
        hotspot(g, a, [this, key] {
            say(key);
            return Touch::Acted;
        });
    }

    // The filled socket is tested first, so the crystal is given up at most once. The picture
    // already exists, hidden, and only has to be shown.
    void eyeSocket() {
        if (st().item_flag[kCrystal] == 2) {
            say("word_stage3_9_1");
        } else if (holding(kCrystal)) {
            game.playSounds(setSE, "SE");
            say("word_stage3_9_2");
            eye_->visible = true;
            game.lostItem(kCrystal, 2);
        } else {
            say("word_stage3_9_3");
        }
    }

    // The text lies under the bottle: it answers only once the wine is taken.
    Touch touchPanel() {
        // Passing leaves the touch to whatever lies below. Any flag but 0 will do, so the panel
        // still answers after the wine has been used up.
        if (st().item_flag[kWine] == 0) return Touch::Pass;
        if (revealed())
            say("word_stage3_12_3");
        else if (revealPanel(kEndPanel, panel_))
            say("word_stage3_12_1");
        else
            say("word_stage3_12_2");
        return Touch::Acted;
    }

    std::shared_ptr<eng::Image> eye_, panel_, fruit_, moved_;
};

// "stage3.view6": the fire spot, the glass of powder and the pan with the insect.
class FireGlass : public CloseUp {
  public:
    explicit FireGlass(Game& g) : CloseUp(g, 6) {}

  protected:
    void build() override {
        auto& g = view();
        hotspot(g, {40, 140, 170, 230}, [this] {
            fireSpot();
            return Touch::Acted;
        });
        hotspot(g, {60, 120, 230, 300}, [this] {
            // The step is read at the touch, not when the spot is built, so the line changes as
            // soon as fireSpot() has lit the fire.
            say(lit() ? "word_stage3_10_4" : "word_stage3_10_2");
            return Touch::Acted;
        });
        hotspot(g, {185, 255, 205, 335}, [this] {
            glass();
            return Touch::Acted;
        });
        background(g);
        lit_text_ = object(g, "light_pass", 0, 90, 180, 200);
        lit_text_->visible = lit();
        powder_ = object(g, "powder", 190, 210, 70, 60);
        wine_glass_ = object(g, "wine_glass", 190, 210, 70, 60);
        // Powder and filled glass share one place, and exactly one of them shows; glass() swaps
        // them when the wine is poured.
        powder_->visible = !poured();
        wine_glass_->visible = poured();
        crystal_ = object(g, "wine_crystal", 190, 210, 70, 60);
        pickItem(crystal_, kCrystal, "word_stage3_7_26");
        // The && keeps the visibility left by pickItem() and adds a second condition. Assigning
        // poured() alone would overrule the first.
        crystal_->visible = crystal_->visible && poured();
        insect_ = object(g, "insect", 80, 360, 60, 30);
        // Made after the insect so that it hides it: the pan spans y 317.5 to 402.5, the insect
        // 360 to 390. Lifted by 100, the pan ends at 302.5 and uncovers it.
        pan_ = object(g, "pan", 22.5, 317.5, 175, 85);
        onTap(pan_, [this] {
            liftPan();
            return Touch::Acted;
        });
    }

  private:
    bool lit() { return step(kFire) == 1; }
    bool poured() { return step(kPoured) == 1; }

    void liftPan() {
        // Each touch raises or lowers the pan, but the insect runs off only at the first lift. It
        // goes from x = 80 to -70, and being 60 wide it ends at -10, wholly off the screen.
        lifted_ = !lifted_;
        pan_->y = lifted_ ? 217.5 : 317.5;
        if (lifted_ && !insect_gone_) {
            insect_gone_ = true;
            anim(insect_, eng::TweenTo{.x = -40 - 30}, 120);  // its centre runs to x = -40
        }
    }

    // The flame is not used up: no lostItem() follows. Saving the step keeps the fire lit, and the
    // table in view 1 shows its light from the same step.
    void fireSpot() {
        if (lit()) {
            say("word_stage3_10_3");
        } else if (holding(kFlame)) {
            game.playSounds(fireSE, "SE");
            say("word_stage3_10_1");
            lit_text_->visible = true;
            step(kFire) = 1;
            game.store->SAVE_STEP(kFire);
        } else {
            say("word_stage3_10_2");
        }
    }

    // The poured state is tested before the wine, so a player still holding the bottle cannot pour
    // here twice.
    void glass() {
        if (poured()) {
            say("word_stage3_11_1");
            return;
        }
        if (!holding(kWine)) {
            say("word_stage3_11_3");
            return;
        }
        game.playSounds(sosoguSE, "SE");
        powder_->visible = false;
        wine_glass_->visible = true;
        // The crystal was hidden at build time because nothing was poured yet. It appears now
        // unless its flag says it was already taken.
        crystal_->visible = st().item_flag[kCrystal] == 0;
        step(kPoured) = 1;
        game.store->SAVE_STEP(kPoured);
        // The kitchen's pot had its share already: this pour is the second and empties the bottle.
        if (st().step[4][1] >= 2) {
            // Both messages are joined into one text, so the loss of the bottle is told in the
            // same window as the pour.
            game.wordOpen(
                game.getString("word_stage3_11_2") + "\n" + game.getString("word_lost_wine"), 1);
            game.lostItem(kWine, 2);
        } else {
            // The bottle stays with the player here, since the kitchen's pot has not had its
            // share.
            say("word_stage3_11_2");
        }
    }

    std::shared_ptr<eng::Image> lit_text_, powder_, wine_glass_, crystal_, insect_, pan_;
    bool lifted_ = false, insect_gone_ = false;
};

// "stage3.view7": the second faint text and the soup pot.
class SoupPot : public CloseUp {
  public:
    explicit SoupPot(Game& g) : CloseUp(g, 7) {}

  protected:
    void build() override {
        auto& g = view();
        hotspot(g, {20, 220, 260, 410}, [this] {
            pot();
            return Touch::Acted;
        });
        // Laid over the pot's spot, which it overlaps from y = 260 to 295: a touch at (150, 280)
        // gets this line and does not open the menu.
        hotspot(g, {115, 175, 235, 295}, saying("word_stage3_14"));
        background(g);
        panel_ = object(g, "pass", 70, 120, 180, 120);
        panel_->alpha = revealed() ? 1 : 0.2;
        onTap(panel_, [this] {
            touchPanel();
            return Touch::Acted;
        });
        soup_ = object(g, "soup", 20, 260, 200, 150);
        soup_->visible = souped();
        // Alpha starts at 0 while the rose is not in the pot, so that roseIntoPot() has something
        // to fade in from.
        soup_->alpha = souped() ? 1 : 0;
        rose_ = object(g, "rose_2", 20, 260, 200, 150);
        // This picture serves only the fade in roseIntoPot(); a pot built with the rose already in
        // it shows the soup alone.
        rose_->visible = false;
    }

  private:
    bool revealed() { return (step(kPanels) & kPotPanel) != 0; }
    bool souped() { return st().item_flag[kRose] == 2; }

    void touchPanel() {
        if (revealed()) {
            // The touch that reveals the text says one line, the next touch a second, and later
            // ones a third. The flag is not saved, so a newly built view starts again at the
            // second.
            say(read_once_ ? "word_stage3_12_4" : "word_stage3_12_3");
            read_once_ = true;
        } else if (revealPanel(kPotPanel, panel_)) {
            say("word_stage3_12_1");
        } else {
            say("word_stage3_12_2");
        }
    }

    void pot() {
        if (souped()) {
            say("word_stage3_13_1");
            return;
        }
        std::vector<std::string> buttons = {game.getString("Cancel"),
                                            game.getString("soupAlert_1")};
        // Answers count from 1: Cancel is 1, eating 2, the rose 3. The rose must stay last, so
        // that leaving it out does not shift the others.
        if (holding(kRose)) buttons.push_back(game.getString("soupAlert_2"));
        // The view's own: a game over or a scene change while it shows closes it unanswered.
        alert("", game.getString("soupAlert"), buttons, [this](const eng::AlertResult& a) {
            // The mask goes before the answer is looked at, so that an alert closed unanswered
            // does not leave it on the screen.
            game.setMaskFlag("");
            game.maskHide();
            if (a.dismissed) return;
            if (a.index == 2)
                eat();
            else if (a.index == 3)
                roseIntoPot();
        });
    }

    // Nothing is stored, so in another form the soup can be tasted again and again.
    void eat() {
        // Only the settled form 1 is poisoned; a change still running is not form 1 yet.
        if (st().chara_flag == 1)
            game.gameOver(3);
        else
            say("word_stage3_13_3");
    }

    // Reached only through button 3, which is offered only if the rose was in hand when the menu
    // opened.
    void roseIntoPot() {
        game.playSounds(getSE, "SE");
        say("word_stage3_13_2");
        soup_->visible = true;
        rose_->visible = true;
        rose_->alpha = 1;
        // The 2 is the value souped() looks for, so the pot counts as finished without waiting for
        // the fade.
        game.lostItem(kRose, 2);
        // Soup and rose get the same timing, so one comes in exactly as the other goes out.
        anim(soup_, eng::TweenTo{.alpha = 1}, 1500, 500);
        anim(rose_, eng::TweenTo{.alpha = 0}, 1500, 500);
    }

    std::shared_ptr<eng::Image> panel_, soup_, rose_;
    bool read_once_ = false;
};

}  // namespace

// The classes are private to this source, so registerStage3() can reach them only through these
// three functions.
std::unique_ptr<GameScene> makeTableEnd(Game& g) { return std::make_unique<TableEnd>(g); }
std::unique_ptr<GameScene> makeFireGlass(Game& g) { return std::make_unique<FireGlass>(g); }
std::unique_ptr<GameScene> makeSoupPot(Game& g) { return std::make_unique<SoupPot>(g); }

}  // namespace ostrel::rooms::stage3
