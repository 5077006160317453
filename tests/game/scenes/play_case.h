// One headless game per test case: a fresh runtime, documents folder and Game, the frame
// loaded and every scene registered; the trace and the store's rows at hand.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/main_module.h"
#include "platform/headless/headless.h"

namespace ostrel::testing {

struct PlayCase {
    std::string dir;
    std::vector<std::string> trace;
    eng::headless::Runtime rt;
    std::unique_ptr<Game> game;

    explicit PlayCase(const std::string& lang = "en", bool string_keys = true) {
        namespace fs = std::filesystem;
        std::string t = (fs::temp_directory_path() / "ostrel-scene-XXXXXX").string();
        dir = mkdtemp(t.data());
        rt.device.documents = dir;
        rt.device.language = lang;
        rt.device.resources = {OSTREL_SOURCE_DIR "/assets", OSTREL_BINARY_DIR "/resources"};
        rt.e().setTraceSink([this](const std::string& s) { trace.push_back(s); });
        GameOptions o;
        o.string_keys = string_keys;
        game = std::make_unique<Game>(rt.e(), o);
        game->state.langSetting = lang;
        game->loadFrame();
        registerScenes(*game);
        // The placeholder overlay keeps its keys for the whole process.
        game->setWordFlag("");
        game->setMaskFlag("");
    }
    ~PlayCase() {
        // Scenes hold the game: they go before it.
        rt.e().scenes.discardAll();
        rt.e().scenes.collect();
        game.reset();
        std::filesystem::remove_all(dir);
    }
    GameState& st() { return game->state; }

    bool has(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }
    // Lines of the trace that start with `prefix`.
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // The first column of the first row of a query on the store, with `?` bound to `binds`;
    // nullopt when there is no such row.
    std::optional<std::string> cell(const char* sql, std::initializer_list<int> binds = {}) const {
        sqlite3* db = nullptr;
        std::optional<std::string> v;
        if (sqlite3_open_v2((dir + "/ostrelDB.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
                int i = 0;
                for (int b : binds) sqlite3_bind_int(s, ++i, b);
                if (sqlite3_step(s) == SQLITE_ROW) {
                    auto* t = sqlite3_column_text(s, 0);
                    v = t ? reinterpret_cast<const char*>(t) : "";
                }
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return v;
    }
    int row(const char* sql, std::initializer_list<int> binds = {}) const {
        auto v = cell(sql, binds);
        return v ? std::stoi(*v) : -1;
    }
};

}  // namespace ostrel::testing
