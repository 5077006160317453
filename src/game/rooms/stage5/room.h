// Room 5, the warehouse: what its four views share. Each view shows one of its looks (the
// pictures of a sub-view) chosen from the state when it is built; the transformation-drug event
// runs in views 1 and 3.
#pragma once

#include <memory>
#include <string>

#include "game/rooms/common/room.h"

namespace ostrel::rooms::stage5 {

constexpr int kRoom = 5;

// step[5][1]: the box in front of the treasure box.
constexpr int kBoxAside = 1;  // dragged to its right end
constexpr int kUnlocked = 2;  // the treasure box unlocked with the padlock key
// step[5][2]: 1 the code box is open.
constexpr int kCodeOpen = 1;
// step[5][3]: the drug event's beat, 1..8 in view 1, 9..23 in view 3; 24 over.
constexpr int kBeatCounter = 3;
constexpr int kWaitForDoorView = 8;
constexpr int kLastBeat = 23;

// Items of the room.
constexpr int kCandle = 1, kPadlockKey = 2, kPadlock = 3;

// game_step while the event runs, and once it is over.
constexpr int kEventStep = 4, kAfterEvent = 5;

class WarehouseView : public RoomView {
  public:
    WarehouseView(Game& g, int view) : RoomView(g, kRoom, view) {}

  protected:
    bool dark() { return st().brifhtLevel_stage[kRoom] == 0; }
    bool eventUnderWay() { return st().game_step == kEventStep; }

    // The view's looks are its sub-views, and its build picks the one to show from the state.
    int firstSub() const override { return shownSub(); }
    // The dark veil over the picture band, shown while the room is dark.
    std::shared_ptr<eng::DisplayObject> veil(eng::Group& g);
    // "word_stage5_2_" and the room's light: the wall's line.
    void sayLight();

    // Leaving the room (not for another of its views) ends the timed-event mark.
    void leaving() final;
};

}  // namespace ostrel::rooms::stage5

namespace ostrel::rooms::stage5 {
void registerView1(Game& g);
void registerView2(Game& g);
void registerView3(Game& g);
void registerView4(Game& g);
}  // namespace ostrel::rooms::stage5
