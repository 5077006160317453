// Ending 4, "ED.ed_4": she gives him the cure. His eyes clear, the mansion burns behind them,
// and from the hill they watch it go out under a sky of falling stars. Entered from ending 3's
// choice it starts at page 19; a replay from the title starts at page 1.
#include "game/story/endings.h"

namespace ostrel::story {

namespace {

// Plays ending 4 as a chain of page actions over pictures 6 to 13 and a set of named objects that
// start at alpha 0. Text pages wait a fixed delay or, with kOnCue, until their action calls
// fadeInText; the silent pages 22, 25, 32 and 46 turn themselves when a sprite, timer or tween
// ends. The last page runs on through sprite callbacks: the shooting star starts the thanks, and
// the thanks bring up the title button, which ends the story.
constexpr int kFromChoice = 18;  // the page before the first that ending 3's choice leads to

const SheetSpec kStar{"ED/img/shooting_star.png",
                      190,
                      80,
                      1,
                      17,
                      [] {
                          auto f = framesUpTo(17);
                          f.push_back(17);  // the last frame once more
                          return f;
                      }(),
                      1000};

std::string eyesName(int n) { return "eyes " + std::to_string(n); }

void placeImage(StoryPlayer& p, const char* name, const char* path, double w, double h, double x,
                double y) {
    auto img = eng::newImage(&p.layer(), path, w, h);
    img->x = x;
    img->y = y;
    img->alpha = 0;
    p.add(name, img);
}

void placeSprite(StoryPlayer& p, const char* name, const SheetSpec& spec, double x, double y) {
    auto sp = newSheetSprite(&p.layer(), spec);
    sp->x = x;
    sp->y = y;
    sp->alpha = 0;
    p.add(name, sp);
}

// A touch that ends on the last picture once the thanks have played: one to three stars.
bool starTouch(StoryPlayer& p, const eng::TouchEvent& ev) {
    // The alpha of "thanks" doubles as the state: 0 from the build, 0.9 while it plays, and
    // exactly 1 once its on_end has run. Changing the 0.9 to 1 would let touches make stars too
    // early. Touches that don't count still return true.
    if (ev.phase != eng::Phase::Ended || p.object("thanks")->alpha != 1.0) return true;
    auto& e = p.game.engine;
    const int stars = e.random(1, 3);
    for (int i = 0; i < stars; ++i) {
        auto star = newSheetSprite(&p.layer(), kStar);
        star->x = ev.x + e.random(-40, 40);
        star->y = ev.y + e.random(-40, 40);
        // Gives a scale from 0.2 to 1.0 in steps of 0.1.
        star->xscale = star->yscale = e.random(2, 10) * 0.1;
        // Each touch adds new sprites to the layer, so each star removes itself after its run;
        // otherwise they would pile up.
        star->on_end = [](eng::Sprite& s) { s.removeSelf(); };
        star->play();
    }
    return true;
}

void build(StoryPlayer& p) {
    p.picture(13)->on_touch = [&p](eng::TouchEvent& ev) { return starTouch(p, ev); };
    placeSprite(p, "drug sprite", {"ED/img/drug_2.png", 50, 80, 7, 14, framesUpTo(14), 800}, 160,
                260);
    // Page 22 has no text and no timer; the end of this animation is what turns it. The tear
    // sprite does the same for page 32.
    p.object<eng::Sprite>("drug sprite")->on_end = [&p](eng::Sprite&) { p.nextPage(); };
    placeImage(p, "drug", "ED/img/drug.png", 100, 90, 120, 205);
    p.object("drug")->rotation = -20;
    // Three stills cut from one sheet, one frame each, laid on the same spot so that eyesChange
    // can fade from one to the next.
    for (int n = 1; n <= 3; ++n)
        placeSprite(p, eyesName(n).c_str(), {"ED/img/eyes.png", 140, 60, 1, 4, {n}, 0}, 160, 200);
    placeSprite(p, "tear sprite", {"ED/img/tear_2.png", 20, 60, 7, 7, framesUpTo(7), 400}, 130,
                240);
    p.object<eng::Sprite>("tear sprite")->on_end = [&p](eng::Sprite&) { p.nextPage(); };
    placeImage(p, "fire", "ED/img/fire.png", 320, 400, 160, 200);
    placeImage(p, "mansion", "ED/img/mansion.png", 40, 40, 270, 300);
    placeImage(p, "flame", "ED/img/fire_2.png", 50, 150, 270, 245);
    placeSprite(p, "shooting star", kStar, 160, 140);
    placeSprite(p, "thanks", {"ED/img/thanks.png", 250, 40, 1, 36, framesUpTo(36), 3000}, 160, 160);
    auto star = p.object<eng::Sprite>("shooting star");
    auto thanks = p.object<eng::Sprite>("thanks");
    // This star is hidden rather than removed, unlike those from starTouch, and hands over to the
    // thanks.
    star->on_end = [thanks](eng::Sprite& s) {
        s.alpha = 0;
        thanks->alpha = 0.9;
        thanks->play();
    };
    thanks->on_end = [&p](eng::Sprite& s) {
        s.alpha = 1;
        // The button is looked up when the thanks end, so it need not exist yet while build runs;
        // buildTitleButton adds it under this name.
        p.object("title button")->visible = true;
    };
}

void buildTitleButton(StoryPlayer& p) {
    auto b = eng::ButtonSpec::picture("img/btn/titleBtn_OFF.png", "img/btn/titleBtn_ON.png", 50, 50,
                                      "title button");
    auto btn = eng::Button::make(p.game.engine, &p.layer(), b, 35, 445);
    btn->visible = false;
    btn->on_release = [&p](eng::Button&) { p.endStory(); };
    p.add("title button", btn);
}

void drink(StoryPlayer& p) {  // 22
    auto glass = p.picture(8);
    glass->y = 270;
    p.tween(p.picture(7), {.alpha = 0.0}, 1000);
    auto drug = p.object("drug");
    p.tween(drug, {.alpha = 1.0}, 1000, 1000);
    p.tween(drug, {.rotation = 0.0}, 1000, 1800);
    // The glass rises as the drug turns upright, and both are over by 3000; only then does the
    // sprite play, and its end leads to page 23.
    p.tween(glass, {.y = 240.0, .alpha = 1.0}, 1200, 1800, [&p] {
        auto sp = p.object<eng::Sprite>("drug sprite");
        sp->alpha = 1;
        sp->play();
    });
}

void gulp(StoryPlayer& p) {  // 23
    p.white->visible = true;
    for (const eng::ObjPtr& o :
         {eng::ObjPtr(p.picture(8)), p.object("drug"), p.object("drug sprite")})
        p.tween(o, {.alpha = 0.0}, 3000);
    // Starts 1000 after the old images are gone and ends at 7000, so the text at 7500 finds the
    // picture complete.
    p.tween(p.picture(9), {.alpha = 1.0}, 3000, 4000);
    p.game.playSounds(gulpSE, "SE");
}

void eyesOpen(StoryPlayer& p) {  // 25
    p.tween(p.picture(9), {.alpha = 0.0}, 2000);
    p.tween(p.picture(10), {.alpha = 1.0}, 2000);
    p.tween(p.object(eyesName(1)), {.alpha = 1.0}, 2000);
    // The fades take 2000, which leaves the opened eyes on view for another 2000 before the page
    // turns.
    p.pageTimer(4000, [&p] { p.nextPage(); });
}

// Builds the action for a page that fades eyes `from` into the next still. Both values are
// captured by copy because the action runs long after this function has returned. Page 26 goes
// from 1 to 2 and page 27 from 2 to 3, so tear finds still 3 showing.
PageAction eyesChange(int from, double ms) {  // 26, 27
    return [from, ms](StoryPlayer& p) {
        p.tween(p.object(eyesName(from)), {.alpha = 0.0}, ms);
        p.tween(p.object(eyesName(from + 1)), {.alpha = 1.0}, ms);
    };
}

void tear(StoryPlayer& p) {  // 32
    auto face = p.picture(11);
    face->xscale = face->yscale = 1.2;
    p.tween(p.object(eyesName(3)), {.alpha = 0.0}, 800);
    p.tween(p.picture(10), {.alpha = 0.0}, 1000);
    p.tween(face, {.alpha = 1.0, .xscale = 1.0, .yscale = 1.0}, 2000, 1200);
    auto sp = p.object<eng::Sprite>("tear sprite");
    // The short tween serves as a delayed start: the face is in place at 3200, and the tear shows
    // at 4000 and plays 10 later.
    p.tween(sp, {.alpha = 1.0}, 10, 4000, [sp] { sp->play(); });
}

void fire(StoryPlayer& p) {  // 36
    p.tween(p.picture(11), {.alpha = 0.0}, 2000);
    p.tween(p.object("tear sprite"), {.alpha = 0.0}, 1800);
    p.tween(p.picture(12), {.alpha = 1.0}, 2000, 0, [&p] {
        p.tween(p.object("fire"), {.alpha = 1.0}, 2000);
        p.game.playSounds(fireSE, "SE");
        // Counted from the end of picture 12's fade, so the text comes at 4500, 500 after the fire
        // is fully up.
        p.fadeInText(2500);
    });
}

void leave(StoryPlayer& p) {  // 39
    p.white->visible = true;
    // Page 33 hid the white ground; it returns here at alpha 0 so that hill can fade it in instead
    // of having it appear at once.
    p.white->alpha = 0;
    p.tween(p.picture(12), {.alpha = 0.0}, 2000);
    p.tween(p.object("fire"), {.alpha = 0.0}, 2000);
    p.game.playSounds(footstepSE, "SE", 2);
}

void hill(StoryPlayer& p) {  // 42
    auto sky = p.picture(13);
    // Stands on the bottom of the screen; its upper 120 lie above it.
    sky->anchor_y = 1;
    sky->x = 160;
    sky->y = eng::Engine::kHeight;
    p.tween(p.white, {.alpha = 1.0}, 3000);
    p.tween(p.object("mansion"), {.alpha = 1.0}, 4000, 4000);
    p.tween(p.object("flame"), {.alpha = 1.0}, 4000, 4000);
    p.tween(sky, {.alpha = 1.0}, 4000, 4000, [&p] {
        p.game.playSounds(musicboxBGM, "BGM", -1);
        p.fadeInText(500);
    });
}

void burnOut(StoryPlayer& p) {  // 45
    p.tween(p.object("mansion"), {.y = 310.0, .alpha = 0.0, .rotation = 40.0}, 3000);
    p.tween(p.object("flame"), {.alpha = 0.0, .rotation = 5.0}, 3000);
}

void skyDown(StoryPlayer& p) {  // 46
    if (p.skip) p.skip->visible = false;
    // The picture is 600 high and hangs by its bottom edge, so moving that edge from 480 to 600
    // brings its top from -120 to 0. The mansion and flame have faded by now and need not move
    // along.
    p.tween(p.picture(13), {.y = 600.0}, 3000, 0, [&p] { p.nextPage(); });
}

void thanks(StoryPlayer& p) {  // 47
    p.white->visible = false;
    // Marked before the animations start, so the record doesn't depend on watching them to the
    // end. showTitle isn't used here, as it would also fade in the overlay.
    p.markSeen();
    p.tween(p.title, {.alpha = 1.0}, 1000, 500, [&p] {
        auto star = p.object<eng::Sprite>("shooting star");
        star->alpha = 1;
        star->play();
    });
}

}  // namespace

StoryScript ending4Script() {
    StoryScript s = knifeEnding(storyID_ED4,
                                {"ED/img/bg_3_6.jpg", "ED/img/bg_3_7.jpg", "ED/img/bg_4_8.jpg",
                                 "ED/img/bg_4_9.jpg", "ED/img/bg_4_10.jpg", "ED/img/bg_4_11.jpg",
                                 "ED/img/bg_4_12.jpg", Picture("ED/img/bg_4_13.jpg", 320, 600)},
                                build);
    s.white_ground = true;
    s.title_y = 90;
    s.build_top = buildTitleButton;
    s.on_enter = [](StoryPlayer& p) {
        // In play, ending 3 has already shown the shared pages. The 18 is 6 from trunkOpening, 4
        // from trunkKnife and 8 from boundPages, and must change if one of those lists grows or
        // shrinks.
        if (p.reviewFlag() == 1) p.setPage(kFromChoice);
    };
    s.end_after_last = false;  // left by the title button
    append(s.pages, boundPages());
    append(s.pages,
           {
               textPage("ED4_text_2"),  // 19
               textPage("ED4_text_3"),
               textPage("ED4_text_4"),
               silentPage(drink),
               textPage("ED4_text_5", 7500, gulp),
               textPage("ED4_text_6"),
               silentPage(eyesOpen),  // 25
               textPage("ED4_text_7", 3500, eyesChange(1, 3000)),
               textPage("ED4_text_8", 2500, eyesChange(2, 2000)),
               textPage("ED4_text_9"),
               textPage("ED4_text_10"),
               textPage("ED4_text_11"),  // 30
               textPage("ED4_text_12"),
               silentPage(tear),
               textPage("ED4_text_13", 0, [](StoryPlayer& p) { p.white->visible = false; }),
               textPage("ED4_text_14"),
               textPage("ED4_text_15"),  // 35
               textPage("ED4_text_16", kOnCue, fire),
               textPage("ED4_text_17"),
               textPage("ED4_text_18"),
               textPage("ED4_text_19", 3000, leave),
               textPage("ED4_text_20"),  // 40
               textPage("ED4_text_21"),
               textPage("ED4_text_22", kOnCue, hill),
               textPage("ED4_text_23"),
               textPage("ED4_text_24"),
               textPage("ED4_text_25", 3500, burnOut),  // 45
               silentPage(skyDown),
               silentPage(thanks),
           });
    return s;
}

}  // namespace ostrel::story
