// The hall "hall": the floor maps with a button, a door icon and a bat for every room, the
// stairs between the three floors, and the way back to the title.
#pragma once

#include <array>
#include <memory>

#include "engine/widgets.h"
#include "game/game.h"

namespace ostrel {

class Hall : public GameScene {
  public:
    using GameScene::GameScene;

    // The floor a room lies on (1 for no room: the hall entered from the title).
    static int floorOf(int room);
    // The key that opens a room's door, 0 for a room that is never locked.
    static int keyOf(int room);

    // Where a room's name is written: a box inside its button that leaves the door icon free,
    // and the largest size (from the usual one down) at which the name fits it in whole lines.
    // A button too narrow for the name turns it to run upwards along its length.
    struct LabelPlace {
        double cx = 0, cy = 0;  // the box's centre on the canvas
        double w = 0, h = 0;    // the box, before any turn
        double size = 0;
        double rotation = 0;  // 0, or -90
    };
    static LabelPlace labelPlace(int room, bool ja, const std::string& text, eng::Renderer& r);
    // A room's button and what its bat and its door icon draw, on the canvas, each as left, top,
    // right, bottom.
    struct Footprint {
        std::array<double, 4> button, bat, door;
    };
    static Footprint footprint(int room);

    void sceneCreate(const eng::Params& p) override;
    void sceneEnter(const eng::Params& p) override;
    void sceneExit() override;
    void sceneDestroy() override;

    // The objects, for tests: indexed by floor (1 to 3) or room (1 to 17).
    eng::Image* background(int floor) { return bg_[floor].get(); }
    eng::Image* map(int floor) { return map_[floor].get(); }
    eng::Button* stairs(int n) { return stairs_[n].get(); }
    eng::Button* roomButton(int room) { return room_btn_[room].get(); }
    eng::Image* bat(int room) { return bat_[room].get(); }
    eng::Image* door(int room) { return door_[room].get(); }
    eng::Button* minimiseToggle() { return minimise_.get(); }
    eng::Button* titleButton() { return title_.get(); }
    eng::Image* howto() { return howto_.get(); }
    bool minimised() const { return minimised_; }
    bool changingFloor() const { return changing_; }

  private:
    void buildObjects();
    void showFloor(int floor);
    void showHowto();
    void enterRoom(int room);
    void stairsPressed(int n);
    void changeFloor(int target);
    // Moves the overlay's mask to opacity `to` over `ms`.
    void fadeMask(double to, double ms, std::function<void()> done);
    void toggleMinimise();
    void toTitle();
    void say(const std::string& text);  // a line at the bottom

    std::array<std::shared_ptr<eng::Image>, 4> bg_{}, map_{};
    std::array<std::shared_ptr<eng::Button>, 3> stairs_{};
    std::array<std::shared_ptr<eng::Button>, 18> room_btn_{};
    std::array<std::shared_ptr<eng::Image>, 18> bat_{}, door_{};
    std::array<std::shared_ptr<eng::Text>, 18> label_{};
    std::shared_ptr<eng::Button> minimise_, title_;
    std::shared_ptr<eng::Image> howto_;
    bool minimised_ = false;
    // From the stairs' press until the mask has gone again (2000 ms), nothing here reacts.
    bool changing_ = false;
};

void registerHall(Game& g);

}  // namespace ostrel
