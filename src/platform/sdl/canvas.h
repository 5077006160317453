// Pure geometry of the window: where the 320 x 480 canvas lands in window pixels, where a
// finger lands on the canvas, and how an object's box becomes something SDL can draw.
#pragma once

#include "engine/display.h"

namespace eng::sdl {

// The canvas stretched to fill a window of win_w x win_h on each axis independently.
struct CanvasMap {
    double win_w = 640, win_h = 960;  // window size in the units of the events (points)
    double sx() const;                // window units per canvas point, horizontally
    double sy() const;
    // A window coordinate (mouse) to a canvas point.
    void windowToCanvas(double wx, double wy, double& cx, double& cy) const;
};

// A finger's normalised position (0..1 across the window) to a canvas point.
void normalisedToCanvas(double nx, double ny, double& cx, double& cy);

// The canvas-to-output-pixels map for an output of out_w x out_h pixels.
Affine canvasToPixels(int out_w, int out_h);

// The default window: want_w x want_h, shrunk (keeping its shape) to fit the usable area.
void fitWindow(int want_w, int want_h, int usable_w, int usable_h, int& w, int& h);

// The window brought back to the canvas's shape after the user made it w x h from
// prev_w x prev_h: the side that moved more (relatively) leads, the other follows, and the
// result stays within max_w x max_h when those are above 0.
void keepShape(int w, int h, int prev_w, int prev_h, int max_w, int max_h, int& out_w, int& out_h);

// An object's local box (0,0)-(w,h) under `m` (already in output pixels), as SDL draws it: a
// destination rectangle rotated by `angle` degrees clockwise about its centre, maybe flipped.
struct Quad {
    double x = 0, y = 0, w = 0, h = 0;  // destination before the rotation
    double angle = 0;
    bool flip_h = false, flip_v = false;
    bool axis_aligned = true;
};
Quad decompose(const Affine& m, double w, double h);

// The axis-aligned pixel bounds of the box under `m`.
void boundsOf(const Affine& m, double w, double h, double& x0, double& y0, double& x1, double& y1);

}  // namespace eng::sdl
