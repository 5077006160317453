#include <functional>
#include <map>
#include <set>

#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Top-left corners of the shelf books 1..7 in view 2.
const std::array<std::array<double, 2>, 8> kBook{
    {{0, 0}, {120, 160}, {190, 190}, {80, 220}, {210, 250}, {105, 280}, {190, 310}, {80, 340}}};

// Room 2 entered as from the hall, after the first floor was lit.
struct Room2 : RoomHarness {
    explicit Room2(const HarnessOptions& o = {})
        : RoomHarness(2, o, {.frames = 2, .fresh_trace = false}) {
        st().game_step = 2;
        st().brifhtLevel_hall[1] = 1;
    }
    eng::Text* page() { return dynamic_cast<eng::Text*>(find("page text")); }
    eng::DisplayObject* memo() { return find("_notebook"); }
    eng::DisplayObject* book(int i) { return find("out_book_" + std::to_string(i)); }
    eng::DisplayObject* key() { return find("key"); }
    eng::DisplayObject* lift() { return find("lift"); }

    // View 1: a book from its spot (1, 2 and 4 on the low shelf, 3 in the corner).
    void openBook(int b) {
        const double x[] = {0, 85, 125, 0, 170};
        if (b == 3)
            tap(30, 315);
        else
            tap(x[b], 310);
    }
    void turn() { tap(160, 260); }
    // Reads book b from its first page to its end: `last` turns, then the one that closes it.
    void readThrough(int b, int last) {
        openBook(b);
        for (int p = 0; p <= last; ++p) turn();
    }
    void pressBook(int i) { tap(kBook[i][0] + 20, kBook[i][1] + 20); }
    int protruding() {
        int n = 0;
        for (int i = 1; i <= 7; ++i)
            if (book(i) && book(i)->visible) ++n;
        return n;
    }
};

}  // namespace

TEST(Room2, LowShelfPicksTheBookByWhereTheTouchEnds) {
    struct Case {
        double x, y;
        int book;
    };
    for (const Case& c :
         {Case{70, 300, 1}, Case{105, 300, 1}, Case{105.5, 300, 2}, Case{144.5, 300, 2},
          Case{145, 300, 4}, Case{190, 330, 4}, Case{5, 295, 3}, Case{60, 340, 3}}) {
        Room2 r;
        r.enter(1);
        r.tap(c.x, c.y);
        ASSERT_EQ(r.room()->shownSub(), 2) << c.x;
        EXPECT_EQ(r.page()->text, "book_stage2_" + std::to_string(c.book) + "_0") << c.x;
        EXPECT_EQ(r.count("sound SE 16 0"), 1);  // paperSE
    }
}

TEST(Room2, OpenBookHidesTheRingAndTheCharacterAndTurnsItsPages) {
    Room2 r;
    r.enter(1);
    EXPECT_FALSE(r.room()->downButton()->visible);
    r.openBook(4);
    EXPECT_FALSE(r.o().leftBtn->visible);
    EXPECT_FALSE(r.o().rightBtn->visible);
    EXPECT_FALSE(r.o().chara->visible);
    EXPECT_TRUE(r.room()->downButton()->visible);
    // The low shelf beneath the page takes nothing while the book is open.
    r.tap(125, 300);
    EXPECT_EQ(r.page()->text, "book_stage2_4_1");
    for (int p = 2; p <= 4; ++p) {
        r.turn();
        EXPECT_EQ(r.page()->text, "book_stage2_4_" + std::to_string(p));
    }
    EXPECT_FALSE(r.lineShown());
    r.turn();  // past the last page: the ending, and the book closes
    EXPECT_EQ(r.lastLine(), "line 1 word_stage2_3_3");
    EXPECT_EQ(r.room()->shownSub(), 1);
    EXPECT_FALSE(r.room()->downButton()->visible);
    EXPECT_TRUE(r.o().leftBtn->visible);
    EXPECT_TRUE(r.o().rightBtn->visible);
    EXPECT_TRUE(r.o().chara->visible);
}

