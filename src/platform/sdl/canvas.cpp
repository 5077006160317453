/*
 * Converts between window, canvas and output pixels, and turns a transformed box into the rotated,
 * perhaps flipped rectangle that SDL can draw. The functions keep no state. Input goes from window
 * or finger position to canvas points, drawing goes from the canvas through an Affine to pixels
 * and then through decompose, and fitWindow and keepShape choose window sizes.
 */
#include "platform/sdl/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng::sdl {

double CanvasMap::sx() const { return win_w / Engine::kWidth; }
double CanvasMap::sy() const { return win_h / Engine::kHeight; }

void CanvasMap::windowToCanvas(double wx, double wy, double& cx, double& cy) const {
    // A window without a size maps to 0 instead of dividing by zero.
    cx = win_w > 0 ? wx * Engine::kWidth / win_w : 0;
    cy = win_h > 0 ? wy * Engine::kHeight / win_h : 0;
}

void normalisedToCanvas(double nx, double ny, double& cx, double& cy) {
    cx = nx * Engine::kWidth;
    cy = ny * Engine::kHeight;
}

// Works in output pixels, which on a dense display are not the units of CanvasMap.
Affine canvasToPixels(int out_w, int out_h) {
    return Affine::scale(out_w / Engine::kWidth, out_h / Engine::kHeight);
}

void fitWindow(int want_w, int want_h, int usable_w, int usable_h, int& w, int& h) {
    w = want_w;
    h = want_h;
    if (usable_w <= 0 || usable_h <= 0 || want_w <= 0 || want_h <= 0) return;
    // The cap of 1.0 means a window is never enlarged. For 640 x 960 in a usable 1920 x 800, k is
    // 0.833 and the result 533 x 800; the 1e-9 below keeps 800 from flooring to 799.
    double k = std::min({1.0, double(usable_w) / want_w, double(usable_h) / want_h});
    w = std::max(1, int(std::floor(want_w * k + 1e-9)));
    h = std::max(1, int(std::floor(want_h * k + 1e-9)));
}

void keepShape(int w, int h, int prev_w, int prev_h, int max_w, int max_h, int& out_w, int& out_h) {
    const double kw = Engine::kWidth, kh = Engine::kHeight;
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The defaults 1 and 0 let the width lead when no previous size is known; a tie also goes to
    // the width.
    const double dw = prev_w > 0 ? std::fabs(double(w) / prev_w - 1) : 1;
    const double dh = prev_h > 0 ? std::fabs(double(h) / prev_h - 1) : 0;
    double nw = w, nh = h;
    if (dw >= dh)
        nh = w * kh / kw;
    else
        nw = h * kw / kh;
    // One factor shrinks both sides, so the shape survives the limits. Widening 640 x 960 to 800
    // gives 800 x 1200, and a max_h of 1000 turns that into 667 x 1000.
    double k = 1;
    if (max_w > 0) k = std::min(k, max_w / nw);
    if (max_h > 0) k = std::min(k, max_h / nh);
    out_w = std::max(1, int(std::lround(nw * k)));
    out_h = std::max(1, int(std::lround(nh * k)));
}

void boundsOf(const Affine& m, double w, double h, double& x0, double& y0, double& x1, double& y1) {
    double xs[4], ys[4];
    m.apply(0, 0, xs[0], ys[0]);
    m.apply(w, 0, xs[1], ys[1]);
    m.apply(0, h, xs[2], ys[2]);
    m.apply(w, h, xs[3], ys[3]);
    x0 = *std::min_element(xs, xs + 4);
    x1 = *std::max_element(xs, xs + 4);
    y0 = *std::min_element(ys, ys + 4);
    y1 = *std::max_element(ys, ys + 4);
}

Quad decompose(const Affine& m, double w, double h) {
    Quad q;
    constexpr double eps = 1e-9;
    if (std::fabs(m.b) < eps && std::fabs(m.c) < eps) {
        // Scale and translation only: a plain rectangle, flipped where a scale is negative.
        double x0, y0, x1, y1;
        boundsOf(m, w, h, x0, y0, x1, y1);
        q.x = x0, q.y = y0, q.w = x1 - x0, q.h = y1 - y0;
        // The bounds are already in order, so a mirrored box keeps a positive size and only the
        // flag tells: a = -2 with w = 10 gives a width of 20 and flip_h.
        q.flip_h = m.a < 0;
        q.flip_v = m.d < 0;
        return q;
    }
    q.axis_aligned = false;
    // The box's top edge gives the direction and the width; the height keeps the area, so a
    // sheared box (a rotated object in a stretched window) draws as the closest rectangle.
    double ux = m.a * w, uy = m.b * w;
    double vx = m.c * h, vy = m.d * h;
    double len_u = std::hypot(ux, uy);
    double cross = ux * vy - uy * vx;
    q.w = len_u;
    // A box without width has no top edge to divide by, so its side edge gives the height.
    q.h = len_u > eps ? std::fabs(cross) / len_u : std::hypot(vx, vy);
    q.angle = std::atan2(uy, ux) * 180.0 / M_PI;
    // The angle already follows the top edge, so any mirroring is expressed as a vertical flip. A
    // 10 x 20 box turned by 90 degrees has cross = 200, hence w 10, h 20 and no flip.
    q.flip_v = cross < 0;
    double cx, cy;
    // SDL turns the rectangle about its centre, so the unrotated rectangle is placed around the
    // mapped centre, not at the mapped corner.
    m.apply(w / 2, h / 2, cx, cy);
    q.x = cx - q.w / 2;
    q.y = cy - q.h / 2;
    return q;
}

}  // namespace eng::sdl
