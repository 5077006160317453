// Ending 2, "ED.ed_2": the knife finds the master's heart, and only as it falls does she see
// whose face it wore. What is left of him drifts up as ash.
#include "game/story/endings.h"

namespace ostrel::story {

namespace {

// Lays out the props of ending 2 while the story is built, each at alpha 0, and lets the page
// actions bring them in later by name. ending2Script puts its pages after the ten from
// knifeEnding, so they run from 11 to 21 and its three pictures become 6, 7 and 8. The actions
// depend on their order: panels hides what fallen left on the screen, and ash fades out what
// panels brought in.
struct Placed {
    const char* name;
    const char* path;
    double w, h, x, y;
    double anchor_y;  // 0.5 centred, 0 hung from its top edge, 1 standing on its bottom edge
};
constexpr Placed kObjects[] = {
    {"knife", "ED/img/knife.png", 320, 380, 160, 240, 0.5},
    {"figure", "ED/img/chara_1.png", 130, 200, 160, 480, 1},
    {"panel 1", "ED/img/koma_2_7_1.png", 320, 170, 160, 0, 0},
    {"panel 2", "ED/img/koma_2_7_2.png", 320, 170, 120, 170, 0},
    {"panel 3", "ED/img/koma_2_7_3.png", 320, 170, 160, 310, 0},
    {"tear", "ED/img/tear.png", 302, 170, 160, 480, 1},
    {"ash", "ED/img/ash.png", 320, 480, 160, 270, 0.5},
};

void build(StoryPlayer& p) {
    for (const Placed& o : kObjects) {
        auto img = eng::newImage(&p.layer(), o.path, o.w, o.h);
        img->anchor_y = o.anchor_y;
        img->x = o.x;
        img->y = o.y;
        img->alpha = 0;
        p.add(o.name, img);
    }
}

void fallen(StoryPlayer& p) {
    pictureSixFalls(p);
    auto knife = p.object("knife");
    knife->y = 220;
    knife->xscale = knife->yscale = 0.9;
    // Picture 6 settles in 500; the knife comes in from 400 to 800, before the text at 1300.
    p.tween(knife, {.y = 240.0, .alpha = 1.0, .xscale = 1.0, .yscale = 1.0}, 400, 400);
    p.object("figure")->alpha = 1;
}

// Page 13: the face as it was, panel by panel, and her tear.
void panels(StoryPlayer& p) {
    p.picture(6)->visible = false;
    p.object("knife")->visible = false;
    p.object("figure")->visible = false;
    p.tween(p.picture(7), {.alpha = 1.0}, 200);
    p.tween(p.object("panel 1"), {.x = 180.0, .alpha = 1.0}, 800);
    p.tween(p.object("panel 2"), {.x = 160.0, .alpha = 1.0}, 800, 800);
    p.tween(p.object("panel 3"), {.alpha = 1.0}, 800, 1600);
    // The panels start at 0, 800 and 1600, each as the one before it ends. The tear overlaps the
    // third and is done at 3200, ahead of the text at 3700.
    p.tween(p.object("tear"), {.alpha = 1.0, .xscale = 1.2, .yscale = 1.2}, 1200, 2000);
}

void ash(StoryPlayer& p) {
    p.tween(p.picture(7), {.alpha = 0.0}, 1000);
    for (const char* n : {"panel 1", "panel 2", "panel 3", "tear"})
        p.tween(p.object(n), {.alpha = 0.0}, 1000);
    p.tween(p.picture(8), {.alpha = 1.0}, 1000, 1000);
    auto ash = p.object("ash");
    p.tween(ash, {.y = 240.0, .alpha = 1.0}, 1500, 1200);
    // Both tweens drive the same y and alpha, so this one starts just where the first ends: 1200 +
    // 1500 = 2700. The ash rises to 240 as it appears and to 210 as it fades.
    p.tween(ash, {.y = 210.0, .alpha = 0.0}, 1500, 2700);
}

}  // namespace

StoryScript ending2Script() {
    StoryScript s = knifeEnding(
        storyID_ED2, {"ED/img/bg_2_6.jpg", "ED/img/bg_2_7.jpg", "ED/img/bg_2_8.jpg"}, build);
    append(s.pages, {
                        textPage("ED2_text_6", 1300, fallen),  // 11
                        textPage("ED2_text_7"),
                        textPage("ED2_text_8", 3700, panels),
                        textPage("ED2_text_9"),
                        textPage("ED2_text_10"),  // 15
                        textPage("ED2_text_11"),
                        textPage("ED2_text_12"),
                        textPage("ED2_text_13", 4700, ash),
                        textPage("ED2_text_14"),
                        silentPage([](StoryPlayer& p) {  // 20
                            p.tween(p.picture(8), {.alpha = 0.0}, 3000);
                            // The delay matches the fade of picture 8, so the title starts once
                            // that is gone.
                            showTitle(p, 3000);
                        }),
                        hintPage("ED_hint_2"),
                    });
    return s;
}

}  // namespace ostrel::story