TEST(Room2, EachBookHasItsOwnLastPage) {
    struct Case {
        int book, last;
        const char* line;
    };
    for (const Case& c :
         {Case{1, 3, "line 1 word_stage2_3_1"}, Case{2, 5, "line 1 word_stage2_3_2"},
          Case{4, 4, "line 1 word_stage2_3_3"}}) {
        Room2 r;
        r.enter(1);
        r.openBook(c.book);
        for (int p = 0; p < c.last; ++p) r.turn();
        EXPECT_EQ(r.page()->text,
                  "book_stage2_" + std::to_string(c.book) + "_" + std::to_string(c.last));
        EXPECT_EQ(r.room()->shownSub(), 2);
        r.turn();
        EXPECT_EQ(r.lastLine(), c.line);
        EXPECT_EQ(r.room()->shownSub(), 1);
    }
}

TEST(Room2, DownButtonClosesTheBookAndItOpensAgainAtPageZero) {
    Room2 r;
    r.enter(1);
    r.openBook(2);
    r.turn();
    r.turn();
    r.trace.clear();
    r.tap(35, 450);  // down
    EXPECT_EQ(r.count("sound SE 16 0"), 1);
    EXPECT_EQ(r.room()->shownSub(), 1);
    EXPECT_TRUE(r.o().chara->visible);
    EXPECT_TRUE(r.o().leftBtn->visible);
    EXPECT_FALSE(r.lineShown());
    EXPECT_EQ(r.st().step[2][1], 0);
    r.openBook(2);
    EXPECT_EQ(r.page()->text, "book_stage2_2_0");
}

TEST(Room2, BookTwoLeavesMemoTwoOnce) {
    Room2 r;
    r.enter(1);
    EXPECT_FALSE(r.memo()->visible);
    r.readThrough(2, 5);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage2_3_2");
    EXPECT_EQ(r.st().step[2][1], 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 1, 2), 1);
    EXPECT_TRUE(r.memo()->visible);
    r.closeLine();
    // Read again while the memo lies there: no line, nothing changes.
    r.trace.clear();
    r.readThrough(2, 5);
    EXPECT_FALSE(r.lineShown());
    EXPECT_EQ(r.room()->shownSub(), 1);
    EXPECT_EQ(r.st().step[2][1], 1);
    // The memo stays in the room on the next visit, until it is filed.
    r.enter(2);
    r.enter(1);
    ASSERT_TRUE(r.memo()->visible);
    r.tap(110, 340);
    EXPECT_EQ(r.lastLine(), "line 1 get_notebook");
    r.closeLine();  // get_memo_2: filed, the notebook opens on it
    EXPECT_EQ(r.st().notebook_flag[2], 1);
    EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 2), 1);
    EXPECT_FALSE(r.memo()->visible);
    EXPECT_EQ(r.o().mask_flag, "notebook");
    r.tapMask();
    // Filed: neither drawn again nor given again by the book.
    r.enter(2);
    r.enter(1);
    EXPECT_FALSE(r.memo()->visible);
    r.trace.clear();
    r.readThrough(2, 5);
    EXPECT_FALSE(r.lineShown());
    EXPECT_EQ(r.st().step[2][1], 1);
}

TEST(Room2, MemoLiesOverTheLowShelf) {
    Room2 r;
    r.st().step[2][1] = 1;
    r.enter(1);
    r.tap(100, 330);  // inside both the memo and the low shelf's book 1 area
    EXPECT_EQ(r.lastLine(), "line 1 get_notebook");
    EXPECT_EQ(r.room()->shownSub(), 1);
}

TEST(Room2, CornerBookOffersAnotherAppOnlyOnOk) {
    for (int answer : {1, 2}) {
        Room2 r({.platform = "iOS"});
        r.enter(1);
        r.readThrough(3, 6);
        EXPECT_EQ(r.alert(), "alert_app | OK | Cancel");
        EXPECT_EQ(r.room()->shownSub(), 1);  // the book closed as the alert opened
        EXPECT_FALSE(r.lineShown());
        r.choose(answer);
        std::vector<std::string> want;
        if (answer == 1) want = {"https://apps.apple.com/us/app/lanternfall/id1000000002"};
        EXPECT_EQ(r.rt.device.opened_urls, want);
        EXPECT_FALSE(r.o().mask->visible);
        EXPECT_EQ(r.scene(), "stage2.view1");
    }
}

