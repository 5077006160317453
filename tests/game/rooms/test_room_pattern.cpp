// The rules every room view shares, proved on small views of the test's own: entry saves,
// music and overlay, close-ups and sub-views with the down button, passages, pick-ups, the exit
// door with its rule table and alert, light overlays, and how a touch finds its object.
#include <functional>

#include "rooms_helpers.h"

using namespace ostrel;
using namespace ostrel::rooms;
using namespace ostrel::testing;

namespace {

std::string viewName(int stage, int view) {
    return "stage" + std::to_string(stage) + ".view" + std::to_string(view);
}

// A view whose objects the test builds, with the toolkit open to it.
class FakeView : public RoomView {
  public:
    using Build = std::function<void(FakeView&)>;
    FakeView(Game& g, int stage, int view, ViewKind kind, Build build, bool subs)
        : RoomView(g, stage, view, kind), build_(std::move(build)), subs_(subs) {}

    using RoomView::background;
    using RoomView::exitDoor;
    using RoomView::hotspot;
    using RoomView::lightOverlays;
    using RoomView::memoSpot;
    using RoomView::object;
    using RoomView::onTap;
    using RoomView::openSub;
    using RoomView::pickItem;
    using RoomView::pickKey;
    using RoomView::say;
    using RoomView::sub;

  protected:
    void build() override { build_(*this); }
    bool hasSubViews() const override { return subs_; }

  private:
    Build build_;
    bool subs_;
};

struct Rooms : Harness {
    // Puts a view of the test's own under "stage<S>.view<V>".
    void fake(int stage, int view, FakeView::Build build, ViewKind kind = ViewKind::Ring,
              bool subs = false) {
        game->registerScene(viewName(stage, view), [=](Game& g) {
            return std::make_unique<FakeView>(g, stage, view, kind, build, subs);
        });
    }
    // A view that is only its background.
    void plain(int stage, int view, ViewKind kind = ViewKind::Ring) {
        fake(
            stage, view, [](FakeView& v) { v.background(v.view()); }, kind);
    }
    // The room's exit door in the view its rule names, on the usual spot x 120..260, y 141..411.
    void door(int stage) {
        fake(stage, doorRule(stage).view, [](FakeView& v) {
            v.hotspot(v.view(), {120, 260, 141, 411}, [&v] {
                v.exitDoor();
                return Touch::Acted;
            });
            v.background(v.view());
        });
    }
    void tapDoor() { tap(190, 300); }
    FakeView& current() { return *dynamic_cast<FakeView*>(rt.e().scenes.find(scene())); }

    // The overlay parts that opening play shows.
    bool headerShown() { return o().header_bg->visible; }
    bool charaShown() { return o().chara->visible; }
    bool itemBtnShown() { return o().itemBtn->visible; }
    void hideOverlay() {
        game->visible_header(false);
        game->visible_chara(false);
        game->visible_itemBtn(false);
        game->visible_leftBtn_rightBtn(false, false);
    }
};

}  // namespace

TEST(RoomPattern, EntrySavesByKindOfView) {
    Rooms r;
    r.plain(6, 2);
    r.plain(3, 2);
    r.fake(
        3, 3, [](FakeView& v) { v.background(v.view()); }, ViewKind::CloseUp);
    const int stored_room = r.row("SAVE", "STAGE", 1);

    // A ring view saves its view only: the room is the hall's to save.
    r.enterRoom(6, 2, "hall");
    EXPECT_EQ(r.st().stage, 6);
    EXPECT_EQ(r.st().view, 2);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 2);
    EXPECT_EQ(r.row("SAVE", "STAGE", 1), stored_room);

    // A close-up keeps `stage` and `view` of the view that opened it and saves nothing.
    r.enterRoom(3, 2, "hall");
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 2);
    const size_t m = r.mark();
    r.enterNow("stage3.view3", {{"old_scene_ID", "stage3.view2"}});
    EXPECT_EQ(r.scene(), "stage3.view3");
    EXPECT_EQ(r.st().stage, 3);
    EXPECT_EQ(r.st().view, 2);
    EXPECT_EQ(r.st().now_scene_ID, "stage3.view3");
    EXPECT_EQ(r.st().old_scene_ID, "stage3.view2");
    EXPECT_EQ(r.count("console SAVE_EVENT", m), 0);
    EXPECT_EQ(r.row("SAVE", "VIEW", 1), 2);
}

