// The four endings on the story player: played through in play and replayed from the title,
// the seen mark, the form on page 7, ending 3's item choice and its way into ending 4, ending 4's
// timed pages, stars and title button, and every picture they ask for.
#include <algorithm>
#include <cmath>
#include <set>

#include "story_harness.h"

namespace {

using ostrel::testing::bgm;
using ostrel::testing::Roots;
using ostrel::testing::se;

constexpr double kChoiceX = 160, kChoiceY = 250;  // on picture 7, clear of the item button
// The button on ending 4's last page. It lies well away from the skip button and from the points
// tapped for stars.
constexpr double kTitleBtnX = 35, kTitleBtnY = 445;

// The scene's name, which is also what the title receives as old_scene_ID afterwards.
std::string endingScene(int n) { return "ED.ed_" + std::to_string(n); }
// Indexed by ending number, so entry 0 is only a filler. Endings 1 to 3 are marked seen one page
// before their last; ending 4 on the last page itself.
constexpr int kLastPage[] = {0, 9, 21, 28, 47};
// The page that marks each ending seen.
constexpr int kSeenPage[] = {0, 8, 20, 27, 47};

// Runs one ending from entry to title. The scene name is set in the constructor because player()
// looks the scene up by it, and the base's default is the opening.
struct EndingRun : StoryRun {
    int n;
    explicit EndingRun(int ending, const std::string& lang = "en") : StoryRun(lang), n(ending) {
        scene = endingScene(ending);
    }
    // As the last room (or ending 3, or the title) enters it.
    void enter(const std::string& from = "stage17.view1") {
        // The origin decides the mode: "title" makes a replay, with a skip button and review flag
        // 0, and other origins count as play. settle() then outlasts the 500 ms fade, so the first
        // page has started on return.
        game->changeScene(scene, eng::Effect::Fade, 500, eng::Params{{"old_scene_ID", from}});
        settle();
    }
    // Dereferences without a check, so it may be used only once the ending's scene exists.
    StoryPlayer& p() { return *player(); }
    // Frames until `done` holds; false when it did not within `limit_ms`.
    template <typename F>
    bool waitFor(F done, double limit_ms = 20000) {
        // The condition is tested before the first frame, so one that already holds costs no time.
        // It is tested once more after the loop, which covers the last frame before the limit.
        for (double t = 0; !done() && t < limit_ms; t += eng::Engine::kFrameMs) rt.frames(1);
        return done();
    }
    // Lets the page run until it takes a tap (the overlay at full alpha) or turns by itself.
    bool settlePage() {
        // The page number is remembered first: a timed page may turn without its overlay ever
        // reaching full alpha, and that ends the wait too.
        const int pg = page();
        return waitFor([&] { return page() != pg || p().overlay->alpha == 1.0; });
    }
    // Taps through until page `to` has started (or the scene has ended).
    void advanceTo(int to) {
        // An ASSERT that fails in here leaves only this helper, not the test, so callers check the
        // page themselves afterwards.
        while (page() < to && !p().ended()) {
            const int pg = page();
            // In play, page 19 of ending 3 turns only through the choice. With nothing selected
            // each tap costs one heart, so three taps reach page 20. Review flag 1 tells play from
            // a replay, which has no such page.
            if (pg == 19 && scene == "ED.ed_3" && p().reviewFlag() == 1) {
                // Ending 3's choice with the item selected; its line, if any, closed.
                tap(kChoiceX, kChoiceY);
                if (lineShown()) closeLine();
                continue;
            }
            ASSERT_TRUE(settlePage()) << "page " << pg << " never takes a tap";
            // The page turned by itself while waiting. A tap now would hit the next page before it
            // is ready.
            if (page() != pg) continue;
            tap();
            // The last tap of a script ends it without changing the page number, so either result
            // is accepted.
            ASSERT_TRUE(page() != pg || p().ended()) << "the tap did not turn page " << pg;
        }
    }
    // Taps through to the end of the script and lets the title's fade end.
    void playToTitle() {
        // 1000 is beyond any page, so the loop stops only at the end of the script. This suits
        // endings 1 to 3; ending 4's last page is left by its button, not by a tap.
        advanceTo(1000);
        ASSERT_TRUE(p().ended());
        rt.wait(600);
        ASSERT_EQ(this->scene_now(), "title");
    }
    std::string scene_now() { return rt.e().scenes.current(); }
    std::string reviewAlert() const { return "reviewAlert | review_OK | review_Cancel"; }
};

}  // namespace

