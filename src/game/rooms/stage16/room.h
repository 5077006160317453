// Room 16, the coffin room: what its views share. The fire outlives every view of the room, so
// its state lives here, one per game, and the views reach it by reference.
#pragma once

#include <memory>
#include <string>

#include "game/rooms/common/room.h"

namespace ostrel::rooms::stage16 {

constexpr int kRoom = 16;
constexpr int kMemo = 9;

inline int light(const GameState& s) { return s.brifhtLevel_stage[kRoom]; }
inline bool puzzleSolved(const GameState& s) { return s.step[kRoom][1] == 1; }

// The sliding puzzle's "Hint" and "Reset" buttons: their width, and their labels' size, which
// leaves the labels this margin at each side.
constexpr double kPuzzleButtonW = 50, kPuzzleLabelSize = 13, kPuzzleLabelMargin = 6;

// A lid of a coffin close-up with its number: the closed lid or the open one, and the frame of
// the number sheet each carries.
struct Lid {
    std::shared_ptr<eng::Image> cover;
    std::shared_ptr<eng::Sprite> number;
    void show(bool v) { cover->visible = number->visible = v; }
};
// The closed (1) or open (2) lid in group g, with a sequence per coffin number; hidden at first.
Lid makeLid(eng::Group& g, int open);

// The timed run through the fire: `step[16][3]` counts its beats.
class Fire {
  public:
    explicit Fire(Game& g) : g_(g) {}
    void open();        // the gate's start, and the follow-up of the fire's first line
    void step();        // one fire step, while the room is 16 and the fire runs
    void arrive();      // view 3 built while the fire runs
    void askPassage();  // the gate while the fire runs
    bool burning() const;

  private:
    int& beats() const { return g_.state.step[kRoom][3]; }
    void pass();  // "OK" at the gate: into room 17
    void end();   // the fire wins
    void stopFade();
    void removeFullFire();

    Game& g_;
    eng::TweenHandle fade_;
    eng::ObjPtr fading_;  // what fade_ fades, kept alive for it
    eng::AlertHandle alert_;
    std::shared_ptr<eng::Image> fire_3_;
};

void registerViews(Game& g, const std::shared_ptr<Fire>& fire);
void registerFireView(Game& g, const std::shared_ptr<Fire>& fire);

}  // namespace ostrel::rooms::stage16
