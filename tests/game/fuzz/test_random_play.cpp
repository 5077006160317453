// Random play from a new game: taps, drags, waits, alert answers and the back key for half an
// hour of virtual time. Fails on a crash, a thrown error, or a broken invariant of the state
// or the save store. Quitting through the back key relaunches on the same data folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "game/main_module.h"
#include "platform/headless/headless.h"

using namespace ostrel;
namespace fs = std::filesystem;

namespace {

const char* const kTables[] = {"SOUND", "STORY", "GAME_STEP", "KEY", "NOTEBOOK", "ITEM",
                               "SAVE", "STEP", "STAGE", "BRIFHT", "HOWTO", "PANEL_POSI"};

std::map<std::string, int> rowCounts(const std::string& db_path) {
    std::map<std::string, int> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        for (const char* t : kTables) {
            sqlite3_stmt* st = nullptr;
            std::string sql = std::string("SELECT COUNT(*) FROM \"") + t + "\"";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                out[t] = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return out;
}

struct Launched {
    eng::headless::Runtime rt;
    std::unique_ptr<MainModule> app;
    std::set<std::string>* scenes;
    Launched(const std::string& dir, unsigned seed, std::set<std::string>* seen) : rt(seed), scenes(seen) {
        rt.device.documents = dir;
        rt.e().setTraceSink([this](const std::string& l) {
            if (l.rfind("scene ", 0) == 0) scenes->insert(l.substr(6, l.find(' ', 6) - 6));
        });
        rt.device.resources = {OSTREL_SOURCE_DIR "/assets", OSTREL_BINARY_DIR "/resources"};
        app = std::make_unique<MainModule>(rt.e());
        app->start();
        rt.wait(4200);
    }
    ~Launched() { app.reset(); }
};

void checkState(const GameState& s, double at) {
    SCOPED_TRACE("at " + std::to_string(static_cast<long>(at)) + " ms");
    ASSERT_GE(s.game_step, 0);
    ASSERT_LE(s.game_step, 9);
    ASSERT_GE(s.stage, 0);
    ASSERT_LE(s.stage, 17);
    ASSERT_GE(s.chara_flag, 1);
    ASSERT_LE(s.chara_flag, 4);
    for (int i = 1; i <= item_count; ++i) {
        ASSERT_GE(s.item_flag[i], 0) << "item " << i;
        ASSERT_LE(s.item_flag[i], 3) << "item " << i;
    }
    ASSERT_GE(s.itemSelect_flag, 0);
    ASSERT_LE(s.itemSelect_flag, item_count);
}

}  // namespace

TEST(RandomPlay, HalfAnHourOfRandomInputKeepsTheGameSound) {
    std::string tmpl = (fs::temp_directory_path() / "ostrel-fuzz-XXXXXX").string();
    std::string dir = mkdtemp(tmpl.data());
    const std::string db = dir + "/ostrelDB.db";
    std::mt19937 rng(20270101);
    std::set<std::string> seen;
    auto run = std::make_unique<Launched>(dir, 7, &seen);
    const auto counts = rowCounts(db);
    ASSERT_EQ(counts.size(), 12u);
    double virtual_ms = 0;
    const double kLimit = 30 * 60 * 1000.0;
    int actions = 0, relaunches = 0;
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    while (virtual_ms < kLimit) {
        auto& rt = run->rt;
        double before = rt.e().now();
        int pick = std::uniform_int_distribution<int>(0, 99)(rng);
        if (rt.e().alerts.open() && pick < 50) {
            int n = static_cast<int>(rt.e().alerts.topButtons().size());
            rt.e().alerts.choose(std::uniform_int_distribution<int>(1, n)(rng));
        } else if (pick < 70) {
            rt.tap(uni(0, 320), uni(0, 480));
        } else if (pick < 82) {
            double x = uni(0, 320), y = uni(0, 480);
            rt.drag(x, y, x + uni(-150, 150), y + uni(-60, 60), 6);
        } else if (pick < 95) {
            rt.wait(uni(0, 1000));
        } else if (pick < 96) {
            rt.e().key("back", eng::KeyPhase::Down);
            rt.e().key("back", eng::KeyPhase::Up);
        } else {
            rt.e().lifecycle(eng::Lifecycle::Suspend);
            rt.e().lifecycle(eng::Lifecycle::Resume);
        }
        rt.frames(1);
        virtual_ms += rt.e().now() - before;
        ++actions;
        checkState(run->app->game().state, virtual_ms);
        if (::testing::Test::HasFatalFailure()) break;
        if (rt.e().quitRequested()) {
            run.reset();
            run = std::make_unique<Launched>(dir, static_cast<unsigned>(actions), &seen);
            ++relaunches;
        }
        if (actions % 2000 == 0) {
            ASSERT_EQ(rowCounts(db), counts) << "after " << actions << " actions";
        }
    }
    run.reset();
    EXPECT_EQ(rowCounts(db), counts);
    std::string names;
    for (auto& n : seen) names += n + " ";
    std::cout << actions << " actions, " << relaunches << " relaunches; scenes: " << names << "\n";
    RecordProperty("actions", actions);
    RecordProperty("relaunches", relaunches);
    fs::remove_all(dir);
}