// ---- played in play and replayed -------------------------------------------------------

TEST(EndingsInPlay, EachPlaysToTheTitleWhichAsksForAReview) {
    // Ending 4 has tests of its own, because it closes with a button.
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        EndingRun r(n);
        // Starts in form 2, so that the change to form 1 on page 7 can be seen.
        r.st().chara_flag = 2;
        r.st().itemSelect_flag = 5;  // ending 3's choice: one wrong item after another
        r.enter();
        EXPECT_EQ(r.p().skip, nullptr);
        EXPECT_EQ(r.p().reviewFlag(), 1);
        EXPECT_EQ(r.p().title->text, "story_ED" + std::to_string(n));
        std::set<int> pages_seen;
        // Steps page by page instead of calling playToTitle, so that the form and the seen mark
        // are checked on every page.
        while (!r.p().ended()) {
            const int pg = r.page();
            pages_seen.insert(pg);
            EXPECT_EQ(r.st().chara_flag, pg < 7 ? 2 : 1) << pg;
            const int mark = r.row("STORY", "FLAG", n);
            EXPECT_EQ(mark, pg >= kSeenPage[n] ? 1 : 0) << pg;
            if (n == 3 && pg == 19) {
                // The choice is open once the item button shows; a touch before that does nothing.
                // Item 5 costs one heart, so this branch is taken three times.
                ASSERT_TRUE(r.waitFor([&] { return r.o().itemBtn->visible; }));
                r.tap(kChoiceX, kChoiceY);
                if (r.lineShown()) r.closeLine();
                continue;
            }
            ASSERT_TRUE(r.settlePage()) << "page " << pg;
            // Timed pages have already turned here and must not get an extra tap.
            if (r.page() == pg) r.tap();
        }
        // The set is sorted, so its last element is the highest page reached.
        EXPECT_EQ(*pages_seen.rbegin(), kLastPage[n]);
        EXPECT_TRUE(r.p().ended());
        EXPECT_TRUE(r.has("scene title fade 500"));
        r.rt.wait(600);
        EXPECT_EQ(r.scene_now(), "title");
        EXPECT_EQ(r.st().old_scene_ID, endingScene(n));
        EXPECT_EQ(r.alert(), r.reviewAlert());
        // The mark lives in two places, in memory here and in the STORY table below. Both must be
        // set after play.
        EXPECT_EQ(r.st().story_flag[n], 1);
        EXPECT_EQ(r.st().chara_flag, 1);
        EXPECT_EQ(r.row("STORY", "FLAG", n), 1);
    }
}

TEST(EndingsInPlay, TheSeenMarkIsWrittenOnceAndNotAgainOnAReplay) {
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        EndingRun r(n);
        r.enter();
        r.advanceTo(kSeenPage[n]);
        ASSERT_EQ(r.page(), kSeenPage[n]);
        EXPECT_EQ(r.row("STORY", "FLAG", n), 1);
        // Put back by hand: the rest of the ending writes nothing more.
        r.setFlag("STORY", n, 0);
        r.playToTitle();
        EXPECT_EQ(r.row("STORY", "FLAG", n), 0);
        // Memory keeps the mark although the row was put back, so the two can be told apart: a
        // second write would show in the row.
        EXPECT_EQ(r.st().story_flag[n], 1);
        r.choose(2);  // the review alert: not now
        // A replay of the whole ending writes nothing either.
        r.enter("title");
        // The skip button proves that this entry was taken as a replay.
        ASSERT_NE(r.p().skip, nullptr);
        r.playToTitle();
        EXPECT_EQ(r.row("STORY", "FLAG", n), 0);
    }
}

