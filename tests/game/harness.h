// The one headless game of the game tests: a fresh data folder per case, the resource roots,
// language and platform, the trace, the store's rows, scene entry and touches. A case either
// launches the whole app through MainModule (start-up tests) or builds a Game with its frame
// loaded and every scene registered. Suites add their own conveniences on top.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets.h"
#include "game/frame/overlay.h"
#include "game/game.h"
#include "game/main_module.h"
#include "game/rooms/common/room.h"
#include "platform/headless/headless.h"
#include "platform/headless/temp_dir.h"

namespace ostrel::testing {

// A fresh folder under the system's temporary folder, removed with all it holds.
using TempDir = eng::headless::TempDir;

// Statements on a save store file, read with SQLite itself; every `?` is bound to the next of
// `args`. Table and column names are the tests' own constants.
class StoreFile {
  public:
    explicit StoreFile(std::string path) : path_(std::move(path)) {}

    // Every row, each cell as text (NULL as ""); none when the file does not exist yet.
    std::vector<std::vector<std::string>> rows(const std::string& sql,
                                               std::initializer_list<int> args = {}) const {
        return run(sql, args, false);
    }
    // The first cell of the first row; nullopt when there is no such row.
    std::optional<std::string> cell(const std::string& sql,
                                    std::initializer_list<int> args = {}) const {
        auto r = rows(sql, args);
        if (r.empty() || r.front().empty()) return std::nullopt;
        return r.front().front();
    }
    // The first cell as an integer; -1 when there is no such row.
    int row(const std::string& sql, std::initializer_list<int> args = {}) const {
        auto v = cell(sql, args);
        return v ? std::stoi(*v) : -1;
    }
    // One integer cell by the row's ID (and STAGE, where given).
    int row(const std::string& table, const std::string& column, int id, int stage = -1) const {
        std::string sql = "SELECT " + column + " FROM \"" + table + "\" WHERE ID = ?";
        if (stage < 0) return row(sql, {id});
        return row(sql + " AND STAGE = ?", {id, stage});
    }
    // A write, as a test's set-up makes one.
    void exec(const std::string& sql, std::initializer_list<int> args = {}) const {
        run(sql, args, true);
    }
    const std::string& path() const { return path_; }

  private:
    std::vector<std::vector<std::string>> run(const std::string& sql,
                                              std::initializer_list<int> args, bool write) const {
        std::vector<std::vector<std::string>> out;
        sqlite3* db = nullptr;
        int flags = write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(path_.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            if (write) ADD_FAILURE() << "cannot open " << path_ << " for: " << sql;
            sqlite3_close(db);
            return out;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        } else {
            int k = 0;
            for (int v : args) sqlite3_bind_int(st, ++k, v);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                std::vector<std::string> r;
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    auto* t = sqlite3_column_text(st, c);
                    r.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
                }
                out.push_back(std::move(r));
            }
            if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    std::string path_;
};

// The trace line of a sound: an effect played once and then `loops` times more, or music looped.
inline std::string se(int n, int loops = 0) {
    return "sound SE " + std::to_string(n) + " " + std::to_string(loops);
}
inline std::string bgm(int n) { return "sound BGM " + std::to_string(n) + " -1"; }
// The trace line of a shown line: its key at position `pos` of the line frame.
inline std::string line(const std::string& key, int pos = 1) {
    return "line " + std::to_string(pos) + " " + key;
}

// How the case starts: the whole app from its logo, or a Game with its frame loaded.
enum class Boot { Frame, Launch };
// Where pictures and texts come from: the source assets, those and the art rendered by the
// build, or the rendered art alone.
enum class Roots { Assets, AssetsAndArt, ArtOnly };

// Every picture path and sprite sheet in a group and below it, hidden or shown.
inline void collectPictures(const eng::Group& g, std::set<std::string>& out) {
    for (const auto& c : g.children()) {
        if (c->kind == eng::Kind::Group) collectPictures(static_cast<const eng::Group&>(*c), out);
        if (c->kind == eng::Kind::Image) out.insert(static_cast<const eng::Image&>(*c).path);
        if (c->kind == eng::Kind::Sprite) out.insert(static_cast<const eng::Sprite&>(*c).sheet);
    }
}

struct HarnessOptions {
    Boot boot = Boot::Frame;
    Roots roots = Roots::Assets;
    std::string lang = "en";
    std::string platform = "Android";
    bool string_keys = true;  // texts come out as their keys
    std::uint32_t seed = 1;
    std::string data_dir;  // a folder of the caller's, kept (for relaunches); empty: a fresh one
};

struct Harness;
// When set, called after every touch and alert answer of every harness: the store sweep.
inline std::function<void(Harness&)>& afterEveryTouch() {
    static std::function<void(Harness&)> f;
    return f;
}

// When set, called before every statement the store of every harness runs (its SQL given): the
// store sweep's view of the commits that no touch makes.
inline std::function<void(Harness&, const std::string& sql)>& beforeEveryStatement() {
    static std::function<void(Harness&, const std::string&)> f;
    return f;
}

// When set, called as every harness ends, before its game goes.
inline std::function<void(Harness&)>& atHarnessEnd() {
    static std::function<void(Harness&)> f;
    return f;
}

struct Harness {
    std::optional<TempDir> tmp;
    std::string dir;
    std::vector<std::string> trace;
    std::vector<std::string> launch_trace;  // what the launch or frame load traced
    eng::headless::Runtime rt;
    std::unique_ptr<MainModule> app;  // Boot::Launch
    std::unique_ptr<Game> owned;      // Boot::Frame
    Game* game = nullptr;

