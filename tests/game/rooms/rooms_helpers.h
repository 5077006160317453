// What the room suites share on top of the harness: entering a room's views, closing lines and
// menus, finding pictures by path, and the art check of a room's views.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "../harness.h"
#include "game/rooms/common/room.h"

namespace ostrel::testing {

inline std::string line(const std::string& key, int pos = 1) {
    return "line " + std::to_string(pos) + " " + key;
}

struct RoomHarness : Harness {
    int room;
    explicit RoomHarness(int stage, const HarnessOptions& o = {}) : Harness(o), room(stage) {
        st().game_step = 5;  // past the how-tos
    }
    // A view of the room, entered as from `from`; the trace starts afresh.
    void enter(int view, const std::string& from = "hall") { enterRoom(room, view, from); }
    // Leaves the view for another one of the room and comes back: a new visit.
    void revisit(int view) {
        enter(view == 1 ? 2 : 1, "stage" + std::to_string(room) + ".view" + std::to_string(view));
        enter(view, "stage" + std::to_string(room) + ".view" + std::to_string(view == 1 ? 2 : 1));
    }
    rooms::RoomView& rv() { return *dynamic_cast<rooms::RoomView*>(rt.e().scenes.find(scene())); }
    int sub() { return rv().shownSub(); }
    bool downShown() { return rv().downButton() && rv().downButton()->visible; }
    bool viewButtonsShown() { return o().leftBtn->visible && o().rightBtn->visible; }
    bool viewButtonsHidden() { return !o().leftBtn->visible && !o().rightBtn->visible; }
    void down() { tap(35, 450); }
    // Closes a shown line, then an open menu (the bag after a pick-up).
    void closeAll() {
        while (lineShown()) tapMask();
        if (o().mask->visible) tapMask();
    }
    void tapClose(double x, double y) {
        tap(x, y);
        closeAll();
    }
    // Carries `item` and selects it in the bag.
    void select(int item) {
        st().item_flag[item] = 1;
        st().itemSelect_flag = item;
    }
    // The picture of the current scene with this resource path.
    const eng::Image* picture(const std::string& path) {
        return pictureIn(rt.e().scenes.find(scene())->view(), path);
    }
    bool pictureShown(const std::string& path) {
        auto* p = picture(path);
        return p && p->shown();
    }
    static const eng::Image* pictureIn(const eng::Group& g, const std::string& path) {
        for (const auto& c : g.children()) {
            if (c->kind == eng::Kind::Image && static_cast<const eng::Image&>(*c).path == path)
                return static_cast<const eng::Image*>(c.get());
            if (c->kind == eng::Kind::Group)
                if (auto* f = pictureIn(static_cast<const eng::Group&>(*c), path)) return f;
        }
        return nullptr;
    }
    // Every picture the current scene holds (shown or not) that no rendered art provides.
    std::vector<std::string> undrawn() {
        std::set<std::string> all;
        collectPictures(rt.e().scenes.find(scene())->view(), all);
        std::vector<std::string> out;
        for (const auto& p : all)
            if (!p.empty() && !rt.e().resourcePath(p)) out.push_back(scene() + ": " + p);
        return out;
    }
};

}  // namespace ostrel::testing
