/*
 * Plays the game with seeded random input on the virtual clock and checks the state and the screen
 * after each action, the save store at intervals. randomPlay launches the app on a temporary
 * folder, lets the start's Prepare set up and save a game, then loops: choose an input, run a
 * frame, check, collect the trace. The folder outlives each launch, so a quit is followed by a new
 * launch that resumes from what was saved. The functions at the end build the starts, each a name
 * with a Prepare that is run later.
 */
#include "random_play.h"

#include <deque>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "../harness.h"
#include "game/rooms/common/room.h"

namespace ostrel::testing {

namespace {

// randomPlay expects exactly as many counts as there are names here, so a table added to this list
// needs that number raised too.
const char* const kTables[] = {"SOUND", "STORY", "GAME_STEP", "KEY",    "NOTEBOOK", "ITEM",
                               "SAVE",  "STEP",  "STAGE",     "BRIFHT", "HOWTO",    "PANEL_POSI"};

// Opens its own StoreFile for the length of the call. A table whose count comes back negative is
// left out of the map, so it shows as a smaller map rather than as a zero.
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
    // `seed` goes to the harness and is separate from the generator that picks the player's
    // actions in randomPlay.
    Launched(const std::string& data_dir, unsigned seed)
        : Harness({.boot = Boot::Launch,
                   .roots = Roots::AssetsAndArt,
                   .string_keys = false,
                   .seed = seed,
                   .data_dir = data_dir}) {
        rt.wait(4200);
    }
    // Scene names entered since the last call; the trace is let go.
    void harvest(std::set<std::string>& scenes) {
        // Takes the word after "scene ": in "scene hall x" the next blank is at 10, so 10 - 6 = 4
        // characters give "hall". Without a second blank, find gives npos and substr simply runs
        // to the end of the line.
        for (const auto& l : lines("scene ")) scenes.insert(l.substr(6, l.find(' ', 6) - 6));
        trace.clear();
    }
};

// The ASSERT macros return from this function only, not from its caller; randomPlay asks for a
// fatal failure afterwards. Stage 0 is the hall, and items are counted from 1.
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

// The scene the title's Play leads to from this state.
std::string playTarget(const GameState& s) {
    // The step is tested before the stage, since a state with step 0 leads to the first event
    // wherever its stage points. With step 5, stage 9 and view 3 the result is "stage9.view3".
    if (s.game_step == 0) return "first_event";
    if (s.stage == 0) return "hall";
    return "stage" + std::to_string(s.stage) + ".view" + std::to_string(s.view);
}

// The resume place of the store, as the title's Play would name it.
std::string storedPlace(const std::string& db) {
    // Reads the database file and not the running game's state, so it names the place a relaunch
    // would find.
    StoreFile f(db);
    const int stage = f.row("SELECT STAGE FROM SAVE WHERE ID = ?", {1});
    const int view = f.row("SELECT VIEW FROM SAVE WHERE ID = ?", {1});
    return stage == 0 ? "hall" : "stage" + std::to_string(stage) + ".view" + std::to_string(view);
}

// What the screen may show, whatever the player did: one menu at most, nothing of play over the
// title or a game over, a Play that leads somewhere, and the view buttons of a ring view at rest.
void checkScreen(Harness& h, double at) {
    SCOPED_TRACE("at " + std::to_string(static_cast<long>(at)) + " ms");
    Game& g = h.g();
    eng::Engine& e = g.engine;
    const Overlay& o = h.o();
    const std::string scene = e.scenes.current();
    if (scene == "hint") {
        // From the choice of a hint visit on, its fade in included, nothing of the overlay
        // shows over the viewer.
        for (const auto& c : e.overlayLayer().children()) ASSERT_FALSE(c->shown()) << c->name;
    }
    // One menu at a time: the mask of one covers the buttons of the others.
    const int menus =
        int(o.notebook->visible) + int(o.key_bg[1]->visible) + int(o.scrollView->visible);
    ASSERT_LE(menus, 1) << "notebook " << o.notebook->visible << ", key ring "
                        << o.key_bg[1]->visible << ", bag " << o.scrollView->visible;
    // The checks above hold in the middle of a change too; those below describe a screen at rest
    // and would fail on one that is half faded.
    if (e.scenes.transitioning() || e.scenes.changing()) return;
    const bool outside = scene == "title" || scene == "game_over";
    if (outside) {
        SCOPED_TRACE(scene);
        ASSERT_FALSE(o.word->visible) << o.word->text;
        ASSERT_FALSE(o.wordSpace[1]->visible || o.wordSpace[2]->visible);
        ASSERT_FALSE(o.poem->visible || o.poem_bg->visible);
        ASSERT_FALSE(o.mask->visible);
        ASSERT_FALSE(o.scrollView->visible || o.selectItemView_bg->visible);
        ASSERT_FALSE(o.notebook->visible || o.key_bg[1]->visible);
        ASSERT_FALSE(o.header_bg->visible || o.chara->visible || o.itemBtn->visible);
        ASSERT_FALSE(o.leftBtn->visible || o.rightBtn->visible);
        for (int n = 1; n <= item_count; ++n) ASSERT_FALSE(o.itemView[n]->visible) << "item " << n;
        for (const auto& c : e.topLayer().children()) ASSERT_FALSE(c->shown()) << c->name;
        if (e.alerts.open()) {
            // The quit question is asked anywhere; the title asks its own questions.
            std::set<std::string> allowed{g.getString("alert_exit")};
            // Alerts are compared by their shown message, so the allowed keys go through getString
            // as well; a bare key would not match.
            if (scene == "title")
                for (const char* k : {"alert_hint_c", "reviewAlert", "storyAlert", "storyAlert2"})
                    allowed.insert(g.getString(k));
            ASSERT_TRUE(allowed.count(e.alerts.topMessage())) << e.alerts.topMessage();
        }
    }
    if (scene == "hint") {
        // The viewer's close strip stays free: nothing of the overlay lies over it.
        ASSERT_FALSE(o.word->visible) << o.word->text;
        ASSERT_FALSE(o.header_bg->visible || o.mask->visible || o.notebook->visible);
    }
    if (scene == "title") {
        ASSERT_TRUE(e.scenes.isRegistered(playTarget(g.state))) << playTarget(g.state);
    }

    // A ring view at rest shows both view buttons, but where a room hides them on purpose.
    auto* v = dynamic_cast<rooms::RoomView*>(e.scenes.find(scene));
    // The cast gives null for a scene that is not a RoomView, and such a scene has no ring buttons
    // to check.
    if (!v || v->kind() != rooms::ViewKind::Ring) return;
    const GameState& s = g.state;
    const bool sub_open = v->downButton() && v->downButton()->visible;
    const bool modal = e.alerts.open() || o.word->visible || o.mask->visible || o.poem->visible;
    // Each place that hides the view buttons by design is listed here. A room that starts to hide
    // them needs its own condition, or the assertion below fails in it.
    const bool on_purpose = (s.stage == 14 && s.brifhtLevel_stage[14] == 0) ||
                            (s.stage == 5 && s.game_step == 4) ||
                            (s.stage == 9 && g.timed_event_running) || s.stage == 17;
    if (sub_open || modal || on_purpose) return;
    ASSERT_TRUE(o.leftBtn->visible && o.rightBtn->visible)
        << scene << " sub " << v->shownSub() << " step " << s.game_step;
}

// Where the overlay's buttons and the screens' own ones are: pressed while a scene changes.
constexpr std::pair<double, double> kButtons[] = {{35, 450},  {285, 450}, {160, 445}, {20, 75},
                                                  {59, 75},   {100, 75},  {35, 445},  {160, 360},
                                                  {160, 250}, {290, 30}};

}  // namespace