TEST(EndingsReplayed, TheSkipButtonLeavesAtOnceWithReviewFlag0) {
    struct Case {
        int n, page;
    };
    // Pages on both sides of page 7, where play changes the form, and of the pages that write the
    // seen mark. Skipping must work and leave the save alone at each.
    for (const Case c : {Case{1, 1}, Case{1, 8}, Case{2, 6}, Case{2, 13}, Case{3, 7}, Case{3, 22},
                         Case{4, 3}, Case{4, 30}}) {
        SCOPED_TRACE(std::to_string(c.n) + " page " + std::to_string(c.page));
        EndingRun r(c.n);
        r.st().story_flag[c.n] = 1;
        r.st().chara_flag = 2;
        r.game->playSounds(titleBGM, "BGM", -1);
        r.enter("title");
        ASSERT_NE(r.p().skip, nullptr);
        EXPECT_EQ(r.p().reviewFlag(), 0);
        r.advanceTo(c.page);
        ASSERT_EQ(r.page(), c.page);
        EXPECT_TRUE(r.p().skip->visible);
        r.rt.wait(100);  // the page's tweens still run
        // Taken just before the tap, so the stop found below can only come from skipping.
        const size_t from = r.mark();
        r.tap(kSkipX, kSkipY);
        EXPECT_TRUE(r.p().ended());
        EXPECT_TRUE(r.has("stop BGM " + std::to_string(stageBGM), from));
        r.rt.wait(600);
        EXPECT_EQ(r.scene_now(), "title");
        EXPECT_EQ(r.st().old_scene_ID, endingScene(c.n));
        EXPECT_EQ(r.alert(), "") << "no review after a replay";
        // A replay leaves the game under way in the form it was saved in, page 7 or not.
        EXPECT_EQ(r.st().chara_flag, 2);
        // Only the flag in memory was set above; the row is still 0, so any write during the
        // replay would show.
        EXPECT_EQ(r.row("STORY", "FLAG", c.n), 0) << "a replay writes no mark";
    }
}

TEST(EndingsReplayed, TheTitlesStoryMenuPlaysEachSeenEndingAndComesBack) {
    // Buttons 2 to 5 of the endings alert are endings 4, 3, 2 and 1.
    for (int n : {1, 2, 3, 4}) {
        SCOPED_TRACE(n);
        EndingRun r(n);
        r.st().story_flag[storyID_OP] = 1;
        r.st().story_flag[n] = 1;
        // Qualified because EndingRun has its own enter, which hides the base's version with a
        // scene and parameters.
        r.StoryRun::enter("title", {{"old_scene_ID", "main"}});
        r.tap(160, 390);  // Story
        r.choose(3);
        r.rt.wait(20);
        // Ending 4 is button 2 and ending 1 button 5, hence 6 - n.
        r.choose(6 - n);
        r.rt.wait(1100);
        ASSERT_EQ(r.scene_now(), endingScene(n));
        EXPECT_EQ(r.page(), 1);
        EXPECT_EQ(r.st().old_scene_ID, "title");
        // The same first text for all four: the endings share their opening pages.
        EXPECT_EQ(r.p().text->text, "ED1_text_1");
        ASSERT_NE(r.p().skip, nullptr);
        r.rt.wait(6000);
        const size_t from = r.mark();
        r.tap(kSkipX, kSkipY);
        r.rt.wait(600);
        EXPECT_EQ(r.scene_now(), "title");
        EXPECT_EQ(r.alert(), "");
        EXPECT_TRUE(r.has(bgm(titleBGM), from)) << "the title music again";
    }
}

// ---- the trunk and endings 1 and 2 ------------------------------------------------------

TEST(EndingTrunk, Page5FillsTheNameTwiceAndTheHintStandsBelowTheTitle) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        EndingRun r(n);
        r.enter();
        r.advanceTo(5);
        EXPECT_EQ(r.p().text->text, n == 1 ? "ED1_text_5" : "ED2_text_1");
        r.advanceTo(kLastPage[n]);
        // The text is set when the page starts but fades in later. Without this wait its alpha
        // would not be 1 yet.
        ASSERT_TRUE(r.settlePage());
        // The six line breaks move the hint down, clear of the title line that stays on screen.
        EXPECT_EQ(r.p().text->text, "\n\n\n\n\n\nED_hint_" + std::to_string(n));
        EXPECT_EQ(r.p().title->alpha, 1) << "the title line stays above the hint";
        EXPECT_EQ(r.p().text->alpha, 1);
    }
    // In the real texts of both languages: the name twice on page 5, no "%s" left anywhere.
    for (const char* lang : {"en", "ja"}) {
        // Here the real strings are loaded instead of the keys, so missing or surplus placeholders
        // show up.
        StoryRun r(lang, false);
        const std::string& name = r.game->strings.charaName();
        for (const char* key : {"ED1_text_5", "ED2_text_1"}) {
            std::string t = r.game->strings.getFormatted(key, 2);
            EXPECT_EQ(t.find("%s"), std::string::npos) << key;
            // First and last position differ only if the name occurs at least twice. If it were
            // missing, both would be npos and the check would fail too.
            EXPECT_NE(t.find(name), t.rfind(name)) << lang << " " << key;
        }
        for (const char* key : {"ED_hint_1", "ED_hint_2", "ED_hint_3"})
            EXPECT_EQ(r.game->getString(key).find("%s"), std::string::npos) << key;
    }
}