TEST(Room2, CornerBookOpensTheOtherAppsPageOfThePlatformAndLanguage) {
    struct Case {
        const char *platform, *lang, *opens;
    };
    for (Case c : {Case{"Android", "en",
                        "https://play.google.com/store/apps/details?id=net.ostrel.lanternfall"},
                   Case{"Android", "ja",
                        "https://play.google.com/store/apps/details?id=net.ostrel.lanternfall"},
                   Case{"iOS", "en", "https://apps.apple.com/us/app/lanternfall/id1000000002"},
                   Case{"iOS", "ja", "https://apps.apple.com/jp/app/lanternfall/id1000000002"}}) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.lang);
        Room2 r({.lang = c.lang, .platform = c.platform});
        r.enter(1);
        r.readThrough(3, 6);
        ASSERT_EQ(r.alert(), "alert_app | OK | Cancel");
        r.choose(1);
        EXPECT_EQ(r.rt.device.opened_urls, std::vector<std::string>{c.opens});
    }
}

TEST(Room2, AppAlertAnsweredAfterTheViewIsGoneIsHarmless) {
    Room2 r;
    r.enter(1);
    r.readThrough(3, 6);
    ASSERT_FALSE(r.alert().empty());
    r.rt.e().scenes.discardScene("stage2.view1");
    r.rt.e().scenes.collect();
    r.choose(1);
    EXPECT_EQ(r.rt.device.opened_urls.size(), 1u);
}

TEST(Room2, ShelfSolutionBringsTheLiftAndTheKey) {
    Room2 r;
    r.enter(2);
    EXPECT_EQ(r.protruding(), 7);
    const double key_y = r.key()->y;
    EXPECT_EQ(key_y, 20);
    for (int i : {3, 1, 5, 7}) {
        r.pressBook(i);
        EXPECT_GT(r.protruding(), 0);
    }
    EXPECT_EQ(r.count("sound SE 29 0"), 4);  // hikizuri2SE per press
    EXPECT_EQ(r.st().step[2][2], 0);
    r.trace.clear();
    r.pressBook(4);
    EXPECT_EQ(r.protruding(), 0);
    EXPECT_EQ(r.st().step[2][2], 1);
    EXPECT_EQ(r.row("STEP", "FLAG", 2, 2), 1);
    EXPECT_EQ(r.count("sound SE 2 0"), 1);  // getSE: the lift starts
    r.wait(700);
    EXPECT_GT(r.key()->y, 20);
    EXPECT_LT(r.key()->y, 270);
    r.wait(800);
    EXPECT_DOUBLE_EQ(r.lift()->y, 90);
    EXPECT_DOUBLE_EQ(r.key()->y, 270);
    // The key on the lift.
    r.trace.clear();
    r.tap(160, 270);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage2_1");
    EXPECT_EQ(r.count("sound SE 2 0"), 1);
    EXPECT_EQ(r.st().key_flag[keyID_warehouse], 1);
    EXPECT_EQ(r.row("KEY", "FLAG", keyID_warehouse), 1);
    EXPECT_FALSE(r.key()->visible);
    EXPECT_EQ(r.g().wordFlag(), "get_key");
}