TEST(RoomPattern, MusicAndOverlayOnlyWhenPlayOpens) {
    struct Case {
        const char* from;
        bool opens;
    };
    for (Case c : {Case{"hall", true}, Case{"title", true}, Case{"first_event", true},
                   Case{"stage6.view1", false}, Case{"stage6.view3", false}, Case{"hint", false}}) {
        SCOPED_TRACE(c.from);
        Rooms r;
        r.plain(6, 2);
        r.hideOverlay();
        r.trace.clear();
        r.enterNow("stage6.view2", {{"old_scene_ID", c.from}});
        EXPECT_EQ(r.count(kRoomMusic), c.opens ? 1 : 0);
        EXPECT_EQ(r.headerShown(), c.opens);
        EXPECT_EQ(r.charaShown(), c.opens);
        EXPECT_EQ(r.itemBtnShown(), c.opens);
        EXPECT_EQ(r.viewButtonsShown(), c.opens);
        EXPECT_EQ(r.count("console SAVE_EVENT"), 1);  // the view is saved however it is reached
    }
    // Turning the ring from a shown room leaves music and overlay as they are.
    Rooms r;
    r.plain(6, 1);
    r.plain(6, 2);
    r.enterRoom(6, 1, "hall");
    r.tap(285, 450);  // the right button
    r.wait(600);
    EXPECT_EQ(r.scene(), "stage6.view2");
    EXPECT_EQ(r.count(kRoomMusic), 0);
    EXPECT_TRUE(r.headerShown());
    EXPECT_TRUE(r.viewButtonsShown());
}

TEST(RoomPattern, CloseUpHidesTheViewButtonsAndItsDownButtonGoesBackToViewOne) {
    Rooms r;
    r.plain(3, 1);
    r.fake(
        3, 3, [](FakeView& v) { v.background(v.view()); }, ViewKind::CloseUp);
    r.enterRoom(3, 1, "hall");
    r.enterNow("stage3.view3", {{"old_scene_ID", "stage3.view1"}});
    EXPECT_TRUE(r.viewButtonsHidden());
    ASSERT_TRUE(r.downShown());
    EXPECT_EQ(r.count(kRoomMusic), 0);
    EXPECT_TRUE(r.headerShown());
    r.trace.clear();
    r.tap(35, 450);  // the down button, where the left button was
    EXPECT_TRUE(r.has("scene stage3.view1 none 0"));
    r.rt.frames(1);
    EXPECT_EQ(r.scene(), "stage3.view1");
    EXPECT_TRUE(r.viewButtonsShown());
    EXPECT_EQ(r.count(kRoomMusic), 0);

    // Resumed from the title, a close-up opens play without its view buttons.
    Rooms t;
    t.fake(
        3, 4, [](FakeView& v) { v.background(v.view()); }, ViewKind::CloseUp);
    t.hideOverlay();
    t.enterRoom(3, 4, "title");
    EXPECT_TRUE(t.headerShown());
    EXPECT_TRUE(t.charaShown());
    EXPECT_TRUE(t.itemBtnShown());
    EXPECT_TRUE(t.viewButtonsHidden());
    EXPECT_TRUE(t.downShown());
}

