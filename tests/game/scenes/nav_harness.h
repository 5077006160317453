// A headless game for the navigation scenes: a fresh runtime, store folder and Game per case,
// and the trace of every engine event.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets.h"
#include "game/game.h"
#include "game/main_module.h"
#include "game/scenes/nav_scenes.h"
#include "platform/headless/headless.h"

namespace navtest {

using namespace ostrel;
namespace fs = std::filesystem;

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

struct Nav {
    std::string dir;
    std::vector<std::string> trace;
    Entries entries;
    eng::headless::Runtime rt;
    std::unique_ptr<Game> game;

    explicit Nav(const std::string& platform = "Android", const std::string& lang = "en") {
        std::string t = (fs::temp_directory_path() / "ostrel-nav-XXXXXX").string();
        dir = mkdtemp(t.data());
        rt.device.documents = dir;
        rt.device.platform = platform;
        rt.device.language = lang;
        rt.device.resources = {OSTREL_SOURCE_DIR "/assets"};
        rt.e().setTraceSink([this](const std::string& s) { trace.push_back(s); });
        GameOptions o;
        o.string_keys = true;
        game = std::make_unique<Game>(rt.e(), o);
        game->state.langSetting = lang;
        game->loadFrame();
        registerScenes(*game);
        for (const char* n : {"first_event", "hall", "ED.ed_1", "ED.ed_2", "ED.ed_3", "ED.ed_4",
                              "stage3.view2", "stage5.view3"})
            game->registerScene(n,
                                [this](Game& g) { return std::make_unique<Recorder>(g, entries); });
    }
    ~Nav() {
        rt.e().scenes.discardAll();
        rt.e().scenes.collect();
        game.reset();
        fs::remove_all(dir);
    }

    Game& g() { return *game; }
    // The `flag` of `mask`, set to a mark that the scenes under test must empty.
    void markMask() { game->setMaskFlag("marked"); }
    bool maskEmptied() const { return game->maskFlag().empty(); }
    GameState& st() { return game->state; }
    eng::Engine& e() { return rt.e(); }
    std::string scene() { return rt.e().scenes.current(); }

    // Enters a scene as another scene would, and lets its transition end.
    void enter(const std::string& name, eng::Params p = {}, double ms = 500) {
        game->changeScene(name, eng::Effect::Fade, ms, std::move(p));
        rt.wait(ms + 50);
    }
    void tap(double x, double y) { rt.tap(x, y); }
    void wait(double ms) { rt.wait(ms); }
    void choose(int button) {
        ASSERT_TRUE(rt.e().alerts.open());
        ASSERT_TRUE(rt.e().alerts.choose(button));
    }
    // The open alert as its trace line shows it: "MESSAGE | B1 | B2".
    std::string alert() const {
        if (!rt.engine->alerts.open()) return "";
        std::string s = rt.engine->alerts.topMessage();
        for (auto& b : rt.engine->alerts.topButtons()) s += " | " + b;
        return s;
    }

    // Trace lines from here on only.
    size_t mark() { return trace.size(); }
    std::vector<std::string> since(size_t m) const {
        return {trace.begin() + static_cast<long>(std::min(m, trace.size())), trace.end()};
    }
    int count(const std::string& line, size_t from = 0) const {
        auto s = since(from);
        return static_cast<int>(std::count(s.begin(), s.end(), line));
    }
    bool has(const std::string& line, size_t from = 0) const { return count(line, from) > 0; }
    // True when `want` appears in the trace from `from` on, in this order.
    bool inOrder(const std::vector<std::string>& want, size_t from = 0) const {
        auto s = since(from);
        auto it = s.begin();
        for (auto& w : want) {
            it = std::find(it, s.end(), w);
            if (it == s.end()) return false;
            ++it;
        }
        return true;
    }

    // An object of the current scene by name (pictures are named by their path, buttons by id).
    eng::DisplayObject* find(const std::string& name, const std::string& in_scene = "") {
        eng::Scene* s = rt.e().scenes.find(in_scene.empty() ? scene() : in_scene);
        return s ? findIn(s->view(), name) : nullptr;
    }
    static eng::DisplayObject* findIn(eng::Group& g, const std::string& name) {
        for (auto& c : g.children()) {
            if (c->name == name) return c.get();
            if (c->kind == eng::Kind::Group)
                if (auto* f = findIn(static_cast<eng::Group&>(*c), name)) return f;
        }
        return nullptr;
    }
    eng::Button* button(const std::string& id, const std::string& in_scene = "") {
        return dynamic_cast<eng::Button*>(find(id, in_scene));
    }
    static Box box(const eng::DisplayObject& o) {
        eng::Affine m = o.worldTransform();
        double x0, y0, x1, y1;
        m.apply(0, 0, x0, y0);
        m.apply(o.width, o.height, x1, y1);
        return {x0, y0, x1, y1};
    }
    static Box box(eng::Button& b) { return box(*b.area); }

    // Rows of a table, each as "ID:VALUE", read with SQLite itself.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dir + "/ostrelDB.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
                while (sqlite3_step(s) == SQLITE_ROW)
                    out.push_back(std::to_string(sqlite3_column_int(s, 0)) + ":" +
                                  std::to_string(sqlite3_column_int(s, 1)));
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return out;
    }
};

}  // namespace navtest
