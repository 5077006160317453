// Room 2, the bookshelves: four readable books (one leaves memo 2, one shows another of our
// apps), a shelf of seven books to push in that brings key 1 down on a lift, and the exit door.
#include <array>
#include <vector>

#include "game/frame/sound.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

// step[2][1]: 1 once book 2 was read to its end. step[2][2]: 1 once the shelf is solved.
constexpr int kBookRead = 1, kShelfSolved = 1;

// The last page of books 1..4 (index 0 unused).
constexpr std::array<int, 5> kLastPage{0, 3, 5, 6, 4};

class View1 : public RoomView {
  public:
    explicit View1(Game& g) : RoomView(g, 2, 1) {}

  protected:
    bool hasSubViews() const override { return true; }

    void build() override {
        auto& shelf = sub(1);
        // The low shelf holds books 1, 2 and 4 from left to right; book 3 lies in the corner.
        hotspotAt(shelf, {70, 190, 280, 340}, [this](double x, double) {
            openBook(x <= 105 ? 1 : x >= 145 ? 4 : 2);
            return Touch::Acted;
        });
        hotspot(shelf, {0, 60, 290, 340}, [this] {
            openBook(3);
            return Touch::Acted;
        });
        background(shelf, 1);
        memo_ = object(shelf, "_notebook", 90, 320, 40, 40);
        memoSpot(memo_, 2);
        memo_->visible = memo_->visible && step(1) == kBookRead;

        background(sub(2), 2);
    }

    void entered() override {
        page_ = eng::newText(&sub(2), game.getString("word0"), 30, 130, 260, 270,
                             NAME_FONT.of(st().langSetting), SIZE_FONT[4]);
        page_->name = "page text";
        page_->anchor_x = page_->anchor_y = 0;
        page_->color = {0.17f, 0.11f, 0.08f, 1};  // ink on the paper of the open book
        onTap(page_, [this] {
            turnPage();
            return Touch::Acted;
        });
    }

    void onDown() override {
        game.playSounds(paperSE, "SE");
        closeBook();
    }

  private:
    void showPage() {
        const std::string key =
            "book_stage2_" + std::to_string(book_) + "_" + std::to_string(page_no_);
        page_->setText(game.getString(key));
    }

    void openBook(int b) {
        game.playSounds(paperSE, "SE");
        book_ = b;
        page_no_ = 0;
        openSub(2);
        game.visible_chara(false);
        showPage();
    }

    void closeBook() {
        book_ = page_no_ = 0;
        closeSub();
        game.visible_chara(true);
    }

    void turnPage() {
        game.playSounds(paperSE, "SE");
        if (page_no_ < kLastPage[static_cast<size_t>(book_)]) {
            ++page_no_;
            showPage();
            return;
        }
        switch (book_) {
            case 1:
                say("word_stage2_3_1");
                break;
            case 2:
                endBookTwo();
                break;
            case 3:
                offerApp();
                break;
            case 4:
                say("word_stage2_3_3");
                break;
        }
        closeBook();
    }

    void endBookTwo() {
        if (st().notebook_flag[2] != 0 || step(1) != 0) return;
        step(1) = kBookRead;
        say("word_stage2_3_2");
        memo_->visible = true;
        game.store->SAVE_STEP(1);
    }

    void offerApp() {
        // The answer needs nothing of the view, which may be gone by then.
        Game& g = game;
        rooms::confirm(g, "alert_app", [&g] { g.openStorePage(g.options.more_apps_page); });
    }

    std::shared_ptr<eng::Image> memo_;
    std::shared_ptr<eng::Text> page_;
    int book_ = 0, page_no_ = 0;
};

// What pressing each shelf book does: the books it pushes out, then those it pushes in.
struct Press {
    std::vector<int> out, in;
};
const std::array<Press, 8> kPress{{
    {},
    {{2, 5}, {1, 4}},
    {{3}, {2, 5}},
    {{1, 6}, {3, 7}},
    {{}, {4, 6}},
    {{4, 7}, {5, 2, 6}},
    {{2, 3}, {6, 1}},
    {{4, 6}, {7, 2}},
}};
// Top-left corners of shelf books 1..7.
constexpr std::array<std::array<double, 2>, 8> kBookAt{
    {{0, 0}, {120, 160}, {190, 190}, {80, 220}, {210, 250}, {105, 280}, {190, 310}, {80, 340}}};

class View2 : public RoomView {
  public:
    explicit View2(Game& g) : RoomView(g, 2, 2) {}

  protected:
    void build() override {
        auto& g = view();
        // The shelf's own picture answers at its edges; only this view's background takes touches.
        onTapAt(background(g), [this](double x, double) {
            if (x >= 70 && x <= 250) return Touch::Pass;
            say("word_stage2_2");
            return Touch::Acted;
        });
        if (step(2) != 0) return;
        for (int i = 1; i <= 7; ++i) {
            auto& at = kBookAt[static_cast<size_t>(i)];
            auto b = object(g, "out_book_" + std::to_string(i), at[0], at[1], 40, 40);
            onTap(b, [this, i] {
                press(i);
                return Touch::Acted;
            });
            books_[static_cast<size_t>(i)] = b;
        }
    }

    void entered() override {
        lift_ = object(view(), "lift", 0, -160, 320, 321);
        key_ = eng::newImage(&view(), "img/item/key.png", 30, 30);
        key_->name = "key";
        key_->x = 160;
        key_->y = 20;
        pickKey(key_, keyID_warehouse, "word_stage2_1");
        if (step(2) == kShelfSolved && st().key_flag[keyID_warehouse] == 0) startLift();
    }

  private:
    void press(int i) {
        game.playSounds(hikizuri2SE, "SE");
        const Press& p = kPress[static_cast<size_t>(i)];
        for (int o : p.out) books_[static_cast<size_t>(o)]->visible = true;
        for (int n : p.in) books_[static_cast<size_t>(n)]->visible = false;
        for (int k = 1; k <= 7; ++k)
            if (books_[static_cast<size_t>(k)]->visible) return;
        startLift();
        step(2) = kShelfSolved;
        game.store->SAVE_STEP(2);
    }

    void startLift() {
        game.playSounds(getSE, "SE");
        anim(lift_, eng::TweenTo{.y = 90}, 1400);
        anim(key_, eng::TweenTo{.y = 270}, 1400);
    }

    std::array<std::shared_ptr<eng::Image>, 8> books_;
    std::shared_ptr<eng::Image> lift_, key_;
};

}  // namespace

void registerStage2(Game& g) {
    g.registerScene("stage2.view1", [](Game& gm) { return std::make_unique<View1>(gm); });
    g.registerScene("stage2.view2", [](Game& gm) { return std::make_unique<View2>(gm); });
    registerDoorView(g, 2, 3);
}

}  // namespace ostrel::rooms
