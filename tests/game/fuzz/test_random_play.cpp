// Random play from a new game: taps, drags, waits, alert answers and the back key for half an
// hour of virtual time. Fails on a crash, a thrown error, or a broken invariant of the state
// or the save store. Quitting through the back key relaunches on the same data folder.
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "../harness.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

const char* const kTables[] = {"SOUND", "STORY", "GAME_STEP", "KEY",    "NOTEBOOK", "ITEM",
                               "SAVE",  "STEP",  "STAGE",     "BRIFHT", "HOWTO",    "PANEL_POSI"};

std::map<std::string, int> rowCounts(const std::string& db_path) {
    std::map<std::string, int> out;
    StoreFile db(db_path);
    for (const char* t : kTables)
        if (int n = db.row(std::string("SELECT COUNT(*) FROM \"") + t + "\"", {}); n >= 0)
            out[t] = n;
    return out;
}

// The app launched on the data folder of the run, past its logo.
struct Launched : Harness {
    Launched(const std::string& dir, unsigned seed)
        : Harness({.boot = Boot::Launch,
                   .roots = Roots::AssetsAndArt,
                   .string_keys = false,
                   .seed = seed,
                   .data_dir = dir}) {
        rt.wait(4200);
    }
    // Scene names entered since the last call; the trace is let go.
    void harvest(std::set<std::string>& scenes) {
        for (const auto& l : lines("scene ")) scenes.insert(l.substr(6, l.find(' ', 6) - 6));
        trace.clear();
    }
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

// Plays at random for `minutes` of virtual time from what `prepare` makes of a launched game.
static void randomPlay(const std::function<void(Game&)>& prepare, unsigned seed, double minutes) {
    TempDir tmp("ostrel-fuzz");
    const std::string& dir = tmp.path();
    const std::string db = dir + "/ostrelDB.db";
    std::mt19937 rng(seed);
    std::set<std::string> seen;
    auto run = std::make_unique<Launched>(dir, 7);
    if (prepare) {
        prepare(run->app->game());
        run->rt.wait(600);
    }
    const auto counts = rowCounts(db);
    ASSERT_EQ(counts.size(), 12u);
    double virtual_ms = 0;
    const double kLimit = minutes * 60 * 1000.0;
    int actions = 0, relaunches = 0;
    auto uni = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    while (virtual_ms < kLimit) {
        auto& rt = run->rt;
        double before = rt.e().now();
        int pick = std::uniform_int_distribution<int>(0, 99)(rng);
        if (rt.e().alerts.open() && pick < 50) {
            int n = static_cast<int>(rt.e().alerts.topButtons().size());
            int choice = std::uniform_int_distribution<int>(1, n)(rng);
            // Quitting is rare, so that most of the time goes to play.
            const bool quit =
                rt.e().alerts.topMessage() == run->app->game().getString("alert_exit");
            if (quit && choice == 1 && pick >= 5) choice = 2;
            rt.e().alerts.choose(choice);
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
        run->harvest(seen);
        if (::testing::Test::HasFatalFailure()) break;
        if (rt.e().quitRequested()) {
            run.reset();
            run = std::make_unique<Launched>(dir, static_cast<unsigned>(actions));
            ++relaunches;
        }
        if (actions % 2000 == 0) {
            ASSERT_EQ(rowCounts(db), counts) << "after " << actions << " actions";
        }
    }
    run->harvest(seen);
    run.reset();
    EXPECT_EQ(rowCounts(db), counts);
    std::string names;
    for (auto& n : seen) names += n + " ";
    std::cout << actions << " actions, " << relaunches << " relaunches; scenes: " << names << "\n";
}

TEST(RandomPlay, HalfAnHourOfRandomInputKeepsTheGameSound) { randomPlay({}, 20270101, 30); }

// The same from a game well under way: every key, both lower floors lit, the drug event over,
// a few items in the bag, starting in the hall; the rooms behind the keys get their share.
TEST(RandomPlay, HalfAnHourFromAGameUnderWay) {
    // Three runs of ten minutes: a random walk tends to stay in the first room it finds.
    for (unsigned seed : {20270102u, 20270103u, 20270104u})
        randomPlay(
            [](Game& g) {
                auto& s = g.state;
                s.game_step = 5;
                for (int k = 1; k <= key_count; ++k) s.key_flag[k] = 1;
                s.brifhtLevel_hall[1] = s.brifhtLevel_hall[2] = 1;
                s.howto_flag = "none";
                s.stage_flag[1] = 1;
                for (int i : {1, 2, 7, 8, 9, 25, 33}) s.item_flag[i] = 1;
                s.stage = 0;
                g.store->SAVE_EVENT({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
                g.changeScene("hall", eng::Effect::Fade, 500);
            },
            seed, 10);
}
