// The opening, "first_event": the letter, the road, the gate, the mansion, and what waits in
// its corridor. It runs before room 1 of a new game and again from the title's story menu.
#include "game/story/story_player.h"

namespace ostrel::story {

namespace {

constexpr int kFigures = 7;

struct Figure {
    double x, y, scale;
};
// Figures 1 to 6 stand down the corridor; figure 7 waits below the screen for its leap.
constexpr Figure kFigure[kFigures] = {{40, 220, 0.1},  {260, 220, 0.1}, {80, 240, 0.1},
                                      {180, 250, 0.2}, {120, 250, 0.2}, {290, 250, 0.2},
                                      {160, 490, 3}};

std::string figureName(int i) { return "figure " + std::to_string(i); }

void buildObjects(StoryPlayer& p) {
    for (int i = 1; i <= kFigures; ++i) {
        const Figure& f = kFigure[i - 1];
        auto fig = eng::newImage(&p.layer(), "img/chara/chara_enemy.png", 180, 330);
        if (i == kFigures) fig->anchor_y = 0;  // hangs from the middle of its top edge
        fig->x = f.x;
        fig->y = f.y;
        fig->xscale = fig->yscale = f.scale;
        fig->alpha = 0;
        p.add(figureName(i), fig);
    }
    auto sweat =
        newSheetSprite(&p.layer(), {"img/bg/OP/sweat.png", 30, 40, 3, 9, framesUpTo(9), 800});
    sweat->x = 95;
    sweat->y = 410;
    sweat->alpha = 0;
    p.add("sweat", sweat);
}

// Picture `out` fades out while picture `in` fades in, 1000 each.
PageAction crossFade(int out, int in) {
    return [out, in](StoryPlayer& p) {
        p.tween(p.picture(out), {.alpha = 0.0}, 1000);
        p.tween(p.picture(in), {.alpha = 1.0}, 1000);
    };
}

// Page 18: the figures come out of the dark while the footsteps close in; the last one leaps.
void approach(StoryPlayer& p) {
    for (int i = 1; i <= 6; ++i) {
        auto fig = p.object(figureName(i));
        const double to = kFigure[i - 1].scale + 0.1;
        p.tweenIn("figures", fig, {.alpha = 1.0, .xscale = to, .yscale = to}, 8000, 500.0 * i);
    }
    p.tween(p.picture(5), {.alpha = 1.0}, 5000);
    p.game.stopSounds(footstep2SE, "SE");
    p.game.playSounds(footstep2SE, "SE");
    p.tween(p.object(figureName(7)), {.y = 240.0, .alpha = 1.0}, 350, 5000, [&p] {
        // A still beat: the overlay is already at alpha 0.
        p.tween(p.overlay, {.alpha = 0.0}, 200, 0, [&p] {
            p.game.stopSounds(footstep2SE, "SE");
            p.picture(5)->visible = false;
            p.cancelList("figures");
            for (int i = 1; i <= kFigures; ++i) p.object(figureName(i))->visible = false;
            p.fadeInText(0);
        });
    });
}

void pictureNineOn(StoryPlayer& p) {
    p.pop(p.picture(9));
    p.game.playSounds(downSE, "SE");
}

void pictureNinePulse(StoryPlayer& p) {
    for (int k = 0; k < 6; ++k) {
        const double s = k % 2 == 0 ? 1.1 : 1.0;
        p.tween(p.picture(9), {.xscale = s, .yscale = s}, 100, 100.0 * k);
    }
    p.game.playSounds(pushSE, "SE", 2);
}

void faceCloseUp(StoryPlayer& p) {
    auto face = p.picture(10);
    face->x = 0;
    p.tween(face, {.x = 160.0, .alpha = 1.0}, 1200, 0, [&p] {
        auto sweat = p.object<eng::Sprite>("sweat");
        sweat->alpha = 1;
        sweat->play();
    });
}

}  // namespace

StoryScript firstEventScript() {
    StoryScript s;
    s.story_id = storyID_OP;
    s.pictures = {"img/bg/OP/bg_1.jpg",  "img/bg/OP/bg_2.jpg", "img/bg/OP/bg_3.jpg",
                  "img/bg/bg_title.jpg", "img/bg/OP/bg_5.jpg", "img/bg/OP/bg_6.png",
                  "img/bg/OP/bg_7.png",  "img/bg/OP/bg_8.png", "img/bg/OP/bg_9.png",
                  "img/bg/OP/bg_10.png"};
    s.build = buildObjects;

    // Text delay and action per page; every page has its text "first_text_<n>".
    const std::vector<std::pair<double, PageAction>> pages = {
        {0, {}},  // 1
        {0, {}},
        {1400, [](StoryPlayer& p) { p.tween(p.picture(1), {.alpha = 1.0}, 1000); }},
        {0, {}},
        {0, {}},  // 5
        {1400, crossFade(1, 2)},
        {0, {}},
        {0, {}},
        {1400, crossFade(2, 3)},
        {0, {}},  // 10
        {0, {}},
        {4200,
         [](StoryPlayer& p) {
             p.game.stopSounds(titleBGM, "BGM");
             p.tween(p.picture(3), {.alpha = 0.0}, 1000);
             p.tween(p.picture(4), {.alpha = 1.0}, 2000, 2000);
         }},
        {0, {}},
        {1400,
         [](StoryPlayer& p) {
             p.tween(p.picture(4), {.alpha = 0.0}, 1000);
             p.game.playSounds(gateSE, "SE");
         }},
        {0, {}},  // 15
        {3000, sound(footstep2SE)},
        {0, {}},
        {kOnCue, approach},
        {1000,
         [](StoryPlayer& p) {
             auto door = p.picture(6);
             door->alpha = 1;
             door->y = -240;
             p.tween(door, {.y = 240.0}, 400);
             p.game.playSounds(danSE, "SE");
         }},
        {1600,  // 20
         [](StoryPlayer& p) {
             p.tween(p.picture(7), {.alpha = 1.0}, 800);
             auto girl = p.picture(8);
             girl->x = -160;
             p.tween(girl, {.x = 160.0, .alpha = 1.0}, 200, 1000);
         }},
        {800, pictureNineOn},
        {800, pictureNinePulse},
        {0, {}},
        {1600 + 800, faceCloseUp},
        {0, {}},  // 25
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        Page pg;
        pg.text = "first_text_" + std::to_string(i + 1);
        pg.text_delay = pages[i].first;
        pg.action = pages[i].second;
        s.pages.push_back(std::move(pg));
    }

    s.on_leave = [](StoryPlayer& p) {
        // The title music plays on until page 12; a skip before it must still end it.
        p.game.stopSounds(titleBGM, "BGM");
        p.game.stopSounds(footstep2SE, "SE");
        p.markSeen(1);  // room 1 counts as entered from here on
    };
    return s;
}

}  // namespace ostrel::story
