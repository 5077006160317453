// Room 4, the kitchen: the ring (the kitchen and its door back into the dining room), the
// cupboard with its two-button lock, the stove with the pot, and the recipe book.
#include "game/rooms/stage4/kitchen.h"

#include "game/frame/overlay.h"
#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

using namespace kitchen;

// The only way in is the dining room's panel door.
bool throughPassage(const GameState& s) { return s.old_scene_ID == "stage3.view3"; }

class View1 : public RoomView {
  public:
    explicit View1(Game& g) : RoomView(g, 4, 1) {}

  protected:
    // Arriving through the passage saves the room and form as well; any other origin, such as one
    // of the kitchen's close-ups, saves the view alone.
    SaveParts entrySaves() const override {
        if (throughPassage(game.state)) return {SavePart::RoomAndForm, SavePart::View};
        return {SavePart::View};
    }

    void build() override {
        auto& g = view();
        // Made bottom first: where spots overlap, the one listed first in the table lies on top.
        struct Spot {
            Area area;
            const char* scene;
        };
        static const Spot kSpots[] = {
            {{0, 70, 185, 415}, "stage4.view3"},     // cupboard
            {{50, 110, 150, 270}, "stage4.view4"},   // stove and pot
            {{105, 205, 150, 230}, "stage4.view5"},  // water and scale
            {{60, 160, 260, 380}, "stage4.view6"},   // recipe book
            {{260, 320, 90, 230}, "stage4.view7"},   // plate and cage
        };
        // Walking backwards puts the first entry on top: the stove and the water overlap at x 105
        // to 110, y 150 to 230, and a tap there opens stage4.view4. The index is signed so that
        // the loop can end at -1.
        for (int i = static_cast<int>(std::size(kSpots)) - 1; i >= 0; --i) {
            const std::string to = kSpots[i].scene;
            hotspot(g, kSpots[i].area, [this, to] {
                game.changeScene(to, eng::Effect::None, 0);
                return Touch::Acted;
            });
        }
        background(g);
        object(g, "bottle_1", 130, 180, 20, 40)->visible = st().item_flag[kBottleItem] == kOnScale;
        object(g, "fire_1", 60, 210, 50, 50)->visible = step(kPot) >= kFireOn;
    }

    void entered() override {
        // Covers a passage that did not say where it came from: the way in shows the header again.
        if (throughPassage(st())) {
            game.visible_header(true);
            game.visible_leftBtn_rightBtn(true, true);
        }
    }
};

// The cupboard: sub-view 1 closed, 2 open. Its lock counts presses: lower, upper, upper,
// lower, lower.
class Cupboard : public RoomView {
  public:
    explicit Cupboard(Game& g) : RoomView(g, 4, 3, ViewKind::CloseUp) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& closed = sub(1);
        hotspot(closed, {60, 260, 155, 335}, [this] {
            if (!unlocked()) {
                game.playSounds(gatyaSE, "SE");
                say("word_stage4_1");
            } else {
                game.playSounds(closeSE, "SE");
                showSub(2);
            }
            return Touch::Acted;
        });
        background(closed, 1);
        // The upper button only carries c_ from 1 to 2 and from 2 to 3; at any other count it
        // throws the sequence away. The right order runs 0, 1, 2, 3, 4, and the fifth press
        // unlocks.
        lockButton(closed, 194, false, [this] { c_ = (c_ == 1 || c_ == 2) ? c_ + 1 : 0; });
        lockButton(closed, 294, true, [this] {
            if (c_ == 4) {
                say("word_stage4_2_1");
                game.playSounds(lockSE, "SE");
                step(kCupboard) = 1;
                game.store->SAVE_STEP(kCupboard);
            } else {
                // A wrong press here goes back to 1, not 0, because it can itself be the first
                // press of a new try: lower, upper, lower leaves c_ at 1, and upper, upper, lower,
                // lower then opens the lock.
                c_ = c_ == 3 ? 4 : 1;
            }
        });

        auto& open = sub(2);
        hotspot(open, {0, 80, 160, 400}, [this] {
            game.playSounds(closeSE, "SE");
            showSub(1);
            return Touch::Acted;
        });
        background(open, 2);
    }

    void entered() override {
        auto garlic = object(sub(2), "garlic_1", 130, 260, 60, 60);
        garlic->visible = st().item_flag[kGarlic] == 0;
        // The handler holds the picture weakly, so it does not keep it alive by itself; should the
        // picture be gone, the garlic is still taken and only the hiding is skipped.
        std::weak_ptr<eng::Image> w = garlic;
        onTap(garlic, [this, w] {
            if (st().chara_flag != 1) {  // only the settled form 1 takes it
                say("word_stage4_3_2");
                return Touch::Acted;
            }
            if (auto p = w.lock()) p->visible = false;
            game.getItem(kGarlic);
            say("word_stage4_3_1");
            return Touch::Acted;
        });
    }

  private:
    bool unlocked() { return step(kCupboard) == 1; }

    // The lock is tested at each release, not when the button is made, so once the fifth press has
    // set the step, both buttons go over to the unlocked line without a rebuild.
    void lockButton(eng::Group& g, double y, bool upside_down, std::function<void()> press) {
        auto s = eng::ButtonSpec::picture(picture("directionBtn_off.png"),
                                          picture("directionBtn_on.png"), 50, 50,
                                          upside_down ? "lockDown" : "lockUp");
        auto b = eng::Button::make(engine(), &g, s, 225, y);
        if (upside_down) b->rotation = 180;
        b->on_release = [this, press = std::move(press)](eng::Button&) {
            if (unlocked())
                say("word_stage4_2_2");
            else
                press();
        };
    }

    // Progress through the lock sequence, 0 to 4. It is not saved, so a new Cupboard starts again
    // from the first press.
    int c_ = 0;
};