TEST(Ending1, Page7TakesNoTapAndTurnsWhenTheCoverHasSlidOff) {
    EndingRun r(1);
    r.enter();
    r.advanceTo(6);
    ASSERT_TRUE(r.settlePage());
    // Taken before the tap that opens page 7, because the wing sound plays right at its start.
    const size_t from = r.mark();
    r.tap();
    ASSERT_EQ(r.page(), 7);
    const double t0 = r.rt.e().now();
    auto cover = r.p().object("cover");
    EXPECT_FALSE(cover->visible);
    EXPECT_TRUE(r.has(se(wingSE), from));
    // A tap in every 500 ms of the page: none turns it.
    for (int i = 1; i <= 27; ++i) {
        r.rt.wait(500);
        r.tap();
        ASSERT_EQ(r.page(), 7) << r.rt.e().now() - t0;
    }
    EXPECT_TRUE(cover->visible);
    EXPECT_EQ(r.count(se(damageSE), from), 1);
    EXPECT_EQ(r.p().picture(4)->alpha, 1);
    EXPECT_GT(cover->y, -240);
    // 27 waits of 500 ms make 13500, so the turn expected at 14000 falls within the 600 ms allowed
    // here.
    ASSERT_TRUE(r.waitFor([&] { return r.page() == 8; }, 600));
    // The tolerance of 20 ms allows for time moving in whole frames.
    EXPECT_NEAR(r.rt.e().now() - t0, 14000, 20);
    // The exact end of the slide; just before, the cover was still below this point.
    EXPECT_EQ(cover->y, -240);
    EXPECT_EQ(r.p().text->alpha, 0) << "the title page has no text";
    EXPECT_EQ(r.row("STORY", "FLAG", 1), 1);
}

TEST(Ending2, ThePanelsEndWhereTheyShouldAndTheAshRisesAndGoes) {
    EndingRun r(2);
    r.enter();
    r.advanceTo(13);
    r.rt.wait(3300);
    StoryPlayer& p = r.p();
    EXPECT_FALSE(p.picture(6)->visible);
    EXPECT_FALSE(p.object("knife")->visible);
    EXPECT_FALSE(p.object("figure")->visible);
    const std::pair<const char*, double> ends[] = {
        {"panel 1", 180}, {"panel 2", 160}, {"panel 3", 160}};
    for (auto [name, x] : ends) {
        EXPECT_EQ(p.object(name)->x, x) << name;
        EXPECT_EQ(p.object(name)->alpha, 1) << name;
    }
    EXPECT_EQ(p.object("tear")->xscale, 1.2);
    r.advanceTo(18);
    auto ash = p.object("ash");
    // At 2700 ms the ash is fully visible at 240. By 4220 ms it has risen 30 points more and faded
    // out completely.
    r.rt.wait(2700);
    EXPECT_NEAR(ash->alpha, 1, 0.02);
    EXPECT_NEAR(ash->y, 240, 1);
    r.rt.wait(1520);
    EXPECT_EQ(ash->alpha, 0);
    EXPECT_EQ(ash->y, 210);
}

// ---- ending 3's choice --------------------------------------------------------------------

namespace {

// Ending 3 in play with three items in the bag: 5 and 39 are wrong, 36 is the cure.
struct Choice : EndingRun {
    Choice() : EndingRun(3) {
        for (int item : {5, 36, 39}) st().item_flag[item] = 1;
    }
    void toChoice() {
        enter();
        advanceTo(19);
        ASSERT_EQ(page(), 19);
    }
    // Only visibility is read. An unused heart in a replay is hidden through its alpha instead.
    bool heart(int h) { return p().object("heart " + std::to_string(h))->visible; }
    // One attempt with `item` selected (0: none); the line that it shows is closed.
    void attempt(int item) {
        // Sets the selection directly, without opening the bag, and then touches the picture.
        st().itemSelect_flag = item;
        tap(kChoiceX, kChoiceY);
    }
};

}  // namespace

