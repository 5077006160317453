// What the SDL renderer puts into the pixels, read back from an offscreen software canvas.
#include <SDL_ttf.h>

#include "engine/text_layout.h"
#include "engine/widgets.h"
#include "sdl_test_util.h"

using namespace eng;
using sdltest::Canvas;
using sdltest::near;
using sdltest::Rgb;
using sdltest::rgbOf;

namespace {
const Rgb kBlack{0, 0, 0};

std::shared_ptr<Rect> cornerRect(Group& g, double x, double y, double w, double h, Color fill) {
    auto r = newRect(&g, x, y, w, h);
    r->anchor_x = r->anchor_y = 0;
    r->fill = fill;
    return r;
}

std::shared_ptr<Image> cornerImage(Group& g, const std::string& path, double x, double y, double w,
                                   double h) {
    auto i = newImage(&g, path, w, h);
    i->anchor_x = i->anchor_y = 0;
    i->x = x;
    i->y = y;
    return i;
}

// The colours of the six frames of "img/sheet.png", two to a row.
const std::vector<Rgb> kFrameColours{{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                     {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};

// "img/sheet.png" as six 20 x 20 frames shown at 40 x 40 around (160, 300), one a frame.
std::shared_ptr<Sprite> sixFrameSprite(Group& layer) {
    auto s = std::make_shared<Sprite>();
    s->sheet = "img/sheet.png";
    s->frame_w = s->frame_h = 20;
    s->frames_per_row = 2;
    s->frame_count = 6;
    s->width = s->height = 40;
    s->x = 160;
    s->y = 300;
    SpriteSequence seq;
    for (int f = 1; f <= 6; ++f) seq.frames.push_back(f);
    seq.time_ms = 6 * Engine::kFrameMs;
    seq.loop_count = 0;
    s->sequences["all"] = seq;
    s->setSequence("all");
    s->play();
    layer.insert(s);
    return s;
}

int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}
}  // namespace

class RendererAtSize : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RendererAtSize, FilledRectangleWithStrokeFillsItsStretchedBox) {
    Canvas c(GetParam().first, GetParam().second);
    auto r = cornerRect(c.layer(), 40, 100, 100, 60, {0.8f, 0.2f, 0.1f, 1});
    r->stroke = {0, 0, 1, 1};
    r->stroke_width = 4;  // centred on the edge: 2 points in, 2 out
    c.draw();
    EXPECT_EQ(c.width(), GetParam().first);
    EXPECT_EQ(c.height(), GetParam().second);
    EXPECT_TRUE(near(c.at(90, 130), {204, 51, 26})) << c.at(90, 130);
    EXPECT_TRUE(near(c.at(40.5, 130), {0, 0, 255})) << "stroke inside the edge";
    EXPECT_TRUE(near(c.at(39, 130), {0, 0, 255})) << "stroke outside the edge";
    EXPECT_TRUE(near(c.at(90, 161), {0, 0, 255})) << "bottom stroke";
    EXPECT_TRUE(near(c.at(36, 130), kBlack)) << "beyond the stroke";
    EXPECT_TRUE(near(c.at(90, 166), kBlack));
    // The whole canvas is the whole window: the last canvas point reaches the last pixel.
    cornerRect(c.layer(), 310, 470, 10, 10, {1, 1, 1, 1});
    c.draw();
    EXPECT_TRUE(near(c.px(c.width() - 1, c.height() - 1), {255, 255, 255}));
    EXPECT_TRUE(near(c.px(c.width() * 309 / 320 - 1, c.height() - 1), kBlack));
}

