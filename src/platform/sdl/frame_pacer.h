// The window's timing, decided from the clock alone: whole frames of 1000/60 ms as on the
// phone, and a sleep until the next one is due after every pass, whether or not the display
// held the present back (vsync the renderer claims may not be there: an offscreen driver, a
// driver or display with vsync off).
#pragma once

namespace eng::sdl {

class FramePacer {
  public:
    // The jitter of a display that does wait: a frame this early still counts as due.
    static constexpr double kSlackMs = 2.0;
    // Behind by more than this many frames, the rest are dropped rather than raced through.
    static constexpr int kMaxFramesPerPass = 4;
    // A longer gap (a stall, a debugger) counts as this much.
    static constexpr double kMaxGapMs = 250.0;

    explicit FramePacer(double now_ms) : last_(now_ms) {}
    // At the top of a pass: how many frames of the game are due now.
    int due(double now_ms);
    // After the pass's work: whole milliseconds to sleep before the next pass. Never 0 unless
    // the pass itself ran past the next frame's time.
    int sleepAfter(double now_ms) const;
    // While the game does not run (suspended): nothing is owed, nothing is caught up later.
    void rest(double now_ms);

  private:
    double last_;
    double owed_ = 0;
};

}  // namespace eng::sdl