TEST(RoomPattern, SubViewsShowOneAtATime) {
    Rooms r;
    int zoom_touches = 0;
    r.fake(
        6, 2,
        [&zoom_touches](FakeView& v) {
            v.hotspot(v.sub(1), {200, 300, 150, 250}, [&v] {
                v.openSub(2);
                return Touch::Acted;
            });
            v.background(v.sub(1), 1);
            v.hotspot(v.sub(2), {200, 300, 150, 250}, [&zoom_touches] {
                ++zoom_touches;
                return Touch::Acted;
            });
            v.background(v.sub(2), 2);
            v.background(v.sub(3), 3);
        },
        ViewKind::Ring, true);
    r.enterRoom(6, 2, "hall");
    auto shown = [&] {
        std::vector<int> out;
        for (int k = 1; k <= 3; ++k)
            if (r.find("stage6.view2.sub" + std::to_string(k))->visible) out.push_back(k);
        return out;
    };
    EXPECT_EQ(r.current().shownSub(), 1);
    EXPECT_EQ(shown(), std::vector<int>{1});
    ASSERT_NE(r.current().downButton(), nullptr);
    EXPECT_FALSE(r.downShown());
    EXPECT_TRUE(r.viewButtonsShown());

    r.tap(250, 200);
    EXPECT_EQ(r.current().shownSub(), 2);
    EXPECT_EQ(shown(), std::vector<int>{2});
    EXPECT_TRUE(r.downShown());
    EXPECT_TRUE(r.viewButtonsHidden());
    EXPECT_EQ(zoom_touches, 0);
    // The same spot now belongs to the shown sub-view; the hidden one takes nothing.
    r.tap(250, 200);
    EXPECT_EQ(zoom_touches, 1);
    EXPECT_EQ(r.current().shownSub(), 2);

    r.tap(35, 450);  // down
    EXPECT_EQ(r.current().shownSub(), 1);
    EXPECT_EQ(shown(), std::vector<int>{1});
    EXPECT_FALSE(r.downShown());
    EXPECT_TRUE(r.viewButtonsShown());
    EXPECT_EQ(r.scene(), "stage6.view2");
}

TEST(RoomPattern, PassagesSaveRoomAndViewOnArrival) {
    struct Case {
        int from_room;
        int to_room;
        double fade_ms;
        bool music_runs_on;  // the kitchen's keeps it; the secret one stops it and starts it anew
    };
    for (Case c : {Case{4, 3, 500, true}, Case{8, 10, 1000, false}}) {
        SCOPED_TRACE(c.from_room);
        Rooms r;
        r.door(c.from_room);
        r.plain(c.to_room, 1);
        r.enterRoom(c.from_room, doorRule(c.from_room).view, "hall");
        r.tapDoor();
        ASSERT_EQ(r.alert(), "alert_getout | OK | Cancel");
        r.choose(1);
        EXPECT_TRUE(r.has("scene " + viewName(c.to_room, 1) + " fade " +
                          std::to_string(static_cast<int>(c.fade_ms))));
        // The kitchen's door sounds like a door; the way out of the secret room is a walk.
        EXPECT_EQ(r.has(se(doorSE)), c.music_runs_on);
        if (c.music_runs_on) {
            EXPECT_FALSE(r.headerShown());
            EXPECT_TRUE(r.viewButtonsHidden());
            EXPECT_TRUE(r.charaShown());
            EXPECT_TRUE(r.itemBtnShown());
        } else {
            EXPECT_TRUE(r.has(kMusicStop));
            EXPECT_TRUE(r.has(se(footstepSE, 2)));
        }
        r.wait(c.fade_ms + 50);
        ASSERT_EQ(r.scene(), viewName(c.to_room, 1));
        EXPECT_EQ(r.row("SAVE", "STAGE", 1), c.to_room);
        EXPECT_EQ(r.row("SAVE", "VIEW", 1), 1);
        EXPECT_EQ(r.has(kMusicStop), !c.music_runs_on);
        EXPECT_EQ(r.count(kRoomMusic), c.music_runs_on ? 0 : 1);
        EXPECT_TRUE(r.headerShown());
        EXPECT_TRUE(r.viewButtonsShown());
        EXPECT_TRUE(r.charaShown());
        EXPECT_TRUE(r.itemBtnShown());
    }
}