// The stove: the pot's pictures follow step[4][1] and the items put in.
class Stove : public RoomView {
  public:
    explicit Stove(Game& g) : RoomView(g, 4, 4, ViewKind::CloseUp) {}

  protected:
    void build() override {
        auto& g = view();
        hotspot(g, {90, 230, 150, 290}, [this] {
            pot();
            return Touch::Acted;
        });
        hotspot(g, {80, 140, 320, 380}, [this] {
            knob();
            return Touch::Acted;
        });
        hotspot(g, {260, 320, 120, 180}, saying("word_stage3_6"));
        background(g);

        // A copy taken once for the first drawing. Later changes of the step do not reach the
        // pictures by themselves, so knob() and pot() set the visible flags along with it.
        const int s = pot_step();
        inPot(wine_ = object(g, "wine", 0, 0, 150, 80), s >= kWineIn);
        inPot(extract_ = object(g, "extract_2", 0, 0, 150, 80), s >= kExtractReady);
        inPot(bone_ = object(g, "bone_2", 0, 0, 150, 80), st().item_flag[kBone] == 2);
        inPot(garlic_ = object(g, "garlic_2", 0, 0, 150, 80), st().item_flag[kGarlic] == 2);

        flame_ = object(g, "fire_2", 80, 240, 160, 90);
        flame_->visible = s >= kFireOn;
        onTap(flame_, saying("word_stage4_7"));

        const bool bottle_here = st().item_flag[kExtract] == 0;
        bottle_ = object(g, "bottle_extract", 40, 250, 60, 60);
        bottle_->visible = bottle_here;
        // filled_ is assigned further down, but this runs on a tap, after build() is through. Both
        // pictures must go together, or a full bottle would stay behind.
        onTap(bottle_, [this] {
            if (pot_step() < kExtractReady) {
                say("word_stage4_4_1");
                return Touch::Acted;
            }
            say("word_stage4_4_2");
            bottle_->visible = filled_->visible = false;
            game.getItem(kExtract);
            return Touch::Acted;
        });
        // The filled bottle is drawn only while the extract is still there to take.
        filled_ = object(g, "extract", 40, 250, 60, 60);
        filled_->visible = bottle_here && s >= kExtractReady;
    }

  private:
    int& pot_step() { return step(kPot); }

    // Takes half of 150 by 80 off the point (160, 200), which gives x 85 and y 160, so the zero
    // position passed to object() does not matter.
    static void inPot(const std::shared_ptr<eng::Image>& pic, bool shown) {
        pic->x = 160 - 75;
        pic->y = 200 - 40;
        pic->visible = shown;
    }

    // Lights the fire only at step 2; before that the wine is missing, and from 3 on the fire is
    // already lit.
    void knob() {
        int& s = pot_step();
        if (s < kWineIn) {
            say("word_stage4_6_1");
        } else if (s == kWineIn) {
            say("word_stage4_6_2");
            game.playSounds(fireSE, "SE");
            flame_->visible = true;
            s = kFireOn;
            game.store->SAVE_STEP(kPot);
        } else {
            say("word_stage4_2_2");
        }
    }