TEST(Ending3Choice, WrongItemsCostHeartsUntilTheCloseText) {
    struct Case {
        std::vector<int> items;
        std::vector<std::string> lines;  // after each attempt that leaves lives
        std::vector<int> lives;          // hearts shown after each attempt
        std::string close;
    };
    // Three hearts to start with. Item 39 costs two, item 5 or none costs one: 39 then 39 leaves
    // 1, then 0, never less. The last item tried decides the close text: 39 gives text 17, the
    // others text 15.
    const Case cases[] = {
        {{39, 39}, {"line 1 ED3_text_16"}, {1, 0}, "ED3_text_17"},
        {{5, 39}, {"line 1 ED3_text_14"}, {2, 0}, "ED3_text_17"},
        {{0, 0, 0}, {"line 1 ED3_text_14", "line 1 ED3_text_14"}, {2, 1, 0}, "ED3_text_15"},
        {{39, 5}, {"line 1 ED3_text_16"}, {1, 0}, "ED3_text_15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close + " after " + std::to_string(c.items.size()));
        Choice r;
        r.toChoice();
        EXPECT_TRUE(r.o().itemBtn->visible);
        EXPECT_FALSE(r.o().header_bg->visible);
        for (int h = 1; h <= 3; ++h)
            EXPECT_EQ(r.p().object("heart " + std::to_string(h))->alpha, 1);
        // The overlay must be transparent, or the touch would not reach the picture below it.
        EXPECT_EQ(r.p().overlay->alpha, 0);
        for (size_t i = 0; i < c.items.size(); ++i) {
            const size_t from = r.mark();
            r.attempt(c.items[i]);
            EXPECT_TRUE(r.has(se(damageSE), from));
            // Hearts go from the highest number down: with 2 lives, hearts 1 and 2 are left.
            for (int h = 1; h <= 3; ++h) EXPECT_EQ(r.heart(h), h <= c.lives[i]) << "heart " << h;
            // The attempt that takes the last heart shows no line. It goes straight to page 20, as
            // checked after the loop.
            if (c.lives[i] > 0) {
                EXPECT_EQ(r.page(), 19);
                EXPECT_EQ(r.lastLine(), c.lines[i]);
                r.closeLine();
                EXPECT_EQ(r.page(), 19) << "closing the line is no attempt";
                EXPECT_TRUE(r.o().itemBtn->visible);
            }
        }
        EXPECT_EQ(r.page(), 20);
        EXPECT_FALSE(r.lineShown());
        EXPECT_FALSE(r.o().itemBtn->visible);
        EXPECT_EQ(r.p().text->text, c.close);
        // The picture still shows, but the choice is over.
        r.tap(kChoiceX, kChoiceY);
        EXPECT_EQ(r.page(), 20);
        ASSERT_TRUE(r.settlePage());
        r.tap();
        EXPECT_EQ(r.page(), 21);
        EXPECT_EQ(r.p().text->text, "ED3_text_9");
        // The choice changed no item.
        for (int item : {5, 36, 39}) EXPECT_EQ(r.st().item_flag[item], 1);
        // Failing does not clear the selection either; the last item tried stays selected.
        EXPECT_EQ(r.st().itemSelect_flag, c.items.back());
    }
}

TEST(Ending3Choice, AWrongItemShakesTheScene) {
    Choice r;
    r.toChoice();
    auto& v = r.p().view();
    r.attempt(5);
    double lo = 0, hi = 0;
    // Thirty frames cover the whole shake, so the scene must be back at exactly 0 afterwards.
    for (int f = 0; f < 30; ++f) {
        r.rt.frames(1);
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
    }
    EXPECT_NEAR(lo, -10, 1.5);  // sampled once a frame
    EXPECT_NEAR(hi, 10, 1.5);
    EXPECT_EQ(v.x, 0);
}

TEST(Ending3Choice, TouchesOnThePictureBeforeTheChoiceDoNothing) {
    Choice r;
    r.enter();
    r.advanceTo(16);
    // Picture 7 is in after 2000, the text only after 2500: the touch reaches the picture.
    r.rt.wait(2200);
    // Both conditions must hold for the tap to test anything: the picture is in, and the overlay
    // doesn't take the touch yet.
    ASSERT_EQ(r.p().picture(7)->alpha, 1);
    ASSERT_EQ(r.p().overlay->alpha, 0);
    r.tap(kChoiceX, kChoiceY);
    EXPECT_EQ(r.page(), 16);
}

TEST(Ending3Choice, TheCureLeadsToEnding4WhichStartsAtPage19) {
    // The cure works at the first attempt and after a mistake, as long as a heart is left: 39
    // takes two of three, and 36 then still succeeds.
    for (const std::vector<int>& items : std::vector<std::vector<int>>{{36}, {5, 36}, {39, 36}}) {
        SCOPED_TRACE(items.size());
        Choice r;
        r.toChoice();
        for (int item : items) {
            r.attempt(item);
            if (r.lineShown()) r.closeLine();
        }
        EXPECT_FALSE(r.o().itemBtn->visible);
        for (int h = 1; h <= 3; ++h) EXPECT_FALSE(r.heart(h));
        EXPECT_TRUE(r.has("scene ED.ed_4 fade 500"));
        r.settle();
        // From here player() must find ending 4. The name changes only after the fade, when that
        // scene has started.
        r.scene = "ED.ed_4";
        ASSERT_EQ(r.scene_now(), "ED.ed_4");
        EXPECT_EQ(r.st().old_scene_ID, "ED.ed_3");
        EXPECT_EQ(r.page(), 19);
        EXPECT_EQ(r.p().text->text, "ED4_text_2");
        EXPECT_EQ(r.p().reviewFlag(), 1);
        EXPECT_EQ(r.p().skip, nullptr);
        // The pages that show these pictures were skipped by starting at 19, so none may be left
        // visible.
        for (int i = 1; i <= 13; ++i) EXPECT_EQ(r.p().picture(i)->alpha, 0) << i;
        EXPECT_EQ(r.st().story_flag[storyID_ED3], 0) << "ending 3 is not marked on this way";
        EXPECT_EQ(r.row("STORY", "FLAG", 3), 0);
    }
}

TEST(Ending3Choice, TheCureMadeInTheBagDuringTheChoiceWorks) {
    Choice r;
    // Takes the finished cure away and gives the two items it is made from.
    r.st().item_flag[36] = 0;
    r.st().item_flag[30] = 1;
    r.st().item_flag[35] = 1;
    r.toChoice();
    r.tap(160, 445);  // the item button opens the bag
    ASSERT_EQ(r.o().mask_flag, "item");
    r.o().itemView[30]->visible = true;  // the large view of item 30
    // With item 35 selected, touching the large view of item 30 joins them into item 36.
    r.st().itemSelect_flag = 35;
    r.tap(160, 220);
    EXPECT_EQ(r.lastLine(), "line 1 get_item_36");
    // The new item is selected at once, so the attempt below needs no further choice.
    EXPECT_EQ(r.st().itemSelect_flag, 36);
    r.closeLine();
    r.tapMask();  // closes the bag
    ASSERT_EQ(r.page(), 19);
    r.tap(kChoiceX, kChoiceY);
    EXPECT_TRUE(r.has("scene ED.ed_4 fade 500"));
}

TEST(Ending3Replay, NoChoiceButTheCloseTextAtOnce) {
    EndingRun r(3);
    r.st().story_flag[3] = 1;
    // The cure is selected on purpose: a replay must still ignore it and not turn into ending 4.
    r.st().itemSelect_flag = 36;
    r.enter("title");
    r.advanceTo(18);
    ASSERT_TRUE(r.settlePage());
    r.tap();
    // Page 18 is followed by 20; the page with the choice is left out.
    EXPECT_EQ(r.page(), 20);
    EXPECT_EQ(r.p().text->text, "ED3_text_15");
    EXPECT_FALSE(r.o().itemBtn->visible);
    for (int h = 1; h <= 3; ++h) EXPECT_EQ(r.p().object("heart " + std::to_string(h))->alpha, 0);
    // Before the text is in, a touch reaches picture 7: it is ignored in a replay.
    r.tap(kChoiceX, kChoiceY);
    EXPECT_EQ(r.page(), 20);
    ASSERT_TRUE(r.settlePage());
    r.tap();
    EXPECT_EQ(r.page(), 21);
    EXPECT_TRUE(r.p().skip->visible);
    r.playToTitle();
    EXPECT_EQ(r.alert(), "");
}

// ---- ending 4 -----------------------------------------------------------------------------

namespace {

// Ending 4, with the wait for its last page and a count of its stars.
struct Ending4 : EndingRun {
    Ending4() : EndingRun(4) {}
    // Waits until the thanks have played and the title button shows.
    void toThanks() {
        advanceTo(46);
        // Page 46 turns by itself, so this waits within a limit instead of tapping.
        ASSERT_TRUE(waitFor([&] { return page() == 47; }, 3100));
        ASSERT_TRUE(waitFor([&] { return p().object("title button")->visible; }, 7000));
    }
    int stars() {
        int count = 0;
        // Looks only at direct children of the view. The kind is tested before the cast, and the
        // count includes the scene's own shooting star, which callers must subtract.
        for (auto& c : p().view().children())
            if (c->kind == eng::Kind::Sprite &&
                static_cast<eng::Sprite&>(*c).sheet == "ED/img/shooting_star.png")
                ++count;
        return count;
    }
};

}  // namespace

TEST(Ending4, FromEnding3ItPlaysToTheTitleButtonWithReviewFlag1) {
    Ending4 r;
    r.st().chara_flag = 2;
    r.enter("ED.ed_3");
    EXPECT_EQ(r.page(), 19);
    EXPECT_EQ(r.st().chara_flag, 2) << "page 7 was not played";
    EXPECT_EQ(r.p().title->text, "story_ED4");
    EXPECT_EQ(r.p().title->y, 90);

    r.advanceTo(25);
    // Page 25 takes no tap; page 26 comes 4000 after it started.
    const double t0 = r.rt.e().now();
    // Seven taps over 3500 ms, all before the turn at 4000, so none of them may turn the page.
    for (int i = 0; i < 7; ++i) {
        r.rt.wait(500);
        r.tap();
        ASSERT_EQ(r.page(), 25);
    }
    ASSERT_TRUE(r.waitFor([&] { return r.page() == 26; }, 600));
    EXPECT_NEAR(r.rt.e().now() - t0, 4000, 20);

    r.advanceTo(42);
    ASSERT_TRUE(r.settlePage());
    EXPECT_TRUE(r.has(bgm(musicboxBGM)));
    r.advanceTo(46);
    // Still unmarked on page 46; the mark comes with page 47.
    EXPECT_EQ(r.row("STORY", "FLAG", 4), 0);
    ASSERT_TRUE(r.waitFor([&] { return r.page() == 47; }, 3100));
    EXPECT_EQ(r.p().picture(13)->y, 600);
    EXPECT_EQ(r.row("STORY", "FLAG", 4), 1);
    EXPECT_FALSE(r.p().white->visible);
    // No tap turns the last page; the title button shows once the thanks have played.
    auto titleBtn = r.p().object("title button");
    r.rt.wait(1600);
    EXPECT_EQ(r.p().object("shooting star")->alpha, 1);
    // Neither a tap on the page nor one at the place of the hidden button may end the scene while
    // the thanks are playing.
    r.tap();
    r.tap(kTitleBtnX, kTitleBtnY);
    EXPECT_FALSE(r.p().ended());
    EXPECT_FALSE(titleBtn->visible);
    // 1600 ms have already passed, so the button has to show within about 5800 ms of the page's
    // start.
    ASSERT_TRUE(r.waitFor([&] { return titleBtn->visible; }, 4200));
    EXPECT_EQ(r.p().object("thanks")->alpha, 1);
    EXPECT_EQ(r.p().object("shooting star")->alpha, 0);
    EXPECT_EQ(r.page(), 47);
    const size_t from = r.mark();
    r.tap(kTitleBtnX, kTitleBtnY);
    EXPECT_TRUE(r.p().ended());
    r.rt.wait(600);
    EXPECT_TRUE(r.has("stop BGM " + std::to_string(stageBGM), from)) << "the music box stops";
    EXPECT_EQ(r.scene_now(), "title");
    EXPECT_EQ(r.st().old_scene_ID, "ED.ed_4");
    EXPECT_EQ(r.alert(), r.reviewAlert());
}

TEST(Ending4, AReplayStartsAtPage1AndHidesTheSkipButtonAtPage46) {
    Ending4 r;
    r.st().story_flag[4] = 1;
    r.st().chara_flag = 2;
    r.enter("title");
    EXPECT_EQ(r.page(), 1);
    EXPECT_EQ(r.p().reviewFlag(), 0);
    r.advanceTo(45);
    EXPECT_EQ(r.st().chara_flag, 2);  // a replay keeps the form of the game under way
    EXPECT_TRUE(r.p().skip->visible);
    r.advanceTo(46);
    EXPECT_FALSE(r.p().skip->visible);
    // A hidden button must not react: this tap at its place leaves the replay running.
    r.tap(kSkipX, kSkipY);
    EXPECT_FALSE(r.p().ended());
    r.toThanks();
    r.tap(kTitleBtnX, kTitleBtnY);
    r.rt.wait(600);
    EXPECT_EQ(r.scene_now(), "title");
    EXPECT_EQ(r.alert(), "");
}

TEST(Ending4, LeavingDuringPage25CancelsItsTimer) {
    Ending4 r;
    r.enter("ED.ed_3");
    r.advanceTo(25);
    r.rt.wait(1000);
    StoryPlayer& p = r.p();
    r.game->changeScene("title", eng::Effect::Fade, 500);
    // Page 25 would turn 4000 ms after its start, 3000 from here. Waiting 5000 passes that point
    // and the fade.
    r.rt.wait(5000);
    // The same player object must still exist, otherwise reading its page below would mean
    // nothing.
    ASSERT_EQ(r.player(), &p) << "left, not yet discarded";
    EXPECT_EQ(p.page(), 25);
    EXPECT_EQ(p.text->alpha, 0);
}

TEST(Ending4, StarsOnlyAfterTheThanksOneToThreeAndEachGoneAfterASecond) {
    Ending4 r;
    r.enter("ED.ed_3");
    r.advanceTo(46);
    ASSERT_TRUE(r.waitFor([&] { return r.page() == 47; }, 3100));
    // Counted before any tap, so that later differences give only the stars made by taps.
    const int base = r.stars();  // the scene's own shooting star
    r.rt.wait(1000);
    r.tap(200, 300);
    EXPECT_EQ(r.stars(), base) << "no stars before the thanks have played";
    ASSERT_TRUE(r.waitFor([&] { return r.p().object("title button")->visible; }, 5000));
    std::set<int> counts;
    for (int i = 0; i < 12; ++i) {
        // The points run from (60, 100) to (280, 375) and stay away from the title button, which
        // would end the scene.
        const double x = 60 + 20 * i, y = 100 + 25 * i;
        r.tap(x, y);
        const int made = r.stars() - base;
        counts.insert(made);
        ASSERT_GE(made, 1);
        ASSERT_LE(made, 3);
        const auto& kids = r.p().view().children();
        // New stars are added at the end of the children, so the last `made` entries are the ones
        // from this tap.
        for (size_t k = kids.size() - static_cast<size_t>(made); k < kids.size(); ++k) {
            auto& s = static_cast<eng::Sprite&>(*kids[k]);
            EXPECT_TRUE(s.isPlaying());
            EXPECT_LE(std::abs(s.x - x), 40);
            EXPECT_LE(std::abs(s.y - y), 40);
            // The small margin allows for rounding in the drawn scale, here and at the upper
            // bound.
            EXPECT_GE(s.xscale, 0.2 - 1e-9);
            EXPECT_LE(s.xscale, 1.0 + 1e-9);
            EXPECT_EQ(s.xscale, s.yscale);
        }
        // One frame more than the star's second, so that its removal has been carried out.
        r.rt.wait(1000 + eng::Engine::kFrameMs);
        EXPECT_EQ(r.stars(), base) << "each star removes itself";
    }
    // If one, two and three were equally likely, twelve equal draws would come up about once in
    // 177,000 runs.
    EXPECT_GT(counts.size(), 1u) << "the number is drawn";
    EXPECT_FALSE(r.p().ended());
}

// ---- pictures -----------------------------------------------------------------------------

TEST(EndingPictures, EveryPictureTheEndingsAskForHasBeenDrawn) {
    ostrel::testing::Harness h({.roots = Roots::ArtOnly, .string_keys = false});
    std::set<std::string> paths;
    for (int n = 1; n <= 4; ++n) {
        // The skip button's own pictures are then collected too.
        h.st().story_flag[n] = 1;  // with the skip button
        h.enter(endingScene(n), {{"old_scene_ID", "title"}});
        // Reads the pictures from the built scene, so no page needs to be played.
        ostrel::testing::collectPictures(h.rt.e().scenes.find(endingScene(n))->view(), paths);
    }
    std::string missing;
    for (const auto& p : paths)
        if (!h.rt.e().resourcePath(p)) missing += "\n  " + p;
    // Missing paths are gathered first, so that one failure names them all.
    EXPECT_TRUE(missing.empty()) << "no source for:" << missing;
    // Without this lower bound the test would pass if nothing had been collected.
    EXPECT_GE(paths.size(), 35u);
}
