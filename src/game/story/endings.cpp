// The endings' shared trunk: the master strikes, she strikes back, the night form leaves her;
// with the knife she fights on (pages 8 to 10), and where the lock holds, the master is bound.
#include "game/story/endings.h"

namespace ostrel::story {

// Makes the pages that the endings have in common and joins them into scripts. Pages and pictures
// are known by their position, counted from 1, so the order of the lists matters: trunkOpening
// gives pages 1 to 6, trunkKnife 7 to 10 and boundPages 11 to 18, and an added entry shifts the
// numbers the endings rely on. The actions stored in the pages run later, when the player reaches
// them, and find their pictures by number.
Page textPage(std::string key, double delay, PageAction action, int fill) {
    Page pg;
    pg.text = std::move(key);
    pg.text_delay = delay;
    pg.fill = fill;
    pg.action = std::move(action);
    return pg;
}

Page hintPage(std::string key) {
    Page pg;
    pg.text = std::move(key);
    pg.fade_ms = 1000;
    pg.fill = 0;
    pg.prefix = "\n\n\n\n\n\n";  // below the title line, which stays
    return pg;
}

Page silentPage(PageAction action) {
    Page pg;
    pg.action = std::move(action);
    return pg;
}

void showTitle(StoryPlayer& p, double delay) {
    p.tween(p.title, {.alpha = 1.0}, 1000, delay);
    p.tween(p.overlay, {.alpha = 1.0}, 1000, delay);
    // Runs at once, not when the fades end: with ending 2's delay of 3000 the ending is marked
    // 4000 before the title is fully up.
    p.markSeen();
}

StoryScript endingBase(int story_id, std::vector<Picture> pictures) {
    StoryScript s;
    s.story_id = story_id;
    s.ending = true;
    // The id's number becomes part of the text key, so an id of 2 reads "story_ED2".
    s.title_key = "story_ED" + std::to_string(story_id);
    s.pictures = std::move(pictures);
    return s;
}

// Number 4 differs by ending: here it is the knife, while ending 1 appends its own picture in that
// place.
std::vector<Picture> trunkPictures(bool knife) {
    std::vector<Picture> p = {"ED/img/bg_1_1.jpg", "ED/img/bg_1_2.png", "ED/img/bg_1_3.png"};
    if (knife) {
        p.emplace_back("ED/img/bg_2_4.png");
        p.emplace_back("ED/img/bg_2_5.png");
    }
    return p;
}

std::vector<Page> trunkOpening(int story_id) {
    const bool first = story_id == storyID_ED1;
    return {
        textPage("ED1_text_1", 5500,
                 [](StoryPlayer& p) {
                     // Ends at 2000 + 3000 = 5000, 500 before the first text.
                     p.tween(p.picture(1), {.alpha = 1.0}, 3000, 2000);
                     p.game.playSounds(damageSE, "SE", 2);
                 }),
        textPage("ED1_text_2"),
        textPage("ED1_text_3", 700,
                 [](StoryPlayer& p) {
                     p.picture(1)->visible = false;
                     p.pop(p.picture(2));
                     p.game.playSounds(damageSE, "SE");
                 }),
        textPage("ED1_text_4", 1000,
                 [](StoryPlayer& p) { p.tween(p.picture(3), {.alpha = 1.0}, 500); }),
        textPage(first ? "ED1_text_5" : "ED2_text_1", 0, {}, 2),
        textPage("ED1_text_6"),
    };
}

void trunkFadeOut(StoryPlayer& p, std::function<void()> done) {
    // The night form leaves her; memory only, never saved. A replay from the title leaves the
    // game under way as it was: its form may be one the room it was saved in does not allow.
    if (p.reviewFlag() == 1) p.game.state.chara_flag = 1;
    p.game.playSounds(wingSE, "SE");
    p.tween(p.picture(2), {.alpha = 0.0}, 3000);
    // Both fades last 3000, and `done` hangs on just one of them so that it runs once, when both
    // are over.
    p.tween(p.picture(3), {.alpha = 0.0}, 3000, 0, std::move(done));
}

// Page 7's text is held by kOnCue and appears only through the fadeInText call that follows the
// fade; without that call the page would stay empty.
std::vector<Page> trunkKnife() {
    return {
        textPage("ED2_text_2", kOnCue,
                 [](StoryPlayer& p) { trunkFadeOut(p, [&p] { p.fadeInText(0); }); }),
        textPage("ED2_text_3", 700,
                 [](StoryPlayer& p) {
                     auto knife = p.picture(4);
                     knife->x = eng::Engine::kWidth;
                     p.tween(knife, {.x = 160.0, .alpha = 1.0}, 200);
                     p.game.playSounds(getSE, "SE");
                 }),
        textPage("ED2_text_4", 900,
                 [](StoryPlayer& p) {
                     p.pop(p.picture(5));
                     p.game.playSounds(damageSE, "SE");
                 }),
        textPage("ED2_text_5"),
    };
}

// Gives ten pages and five pictures before the caller's own, so the first entry of `more` is
// picture 6. Page actions added by the caller start at page 11.
StoryScript knifeEnding(int story_id, const std::vector<Picture>& more, PageAction build) {
    auto pictures = trunkPictures(true);
    for (const Picture& pic : more) pictures.push_back(pic);
    StoryScript s = endingBase(story_id, std::move(pictures));
    s.build = std::move(build);
    s.pages = trunkOpening(story_id);
    append(s.pages, trunkKnife());
    return s;
}

void pictureSixFalls(StoryPlayer& p) {
    p.picture(4)->visible = false;
    p.picture(5)->visible = false;
    auto fallen = p.picture(6);
    fallen->xscale = fallen->yscale = 1.2;
    p.tween(fallen, {.alpha = 1.0, .xscale = 1.0, .yscale = 1.0}, 500);
    p.game.playSounds(downSE, "SE");
}

// Needs pictures 6 and 7 from the caller's list and has to follow knifeEnding's pages directly,
// since ending 3's choice page and ending 4's entry page count on 18 pages up to here.
std::vector<Page> boundPages() {
    return {
        textPage("ED3_text_1", 1000, pictureSixFalls),  // 11
        textPage("ED3_text_2"),
        textPage("ED3_text_3"),
        textPage("ED3_text_4"),
        textPage("ED3_text_5", 0, sound(himeiSE)),  // 15
        textPage("ED3_text_6", 2500,
                 [](StoryPlayer& p) {
                     p.tween(p.picture(6), {.alpha = 0.0}, 1000);
                     // Waits for picture 6 to be gone, then is complete at 2000, before the text
                     // at 2500.
                     p.tween(p.picture(7), {.alpha = 1.0}, 1000, 1000);
                 }),
        textPage("ED3_text_7"),
        textPage("ED3_text_8"),  // 18
    };
}

// Takes its list by value, so the pages can be moved out of it; their order is kept.
void append(std::vector<Page>& to, std::vector<Page> pages) {
    for (auto& pg : pages) to.push_back(std::move(pg));
}

}  // namespace ostrel::story