TEST_P(RendererAtSize, MissingAndDamagedPicturesDrawLabelledPlaceholdersReportedOnce) {
    Canvas c(GetParam().first, GetParam().second);
    c.dir.write("img/broken.png", "\x89PNG\r\n\x1a\n this is not a picture");
    cornerImage(c.layer(), "img/room/missing_door.png", 20, 40, 120, 80);
    cornerImage(c.layer(), "img/broken.png", 160, 40, 120, 80);
    auto again = cornerImage(c.layer(), "img/room/missing_door.png", 20, 300, 40, 40);
    for (int i = 0; i < 3; ++i) c.draw();

    EXPECT_EQ(count(c.console, "picture missing: img/room/missing_door.png"), 1);
    int unreadable = 0;
    for (auto& l : c.console) unreadable += l.rfind("picture unreadable: img/broken.png", 0) == 0;
    EXPECT_EQ(unreadable, 1);

    auto fill = sdl::SdlRenderer::placeholderFill("img/room/missing_door.png");
    auto outline = sdl::SdlRenderer::placeholderOutline("img/room/missing_door.png");
    Rgb f{fill.r, fill.g, fill.b}, o{outline.r, outline.g, outline.b};
    EXPECT_TRUE(near(c.at(30, 50), f)) << c.at(30, 50) << " vs " << f;
    EXPECT_TRUE(near(c.at(20.3, 80), o)) << "left outline " << c.at(20.3, 80);
    EXPECT_TRUE(near(c.at(139.7, 80), o)) << "right outline";
    EXPECT_TRUE(near(c.at(80, 119.7), o)) << "bottom outline";
    EXPECT_TRUE(near(c.at(19, 80), kBlack));
    // The stem is written in the middle, in light letters.
    EXPECT_GT(c.countNot(f, 40, 72, 80, 16, 40), 20);
    // A damaged file looks the same way, in its own colour.
    auto bf = sdl::SdlRenderer::placeholderFill("img/broken.png");
    EXPECT_TRUE(near(c.at(170, 50), {bf.r, bf.g, bf.b}));
    EXPECT_FALSE(near(f, {bf.r, bf.g, bf.b}, 2)) << "paths give different colours";
    // The placeholder is as touchable as the picture would be.
    bool touched = false;
    again->on_touch = [&](TouchEvent&) { return touched = true; };
    c.engine->touch(Phase::Began, 40, 320);
    EXPECT_TRUE(touched);
}

TEST_P(RendererAtSize, ScrollerClipsItsContent) {
    Canvas c(GetParam().first, GetParam().second);
    auto sv = ScrollView::make(*c.engine, &c.layer(), 50, 100, 100, 50);
    cornerRect(sv->content(), 0, 0, 300, 50, {0, 1, 0, 1});
    sv->setContentWidth(300);
    c.draw();
    EXPECT_TRUE(near(c.at(60, 120), {0, 255, 0}));
    EXPECT_TRUE(near(c.at(149, 120), {0, 255, 0}));
    EXPECT_TRUE(near(c.at(152, 120), kBlack)) << "content past the right edge is cut";
    EXPECT_TRUE(near(c.at(100, 152), kBlack));
    // Scrolled: what was outside comes in, and nothing is drawn after the clip is popped.
    sv->scrollTo(100);
    auto after = cornerRect(c.layer(), 200, 100, 20, 20, {1, 1, 0, 1});
    c.draw();
    EXPECT_TRUE(near(c.at(60, 120), {0, 255, 0}));
    EXPECT_TRUE(near(c.at(210, 110), {255, 255, 0}));
    // A clip wholly off the canvas hides its content and no more.
    sv->x = 400;
    c.draw();
    EXPECT_TRUE(near(c.at(60, 120), kBlack));
    EXPECT_TRUE(near(c.at(210, 110), {255, 255, 0}));
}

INSTANTIATE_TEST_SUITE_P(Windows, RendererAtSize,
                         ::testing::Values(std::pair{640, 960}, std::pair{480, 600}),
                         [](const auto& size) {
                             return std::to_string(size.param.first) + "x" +
                                    std::to_string(size.param.second);
                         });

