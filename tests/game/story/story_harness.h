// A headless game with every scene registered, for driving the story scenes.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/main_module.h"
#include "game/story/story_player.h"
#include "platform/headless/headless.h"

using namespace ostrel;
using ostrel::story::StoryPlayer;

namespace {

namespace fs = std::filesystem;

constexpr double kTapX = 160, kTapY = 300;    // on the overlay, clear of the skip button
constexpr double kSkipX = 260, kSkipY = 460;  // the skip button

struct StoryRun {
    std::string dir;
    std::vector<std::string> trace;
    eng::headless::Runtime rt;
    std::unique_ptr<Game> game;
    std::string scene = "first_event";

    explicit StoryRun(const std::string& lang = "en", bool keys = true) {
        std::string t = (fs::temp_directory_path() / "ostrel-story-XXXXXX").string();
        dir = mkdtemp(t.data());
        rt.device.documents = dir;
        rt.device.language = lang;
        rt.device.resources = {OSTREL_SOURCE_DIR "/assets", OSTREL_BINARY_DIR "/resources"};
        rt.e().setTraceSink([this](const std::string& s) { trace.push_back(s); });
        GameOptions o;
        o.string_keys = keys;
        game = std::make_unique<Game>(rt.e(), o);
        game->loadFrame();
        registerScenes(*game);
    }
    ~StoryRun() {
        rt.e().scenes.discardAll();
        rt.e().scenes.collect();
        game.reset();
        fs::remove_all(dir);
    }
    // Lets a 500 ms fade end: the scene's first page starts.
    void settle() {
        rt.wait(500);
        rt.frames(1);
    }
    StoryPlayer* player() { return dynamic_cast<StoryPlayer*>(rt.e().scenes.find(scene)); }
    int page() { return player()->page(); }
    void tap() { rt.tap(kTapX, kTapY); }
    size_t mark() const { return trace.size(); }
    bool tracedSince(size_t from, const std::string& line) const {
        return std::find(trace.begin() + static_cast<long>(from), trace.end(), line) != trace.end();
    }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(trace.begin(), trace.end(), line));
    }
    std::string db() const { return dir + "/ostrelDB.db"; }
};

// Runs one statement with bound values; returns the first column of the first row, or -1.
inline int runSql(const std::string& db, const std::string& sql,
                  std::initializer_list<int> values) {
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    int k = 0;
    for (int v : values) sqlite3_bind_int(st, ++k, v);
    int out = -1;
    if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

inline int flagRow(const std::string& db, const std::string& table, int id) {
    return runSql(db, "SELECT FLAG FROM \"" + table + "\" WHERE ID = ?", {id});
}

inline void setFlagRow(const std::string& db, const std::string& table, int id, int value) {
    runSql(db, "UPDATE \"" + table + "\" SET FLAG = ? WHERE ID = ?", {value, id});
    EXPECT_EQ(flagRow(db, table, id), value);
}

}  // namespace