void randomPlay(const Prepare& prepare, unsigned seed, double minutes) {
    // Declared before `run`, so it is destroyed after it: the app is gone before its data folder
    // is.
    TempDir tmp("ostrel-fuzz");
    const std::string& dir = tmp.path();
    const std::string db = dir + "/ostrelDB.db";
    std::mt19937 rng(seed);
    std::set<std::string> seen;
    // The first launch has a fixed seed and later ones use the action count, so launches differ
    // from each other but the same `seed` can repeat the run.
    auto run = std::make_unique<Launched>(dir, 7);
    if (prepare) {
        prepare(run->app->game());
        // The starts below change scene with a fade of 500 ms; 600 lets it end before the first
        // action.
        run->rt.wait(600);
    }
    // Counted after `prepare`, so rows a start may add belong to the baseline. From here on,
    // saving may change rows but must not add or remove any.
    const auto counts = rowCounts(db);
    ASSERT_EQ(counts.size(), 12u);
    double virtual_ms = 0;
    const double kLimit = minutes * 60 * 1000.0;
    int actions = 0, relaunches = 0, holds = 0, presses_in_change = 0;
    // A second finger held down for a while: its id, where it is, and how many actions it stays.
    constexpr int kHeldFinger = 1;
    int held_for = 0;
    double held_x = 0, held_y = 0;
    auto uni = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    // What was done and traced last, told when a check fails.
    std::deque<std::string> recent;
    // Trace lines are noted here as well as actions, so the 120 entries usually cover fewer than
    // 120 actions.
    auto note = [&](const std::string& s) {
        recent.push_back(s);
        if (recent.size() > 120) recent.pop_front();
    };
    auto at = [](double x, double y) {
        return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
    };
    while (virtual_ms < kLimit) {
        auto& rt = run->rt;
        double before = rt.e().now();
        // One draw decides the action. With no alert open, 0-69 taps, 70-81 drags, 82-92 waits,
        // 93-94 handles the second finger, 95 presses back and 96-99 suspends. With an alert open,
        // 0-49 answers it and the rest act as usual, so taps also land while it is up.
        int pick = std::uniform_int_distribution<int>(0, 99)(rng);
        if (rt.e().alerts.open() && pick < 50) {
            int n = static_cast<int>(rt.e().alerts.topButtons().size());
            // Choices count from 1, and the distribution needs n to be at least 1, so an open
            // alert must have a button.
            int choice = std::uniform_int_distribution<int>(1, n)(rng);
            // Quitting is rare, so that most of the time goes to play.
            const bool quit =
                rt.e().alerts.topMessage() == run->app->game().getString("alert_exit");
            // A first choice on the quit question stands only when pick is 0 to 4, a tenth of the
            // draws that get here. With pick 30 it becomes 2, so that alert must have a second
            // button.
            if (quit && choice == 1 && pick >= 5) choice = 2;
            note("> alert " + std::to_string(choice));
            rt.e().alerts.choose(choice);
        } else if (pick < 70) {
            // Drawn in the order the suite always drew them.
            const double y = uni(0, 480), x = uni(0, 320);
            note("> tap " + at(x, y));
            rt.tap(x, y);
        } else if (pick < 82) {
            // Coordinates are drawn in declarations and not inside the call, because C++ leaves
            // the order of argument evaluation open and the same seed could then give other
            // points. Only the start is kept within 320 by 480; a drag from x = 300 may end at
            // 450.
            double x = uni(0, 320), y = uni(0, 480);
            const double ty = y + uni(-60, 60), tx = x + uni(-150, 150);
            note("> drag " + at(x, y) + " to " + at(tx, ty));
            rt.drag(x, y, tx, ty, 6);
        } else if (pick < 93) {
            const double ms = uni(0, 1000);
            note("> wait " + std::to_string(static_cast<int>(ms)));
            rt.wait(ms);
        } else if (pick < 95) {
            if (held_for == 0) {
                // Down now, up several seconds later, whatever happens meanwhile.
                held_x = uni(0, 320), held_y = uni(0, 480);
                note("> down " + at(held_x, held_y));
                rt.down(held_x, held_y, kHeldFinger);
                // The countdown below already runs in the action that presses, so a value of 5
                // lifts the finger four actions later.
                held_for = std::uniform_int_distribution<int>(5, 60)(rng);
                ++holds;
            } else {
                // The held finger moves sideways only; held_y keeps the value it was pressed at,
                // which the later up uses too.
                held_x = std::clamp(held_x + uni(-20, 20), 0.0, 320.0);
                note("> move " + at(held_x, held_y));
                rt.move(held_x, held_y, kHeldFinger);
            }
        } else if (pick < 96) {
            note("> back");
            rt.e().key("back", eng::KeyPhase::Down);
            rt.e().key("back", eng::KeyPhase::Up);
        } else {
            note("> suspend, resume");
            rt.e().lifecycle(eng::Lifecycle::Suspend);
            rt.e().lifecycle(eng::Lifecycle::Resume);
        }
        if (held_for > 0 && --held_for == 0) {
            note("> up " + at(held_x, held_y));
            rt.up(held_x, held_y, kHeldFinger);
        }
        rt.frames(1);
        if (rt.e().scenes.transitioning() && pick % 2 == 0) {
            const auto& b = kButtons[static_cast<size_t>(pick) % std::size(kButtons)];
            note("> tap " + at(b.first, b.second) + " during the change");
            rt.tap(b.first, b.second);
            ++presses_in_change;
        }
        // Sums the time of each action instead of reading the clock, because a relaunch brings a
        // new engine with its own clock.
        virtual_ms += rt.e().now() - before;
        ++actions;
        checkState(run->app->game().state, virtual_ms);
        checkScreen(*run, virtual_ms);
        // The stored place is also checked when a quit is requested, since the relaunch that
        // follows resumes from it.
        if (actions % 25 == 0 || rt.e().quitRequested()) {
            const std::string place = storedPlace(db);
            // This assertion stands in randomPlay itself and returns at once, without the list of
            // last actions, so its message carries the place and the count.
            ASSERT_TRUE(place == "hall" || rt.e().scenes.isRegistered(place))
                << place << " after " << actions << " actions";
        }
        // The trace must be noted before harvest clears it, and both come before the failure test,
        // so that the printed list includes what the failing action caused.
        for (const auto& l : run->trace) note(l);
        run->harvest(seen);
        if (::testing::Test::HasFatalFailure()) {
            std::cout << "the last actions and their trace, seed " << seed << ":\n";
            for (const auto& l : recent) std::cout << "  " << l << "\n";
            break;
        }
        if (rt.e().quitRequested()) {
            // The new launch never saw the old finger go down, so the hold is dropped and no up is
            // sent for it.
            held_for = 0;
            // Destroyed first on purpose: the assignment alone would build the new app while the
            // old one still had the same folder in use.
            run.reset();
            run = std::make_unique<Launched>(dir, static_cast<unsigned>(actions));
            ++relaunches;
        }
        if (actions % 2000 == 0) {
            ASSERT_EQ(rowCounts(db), counts) << "after " << actions << " actions";
        }
    }
    run->harvest(seen);
    // The app is shut down before the last count, so anything it writes on its way out is
    // included. The count is an EXPECT, which lets the summary below print even when it fails.
    run.reset();
    EXPECT_EQ(rowCounts(db), counts);
    std::string names;
    for (auto& n : seen) names += n + " ";
    std::cout << actions << " actions, " << relaunches << " relaunches, " << holds
              << " held touches, " << presses_in_change
              << " presses during changes; scenes: " << names << "\n";
}

