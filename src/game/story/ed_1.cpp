// Ending 1, "ED.ed_1": she came to the last room empty-handed. When the night form leaves her
// the dark closes over her, and it lifts on a new coffin in the mansion.
#include "game/story/endings.h"

namespace ostrel::story {

namespace {

// Page 7: after the fade the dark falls at once, and lifts slowly off picture 4; the page
// turns by itself when the cover is gone.
void darkness(StoryPlayer& p) {
    trunkFadeOut(p, [&p] {
        p.game.playSounds(damageSE, "SE");
        auto cover = p.object("cover");
        cover->visible = true;
        cover->alpha = 1;
        p.tween(p.picture(4), {.alpha = 1.0}, 2000, 1000);
        p.tween(cover, {.y = -240.0}, 8000, 3000, [&p] { p.nextPage(); });
    });
}

}  // namespace

StoryScript ending1Script() {
    auto pictures = trunkPictures(false);
    pictures.emplace_back("ED/img/bg_1_4.jpg");
    StoryScript s = endingBase(storyID_ED1, std::move(pictures));
    s.build = [](StoryPlayer& p) {
        auto cover = eng::newImage(&p.layer(), "ED/img/black_fade.png", 320, 480);
        cover->x = 160;
        cover->y = 240;
        cover->visible = false;
        p.add("cover", cover);
    };
    s.pages = trunkOpening(storyID_ED1);
    s.pages.push_back(silentPage(darkness));                                 // 7
    s.pages.push_back(silentPage([](StoryPlayer& p) { showTitle(p, 0); }));  // 8
    s.pages.push_back(hintPage("ED_hint_1"));                                // 9
    return s;
}

}  // namespace ostrel::story
