// A small scene that shows what the desktop backend draws and does, until the game's own
// start-up takes over the window: colour swatches, a missing picture, a JPEG, a sprite, English
// and Japanese text, a scroller, a button with a sound and an alert, and the spinner.
#pragma once

#include "engine/engine.h"

namespace ostrel::demo {

// Where the pieces lie, in canvas points; the screenshot tests look there.
struct Box {
    double x, y, w, h;
};
constexpr eng::Color kBackground{0.12f, 0.13f, 0.16f, 1};
constexpr Box kRed{20, 40, 80, 50};
constexpr eng::Color kRedFill{0.86f, 0.20f, 0.18f, 1};
constexpr Box kGreen{120, 40, 80, 50};
constexpr eng::Color kGreenFill{0.20f, 0.70f, 0.30f, 1};
constexpr Box kBlue{220, 40, 80, 50};
constexpr eng::Color kBlueFill{0.20f, 0.35f, 0.85f, 1};
constexpr Box kMissing{20, 104, 130, 76};
constexpr const char* kMissingPath = "img/demo/missing_picture.png";
constexpr Box kPhoto{164, 110, 96, 64};
constexpr const char* kPhotoPath = "demo/photo.jpg";
constexpr Box kSprite{270, 126, 32, 32};
constexpr const char* kSheetPath = "demo/sprite_sheet.png";
constexpr double kSpriteFrameMs = 500;  // frames 1..4 in turn, for ever
constexpr Box kText{20, 196, 280, 104};
constexpr Box kScroller{20, 312, 280, 36};
constexpr Box kSoundButton{60, 366, 200, 40};
constexpr Box kSpinnerButton{60, 420, 200, 40};
constexpr const char* kBeepPath = "demo/beep.wav";

class DemoScene : public eng::Scene {
  public:
    void sceneCreate(const eng::Params&) override;

  private:
    int beep_ = 0;
};

// Registers the scene "demo" and shows it.
void bootDemo(eng::Engine& e);

}  // namespace ostrel::demo