// The empty Prepare tests as false in randomPlay, which then skips both the call and the wait
// after it.
RandomStart newGameStart() { return {"new game", {}}; }

RandomStart underWayStart() {
    return {"under way", [](Game& g) {
                auto& s = g.state;
                s.game_step = 5;
                for (int k = 1; k <= key_count; ++k) s.key_flag[k] = 1;
                s.brifhtLevel_hall[1] = s.brifhtLevel_hall[2] = 1;
                s.howto_flag = "none";
                s.stage_flag[1] = 1;
                for (int i : {1, 2, 7, 8, 9, 25, 33}) s.item_flag[i] = 1;
                s.stage = 0;
                // The lines above change the state in memory only. Saving it puts the same game in
                // the store, so a quit and relaunch come back to this start and not to a new game.
                g.store->SAVE_EVENT(
                    {SavePart::RoomAndForm, SavePart::View, SavePart::Items, SavePart::Notebook,
                     SavePart::Keys, SavePart::HallLightsAndStory, SavePart::SoundSwitches,
                     SavePart::StepCounters, SavePart::RoomLight, SavePart::HowtoPicture});
                g.changeScene("hall", eng::Effect::Fade, 500);
            }};
}

std::vector<RandomStart> upperFloorStarts() {
    struct At {
        const char* scene;
        int stage, view;
    };
    std::vector<RandomStart> out;
    // `at` is captured by value because the Prepare runs long after this loop variable is gone.
    for (const At at :
         {At{"stage16.view1", 16, 1}, At{"stage9.view3", 9, 3}, At{"stage17.view1", 17, 1}})
        out.push_back(
            {at.scene, [at](Game& g) {
                 auto& s = g.state;
                 s.game_step = 9;
                 for (int k = 1; k <= key_count; ++k) s.key_flag[k] = 1;
                 for (int f = 1; f <= 3; ++f) s.brifhtLevel_hall[f] = 1;
                 for (int room = 1; room <= stage_count; ++room) s.stage_flag[room] = 1;
                 for (int m = 1; m <= notebook_count; ++m) s.notebook_flag[m] = 1;
                 s.howto_flag = "none";
                 s.story_flag[storyID_OP] = 1;
                 s.step[16][1] = 1;  // the gate is open: the fire can start
                 for (int i : {14, 15}) s.item_flag[i] = 2;
                 for (int i : {16, 23, 39, 9}) s.item_flag[i] = 1;
                 s.itemSelect_flag = 16;
                 s.chara_flag = 1;
                 s.stage = at.stage;
                 s.view = at.view;
                 g.store->SAVE_EVENT(
                     {SavePart::RoomAndForm, SavePart::View, SavePart::Items, SavePart::Notebook,
                      SavePart::Keys, SavePart::HallLightsAndStory, SavePart::SoundSwitches,
                      SavePart::StepCounters, SavePart::RoomLight, SavePart::HowtoPicture});
                 // The room is told that it is entered from the hall, although the change really
                 // starts at the title.
                 g.changeScene(at.scene, eng::Effect::Fade, 500, {{"old_scene_ID", "hall"}});
             }});
    return out;
}

std::vector<RandomStart> everyStart() {
    std::vector<RandomStart> out{newGameStart(), underWayStart()};
    // The temporary vector lives until the loop ends, so its elements can be moved out. The result
    // holds five starts: two single ones and three from the upper floor.
    for (auto& s : upperFloorStarts()) out.push_back(std::move(s));
    return out;
}

}  // namespace ostrel::testing
