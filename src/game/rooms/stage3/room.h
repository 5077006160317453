// Room 3, the dining room: what its views share — the meaning of its counters, the items used
// at the table, and the close-ups' way back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/rooms/common/room.h"

namespace ostrel::rooms::stage3 {

// step[3][k]: each 0 or 1, except kPanels.
constexpr int kDoorPanel = 1;  // the kitchen door's panel lock is solved
constexpr int kBox = 2;        // the box dial is solved: the box opens
constexpr int kFire = 3;       // the fire spot is lit
constexpr int kPoured = 4;     // wine is on the powder
constexpr int kPanels = 5;     // text panels revealed, flags added: kPotPanel + kEndPanel
constexpr int kPotPanel = 1, kEndPanel = 2;

constexpr int kLens = 7, kFlame = 8, kRose = 24, kWine = 25, kCrystal = 26;

// A close-up of room 3: its down button leaves a zoom for sub-view 1 first, then goes back to
// view 1.
class CloseUp : public RoomView {
  public:
    CloseUp(Game& g, int view) : RoomView(g, 3, view, ViewKind::CloseUp) {}

  protected:
    void onDown() override;
    // Item 7 held over a faint text panel (kPotPanel or kEndPanel) makes it readable.
    bool revealPanel(int flag, const std::shared_ptr<eng::Image>& panel);
};

std::unique_ptr<GameScene> makeTableEnd(Game& g);   // "stage3.view5"
std::unique_ptr<GameScene> makeFireGlass(Game& g);  // "stage3.view6"
std::unique_ptr<GameScene> makeSoupPot(Game& g);    // "stage3.view7"

}  // namespace ostrel::rooms::stage3
