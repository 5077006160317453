// A headless game with its frame loaded over a fresh store, for the overlay's tests.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/overlay.h"
#include "game/game.h"
#include "game/main_module.h"
#include "platform/headless/headless.h"

namespace ostrel::testing {

struct Harness {
    std::string dir;
    std::vector<std::string> trace;
    eng::headless::Runtime rt;
    std::unique_ptr<Game> game;

    Harness() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "ostrel-overlay-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir = tmpl;
        rt.device.documents = dir;
        rt.device.resources = {std::string(OSTREL_SOURCE_DIR) + "/assets"};
        rt.e().setTraceSink([this](const std::string& s) { trace.push_back(s); });
        GameOptions go;
        go.string_keys = true;
        game = std::make_unique<Game>(rt.e(), go);
        registerScenes(*game);
        game->loadFrame();
        trace.clear();
    }
    ~Harness() {
        rt.e().scenes.discardAll();
        rt.e().scenes.collect();
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    Overlay& o() { return *game->overlay; }
    GameState& s() { return game->state; }
    void tap(double x, double y) { rt.tap(x, y); }
    // A tap where no menu object lies: on the mask, or on a shown message frame.
    void tapMask() { rt.tap(300, 465); }

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& t : trace)
            if (t.rfind("line ", 0) == 0) out.push_back(t);
        return out;
    }
    std::string lastLine() const {
        auto l = lines();
        return l.empty() ? "" : l.back();
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& t : trace) n += t == line;
        return n;
    }
    bool lineShown() const { return game->overlay->word->visible; }

    // One integer cell of the save store, read with SQLite itself; -1 when absent. Table and
    // column are the test's own constants; the row is chosen by bound values.
    int row(const std::string& table, const std::string& column, int id, int stage = -1) {
        sqlite3* db = nullptr;
        int v = -1;
        if (sqlite3_open_v2((dir + "/ostrelDB.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            std::string sql = "SELECT " + column + " FROM \"" + table + "\" WHERE ID = ?1";
            if (stage >= 0) sql += " AND STAGE = ?2";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_int(st, 1, id);
                if (stage >= 0) sqlite3_bind_int(st, 2, stage);
                if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return v;
    }

    // A room-view stand-in entered as from the title, so the overlay shows.
    void enterRoom(int stage, int view) {
        game->changeScene("stage" + std::to_string(stage) + ".view" + std::to_string(view),
                          eng::Effect::None, 0, {{"old_scene_ID", "title"}});
        rt.frames(1);
        trace.clear();
    }
};

}  // namespace ostrel::testing