TEST(RoomPattern, MemoIsFiledOnceAfterTwoTouches) {
    Rooms r;
    r.st().game_step = 5;
    r.fake(6, 1, [](FakeView& v) {
        v.background(v.view());
        v.memoSpot(v.object(v.view(), "memo", 100, 200, 60, 60), 3);
    });
    r.enterRoom(6, 1, "hall");
    eng::DisplayObject* memo = r.find("memo");
    ASSERT_NE(memo, nullptr);
    ASSERT_TRUE(memo->visible);
    r.tap(130, 230);
    EXPECT_EQ(r.lines(), std::vector<std::string>{"line 1 get_notebook"});
    EXPECT_EQ(r.game->wordFlag(), "get_memo_3");
    // A second finger on the memo while its line shows.
    eng::TouchEvent again;
    again.phase = eng::Phase::Ended;
    again.x = 130;
    again.y = 230;
    again.target = memo;
    EXPECT_TRUE(memo->on_touch(again));
    EXPECT_EQ(r.count("line 1 get_notebook"), 1);
    EXPECT_EQ(r.st().notebook_flag[3], 0);  // filed when the line closes, not before
    r.closeLine();
    EXPECT_EQ(r.st().notebook_flag[3], 1);
    EXPECT_EQ(r.row("NOTEBOOK", "FLAG", 3), 1);
    EXPECT_FALSE(memo->visible);
    EXPECT_EQ(r.game->maskFlag(), "notebook");
    EXPECT_TRUE(r.o().notebook->visible);
    EXPECT_EQ(r.count(se(getSE)), 1);
    r.tapMask();  // the notebook closes
    r.tap(130, 230);
    EXPECT_EQ(r.count("line 1 get_notebook"), 1);
    // Filed: not drawn on the next visit.
    r.enterRoom(6, 1, "stage6.view2");
    EXPECT_FALSE(r.find("memo")->visible);
    r.tap(130, 230);
    EXPECT_TRUE(r.lines().empty());
}

TEST(RoomPattern, ItemPickUpShowsItsLineAboveTheBagAndIsNotDrawnAgain) {
    Rooms r;
    r.st().game_step = 5;
    r.fake(6, 1, [](FakeView& v) {
        v.background(v.view());
        v.pickItem(v.object(v.view(), "knife", 100, 200, 60, 60), 5, "word_stage6_pick");
    });
    r.enterRoom(6, 1, "hall");
    r.tap(130, 230);
    EXPECT_EQ(r.lines(), std::vector<std::string>{"line 1 word_stage6_pick"});
    EXPECT_TRUE(r.has(se(getSE)));
    EXPECT_FALSE(r.find("knife")->visible);
    EXPECT_EQ(r.st().item_flag[5], 1);
    EXPECT_EQ(r.st().itemSelect_flag, 5);
    EXPECT_EQ(r.row("ITEM", "FLAG", 5), 1);
    EXPECT_TRUE(r.o().scrollView->visible);
    // The line lies above the bag: the first tap closes the line, the next the bag.
    r.closeLine();
    EXPECT_FALSE(r.lineShown());
    EXPECT_TRUE(r.o().scrollView->visible);
    r.tapMask();
    EXPECT_FALSE(r.o().scrollView->visible);
    EXPECT_EQ(r.st().itemSelect_flag, 5);

    r.enterRoom(6, 1, "stage6.view2");
    EXPECT_FALSE(r.find("knife")->visible);
    r.tap(130, 230);
    EXPECT_TRUE(r.lines().empty());
    EXPECT_FALSE(r.has(se(getSE)));
}

