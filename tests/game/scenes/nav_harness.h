// The navigation scenes on the common harness: stand-ins that record what each entry brings,
// the mask's follow-up mark, and the boxes that objects cover.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "../harness.h"
#include "game/scenes/nav_scenes.h"

namespace navtest {

using namespace ostrel;
using ostrel::testing::Harness;

// Records the parameters each entry brings, for scenes that are still stand-ins.
struct Entries {
    std::vector<std::pair<std::string, eng::Params>> list;
    const eng::Params* last(const std::string& scene) const {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->first == scene) return &it->second;
        return nullptr;
    }
};

class Recorder : public GameScene {
  public:
    Recorder(Game& g, Entries& e) : GameScene(g), entries_(e) {}
    void sceneCreate(const eng::Params& p) override {
        game.state.old_scene_ID = p.get("old_scene_ID");
        game.state.now_scene_ID = sceneName();
        entries_.list.emplace_back(sceneName(), p);
    }

  private:
    Entries& entries_;
};

struct Box {
    double x0, y0, x1, y1;
    bool operator==(const Box&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

struct Nav : Harness {
    Entries entries;

    explicit Nav(const std::string& platform = "Android", const std::string& lang = "en")
        : Harness({.lang = lang, .platform = platform}) {
        for (const char* n : {"first_event", "hall", "ED.ed_1", "ED.ed_2", "ED.ed_3", "ED.ed_4",
                              "stage3.view2", "stage5.view3"})
            game->registerScene(n,
                                [this](Game& g) { return std::make_unique<Recorder>(g, entries); });
    }

    // The `flag` of `mask`, set to a mark that the scenes under test must empty.
    void markMask() { game->setMaskFlag("marked"); }
    bool maskEmptied() const { return game->maskFlag().empty(); }

    static Box box(const eng::DisplayObject& o) {
        eng::Affine m = o.worldTransform();
        double x0, y0, x1, y1;
        m.apply(0, 0, x0, y0);
        m.apply(o.width, o.height, x1, y1);
        return {x0, y0, x1, y1};
    }
    static Box box(eng::Button& b) { return box(*b.area); }

    // Rows of a two-column query, each as "ID:VALUE".
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        for (const auto& r : store().rows(sql)) out.push_back(r.at(0) + ":" + r.at(1));
        return out;
    }
};

}  // namespace navtest
