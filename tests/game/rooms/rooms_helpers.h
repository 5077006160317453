// What the room suites share on top of the harness: one room's views entered, its counters and
// light, items carried, pictures found by path, and the art check of a room's views.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../harness.h"
#include "game/frame/sound.h"
#include "game/rooms/common/room.h"

namespace ostrel::testing {

// The room music as a view's entry starts it, and as leaving for the hall stops it.
inline const std::string kRoomMusic = bgm(stageBGM);
inline const std::string kMusicStop = "stop BGM " + std::to_string(stageBGM);

// How a suite's enter() lands in a view of its room.
struct Entry {
    std::string from = "hall";  // the scene it comes from, unless the call names one
    int frames = 1;             // frames run once the view is on
    bool fresh_trace = true;    // false: the entry's own trace lines are kept
};

struct RoomHarness : Harness {
    int number;
    Entry entry;
    // A fresh game is set past the how-tos; a relaunch on a kept folder keeps what its store
    // holds.
    explicit RoomHarness(int stage, const HarnessOptions& o = {}, Entry how = {})
        : Harness(o), number(stage), entry(std::move(how)) {
        if (o.data_dir.empty()) st().game_step = 5;
    }
    std::string viewName(int view) const {
        return "stage" + std::to_string(number) + ".view" + std::to_string(view);
    }
    using Harness::enter;
    // A view of the room, entered as from `from` (by default the entry's).
    void enter(int view) { enter(view, entry.from); }
    void enter(int view, const std::string& from, eng::Params p = {}) {
        p.set("old_scene_ID", from);
        enterNow(viewName(view), std::move(p), entry.frames);
        if (entry.fresh_trace) trace.clear();
    }
    // Leaves the view for another one of the room and comes back: a new visit.
    void revisit(int view) {
        const int other = view == 1 ? 2 : 1;
        enter(other, viewName(view));
        enter(view, viewName(other));
    }

    // ---- the room's state ----
    int& step(int k) { return st().step[number][k]; }
    // The counter as the store holds it.
    int stepRow(int k) { return row("STEP", "FLAG", k, number); }
    int& light() { return st().brifhtLevel_stage[number]; }
    // Carries `item`, selected in the bag unless told otherwise.
    void carry(int item, bool selected = true) {
        st().item_flag[item] = 1;
        if (selected) st().itemSelect_flag = item;
    }
    void select(int item) { carry(item); }

    // ---- pictures ----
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