TEST(RoomPattern, KeyPickUpSavesPartFourAndHasTheKeyFollowUp) {
    struct Case {
        int game_step;
        bool how_to;  // only for the first key found
    };
    for (Case c : {Case{1, true}, Case{5, false}}) {
        SCOPED_TRACE(c.game_step);
        Rooms r;
        r.st().game_step = c.game_step;
        r.fake(6, 1, [](FakeView& v) {
            v.background(v.view());
            v.pickKey(v.object(v.view(), "key", 100, 200, 60, 60), 2, "word_stage6_key");
        });
        r.enterRoom(6, 1, "hall");
        r.tap(130, 230);
        EXPECT_EQ(r.lines(), std::vector<std::string>{"line 1 word_stage6_key"});
        EXPECT_TRUE(r.has(se(getSE)));
        EXPECT_FALSE(r.find("key")->visible);
        EXPECT_EQ(r.st().key_flag[2], 1);
        EXPECT_EQ(r.row("KEY", "FLAG", 2), 1);
        EXPECT_EQ(r.game->wordFlag(), "get_key");
        r.trace.clear();
        r.closeLine();
        EXPECT_EQ(r.lastLine(), c.how_to ? "line 2 word_howto_key" : "");
        EXPECT_EQ(r.st().game_step, c.how_to ? 3 : c.game_step);
        if (r.lineShown()) r.closeLine();

        r.enterRoom(6, 1, "stage6.view2");
        EXPECT_FALSE(r.find("key")->visible);
        r.tap(130, 230);
        EXPECT_TRUE(r.lines().empty());
    }
}

TEST(RoomPattern, ExitDoorRuleTable) {
    constexpr const char* kAlert = "alert";
    constexpr const char* kIgnored = "";
    struct Case {
        int room;
        int form;      // chara_flag
        int hall_lit;  // brifhtLevel_hall of every floor
        int game_step;
        int knob;  // item_flag[21]
        const char* answer;
    };
    const Case cases[] = {
        {2, 1, 0, 5, 0, kAlert},  // no rule
        {7, 1, 0, 5, 0, "word_danger_hall_2_2"},
        {7, 1, 1, 5, 0, kAlert},
        {7, 2, 0, 5, 0, kAlert},
        {9, 1, 0, 5, 0, "word_danger_hall_2_2"},
        {12, 1, 0, 5, 0, "word_danger_hall_2_2"},
        {12, 2, 0, 5, 0, kAlert},
        {15, 1, 0, 5, 0, "word_danger_hall_2_2"},
        {15, 2, 0, 5, 1, "word_stage15_2"},
        {15, 1, 1, 5, 3, "word_stage15_2"},
        {15, 2, 0, 5, 0, kAlert},
        {16, 1, 1, 6, 0, "word_danger_hall_3_2"},
        {16, 2, 1, 6, 0, kAlert},
        {16, 3, 1, 6, 0, kIgnored},
        {16, 4, 1, 6, 0, kIgnored},
        {5, 1, 1, 4, 0, kIgnored},
        {5, 2, 1, 4, 0, kIgnored},
        {5, 1, 1, 3, 0, kAlert},
        {1, 1, 0, 1, 0, "word_stage1_1"},
        {1, 1, 1, 1, 0, kAlert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room) + " form " + std::to_string(c.form) +
                     " lit " + std::to_string(c.hall_lit) + " step " + std::to_string(c.game_step));
        Rooms r;
        r.door(c.room);
        for (int f = 1; f <= 3; ++f) r.st().brifhtLevel_hall[f] = c.hall_lit;
        r.st().game_step = c.game_step;
        r.st().item_flag[21] = c.knob;
        r.enterRoom(c.room, doorRule(c.room).view, "hall");
        r.st().chara_flag = c.form;
        r.tapDoor();
        const std::string answer = c.answer;
        if (answer == kAlert) {
            EXPECT_EQ(r.alert(), "alert_getout | OK | Cancel");
            EXPECT_TRUE(r.lines().empty());
        } else {
            EXPECT_EQ(r.alert(), "");
            EXPECT_EQ(r.lines(), answer.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{"line 1 " + answer});
        }
        EXPECT_EQ(r.scene(), viewName(c.room, doorRule(c.room).view));
    }
}

