// The app killed at a moment of the opening, before or after memo 1 is filed: the store is
// taken as the kill leaves it, the game is launched again on it, and from the title the player
// must still reach the notebook's how-to (game_step 1) by touches alone.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "../harness.h"
#include "game/frame/sound.h"

using namespace ostrel;
using ostrel::testing::Boot;
using ostrel::testing::Harness;
using ostrel::testing::HarnessOptions;
using ostrel::testing::TempDir;

namespace fs = std::filesystem;

namespace {

constexpr double kPlay[2] = {160, 250}, kSkip[2] = {260, 460}, kNotebook[2] = {160, 250};
constexpr double kHintBookmark[2] = {282, 257}, kRightBtn[2] = {285, 450};
// A page tap where room 1 has no spot, so taps that outlast the opening touch nothing.
constexpr double kPage[2] = {60, 200};

struct Opening : Harness {
    explicit Opening(const std::string& data_dir)
        : Harness(HarnessOptions{.boot = Boot::Launch, .data_dir = data_dir}) {
        wait(4200);  // the logo, the frame load, the fade into the title
    }
    void press(const double (&at)[2]) { tap(at[0], at[1]); }

    void play() {
        ASSERT_EQ(scene(), "title");
        press(kPlay);
        wait(1200);
    }
    // Taps through the opening's pages (or skips it where it offers that) into room 1.
    void throughOpening() {
        ASSERT_EQ(scene(), "first_event");
        if (auto* skip = button("skip"); skip && skip->visible) press(kSkip);
        for (int i = 0; i < 3000 && scene() == "first_event"; ++i) {
            press(kPage);
            wait(100);
        }
        wait(700);
        ASSERT_EQ(scene(), "stage1.view1");
    }
    void takeNotebook() {
        auto* n = find("notebook");
        ASSERT_NE(n, nullptr) << "no notebook lies in room 1";
        ASSERT_TRUE(n->visible);
        press(kNotebook);
        ASSERT_EQ(lastLine(), "line 1 word_stage1_9");
        closeLine();  // memo 1 is filed; the notebook opens on it
        ASSERT_TRUE(o().notebook->visible);
    }
    void closeNotebook() {
        tapMask();
        ASSERT_EQ(lastLine(), "line 1 word_stage1_10");
    }
    void intoTheHints() {
        press(kHintBookmark);
        choose(2);
        wait(1100);
        ASSERT_EQ(scene(), "hint");
    }

    // The store file as a kill at this instant leaves it, in a folder of its own.
    void killInto(const std::string& into) const {
        for (const char* tail : {"", "-journal", "-wal"})
            if (fs::exists(db() + tail)) fs::copy_file(db() + tail, into + "/ostrelDB.db" + tail);
    }
};

// What the player does on the way to a kill, from the title of a new game.
enum class Move {
    Play,
    SomePages,
    WholeOpening,
    TouchNotebook,
    TakeNotebook,
    CloseNotebook,
    IntoTheHints,
    CloseLine
};

void make(Opening& h, Move m) {
    switch (m) {
        case Move::Play:
            return h.play();
        case Move::SomePages:
            for (int p = 0; p < 5; ++p) {
                h.press(kPage);
                h.wait(2200);
            }
            ASSERT_EQ(h.scene(), "first_event");
            return;
        case Move::WholeOpening:
            return h.throughOpening();
        case Move::TouchNotebook:
            h.press(kNotebook);
            ASSERT_EQ(h.lastLine(), "line 1 word_stage1_9");
            return;
        case Move::TakeNotebook:
            return h.takeNotebook();
        case Move::CloseNotebook:
            return h.closeNotebook();
        case Move::IntoTheHints:
            return h.intoTheHints();
        case Move::CloseLine:
            return h.closeLine();
    }
}

struct KillPoint {
    const char* name;  // the case's name in the test list
    std::vector<Move> moves;
    int memo_1, game_step;  // the store at the kill
};

using enum Move;
const std::vector<KillPoint> kKillPoints = {
    {"DuringTheOpening", {Play, SomePages}, 0, 0},
    {"Room1JustEntered", {Play, WholeOpening}, 0, 0},
    {"FirstLineShown", {Play, WholeOpening, TouchNotebook}, 0, 0},
    // Memo 1 filed, and the how-to that writes game_step 1 not yet begun.
    {"NotebookOpenOnMemo1", {Play, WholeOpening, TakeNotebook}, 1, 0},
    {"LineTenOpen", {Play, WholeOpening, TakeNotebook, CloseNotebook}, 1, 0},
    {"InTheHintViewer", {Play, WholeOpening, TakeNotebook, IntoTheHints}, 1, 0},
    // "word_howto_notebook" shown: the how-to has saved.
    {"HowToLineShown", {Play, WholeOpening, TakeNotebook, CloseNotebook, CloseLine}, 1, 1},
};

void PrintTo(const KillPoint& k, std::ostream* os) { *os << k.name; }

class OpeningKills : public ::testing::TestWithParam<KillPoint> {};

}  // namespace

TEST_P(OpeningKills, RelaunchedPlayReachesTheHowTo) {
    const KillPoint& k = GetParam();
    TempDir first("ostrel-first-run"), killed("ostrel-killed");
    {
        Opening h(first.path());
        for (Move m : k.moves) ASSERT_NO_FATAL_FAILURE(make(h, m));
        h.killInto(killed.path());
    }
    Opening r(killed.path());
    ASSERT_EQ(r.row("NOTEBOOK", "FLAG", 1), k.memo_1);
    ASSERT_EQ(r.row("GAME_STEP", "FLAG", 3), k.game_step);
    ASSERT_EQ(r.st().game_step, k.game_step);

    ASSERT_NO_FATAL_FAILURE(r.play());
    if (r.scene() == "first_event") {
        ASSERT_NO_FATAL_FAILURE(r.throughOpening());
    }
    ASSERT_EQ(r.scene(), "stage1.view1");
    if (r.st().game_step == 0) {
        // Memo 1 filed or not, the notebook lies there and its closing runs the how-to.
        ASSERT_NO_FATAL_FAILURE(r.takeNotebook());
        ASSERT_NO_FATAL_FAILURE(r.closeNotebook());
        r.closeLine();
    }
    ASSERT_EQ(r.st().game_step, 1);
    while (r.lineShown()) r.closeLine();
    EXPECT_EQ(r.row("GAME_STEP", "FLAG", 3), 1);
    EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 1), 1);
    EXPECT_TRUE(r.o().header_bg->visible);
    EXPECT_TRUE(r.o().notebookBtn->visible);
    EXPECT_FALSE(r.o().arrow->visible);
    // The notebook is gone from the room: the screw beneath answers.
    r.press(kNotebook);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage1_7");
    r.closeLine();
    // And the ropes, which refuse before the how-to, can be pulled.
    r.press(kRightBtn);
    r.wait(600);
    ASSERT_EQ(r.scene(), "stage1.view2");
    r.tap(284, 180);  // the ropes corner
    const size_t m = r.mark();
    r.tap(192, 200);  // rope 3
    EXPECT_FALSE(r.lineShown()) << r.lastLine();
    EXPECT_FALSE(r.has("line 1 word_stage1_11", m));
    r.wait(520);
    EXPECT_TRUE(r.has(ostrel::testing::se(ropeSE), m));
}

INSTANTIATE_TEST_SUITE_P(KillPoints, OpeningKills, ::testing::ValuesIn(kKillPoints),
                         [](const ::testing::TestParamInfo<KillPoint>& i) { return i.param.name; });
