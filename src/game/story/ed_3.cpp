// Ending 3, "ED.ed_3": the lock held and the master lies bound; in play she has one last
// choice, what to give him. The right thing leads on to ending 4; anything else costs hearts,
// and when they are gone he breaks free.
#include <algorithm>
#include <memory>

#include "game/story/endings.h"

namespace ostrel::story {

namespace {

constexpr int kChoicePage = 19;
constexpr int kCure = 36;  // the drug mixed with the extract
constexpr int kPoem = 39;  // costs two hearts
constexpr int kHearts = 3;

std::string heartName(int n) { return "heart " + std::to_string(n); }

struct Choice {
    int lives = kHearts;
};

void build(StoryPlayer& p) {
    p.picture(7)->on_touch = [&p](eng::TouchEvent& ev) {
        // Only in play, and only while the choice is open.
        if (ev.phase == eng::Phase::Ended && p.page() == kChoicePage && p.reviewFlag() == 1)
            p.nextPage();
        return true;
    };
    for (int n = 1; n <= kHearts; ++n) {
        auto heart = eng::newImage(&p.layer(), "ED/img/heart.png", 40, 40);
        heart->x = 45.0 * n;
        heart->y = 30;
        heart->alpha = 0;
        p.add(heartName(n), heart);
    }
    // Frame 1 four times, then 2 to 13: the blood gathers before it runs.
    std::vector<int> frames = {1, 1, 1};
    for (int f : framesUpTo(13)) frames.push_back(f);
    auto blood = newSheetSprite(&p.layer(), {"ED/img/blood.png", 104, 280, 13, 13, frames, 1000});
    blood->x = 160;
    blood->y = 340;
    blood->alpha = 0;
    blood->on_end = [&p](eng::Sprite&) { p.nextPage(); };
    p.add("blood", blood);
}

void openChoice(StoryPlayer& p) {
    if (p.reviewFlag() == 0) {
        // A replay has no choice: the close text at once.
        p.setPage(20);
        p.setPageText("ED3_text_15");
        p.fadeInText(0);
        return;
    }
    p.game.visible_itemBtn(true);
    for (int n = 1; n <= kHearts; ++n) p.object(heartName(n))->alpha = 1;
}

void shake(StoryPlayer& p) {
    auto all = p.viewPtr();
    p.tween(all, {.x = -10.0}, 80);
    p.tween(all, {.x = 10.0}, 160, 80);
    p.tween(all, {.x = 0.0}, 80, 240);
}

// The touch on picture 7 with the item selected; items and the selection stay as they are.
void judge(StoryPlayer& p, Choice& c) {
    const int item = p.game.state.itemSelect_flag;
    if (item == kCure) {
        p.game.visible_itemBtn(false);
        for (int n = 1; n <= kHearts; ++n) p.object(heartName(n))->visible = false;
        p.game.changeScene("ED.ed_4", eng::Effect::Fade, 500, {{"old_scene_ID", "ED.ed_3"}});
        return;
    }
    c.lives -= item == kPoem ? 2 : 1;
    p.game.playSounds(damageSE, "SE");
    shake(p);
    for (int n = std::max(c.lives + 1, 1); n <= kHearts; ++n)
        p.object(heartName(n))->visible = false;
    if (c.lives > 0) {
        p.setPage(kChoicePage);
        p.game.setWordFlag("");
        p.game.wordOpen(
            item == kPoem ? p.game.getString("ED3_text_16") : p.game.getString("ED3_text_14"), 1);
        return;
    }
    p.game.visible_itemBtn(false);
    p.setPageText(item == kPoem ? "ED3_text_17" : "ED3_text_15");
    p.fadeInText(0);
}

}  // namespace

StoryScript ending3Script() {
    StoryScript s = knifeEnding(
        storyID_ED3, {"ED/img/bg_3_6.jpg", "ED/img/bg_3_7.jpg", "ED/img/bg_3_8.jpg"}, build);
    auto choice = std::make_shared<Choice>();
    append(s.pages, boundPages());
    append(s.pages,
           {
               silentPage(openChoice),                                       // 19
               silentPage([choice](StoryPlayer& p) { judge(p, *choice); }),  // 20
               textPage("ED3_text_9", 3000,
                        [](StoryPlayer& p) {
                            p.tween(p.picture(7), {.alpha = 0.0}, 1000);
                            p.tween(p.picture(8), {.alpha = 1.0}, 1000, 1500);
                            p.game.playSounds(wingSE, "SE");
                        }),
               textPage("ED3_text_10"), textPage("ED3_text_11"),
               silentPage([](StoryPlayer& p) {  // 24
                   p.tween(p.picture(8), {.alpha = 0.0}, 1000, 0, [&p] {
                       auto blood = p.object<eng::Sprite>("blood");
                       blood->alpha = 1;
                       blood->play();
                   });
               }),
               textPage("ED3_text_12", 1000),  // 25
               textPage("ED3_text_13"), silentPage([](StoryPlayer& p) {
                   p.tween(p.object("blood"), {.alpha = 0.0}, 1000);
                   showTitle(p, 1000);
                   p.game.playSounds(waraiSE, "SE");
               }),
               hintPage("ED_hint_3"),  // 28
           });
    return s;
}

}  // namespace ostrel::story