TEST(RoomPattern, ExitAlertCancelChangesNothingAndOkLeavesForTheHall) {
    Rooms r;
    r.door(6);
    r.st().game_step = 5;
    r.enterRoom(6, 3, "hall");
    r.tapDoor();
    r.choose(2);
    EXPECT_FALSE(r.rt.e().alerts.open());
    EXPECT_FALSE(r.o().mask->visible);
    r.wait(600);
    EXPECT_EQ(r.scene(), "stage6.view3");
    EXPECT_FALSE(r.has(kMusicStop));
    EXPECT_FALSE(r.has(se(doorSE)));
    EXPECT_EQ(r.count("console SAVE_EVENT"), 0);
    EXPECT_TRUE(r.headerShown());
    EXPECT_TRUE(r.viewButtonsShown());
    EXPECT_EQ(r.st().game_step, 5);
    EXPECT_EQ(r.st().stage, 6);
    // The door answers again after a Cancel.
    r.tapDoor();
    ASSERT_EQ(r.alert(), "alert_getout | OK | Cancel");
    r.choose(1);
    EXPECT_FALSE(r.o().mask->visible);
    EXPECT_TRUE(r.inOrder({kMusicStop, se(doorSE), "scene hall fade 500"}));
    EXPECT_FALSE(r.headerShown());
    EXPECT_TRUE(r.viewButtonsHidden());
    EXPECT_EQ(r.st().game_step, 5);
    r.wait(600);
    EXPECT_EQ(r.scene(), "hall");
    EXPECT_EQ(r.st().old_scene_ID, "stage6.view3");
}

TEST(RoomPattern, LightOverlaysByLevelTakeNoTouches) {
    struct Case {
        int level;
        bool veil, tint;
    };
    for (Case c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.level);
        int touches = 0;
        Rooms r;
        r.fake(16, 1, [&touches](FakeView& v) {
            v.hotspot(v.view(), {100, 200, 200, 300}, [&touches] {
                ++touches;
                return Touch::Acted;
            });
            v.background(v.view());
            v.lightOverlays(v.view(), true, true);
        });
        r.st().brifhtLevel_stage[16] = c.level;
        r.enterRoom(16, 1, "hall");
        auto* veil = dynamic_cast<eng::Rect*>(r.find("darkVeil"));
        auto* tint = dynamic_cast<eng::Rect*>(r.find("warmTint"));
        ASSERT_NE(veil, nullptr);
        ASSERT_NE(tint, nullptr);
        EXPECT_EQ(veil->visible, c.veil);
        EXPECT_EQ(tint->visible, c.tint);
        // Both over the picture band, as the last objects of the view.
        for (eng::Rect* o : {veil, tint}) {
            eng::Affine m = o->worldTransform();
            double x0, y0, x1, y1;
            m.apply(0, 0, x0, y0);
            m.apply(o->width, o->height, x1, y1);
            EXPECT_EQ(std::vector<double>({x0, y0, x1, y1}),
                      std::vector<double>({0, 90, 320, 411}));
        }
        auto& kids = r.current().view().children();
        EXPECT_EQ(kids[kids.size() - 2].get(), veil);
        EXPECT_EQ(kids.back().get(), tint);
        EXPECT_DOUBLE_EQ(veil->alpha, 0.4);
        EXPECT_EQ(veil->fill.r, 0);
        EXPECT_EQ(veil->fill.g, 0);
        EXPECT_EQ(veil->fill.b, 0);
        EXPECT_DOUBLE_EQ(tint->alpha, 0.1);
        EXPECT_FLOAT_EQ(tint->fill.r, 1);
        EXPECT_FLOAT_EQ(tint->fill.g, 0.6f);
        EXPECT_FLOAT_EQ(tint->fill.b, 0.4f);
        r.tap(150, 250);
        EXPECT_EQ(touches, 1);
    }
}