TEST(Renderer, PngAndJpegPicturesWithSourceRectanglesAndSprites) {
    Canvas c(640, 960);
    const std::vector<Rgb> quad{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    sdltest::savePng(sdltest::cells(2, 2, 32, quad), c.dir.file("img/quad.png"));
    sdltest::saveJpg(sdltest::cells(2, 2, 32, quad), c.dir.file("img/quad.jpg"));
    sdltest::savePng(sdltest::cells(2, 3, 20, kFrameColours), c.dir.file("img/sheet.png"));

    cornerImage(c.layer(), "img/quad.png", 0, 0, 100, 100);
    cornerImage(c.layer(), "img/quad.jpg", 110, 0, 100, 100);
    auto part = cornerImage(c.layer(), "img/quad.png", 220, 0, 50, 50);
    part->src_x = part->src_y = 32;
    part->src_w = part->src_h = 32;
    c.draw();
    for (auto [x0, tol] : {std::pair{0.0, 3}, {110.0, 24}}) {
        EXPECT_TRUE(near(c.at(x0 + 25, 25), quad[0], tol)) << x0;
        EXPECT_TRUE(near(c.at(x0 + 75, 25), quad[1], tol)) << x0;
        EXPECT_TRUE(near(c.at(x0 + 25, 75), quad[2], tol)) << x0;
        EXPECT_TRUE(near(c.at(x0 + 75, 75), quad[3], tol)) << x0;
    }
    EXPECT_TRUE(near(c.at(230, 10), quad[3])) << "only the source rectangle";
    EXPECT_TRUE(near(c.at(265, 45), quad[3]));
    EXPECT_TRUE(c.console.empty()) << c.console.front();

    // Frames of 20 x 20, two to a row, numbered from 1.
    auto s = sixFrameSprite(c.layer());
    for (int f = 1; f <= 6; ++f) {
        ASSERT_EQ(s->currentFrame(), f);
        c.draw();
        EXPECT_TRUE(near(c.at(150, 290), kFrameColours[static_cast<size_t>(f - 1)]))
            << "frame " << f;
        EXPECT_TRUE(near(c.at(170, 310), kFrameColours[static_cast<size_t>(f - 1)]))
            << "frame " << f;
        c.engine->frame();
    }
}

// A sheet drawn at twice (or more) its grid's size is cut at its own density: each frame whole,
// none from its neighbour. One that is no whole grid at one scale is reported once.
TEST(Renderer, SheetsAreCutAtTheirOwnDensity) {
    for (int density : {1, 2, 3}) {
        Canvas c(640, 960);
        sdltest::savePng(sdltest::cells(2, 3, 20 * density, kFrameColours),
                         c.dir.file("img/sheet.png"));
        sixFrameSprite(c.layer());
        for (int f = 1; f <= 6; ++f) {
            c.draw();
            // Near the frame's four corners.
            for (auto [x, y] : {std::pair{142, 282}, {178, 282}, {142, 318}, {178, 318}})
                EXPECT_TRUE(near(c.at(x, y), kFrameColours[static_cast<size_t>(f - 1)]))
                    << "density " << density << " frame " << f << " at " << x << "," << y;
            c.engine->frame();
        }
        EXPECT_TRUE(c.console.empty()) << density << ": " << c.console.front();
    }

    Canvas c(640, 960);
    sdltest::savePng(sdltest::cells(2, 2, 40, kFrameColours),
                     c.dir.file("img/odd.png"));  // 2 rows of 3
    ASSERT_TRUE(newSprite(&c.layer(), "img/odd.png", 20, 20, 2, 6));
    c.draw();
    c.draw();
    ASSERT_EQ(c.console.size(), 1u);
    EXPECT_NE(c.console.front().find("img/odd.png"), std::string::npos) << c.console.front();
}

// A picture shown larger than its pixels is drawn from its larger copy where the art has one
// ("NAME@Nx.png"); at its usual size, or without a copy, the picture itself serves.
TEST(Renderer, PicturesShownEnlargedAreDrawnFromTheirLargerCopy) {
    Canvas c(640, 960);
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
    sdltest::savePng(sdltest::cells(1, 1, 20, {red}), c.dir.file("img/fig.png"));  // 10 points
    sdltest::savePng(sdltest::cells(1, 1, 60, {blue}), c.dir.file("img/fig@6x.png"));
    sdltest::savePng(sdltest::cells(1, 1, 20, {green}), c.dir.file("img/plain.png"));
    struct Case {
        const char* path;
        double size;  // shown, in points
        double x;
        Rgb want;
    };
    const Case cases[] = {
        {"img/fig.png", 10, 0, red},       // at its own pixels
        {"img/fig.png", 30, 20, blue},     // three times larger
        {"img/plain.png", 30, 60, green},  // no copy: stretched
    };
    for (const Case& k : cases) cornerImage(c.layer(), k.path, k.x, 0, k.size, k.size);
    auto turned = cornerImage(c.layer(), "img/fig.png", 120, 0, 30, 30);
    turned->rotation = 30;
    c.draw();
    for (const Case& k : cases)
        EXPECT_TRUE(near(c.at(k.x + k.size / 2, k.size / 2), k.want)) << k.path << " " << k.size;
    EXPECT_TRUE(near(c.at(125, 15), blue)) << "turned";
    EXPECT_TRUE(c.console.empty()) << c.console.front();
}

TEST(Renderer, AlphaRotationAndScaleAboutTheAnchor) {
    Canvas c(640, 960);
    // Half-transparent white over black, inside a half-transparent group: a quarter.
    auto g = newGroup(&c.layer());
    g->alpha = 0.5;
    cornerRect(*g, 0, 0, 50, 50, {1, 1, 1, 0.5f});
    // A bar 100 x 10 turned upright about its centre.
    auto bar = newRect(&c.layer(), 160, 240, 100, 10);
    bar->fill = {0, 1, 0, 1};
    bar->rotation = 90;
    // A square of 20 grown to 60 about its centre.
    auto sq = newRect(&c.layer(), 250, 100, 20, 20);
    sq->fill = {1, 0, 0, 1};
    sq->xscale = sq->yscale = 3;
    // A grown group moves its children with it.
    auto gg = newGroup(&c.layer());
    gg->x = 40;
    gg->y = 400;
    gg->xscale = gg->yscale = 2;
    cornerRect(*gg, 0, 0, 10, 10, {0, 0, 1, 1});
    c.draw();

    EXPECT_TRUE(near(c.at(25, 25), {64, 64, 64}, 2)) << c.at(25, 25);
    EXPECT_TRUE(near(c.at(160, 200), {0, 255, 0})) << "turned: reaches up";
    EXPECT_TRUE(near(c.at(160, 280), {0, 255, 0}));
    EXPECT_TRUE(near(c.at(200, 240), kBlack)) << "turned: no longer wide";
    EXPECT_TRUE(near(c.at(222, 72), {255, 0, 0})) << "grown about the centre";
    EXPECT_TRUE(near(c.at(278, 128), {255, 0, 0}));
    EXPECT_TRUE(near(c.at(218, 100), kBlack));
    EXPECT_TRUE(near(c.at(59, 419), {0, 0, 255}));
    EXPECT_TRUE(near(c.at(61, 421), kBlack));
}

TEST(Renderer, TextInItsBoxEnglishAndJapanese) {
    Canvas c(640, 960);
    auto& fonts = c.renderer->fonts();
    const auto& latin = fonts.faceFor("", "Hello");
    const auto& ja = fonts.faceFor("", "日本語のテキスト");
    ASSERT_FALSE(latin.file.empty());
    ASSERT_FALSE(ja.file.empty());
    EXPECT_NE(ja.file, latin.file) << "a line with Japanese needs a face that has it";
    TTF_Font* jf = fonts.font(ja, 20);
    ASSERT_NE(jf, nullptr);
    for (char32_t ch : std::u32string(U"日本語あア。A1"))
        EXPECT_TRUE(TTF_GlyphIsProvided32(jf, static_cast<Uint32>(ch)))
            << static_cast<unsigned>(ch);
    // A face asked for by name that has the glyphs keeps them.
    EXPECT_EQ(fonts.faceFor("Noto Sans CJK JP", "Hello").file, ja.file);

    // Widths grow with the size and do not depend on the window.
    double w10 = c.renderer->measureText("", 10, "Hello world");
    double w20 = c.renderer->measureText("", 20, "Hello world");
    EXPECT_GT(w10, 30);
    EXPECT_NEAR(w20, 2 * w10, 0.05 * w20);
    {
        Canvas small(480, 600);
        EXPECT_DOUBLE_EQ(small.renderer->measureText("", 10, "Hello world"), w10);
    }

    auto t = newText(&c.layer(),
                     "The quick brown fox jumps over the lazy dog.\n日本語の文章も表示されます。",
                     20, 100, 150, 120, "", 14);
    t->anchor_x = t->anchor_y = 0;
    t->color = {1, 1, 0, 1};
    c.draw();
    double lh = c.renderer->lineHeight("", 14);
    // Broken into lines inside the box, each with letters in it.
    auto lines = layoutText(
        t->text, 150, [&](const std::string& s) { return c.renderer->measureText("", 14, s); });
    ASSERT_GE(lines.size(), 4u);
    for (size_t i = 0; i < lines.size() && (i + 1) * lh <= 120; ++i)
        EXPECT_GT(c.countNot(kBlack, 20, 100 + i * lh, 150, lh), 40)
            << "line " << i << ": " << lines[i];
    EXPECT_EQ(c.countNot(kBlack, 171, 100, 40, 120), 0) << "nothing right of the box";
    // The colour is the text's.
    EXPECT_GT(c.countNot(kBlack, 20, 100, 150, lh, 24), 0);
    bool yellow = false;
    for (int y = 0; y < int(lh * 2) && !yellow; ++y)
        for (int x = 40; x < 340 && !yellow; ++x)
            yellow = near(c.px(x, 200 + y), {255, 255, 0}, 10);
    EXPECT_TRUE(yellow);

    // Centred and right-aligned lines sit where the box says.
    c.layer().clear();
    auto right = newText(&c.layer(), "End", 20, 300, 280, 0, "", 14);
    right->anchor_x = right->anchor_y = 0;
    right->align = Align::Right;
    c.draw();
    EXPECT_EQ(c.countNot(kBlack, 20, 300, 240, 20), 0);
    EXPECT_GT(c.countNot(kBlack, 270, 300, 30, 20), 20);
}

TEST(Renderer, SpinnerShowsWithTheActivityIndicator) {
    Canvas c(640, 960);
    c.draw();
    EXPECT_EQ(c.countNot(kBlack, 140, 220, 40, 40), 0);
    c.engine->setActivityIndicator(true);
    c.engine->frame();
    c.draw();
    EXPECT_GT(c.countNot(kBlack, 142, 222, 36, 36, 8), 200);
    EXPECT_GT(c.countNot(kBlack, 150, 222, 20, 8, 60), 10) << "a bright spoke near the top";
    c.engine->setActivityIndicator(false);
    c.draw();
    EXPECT_EQ(c.countNot(kBlack, 140, 220, 40, 40), 0);
}