    explicit Harness(const HarnessOptions& o = {}) : rt(o.seed) {
        if (o.data_dir.empty()) {
            tmp.emplace("ostrel-test");
            dir = tmp->path();
        } else {
            dir = o.data_dir;
        }
        rt.device.documents = dir;
        rt.device.platform = o.platform;
        rt.device.language = o.lang;
        const std::string assets = OSTREL_SOURCE_DIR "/assets",
                          art = OSTREL_BINARY_DIR "/resources";
        switch (o.roots) {
            case Roots::Assets:
                rt.device.resources = {assets};
                break;
            case Roots::AssetsAndArt:
                rt.device.resources = {assets, art};
                break;
            case Roots::ArtOnly:
                rt.device.resources = {art};
                break;
        }
        rt.e().setTraceSink([this](const std::string& s) { trace.push_back(s); });
        GameOptions go;
        go.string_keys = o.string_keys;
        if (o.boot == Boot::Launch) {
            app = std::make_unique<MainModule>(rt.e(), go);
            app->start();
            game = &app->game();
        } else {
            owned = std::make_unique<Game>(rt.e(), go);
            owned->state.langSetting = o.lang;
            registerScenes(*owned);
            owned->loadFrame();
            game = owned.get();
        }
        launch_trace = std::move(trace);
        trace.clear();
        if (afterEveryTouch()) rt.after_touch = [this] { afterEveryTouch()(*this); };
        if (beforeEveryStatement() && game->store)
            game->store->setFaultHook([this](const std::string& sql) {
                beforeEveryStatement()(*this, sql);
                return SQLITE_OK;
            });
    }
    ~Harness() {
        if (atHarnessEnd()) atHarnessEnd()(*this);
        app.reset();
        owned.reset();
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Game& g() { return *game; }
    GameState& st() { return game->state; }
    Overlay& o() { return *game->overlay_; }
    eng::Engine& e() { return rt.e(); }
    std::string scene() { return rt.e().scenes.current(); }

    // ---- scenes ----
    // Enters a scene as another scene would, and lets its fade end.
    void enter(const std::string& name, eng::Params p = {}, double fade_ms = 500,
               double settle_ms = 50) {
        game->changeScene(name, eng::Effect::Fade, fade_ms, std::move(p));
        rt.wait(fade_ms + settle_ms);
    }
    // Enters a scene with no transition and runs `frames` frames.
    void enterNow(const std::string& name, eng::Params p = {}, int frames = 1) {
        game->changeScene(name, eng::Effect::None, 0, std::move(p));
        rt.frames(frames);
    }
    // A room view entered as from `from` ("title" and "hall" open play), trace forgotten.
    void enterRoom(int stage, int view, const std::string& from = "title") {
        enterNow("stage" + std::to_string(stage) + ".view" + std::to_string(view),
                 {{"old_scene_ID", from}});
        trace.clear();
    }

    // ---- room answers ----
    // Registers `fn` as an answer of `owner`: by default the scene on screen, or a stand-in
    // owner when none is.
    void answer(Answer kind, const std::string& key, std::function<void()> fn,
                eng::OwnerId owner = eng::kNoOwner) {
        if (owner == eng::kNoOwner) owner = game->onScreen();
        if (owner == eng::kNoOwner) owner = kStandInOwner;
        game->rooms.add(owner, kind, key, [fn = std::move(fn)](int) { return fn(), true; });
    }
    static constexpr eng::OwnerId kStandInOwner = 100000;

    // ---- touches and time ----
    void tap(double x, double y) { rt.tap(x, y); }
    void wait(double ms) { rt.wait(ms); }
    // A tap where no menu object lies: on the mask, or on a shown message frame.
    void tapMask() { rt.tap(300, 465); }
    bool lineShown() const { return game->overlay_->word->visible; }
    // The notebook's Hint bookmark drawn dimmed: it refuses while a timed event runs.
    bool hintDimmed() const { return game->overlay_->bookmark[2]->alpha < 1; }
    // Closes the shown line with a tap on its frame.
    void closeLine() {
        ASSERT_TRUE(lineShown());
        tapMask();
    }
    // Answers the open alert with button 1, 2, ...
    void choose(int button) {
        ASSERT_TRUE(rt.e().alerts.open());
        ASSERT_TRUE(rt.e().alerts.choose(button));
        rt.touched();
    }
    // The open alert as its trace line shows it: "MESSAGE | B1 | B2"; empty when none.
    std::string alert() const {
        if (!rt.engine->alerts.open()) return "";
        std::string s = rt.engine->alerts.topMessage();
        for (auto& b : rt.engine->alerts.topButtons()) s += " | " + b;
        return s;
    }

    // ---- room views ----
    // The room view on screen; null when the scene shown is none.
    rooms::RoomView* room() { return dynamic_cast<rooms::RoomView*>(rt.e().scenes.find(scene())); }
    // The sub-view the room view shows (1: the view itself).
    int sub() { return room()->shownSub(); }
    bool downShown() { return room()->downButton() && room()->downButton()->visible; }
    // The down button, on the spot of the left view button.
    void down() { tap(35, 450); }
    bool viewButtonsShown() { return o().leftBtn->visible && o().rightBtn->visible; }
    bool viewButtonsHidden() { return !o().leftBtn->visible && !o().rightBtn->visible; }
    // Closes a shown line, then an open menu (the bag after a pick-up).
    void closeAll() {
        while (lineShown()) tapMask();
        if (o().mask->visible) tapMask();
    }
    void tapClose(double x, double y) {
        tap(x, y);
        closeAll();
    }
    // A tap, and the line it shows (if any) closed; a menu it opens stays.
    void tapThenClose(double x, double y) {
        tap(x, y);
        if (lineShown()) closeLine();
    }

    // ---- objects ----
    // An object of a scene (the current one by default) by name: pictures are named by their
    // path, buttons by id.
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
    // Every picture and sprite sheet in a scene (the current one by default), hidden or shown,
    // that the resource roots cannot give.
    std::set<std::string> missingPictures(const std::string& in_scene = "") {
        std::set<std::string> paths, missing;
        if (eng::Scene* s = rt.e().scenes.find(in_scene.empty() ? scene() : in_scene))
            collectPictures(s->view(), paths);
        for (const auto& p : paths)
            if (!rt.e().resourcePath(p)) missing.insert(p);
        return missing;
    }

    // ---- the trace ----
    size_t mark() const { return trace.size(); }
    // Trace lines from mark `m` on.
    std::vector<std::string> since(size_t m) const {
        return {trace.begin() + static_cast<long>(std::min(m, trace.size())), trace.end()};
    }
    // Lines of the trace that start with `prefix` (by default the lines shown).
    std::vector<std::string> lines(const std::string& prefix = "line ") const {
        std::vector<std::string> out;
        for (const auto& t : trace)
            if (t.rfind(prefix, 0) == 0) out.push_back(t);
        return out;
    }
    std::string lastLine() const {
        auto l = lines();
        return l.empty() ? "" : l.back();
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

    // ---- the save store ----
    std::string db() const { return dir + "/ostrelDB.db"; }
    StoreFile store() const { return StoreFile(db()); }
    int row(const std::string& table, const std::string& column, int id, int stage = -1) const {
        return store().row(table, column, id, stage);
    }
    int row(const std::string& sql, std::initializer_list<int> args) const {
        return store().row(sql, args);
    }
    std::optional<std::string> cell(const std::string& sql,
                                    std::initializer_list<int> args = {}) const {
        return store().cell(sql, args);
    }
    void exec(const std::string& sql, std::initializer_list<int> args = {}) const {
        store().exec(sql, args);
    }
};

}  // namespace ostrel::testing
