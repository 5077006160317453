/*
 * Gives the stage 5 views their shared dark veil, light-dependent line and room-leaving check, and
 * registers all four views in one call.
 */
#include "game/rooms/stage5/room.h"

#include "game/rooms/rooms.h"

namespace ostrel::rooms::stage5 {

// The veil is picked out as the group's last child, so nothing may be added between these two
// steps.
std::shared_ptr<eng::DisplayObject> WarehouseView::veil(eng::Group& g) {
    lightOverlays(g, true, false);
    return g.children().back();
}

void WarehouseView::sayLight() {
    const std::string key = "word_stage5_2_" + std::to_string(st().brifhtLevel_stage[kRoom]);
    say(key);
}

void WarehouseView::leaving() {
    // The next scene has already taken `now_scene_ID`.
    if (st().now_scene_ID.rfind("stage5.", 0) != 0) game.timed_event_running = false;
}

}  // namespace ostrel::rooms::stage5

namespace ostrel::rooms {

void registerStage5(Game& g) {
    stage5::registerView1(g);
    stage5::registerView2(g);
    stage5::registerView3(g);
    stage5::registerView4(g);
}

}  // namespace ostrel::rooms
