#include "game/rooms/stage5/room.h"

#include "game/rooms/rooms.h"

namespace ostrel::rooms::stage5 {

eng::Group& WarehouseView::look(int k) {
    while (static_cast<int>(looks_.size()) < k) {
        auto g = eng::newGroup(&view());
        g->name = sceneName() + ".look" + std::to_string(looks_.size() + 1);
        looks_.push_back(g);
    }
    return *looks_[static_cast<size_t>(k - 1)];
}

void WarehouseView::showLook(int k) {
    shown_look_ = k;
    for (size_t i = 0; i < looks_.size(); ++i) looks_[i]->visible = static_cast<int>(i) + 1 == k;
}

std::shared_ptr<eng::Rect> WarehouseView::spot(eng::Group& g, Area a,
                                               std::function<Touch(double, double)> fn) {
    auto r = eng::newRect(&g, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
    r->anchor_x = r->anchor_y = 0;
    r->fill = {0, 0, 0, 1};
    tapAt(r, std::move(fn));
    return r;
}

void WarehouseView::tapAt(const std::shared_ptr<eng::DisplayObject>& o,
                          std::function<Touch(double, double)> fn) {
    o->on_touch = [fn = std::move(fn)](eng::TouchEvent& e) {
        if (e.phase != eng::Phase::Ended) return false;
        return fn(e.x, e.y) == Touch::Acted;
    };
}

std::shared_ptr<eng::DisplayObject> WarehouseView::veil(eng::Group& g) {
    lightOverlays(g, true, false);
    return g.children().back();
}

void WarehouseView::sayLight() {
    const std::string key = "word_stage5_2_" + std::to_string(st().brifhtLevel_stage[kRoom]);
    say(key);
}

void WarehouseView::leaving() {
    left();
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