TEST(Room2, PressTableAndPushedInBooksTakeNoTouch) {
    // Each press from the start: which books protrude afterwards.
    struct Case {
        int pressed;
        std::set<int> out;
    };
    for (const Case& c : {Case{1, {2, 3, 5, 6, 7}}, Case{2, {1, 3, 4, 6, 7}},
                          Case{3, {1, 2, 4, 5, 6}}, Case{4, {1, 2, 3, 5, 7}}, Case{5, {1, 3, 4, 7}},
                          Case{6, {2, 3, 4, 5, 7}}, Case{7, {1, 3, 4, 5, 6}}}) {
        Room2 r;
        r.enter(2);
        r.pressBook(c.pressed);
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(r.book(i)->visible, c.out.count(i) == 1) << c.pressed << " " << i;
    }
    // A pushed-in book is not pressed again: the touch reaches the shelf, which says nothing.
    Room2 r;
    r.enter(2);
    r.pressBook(4);  // pushes 4 and 6 in
    r.trace.clear();
    r.pressBook(4);
    r.pressBook(6);
    EXPECT_EQ(r.count("sound SE 29 0"), 0);
    EXPECT_FALSE(r.lineShown());
    // Book 1 pushes 2 and 5 out, and 1 and 4 in; then 4 cannot be pressed but 5 can.
    r.pressBook(1);
    EXPECT_FALSE(r.book(4)->visible);
    EXPECT_TRUE(r.book(5)->visible);
    r.pressBook(5);  // 4 and 7 out again
    EXPECT_TRUE(r.book(4)->visible);
}

TEST(Room2, NoShorterSolutionThanFivePresses) {
    // The view's presses agree with the table; a search over the table then finds every
    // arrangement that can be reached and the fewest presses that clear the shelf.
    using Set = unsigned;  // bit k: book k protrudes
    auto apply = [](Set s, int i) {
        static const std::vector<std::vector<int>> out{{}, {2, 5}, {3},    {1, 6},
                                                       {}, {4, 7}, {2, 3}, {4, 6}};
        static const std::vector<std::vector<int>> in{{},     {1, 4},    {2, 5}, {3, 7},
                                                      {4, 6}, {5, 2, 6}, {6, 1}, {7, 2}};
        for (int o : out[i]) s |= 1u << o;
        for (int n : in[i]) s &= ~(1u << n);
        return s;
    };
    // The view agrees with this table on a long sequence of presses.
    Room2 r;
    r.enter(2);
    Set s = 0xFE;
    for (int i : {1, 6, 2, 3, 7, 5, 1, 3}) {
        if (!(s & (1u << i))) continue;
        r.pressBook(i);
        s = apply(s, i);
        for (int k = 1; k <= 7; ++k)
            ASSERT_EQ(r.book(k)->visible, (s >> k & 1u) == 1u) << i << " " << k;
    }
    std::map<Set, int> dist{{0xFE, 0}};
    std::vector<Set> frontier{0xFE};
    while (!frontier.empty()) {
        std::vector<Set> next;
        for (Set a : frontier)
            for (int i = 1; i <= 7; ++i)
                if (a & (1u << i)) {
                    Set b = apply(a, i);
                    if (dist.emplace(b, dist[a] + 1).second) next.push_back(b);
                }
        frontier = next;
    }
    EXPECT_EQ(dist.size(), 52u);
    ASSERT_TRUE(dist.count(0));
    EXPECT_EQ(dist[0], 5);
}

TEST(Room2, LiftComesAgainUntilTheKeyIsTaken) {
    Room2 r;
    r.st().game_step = 3;  // not the first key: no how-to after its line
    r.st().step[2][2] = 1;
    r.enter(2);
    EXPECT_EQ(r.protruding(), 0);
    EXPECT_EQ(r.count("sound SE 2 0"), 1);
    r.wait(1500);
    EXPECT_DOUBLE_EQ(r.key()->y, 270);
    // The key can be taken while it still moves.
    r.enter(3);
    r.enter(2);
    r.wait(700);
    ASSERT_GT(r.key()->y, 100);  // below the header
    r.tap(160, r.key()->y);
    EXPECT_EQ(r.lastLine(), "line 1 word_stage2_1");
    EXPECT_EQ(r.st().key_flag[keyID_warehouse], 1);
    r.closeLine();
    // Taken: no books, no lift, no key; the edges still answer.
    r.enter(3);
    r.trace.clear();
    r.enter(2);
    EXPECT_EQ(r.count("sound SE 2 0"), 0);
    EXPECT_EQ(r.protruding(), 0);
    EXPECT_FALSE(r.key()->visible);
    r.wait(1500);
    EXPECT_DOUBLE_EQ(r.lift()->y, -160);
    for (double x : {10.0, 69.0, 251.0, 300.0}) {
        r.tap(x, 200);
        EXPECT_EQ(r.lastLine(), "line 1 word_stage2_2") << x;
        r.closeLine();
    }
    r.trace.clear();
    r.tap(160, 270);
    EXPECT_FALSE(r.lineShown());
}