    // The tests that use an item come before the plain lines for the same step, which would
    // otherwise hide them. The text is collected and opened once at the end, so a later part can
    // still change it. Garlic or bone offered at step 2 is kept, since both need the fire.
    void pot() {
        int& s = pot_step();
        std::string line;
        if (s == 0) {
            line = game.getString("word_stage4_5_1");
        } else if (s == kRecipeRead && holding(kWine)) {
            line = game.getString("word_stage4_5_2");
            game.playSounds(sosoguSE, "SE");
            wine_->visible = true;
            s = kWineIn;
            game.store->SAVE_STEP(kPot);
            // The second pour, here or on the dining room's powder, uses the wine up.
            if (st().step[3][4] == 1) {
                line += "\n" + game.getString("word_lost_wine");
                game.lostItem(kWine, 2);
            }
        } else if (s == kFireOn && holding(kGarlic)) {
            line = game.getString("word_stage4_5_3");
            game.playSounds(botyaSE, "SE");
            garlic_->visible = true;
            game.lostItem(kGarlic, 2);
        } else if (s == kFireOn && holding(kBone)) {
            line = game.getString("word_stage4_5_4");
            game.playSounds(botyaSE, "SE");
            bone_->visible = true;
            // Wine can still be held here because the first pour leaves it with the player while
            // step[3][4] is not 1.
            game.lostItem(kBone, 2);
        } else if (s >= kWineIn && holding(kWine)) {
            line = game.getString("word_stage4_5_7");
        } else if (s == kWineIn || s == kFireOn) {
            line = game.getString("word_stage4_5_8");
        } else if (s == kExtractReady) {
            line = game.getString("word_stage4_5_9");
        } else {
            // With steps 0, 2, 3 and 4 answered above, this is left for step 1 without the wine in
            // hand.
            line = game.getString("word_stage4_5_5");
        }
        // The second of garlic and bone finishes the cooking at once.
        if (s == kFireOn && st().item_flag[kGarlic] == 2 && st().item_flag[kBone] == 2) {
            line = game.getString("word_stage4_5_6");
            game.playSounds(getSE, "SE");
            extract_->visible = true;
            filled_->visible = bottle_->visible;
            s = kExtractReady;
            game.store->SAVE_STEP(kPot);
        }
        game.wordOpen(line, 1);
    }

    std::shared_ptr<eng::Image> wine_, extract_, bone_, garlic_, flame_, bottle_, filled_;
};

// The recipe: sub-view 1 the shelf, 2 the book on the table, 3 a page.
class Recipe : public RoomView {
  public:
    explicit Recipe(Game& g) : RoomView(g, 4, 6, ViewKind::CloseUp) {}

  protected:
    bool hasSubViews() const override { return true; }
    static constexpr int kLastPage = 4;

    void build() override {
        auto& shelf = sub(1);
        hotspot(shelf, {0, 280, 115, 385}, [this] {
            showSub(2);
            return Touch::Acted;
        });
        background(shelf, 1);

        auto& table = sub(2);
        hotspot(table, {220, 320, 115, 385}, [this] {
            showSub(1);
            return Touch::Acted;
        });
        hotspot(table, {110, 170, 290, 360}, [this] {
            game.playSounds(paperSE, "SE");
            // The page is reset and its text set before sub-view 3 comes up, so text from an
            // earlier reading does not show. The character hidden here must be shown again on both
            // ways out, turnPage() and onDown().
            page_ = 0;
            showPage();
            showSub(3);
            game.visible_chara(false);
            return Touch::Acted;
        });
        background(table, 2);

        auto& page = sub(3);
        background(page, 3);
        text_ = eng::newText(&page, game.getString("word0"), 30, 130, 260, 270,
                             NAME_FONT.of(st().langSetting), SIZE_FONT[4]);
        text_->anchor_x = text_->anchor_y = 0;
        text_->color = {0.17f, 0.11f, 0.08f, 1};
        text_->name = "page";
        onTap(text_, [this] {
            turnPage();
            return Touch::Acted;
        });
    }

    void entered() override {
        // The character stays out of the way of a page, also when a form change brings her back.
        onEnterFrame([this](double) {
            const int form = st().chara_flag;
            if (shownSub() == 3 && (form == 1 || form == 2) && game.chara()->visible)
                game.visible_chara(false);
        });
    }

    // From a page, down leads back to the book on the table instead of to the base class's
    // handling. It leaves the pot's step alone, so a first reading cut short does not count as
    // read.
    void onDown() override {
        if (shownSub() != 3) {
            RoomView::onDown();
            return;
        }
        page_ = 0;
        showSub(2);
        game.visible_chara(true);
    }

  private:
    void showPage() { text_->setText(game.getString(keyOf("book_stage4_", page_))); }

    // Pages run from 0 to 4: from the first page four taps turn, and the fifth closes the book and
    // counts the recipe as read.
    void turnPage() {
        game.playSounds(paperSE, "SE");
        if (page_ < kLastPage) {
            ++page_;
            showPage();
            return;
        }
        say("word_stage4_8");
        page_ = 0;
        showSub(2);
        int& s = step(kPot);
        // Only step 0 moves on; reading again with the fire lit must not set the pot from 3 back
        // to 1.
        if (s == 0) {
            s = kRecipeRead;
            game.store->SAVE_STEP(kPot);
        }
        game.visible_chara(true);
    }

    int page_ = 0;
    std::shared_ptr<eng::Text> text_;
};

}  // namespace

// The ids must match the scene names in View1's table. Each factory call makes a new view, so
// unsaved members such as c_ and page_ start at 0.
void registerStage4(Game& g) {
    g.registerScene("stage4.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    registerDoorView(g, 4, 2);
    g.registerScene("stage4.view3", [](Game& gm) { return std::make_unique<Cupboard>(gm); });
    g.registerScene("stage4.view4", [](Game& gm) { return std::make_unique<Stove>(gm); });
    g.registerScene("stage4.view6", [](Game& gm) { return std::make_unique<Recipe>(gm); });
    kitchen::registerWaterAndPlate(g);
}

}  // namespace ostrel::rooms
