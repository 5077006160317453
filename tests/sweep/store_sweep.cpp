// The store sweep: the whole-game playthroughs run again, and after every touch (and alert
// answer) the store is taken twice, as a kill leaves it (the file as it is) and as a clean exit
// leaves it (the exit save written from memory on a copy). Each copy is launched again; the place
// it resumes in must name a scene that builds, both must resume in the same place, and each must
// load without a repair and hold the invariants below. A store changes only when a transaction
// commits, so the store is also taken as a kill leaves it whenever a transaction is about to
// begin and the file differs from the last one taken: with the touches, that is every state a
// kill at any instant can leave, including the commits of timers and tween ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../game/harness.h"

namespace fs = std::filesystem;
using namespace ostrel;
using ostrel::testing::Harness;
using ostrel::testing::HarnessOptions;
using ostrel::testing::TempDir;

namespace {

struct Invariant {
    const char* name;
    std::function<bool(const GameState&)> holds;
};

bool implies(bool a, bool b) { return !a || b; }

bool tilesHome(const GameState& s) {
    for (int k = 1; k <= panel_count; ++k)
        if (s.panel_posi[k] != k) return false;
    return true;
}

// What the rooms imply about a store that a real game reaches, read after the load.
const std::vector<Invariant>& invariants() {
    static const std::vector<Invariant> list = {
        {"crystal 13 in the socket implies game_step 6 or more and hall floor 2 lit",
         [](const GameState& s) {
             return implies(s.item_flag[13] == 2, s.game_step >= 6 && s.brifhtLevel_hall[2] >= 1);
         }},
        {"crystals 14, 15 and 16 in the socket imply game_step 7 or more",
         [](const GameState& s) {
             return implies(s.item_flag[14] == 2 && s.item_flag[15] == 2 && s.item_flag[16] == 2,
                            s.game_step >= 7);
         }},
        {"the puzzle solved implies game_step 9 and every tile home",
         [](const GameState& s) {
             return implies(s.step[16][1] == 1, s.game_step == 9 && tilesHome(s));
         }},
        {"every tile home implies the puzzle solved",
         [](const GameState& s) { return implies(tilesHome(s), s.step[16][1] == 1); }},
        {"a gear in clockwork slot 1 (state 2) implies step[9][4] 1",
         [](const GameState& s) {
             return implies(s.item_flag[11] == 2 || s.item_flag[12] == 2, s.step[9][4] == 1);
         }},
        {"a gear in clockwork slot 2 (state 3) implies step[9][5] 1",
         [](const GameState& s) {
             return implies(s.item_flag[11] == 3 || s.item_flag[12] == 3, s.step[9][5] == 1);
         }},
        {"the warehouse key carried implies room 2's shelf puzzle solved (step[2][2] 1)",
         [](const GameState& s) {
             return implies(s.key_flag[keyID_warehouse] == 1, s.step[2][2] == 1);
         }},
        {"the statue key carried implies room 11's third melody played (step[11][5] 1)",
         [](const GameState& s) {
             return implies(s.key_flag[keyID_statue] == 1, s.step[11][5] == 1);
         }},
        {"memo 8 filed implies the drug event over (game_step 5 or more)",
         [](const GameState& s) { return implies(s.notebook_flag[8] == 1, s.game_step >= 5); }},
        {"game_step 1 or more implies memo 1 filed",
         [](const GameState& s) { return implies(s.game_step >= 1, s.notebook_flag[1] == 1); }},
        {"game_step 2 or more implies hall floor 1 lit",
         [](const GameState& s) { return implies(s.game_step >= 2, s.brifhtLevel_hall[1] >= 1); }},
        {"game_step 7 or more implies hall floor 2 lit",
         [](const GameState& s) { return implies(s.game_step >= 7, s.brifhtLevel_hall[2] >= 1); }},
        {"resuming in a room past the first implies that room entered",
         [](const GameState& s) {
             return !(s.stage >= 2 && RoomTable::contains(s.stage)) || s.stage_flag[s.stage] == 1;
         }},
    };
    return list;
}

std::string placeOf(const GameState& s) {
    if (s.stage == 0) return "hall";
    return "stage" + std::to_string(s.stage) + ".view" + std::to_string(s.view);
}

bool isPlace(const GameState& s) {
    return s.stage == 0 ||
           (RoomTable::contains(s.stage) && s.view >= 1 && s.view <= room_view_total[s.stage]);
}

class Sweep : public ::testing::Environment {
  public:
    void SetUp() override {
        start_ = std::chrono::steady_clock::now();
        ostrel::testing::afterEveryTouch() = [this](Harness& h) { check(h); };
        ostrel::testing::beforeEveryStatement() = [this](Harness& h, const std::string& sql) {
            if (sql == "BEGIN") between(h);
        };
        // What was taken after a case's last touch is checked when its game ends.
        ostrel::testing::atHarnessEnd() = [this](Harness&) {
            if (!busy_) flush();
        };
    }
    void TearDown() override {
        ostrel::testing::afterEveryTouch() = nullptr;
        ostrel::testing::beforeEveryStatement() = nullptr;
        ostrel::testing::atHarnessEnd() = nullptr;
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::printf(
            "store sweep: %d touches, %d stores between touches, %d relaunches, %zu invariants, "
            "%.1f s\n",
            touches_, between_, relaunches_, invariants().size(), s);
    }

