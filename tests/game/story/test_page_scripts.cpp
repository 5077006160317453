// The page scripts of the endings and the opening, page by page: the text each page shows, the
// sounds it plays, when its text (or title line) begins to fade in, and which pictures stand
// when it is done. One table per story, one walk that checks any of them.
#include <set>

#include "story_harness.h"

using ostrel::testing::bgm;
using ostrel::testing::se;

namespace {

// A page's delay that is no delay: the page turns by itself (a tween, a sprite or a timer),
// or it is the last and waits for the title button.
constexpr double kTurns = -1, kLast = -2;

struct Row {
    int page;
    std::string text;  // the page text as shown (keys: string-key mode); empty: no page text
    std::vector<std::string> sounds;  // every sound the page plays, in order
    double delay;                     // ms from the page's start to its fade-in, or kTurns/kLast
    double fade;                      // that fade's length
    std::set<int> pictures;           // the pictures of the script's order standing at its end
};

const std::string kSixBreaks = "\n\n\n\n\n\n";

// Pages 1 to 6 of every ending; ending 1 has its own page 5.
std::vector<Row> trunk(bool first) {
    return {
        {1, "ED1_text_1", {se(damageSE, 2)}, 5500, 600, {1}},
        {2, "ED1_text_2", {}, 0, 600, {1}},
        {3, "ED1_text_3", {se(damageSE)}, 700, 600, {2}},
        {4, "ED1_text_4", {}, 1000, 600, {2, 3}},
        {5, first ? "ED1_text_5" : "ED2_text_1", {}, 0, 600, {2, 3}},
        {6, "ED1_text_6", {}, 0, 600, {2, 3}},
    };
}

// Pages 7 to 10 of endings 2 to 4: the night form leaves her, and the knife.
std::vector<Row> knife() {
    return {
        {7, "ED2_text_2", {se(wingSE)}, 3000, 600, {}},
        {8, "ED2_text_3", {se(getSE)}, 700, 600, {4}},
        {9, "ED2_text_4", {se(damageSE)}, 900, 600, {4, 5}},
        {10, "ED2_text_5", {}, 0, 600, {4, 5}},
    };
}

// Pages 11 to 18 of endings 3 and 4: the master bound.
std::vector<Row> bound() {
    return {
        {11, "ED3_text_1", {se(downSE)}, 1000, 600, {6}},
        {12, "ED3_text_2", {}, 0, 600, {6}},
        {13, "ED3_text_3", {}, 0, 600, {6}},
        {14, "ED3_text_4", {}, 0, 600, {6}},
        {15, "ED3_text_5", {se(himeiSE)}, 0, 600, {6}},
        {16, "ED3_text_6", {}, 2500, 600, {7}},
        {17, "ED3_text_7", {}, 0, 600, {7}},
        {18, "ED3_text_8", {}, 0, 600, {7}},
    };
}

std::vector<Row> join(std::initializer_list<std::vector<Row>> parts) {
    std::vector<Row> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<Row> ending1() {
    return join({trunk(true),
                 {
                     {7, "", {se(wingSE), se(damageSE)}, kTurns, 0, {4}},
                     {8, "", {}, 0, 1000, {4}},  // the title line
                     {9, kSixBreaks + "ED_hint_1", {}, 0, 1000, {4}},
                 }});
}

std::vector<Row> ending2() {
    return join({trunk(false),
                 knife(),
                 {
                     {11, "ED2_text_6", {se(downSE)}, 1300, 600, {6}},
                     {12, "ED2_text_7", {}, 0, 600, {6}},
                     {13, "ED2_text_8", {}, 3700, 600, {7}},
                     {14, "ED2_text_9", {}, 0, 600, {7}},
                     {15, "ED2_text_10", {}, 0, 600, {7}},
                     {16, "ED2_text_11", {}, 0, 600, {7}},
                     {17, "ED2_text_12", {}, 0, 600, {7}},
                     {18, "ED2_text_13", {}, 4700, 600, {8}},
                     {19, "ED2_text_14", {}, 0, 600, {8}},
                     {20, "", {}, 3000, 1000, {}},  // the title line
                     {21, kSixBreaks + "ED_hint_2", {}, 0, 1000, {}},
                 }});
}

// As replayed: page 19 has no choice, and shows the close text as page 20 at once.
std::vector<Row> ending3() {
    return join({trunk(false),
                 knife(),
                 bound(),
                 {
                     {20, "ED3_text_15", {}, 0, 600, {7}},
                     {21, "ED3_text_9", {se(wingSE)}, 3000, 600, {8}},
                     {22, "ED3_text_10", {}, 0, 600, {8}},
                     {23, "ED3_text_11", {}, 0, 600, {8}},
                     {24, "", {}, kTurns, 0, {}},  // the blood sprite's end turns it
                     {25, "ED3_text_12", {}, 1000, 600, {}},
                     {26, "ED3_text_13", {}, 0, 600, {}},
                     {27, "", {se(waraiSE)}, 1000, 1000, {}},  // the title line
                     {28, kSixBreaks + "ED_hint_3", {}, 0, 1000, {}},
                 }});
}

// As replayed from page 1.
std::vector<Row> ending4() {
    return join({trunk(false),
                 knife(),
                 bound(),
                 {
                     {19, "ED4_text_2", {}, 0, 600, {7}},
                     {20, "ED4_text_3", {}, 0, 600, {7}},
                     {21, "ED4_text_4", {}, 0, 600, {7}},
                     {22, "", {}, kTurns, 0, {8}},  // the drug sprite's end turns it
                     {23, "ED4_text_5", {se(gulpSE)}, 7500, 600, {9}},
                     {24, "ED4_text_6", {}, 0, 600, {9}},
                     {25, "", {}, kTurns, 0, {10}},  // its 4000 ms timer turns it
                     {26, "ED4_text_7", {}, 3500, 600, {10}},
                     {27, "ED4_text_8", {}, 2500, 600, {10}},
                     {28, "ED4_text_9", {}, 0, 600, {10}},
                     {29, "ED4_text_10", {}, 0, 600, {10}},
                     {30, "ED4_text_11", {}, 0, 600, {10}},
                     {31, "ED4_text_12", {}, 0, 600, {10}},
                     {32, "", {}, kTurns, 0, {11}},  // the tear sprite's end turns it
                     {33, "ED4_text_13", {}, 0, 600, {11}},
                     {34, "ED4_text_14", {}, 0, 600, {11}},
                     {35, "ED4_text_15", {}, 0, 600, {11}},
                     {36, "ED4_text_16", {se(fireSE)}, 2000 + 2500, 600, {12}},
                     {37, "ED4_text_17", {}, 0, 600, {12}},
                     {38, "ED4_text_18", {}, 0, 600, {12}},
                     {39, "ED4_text_19", {se(footstepSE, 2)}, 3000, 600, {}},
                     {40, "ED4_text_20", {}, 0, 600, {}},
                     {41, "ED4_text_21", {}, 0, 600, {}},
                     {42, "ED4_text_22", {bgm(musicboxBGM)}, 8000 + 500, 600, {13}},
                     {43, "ED4_text_23", {}, 0, 600, {13}},
                     {44, "ED4_text_24", {}, 0, 600, {13}},
                     {45, "ED4_text_25", {}, 3500, 600, {13}},
                     {46, "", {}, kTurns, 0, {13}},  // the sky's slide turns it
                     {47, "", {}, kLast, 0, {13}},
                 }});
}

// The opening: every page has its text, "first_text_" + page; only the delays differ.
std::vector<Row> opening() {
    const double delays[] = {0,    0,    1400, 0,   0,    1400,       0,    0, 1400,
                             0,    0,    4200, 0,   1400, 0,          3000, 0, 5000 + 350 + 200,
                             1000, 1600, 800,  800, 0,    1600 + 800, 0};
    std::vector<Row> rows;
    for (int n = 1; n <= 25; ++n) {
        Row r{n, "first_text_" + std::to_string(n), {}, delays[n - 1], 600, {}};
        rows.push_back(r);
    }
    return rows;
}

struct Walk : StoryRun {
    bool delays_only = false;
    explicit Walk(const std::string& scene_name) { scene = scene_name; }
    StoryPlayer& p() { return *player(); }
    std::vector<std::string> soundsSince(size_t from, size_t to) {
        std::vector<std::string> out;
        for (size_t i = from; i < to && i < trace.size(); ++i)
            if (trace[i].rfind("sound ", 0) == 0) out.push_back(trace[i]);
        return out;
    }
    std::set<int> picturesShown(int count) {
        std::set<int> out;
        for (int n = 1; n <= count; ++n) {
            const auto& pic = p().picture(n);
            if (pic->visible && pic->alpha > 0) out.insert(n);
        }
        return out;
    }
    // Frames until the page is no longer `pg`; the trace's size before the frame that turned it.
    size_t untilTurned(int pg, double limit_ms) {
        size_t before = trace.size();
        for (double t = 0; page() == pg && t < limit_ms; t += eng::Engine::kFrameMs) {
            EXPECT_EQ(p().overlay->alpha, 0) << "page " << pg << " offers a tap";
            before = trace.size();
            rt.frames(1);
        }
        EXPECT_NE(page(), pg) << "page " << pg << " never turned";
        return before;
    }

    // Walks the script from its first page: the page's start (a tap, or its own event), its
    // text, its fade-in after exactly its delay, its sounds and the pictures it leaves standing.
    // `watch_text`: the opening's tap rule watches the text, the endings' the overlay.
    // `start`: where the trace stood before the scene was entered (page 1 starts on entry).
    void check(const std::vector<Row>& rows, int picture_count, bool watch_text, size_t start) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            SCOPED_TRACE("page " + std::to_string(r.page));
            ASSERT_EQ(page(), r.page);
            if (!r.text.empty()) {
                EXPECT_EQ(p().text->text, r.text);
            }
            size_t end = 0;
            if (r.delay >= 0) {
                auto& watched = watch_text ? p().text->alpha : p().overlay->alpha;
                if (r.delay >= 40) {
                    rt.wait(r.delay - 20);
                    EXPECT_EQ(watched, 0) << "faded in before " << r.delay << " ms";
                    rt.wait(20 + r.fade + 40);
                } else {
                    rt.wait(r.delay + r.fade + 40);
                }
                EXPECT_EQ(watched, 1.0) << "not in by " << r.delay + r.fade + 40 << " ms";
                EXPECT_EQ(p().text->alpha, r.text.empty() ? 0.0 : 1.0);
                end = trace.size();
            } else if (r.delay == kTurns) {
                end = untilTurned(r.page, 30000);
            } else {
                rt.wait(2000);
                EXPECT_EQ(p().overlay->alpha, 0);
                end = trace.size();
            }
            if (!delays_only) {
                EXPECT_EQ(soundsSince(start, end), r.sounds);
                EXPECT_EQ(picturesShown(picture_count), r.pictures);
            }
            start = end;
            if (i + 1 == rows.size() || r.delay < 0) continue;
            tap();
            ASSERT_NE(page(), r.page) << "the tap did not turn it";
        }
    }
};

}  // namespace