TEST(RoomPattern, HotspotsUnderThePictureAndOneTouchActsOnOneObject) {
    int spot = 0, lower = 0, top = 0, passing = 0;
    Rooms r;
    r.fake(6, 1, [&](FakeView& v) {
        auto& g = v.view();
        v.hotspot(g, {20, 300, 100, 400}, [&] {
            ++spot;
            return Touch::Acted;
        });
        v.hotspot(g, {150, 250, 260, 340}, [&] {
            ++lower;
            return Touch::Acted;
        });
        v.hotspot(g, {200, 250, 300, 340}, [&] {
            ++top;
            return Touch::Acted;
        });
        v.background(g);
        v.object(g, "decor", 20, 300, 100, 100);  // no handler
        v.onTap(v.object(g, "box", 40, 150, 100, 100), [&] {
            ++top;
            return Touch::Acted;
        });
        v.onTap(v.object(g, "shelf", 160, 150, 100, 100), [&] {
            ++passing;
            return Touch::Pass;  // its condition not met
        });
    });
    r.enterRoom(6, 1, "hall");
    struct Tap {
        double x, y;
        int spot, lower, top, passing;
    };
    // Counts after each tap, in turn.
    const Tap taps[] = {
        {60, 350, 1, 0, 0, 0},   // through the background and the decoration
        {90, 200, 1, 0, 1, 0},   // the picture over the spot takes it
        {210, 200, 2, 0, 1, 1},  // passed on to the spot beneath
        {160, 320, 2, 1, 1, 1},  // the upper of two spots only
        {230, 320, 2, 1, 2, 1},
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(std::to_string(t.x) + ", " + std::to_string(t.y));
        r.tap(t.x, t.y);
        EXPECT_EQ(spot, t.spot);
        EXPECT_EQ(lower, t.lower);
        EXPECT_EQ(top, t.top);
        EXPECT_EQ(passing, t.passing);
    }
    // A hidden picture takes no touch.
    r.find("box")->visible = false;
    r.tap(90, 200);
    EXPECT_EQ(spot, 3);
    EXPECT_EQ(top, 2);
}

// Only the views that are built are scenes: every view on a room's ring is one, and a name that
// is no view leaves play where it was, with the engine's console line.
TEST(RoomPattern, OnlyBuiltViewsAreScenes) {
    Harness h;
    for (int stage = 1; stage <= stage_count; ++stage)
        for (int view = 1; view <= view_count[stage]; ++view)
            EXPECT_TRUE(h.e().scenes.isRegistered(viewName(stage, view))) << viewName(stage, view);
    // A room's views are numbered 1 to the total its row gives, and every one is a scene: a view
    // added without its row leaves the store unable to resume in it.
    for (int stage = 1; stage <= stage_count; ++stage) {
        EXPECT_LE(view_count[stage], room_view_total[stage]) << stage;
        for (int view = 1; view <= 99; ++view)
            EXPECT_EQ(h.e().scenes.isRegistered(viewName(stage, view)),
                      view <= room_view_total[stage])
                << viewName(stage, view);
    }
    for (int view = 1; view <= 9; ++view)
        EXPECT_FALSE(h.e().scenes.isRegistered(viewName(stage_count + 1, view)));
    h.enterRoom(3, 1);
    for (const std::string name :
         {"stage3.view9", "stage17.view2", "stage18.view1", "stage3.view"}) {
        SCOPED_TRACE(name);
        size_t m = h.mark();
        h.g().changeScene(name, eng::Effect::Fade, 500);
        h.wait(600);
        EXPECT_EQ(h.since(m), std::vector<std::string>{"console no scene named " + name});
        EXPECT_EQ(h.scene(), "stage3.view1");
        EXPECT_EQ(h.st().stage, 3);
        EXPECT_EQ(h.st().view, 1);
    }
}
