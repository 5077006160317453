// The window's geometry and the command line: pure functions, no window needed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/sdl/canvas.h"
#include "platform/sdl/sdl_app.h"

using namespace eng;
using namespace eng::sdl;

TEST(CanvasMap, WindowPointsLandOnTheStretchedCanvas) {
    struct Case {
        double ww, wh, x, y, cx, cy;
    };
    const Case cases[] = {
        {640, 960, 320, 480, 160, 240},  // the default window: two pixels a point
        {640, 960, 0, 0, 0, 0},
        {480, 600, 240, 300, 160, 240},  // 1.5 across, 1.25 down: each axis on its own
        {480, 600, 480, 600, 320, 480},
        {480, 600, 150, 500, 100, 400},
        {1000, 500, 250, 125, 80, 120},  // wider than tall: still stretched, not letterboxed
        {320, 480, 17, 33, 17, 33},
    };
    for (const auto& c : cases) {
        double cx, cy;
        CanvasMap{c.ww, c.wh}.windowToCanvas(c.x, c.y, cx, cy);
        EXPECT_DOUBLE_EQ(cx, c.cx) << c.ww << "x" << c.wh << " at " << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(cy, c.cy) << c.ww << "x" << c.wh << " at " << c.x << "," << c.y;
    }
    double cx, cy;
    normalisedToCanvas(0.25, 0.75, cx, cy);
    EXPECT_DOUBLE_EQ(cx, 80);
    EXPECT_DOUBLE_EQ(cy, 360);
}

TEST(CanvasMap, CanvasToPixelsIsTheInverseOfTheTouchMapping) {
    // What is drawn at a canvas point is where a click on it lands.
    for (auto [w, h] : {std::pair{640, 960}, {480, 600}, {333, 777}}) {
        Affine m = canvasToPixels(w, h);
        double px, py, cx, cy;
        m.apply(123, 321, px, py);
        CanvasMap{double(w), double(h)}.windowToCanvas(px, py, cx, cy);
        EXPECT_NEAR(cx, 123, 1e-9);
        EXPECT_NEAR(cy, 321, 1e-9);
    }
}

TEST(FitWindow, TheDefaultWindowShrinksKeepingItsShape) {
    struct Case {
        int uw, uh, w, h;
    };
    const Case cases[] = {
        {1920, 1400, 640, 960},                         // fits: unchanged
        {1920, 1040, 640, 960}, {1366, 728, 485, 728},  // a laptop screen: as tall as it can be
        {400, 2000, 400, 600},                          // narrow
        {0, 0, 640, 960},                               // no screen information: the default
    };
    for (const auto& c : cases) {
        int w, h;
        fitWindow(640, 960, c.uw, c.uh, w, h);
        EXPECT_EQ(w, c.w) << c.uw << "x" << c.uh;
        EXPECT_EQ(h, c.h) << c.uw << "x" << c.uh;
    }
}

TEST(KeepShape, AResizedWindowReturnsToTheCanvasShape) {
    struct Case {
        int w, h, prev_w, prev_h, max_w, max_h, out_w, out_h;
        const char* what;
    };
    const Case cases[] = {
        {800, 960, 640, 960, 0, 0, 800, 1200, "wider: the height follows"},
        {640, 1200, 640, 960, 0, 0, 800, 1200, "taller: the width follows"},
        {900, 1000, 640, 960, 0, 0, 900, 1350, "both, width more"},
        {660, 1300, 640, 960, 0, 0, 867, 1300, "both, height more"},
        {300, 960, 640, 960, 0, 0, 300, 450, "narrower"},
        {1600, 960, 640, 960, 1920, 1040, 693, 1040, "wider than the screen is tall: fits it"},
        {2560, 1400, 0, 0, 2560, 1400, 933, 1400, "a maximised window: the largest that fits"},
        {640, 960, 640, 960, 1920, 1040, 640, 960, "unchanged"},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        keepShape(c.w, c.h, c.prev_w, c.prev_h, c.max_w, c.max_h, w, h);
        EXPECT_EQ(w, c.out_w) << c.what;
        EXPECT_EQ(h, c.out_h) << c.what;
    }
}

TEST(Decompose, AffineBecomesRectangleAngleAndFlips) {
    // Scale and translation: the rectangle itself.
    Quad q = decompose(Affine::translate(10, 20) * Affine::scale(2, 3), 40, 10);
    EXPECT_TRUE(q.axis_aligned);
    EXPECT_DOUBLE_EQ(q.x, 10);
    EXPECT_DOUBLE_EQ(q.y, 20);
    EXPECT_DOUBLE_EQ(q.w, 80);
    EXPECT_DOUBLE_EQ(q.h, 30);

    // A negative x scale mirrors the picture in place.
    q = decompose(Affine::translate(100, 0) * Affine::scale(-1, 1), 40, 10);
    EXPECT_TRUE(q.flip_h);
    EXPECT_FALSE(q.flip_v);
    EXPECT_DOUBLE_EQ(q.x, 60);
    EXPECT_DOUBLE_EQ(q.w, 40);

    // Rotation about the centre: same centre, same size, the angle.
    Affine rot = Affine::translate(100, 100) * Affine::rotateDeg(90) * Affine::translate(-20, -5);
    q = decompose(rot, 40, 10);
    EXPECT_FALSE(q.axis_aligned);
    EXPECT_NEAR(q.angle, 90, 1e-9);
    EXPECT_NEAR(q.w, 40, 1e-9);
    EXPECT_NEAR(q.h, 10, 1e-9);
    EXPECT_NEAR(q.x + q.w / 2, 100, 1e-9);
    EXPECT_NEAR(q.y + q.h / 2, 100, 1e-9);
    EXPECT_FALSE(q.flip_v);

    // Rotated then mirrored: one flip and the angle of the top edge.
    q = decompose(Affine::rotateDeg(30) * Affine::scale(1, -1), 20, 20);
    EXPECT_TRUE(q.flip_v);
    EXPECT_NEAR(q.angle, 30, 1e-9);

    // Rotated in a stretched window the box is a parallelogram: the nearest rectangle keeps
    // the top edge and the area.
    Affine sheared = Affine::scale(1.5, 1.25) * Affine::rotateDeg(45);
    q = decompose(sheared, 20, 20);
    double det = sheared.a * sheared.d - sheared.b * sheared.c;
    EXPECT_NEAR(q.w * q.h, std::fabs(det) * 400, 1e-6);
    EXPECT_NEAR(q.angle, std::atan2(1.25, 1.5) * 180 / M_PI, 1e-9);
}