TEST(PageScripts, EveryEndingPageHasItsTextSoundDelayAndPictures) {
    struct Story {
        int n;
        std::vector<Row> rows;
        int pictures;
    };
    for (const Story& s : {Story{1, ending1(), 4}, Story{2, ending2(), 8}, Story{3, ending3(), 8},
                           Story{4, ending4(), 13}}) {
        SCOPED_TRACE("ending " + std::to_string(s.n));
        Walk w("ED.ed_" + std::to_string(s.n));
        // Endings 3 and 4 as replayed: ending 3 without its choice, ending 4 from page 1.
        const std::string from = s.n >= 3 ? "title" : "stage17.view1";
        const size_t start = w.trace.size();
        w.game->changeScene(w.scene, eng::Effect::Fade, 500, eng::Params{{"old_scene_ID", from}});
        w.settle();
        w.check(s.rows, s.pictures, false, start);
    }
}

TEST(PageScripts, EveryOpeningPageFadesInAfterItsDelay) {
    Walk w("first_event");
    const size_t start = w.trace.size();
    w.game->changeScene("first_event", eng::Effect::Fade, 500,
                        eng::Params{{"old_scene_ID", "title"}, {"next_scene_ID", "stage1.view1"}});
    w.settle();
    // Its sounds and pictures are the walkthrough's to check; here the texts and the delays.
    w.delays_only = true;
    w.check(opening(), 10, true, start);
}
