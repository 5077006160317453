/*
 * Builds a fixed screen of sample objects from the boxes and colours in the header, then lets two
 * buttons act on the engine. bootDemo registers the scene and switches to it; sceneCreate then
 * fills the view from back to front, so the order of its steps decides what covers what. The
 * button handlers run later and reach the engine and the loaded sound through the scene.
 */
#include "app/demo_scene.h"

#include "engine/widgets.h"

namespace ostrel::demo {

namespace {
std::shared_ptr<eng::Rect> box(eng::Group& g, const Box& b, eng::Color fill) {
    auto r = eng::newRect(&g, b.x, b.y, b.w, b.h);
    // Zero anchors make x and y the top-left corner, which is how the Box constants are written.
    r->anchor_x = r->anchor_y = 0;
    r->fill = fill;
    return r;
}

std::shared_ptr<eng::Button> button(eng::Engine& e, eng::Group& g, const Box& b,
                                    const std::string& label) {
    eng::ButtonSpec spec;
    spec.width = b.w;
    spec.height = b.h;
    spec.label = label;
    spec.font_size = 15;
    auto btn = eng::Button::make(e, &g, spec);
    // The button is placed by its centre: the box {60, 366, 200, 40} gives (160, 386).
    btn->x = b.x + b.w / 2;
    btn->y = b.y + b.h / 2;
    // Made without a parent and centred on the button's own origin, then put in at index 0 so that
    // it lies behind the label.
    auto bg = eng::newRect(nullptr, 0, 0, b.w, b.h);
    bg->fill = {0.28f, 0.33f, 0.45f, 1};
    bg->stroke = {0.65f, 0.70f, 0.85f, 1};
    bg->stroke_width = 1;
    btn->insertAt(0, bg);
    return btn;
}
}  // namespace

void DemoScene::sceneCreate(const eng::Params&) {
    auto& e = engine();
    auto& v = view();
    // Has to come first, or it would cover the other pieces.
    box(v, {0, 0, eng::Engine::kWidth, eng::Engine::kHeight}, kBackground);

    auto title = eng::newText(&v, "Ostrel on SDL2", 20, 10, 280, 22, "", 16);
    title->anchor_x = title->anchor_y = 0;

    box(v, kRed, kRedFill);
    auto green = box(v, kGreen, kGreenFill);
    green->stroke = {1, 1, 1, 1};
    green->stroke_width = 2;
    box(v, kBlue, kBlueFill);

    auto missing = eng::newImage(&v, kMissingPath, kMissing.w, kMissing.h);
    missing->anchor_x = missing->anchor_y = 0;
    missing->x = kMissing.x;
    missing->y = kMissing.y;

    auto photo = eng::newImage(&v, kPhotoPath, kPhoto.w, kPhoto.h);
    photo->anchor_x = photo->anchor_y = 0;
    photo->x = kPhoto.x;
    photo->y = kPhoto.y;

    auto sprite = eng::newSprite(nullptr, kSheetPath, 32, 32, 2, 4);
    sprite->width = kSprite.w;
    sprite->height = kSprite.h;
    // The anchors are left alone, so the box's corner is turned into its centre: (270 + 16, 126 +
    // 16) = (286, 142).
    sprite->x = kSprite.x + kSprite.w / 2;
    sprite->y = kSprite.y + kSprite.h / 2;
    // The time is for the whole run of four frames: 4 * 500 = 2000 ms, or 500 ms for each.
    sprite->sequences["cycle"] = eng::SpriteSequence{{1, 2, 3, 4}, 4 * kSpriteFrameMs, 0};
    sprite->setSequence("cycle");
    sprite->play();
    v.insert(sprite);

    auto turned = eng::newRect(&v, 286, 176, 16, 16);
    turned->fill = {0.95f, 0.60f, 0.15f, 1};
    turned->rotation = 30;

    box(v, kText, {0.06f, 0.07f, 0.09f, 1});
    auto text = eng::newText(&v,
                             "The quick brown fox jumps over the lazy dog.\n"
                             "日本語の文章も、ここに正しく表示されます。ひらがな、カタカナ、漢字。",
                             kText.x + 8, kText.y + 6, kText.w - 16, kText.h - 12, "", 14);
    text->anchor_x = text->anchor_y = 0;

    auto scroller =
        eng::ScrollView::make(e, &v, kScroller.x, kScroller.y, kScroller.w, kScroller.h);
    for (int i = 0; i < 12; ++i) {
        // Chips start every 52 points and are 46 wide, which leaves gaps of 6. The last one starts
        // at 4 + 11 * 52 = 576 and ends at 622, inside the content width of 628 set below.
        auto chip = eng::newRect(&scroller->content(), 4 + i * 52, 4, 46, kScroller.h - 8);
        chip->anchor_x = chip->anchor_y = 0;
        // The factors keep the colours in range for 12 chips: red ends at 0.45 and blue falls to
        // 0.22. Many more chips would take blue below 0.
        chip->fill = {0.3f + 0.05f * (i % 4), 0.45f, 0.55f - 0.03f * i, 1};
        auto n = eng::newText(&scroller->content(), std::to_string(i + 1), 4 + i * 52, 10, 46, 0,
                              "", 13);
        n->anchor_x = n->anchor_y = 0;
        n->align = eng::Align::Center;
    }
    scroller->setContentWidth(4 + 12 * 52);

    beep_ = e.audio.load(kBeepPath, eng::Audio::Playback::Memory);
    auto sound = button(e, v, kSoundButton, "Play a sound");
    // The handler holds a bare pointer to the scene, so it must not run after the scene is gone.
    sound->on_release = [this](eng::Button&) {
        auto& en = engine();
        // Channel 0 counts as none: the sound is then skipped, but the alert still opens.
        if (int ch = en.audio.channelFor(beep_, 2)) en.audio.play(beep_, ch);
        en.alerts.show("Demo", "A sound was played. 音が鳴りました。", {"OK"}, nullptr);
    };
    auto spin = button(e, v, kSpinnerButton, "Spinner on / off");
    spin->on_release = [this](eng::Button&) {
        engine().setActivityIndicator(!engine().activityIndicator());
    };
}

void bootDemo(eng::Engine& e) {
    // Registered before the change, which finds the scene by this name.
    e.scenes.registerScene("demo", [] { return std::make_unique<DemoScene>(); });
    e.scenes.changeScene("demo", eng::Effect::None, 0);
}

}  // namespace ostrel::demo