TEST(Room2, ShelfEdgesAnswerBesideTheBooks) {
    struct Case {
        double x;
        bool line;
    };
    for (const Case& c : {Case{69.5, true}, Case{70, false}, Case{160, false}, Case{250, false},
                          Case{250.5, true}}) {
        Room2 r;
        r.enter(2);
        r.tap(c.x, 120);
        EXPECT_EQ(r.lineShown(), c.line) << c.x;
        if (c.line) {
            EXPECT_EQ(r.lastLine(), "line 1 word_stage2_2");
        }
    }
}

TEST(Room2, LeavingTheShelfCancelsTheLift) {
    Room2 r;
    r.st().step[2][2] = 1;
    r.enter(2);
    r.wait(300);
    auto lift = r.lift()->shared_from_this();  // kept alive past the view
    r.tap(285, 450);                           // right button: to view 3
    r.wait(600);
    ASSERT_EQ(r.scene(), "stage2.view3");
    const double y = lift->y;
    r.wait(1000);
    EXPECT_LT(y, 90);
    EXPECT_EQ(lift->y, y);
}

TEST(Room2, RingEntryAndTheExitDoor) {
    Room2 r;
    r.enter(1, "hall");
    EXPECT_EQ(r.st().stage, 2);
    EXPECT_EQ(r.count("sound BGM 2 -1"), 1);
    EXPECT_TRUE(r.o().leftBtn->visible);
    for (int v : {2, 3}) {
        r.trace.clear();
        r.tap(285, 450);  // right button
        r.wait(600);
        EXPECT_EQ(r.scene(), "stage2.view" + std::to_string(v));
        EXPECT_EQ(r.st().view, v);
        EXPECT_EQ(r.row("SAVE", "VIEW", 1), v);
        EXPECT_EQ(r.count("sound BGM 2 -1"), 0);
    }
    // No door rule: even form 1 with a dark floor may leave.
    r.st().brifhtLevel_hall[1] = 0;
    r.tap(190, 300);
    EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
    r.choose(2);
    EXPECT_EQ(r.scene(), "stage2.view3");
    r.tap(190, 300);
    r.choose(1);
    r.wait(600);
    EXPECT_EQ(r.scene(), "hall");
    // Beside the door nothing answers.
    r.enter(3);
    r.tap(60, 300);
    EXPECT_TRUE(r.alert().empty());
    EXPECT_FALSE(r.lineShown());
}

TEST(Room2, EveryPictureOfTheRoomHasBeenDrawn) {
    Room2 r({.roots = Roots::ArtOnly, .string_keys = false});
    std::set<std::string> paths;
    struct State {
        int read, solved, memo, key;
    };
    for (const State& s : {State{0, 0, 0, 0}, State{1, 1, 0, 0}, State{1, 1, 1, 1}}) {
        r.st().step[2][1] = s.read;
        r.st().step[2][2] = s.solved;
        r.st().notebook_flag[2] = s.memo;
        r.st().key_flag[keyID_warehouse] = s.key;
        for (int v = 1; v <= 3; ++v) {
            r.enter(v);
            ostrel::testing::collectPictures(r.rt.e().root(), paths);
        }
    }
    for (const char* p :
         {"stage2/img/bg/bg_1_2.jpg", "stage2/img/object/out_book_7.png",
          "stage2/img/object/lift.png", "img/item/key.png", "stage2/img/object/_notebook.png"})
        EXPECT_TRUE(paths.count(p)) << p;
    for (const auto& p : paths) EXPECT_TRUE(r.rt.e().resourcePath(p)) << p;
}