  private:
    // The stores taken between touches that are not checked yet.
    void flush() {
        Busy busy(busy_);
        while (!pending_.empty()) {
            const Pending p = std::move(pending_.front());
            pending_.pop_front();
            TempDir killed("ostrel-sweep-kill");
            for (const auto& [tail, bytes] : p.files)
                std::ofstream(killed.path() + "/ostrelDB.db" + tail, std::ios::binary) << bytes;
            try {
                relaunch(killed.path(), p.where + " (killed)");
            } catch (const std::exception& e) {
                report(p.where, std::string("the relaunch threw: ") + e.what());
            }
        }
    }

    struct Busy {
        bool& b;
        explicit Busy(bool& x) : b(x) { b = true; }
        ~Busy() { b = false; }
    };
    struct Pending {
        std::string where;
        std::map<std::string, std::string> files;  // by name tail ("", "-journal")
    };

    bool sampling(Harness& h) const {
        return !busy_ && h.g().frameLoaded() && h.st().now_loading_flag == 1 && h.g().store &&
               fs::exists(h.db());
    }
    static std::map<std::string, std::string> read(Harness& h) {
        std::map<std::string, std::string> files;
        for (const char* tail : {"", "-journal"})
            if (fs::exists(h.db() + tail)) {
                std::ifstream in(h.db() + tail, std::ios::binary);
                files[tail].assign(std::istreambuf_iterator<char>(in), {});
            }
        return files;
    }
    void enterCase() {
        if (currentCase() == case_) return;
        case_ = currentCase();
        given_.clear();
        first_ = true;
        last_.clear();
    }

    // Before a transaction begins: the store as the last commit left it.
    void between(Harness& h) {
        if (!sampling(h)) return;
        enterCase();
        auto files = read(h);
        if (files == last_) return;
        last_ = files;
        ++between_;
        pending_.push_back({currentCase() + ", between touches " + std::to_string(touches_) +
                                " and " + std::to_string(touches_ + 1) + " in " + h.scene(),
                            std::move(files)});
    }

    void check(Harness& h) {
        if (!sampling(h)) return;
        enterCase();
        flush();
        Busy busy(busy_);
        last_ = read(h);
        ++touches_;
        const std::string where =
            currentCase() + ", touch " + std::to_string(touches_) + " in " + h.scene();
        TempDir killed("ostrel-sweep-kill"), exited("ostrel-sweep-exit");
        for (const char* tail : {"", "-journal"})
            if (fs::exists(h.db() + tail)) {
                fs::copy_file(h.db() + tail, killed.path() + "/ostrelDB.db" + tail);
                fs::copy_file(h.db() + tail, exited.path() + "/ostrelDB.db" + tail);
            }
        {
            // The exit save, from what memory holds now.
            GameState s = h.st();
            SaveStore st(s, exited.path() + "/ostrelDB.db", nullptr);
            st.SAVE_EVENT({SavePart::SoundSwitches, SavePart::StepCounters});
        }
        try {
            const std::string a = relaunch(killed.path(), where + " (killed)");
            const std::string b = relaunch(exited.path(), where + " (exited)");
            if (a != b)
                report(where, "the two stores resume in different places: " + a + " and " + b);
        } catch (const std::exception& e) {
            report(where, std::string("the relaunch threw: ") + e.what());
        }
        first_ = false;
    }

    // Launches on the store in `dir`; checks it and gives the place it resumes in.
    std::string relaunch(const std::string& dir, const std::string& where) {
        ++relaunches_;
        Harness r(HarnessOptions{.data_dir = dir});
        const GameState& s = r.st();
        for (const std::string& l : r.launch_trace)
            if (l.rfind("console LOAD_EVENT: ", 0) == 0 || l.rfind("console save store:", 0) == 0)
                report(where, "the load had to say: " + l);
        const std::string place = placeOf(s);
        if (!isPlace(s)) {
            report(where, "the place " + place + " names no scene");
            return place;
        }
        for (const Invariant& inv : invariants()) {
            if (inv.holds(s)) continue;
            // A case may start from a state it sets up by hand; what its first store already
            // breaks is the set-up's, not the play's.
            if (first_) given_.insert(inv.name);
            if (!given_.count(inv.name)) report(where, inv.name);
        }
        r.enterNow(place, {{"old_scene_ID", "title"}}, 2);
        if (r.scene() != place) report(where, "resuming in " + place + " shows " + r.scene());
        return place;
    }

    void report(const std::string& where, const std::string& what) {
        // One failure per finding and case; the first touch that shows it is named.
        if (!reported_.emplace(currentCase() + what, true).second) return;
        ADD_FAILURE() << what << "\n  at " << where;
    }

    static std::string currentCase() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return info ? std::string(info->test_suite_name()) + "." + info->name() : "";
    }

    bool busy_ = false;
    bool first_ = true;
    std::deque<Pending> pending_;
    std::map<std::string, std::string> last_;  // the files last taken in this case
    int between_ = 0;
    std::string case_;
    std::set<std::string> given_;  // invariants the case's start breaks
    int touches_ = 0;
    int relaunches_ = 0;
    std::map<std::string, bool> reported_;
    std::chrono::steady_clock::time_point start_;
};

const auto* const kSweep = ::testing::AddGlobalTestEnvironment(new Sweep);

}  // namespace
