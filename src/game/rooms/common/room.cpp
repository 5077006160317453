/*
 * Runs a room view's visit and supplies the parts views are built from. Creation records the room
 * and view in the state, builds the objects and picks a sub-view; entering then saves, opens music
 * and overlay as the way in demands, and adds the down button before the view's own entry step.
 * Taps reach handlers through one path that acts on the end of a touch, and pick-ups and the exit
 * door write to the game state before they save it. Leaving by a passage hands the next view a
 * parameter that its entry reads.
 */
#include "game/rooms/common/room.h"

#include "game/frame/sound.h"

namespace ostrel::rooms {

// A number outside the table gets a default rule. That rule is static because the caller receives
// a reference, and the exit alert keeps using it after exitDoor has returned.
const DoorRule& doorRule(int room) {
    static constexpr DoorRule kNoExit{};
    return RoomTable::contains(room) ? roomFacts(room).door : kNoExit;
}

std::shared_ptr<eng::Image> centred(eng::Group& g, const std::string& path, double cx, double cy,
                                    double w, double h) {
    auto i = eng::newImage(&g, path, w, h);
    i->name = path;
    i->x = cx;
    i->y = cy;
    return i;
}

std::string objectPicture(int stage, const std::string& file) {
    return "stage" + std::to_string(stage) + "/img/object/" + file;
}

// Each sequence holds a single frame, so choosing "1" or "2" selects a still picture.
std::shared_ptr<eng::Sprite> twoFrames(eng::Group& g, const std::string& path, double w, double h) {
    auto s = eng::newSprite(&g, path, w, h, 2, 2);
    s->name = path;
    for (int f = 1; f <= 2; ++f) s->sequences[std::to_string(f)] = {{f}, 0, 1};
    return s;
}

namespace {
// The mask is hidden before the dismissed test, so an alert closed unanswered does not leave it
// up. Index 1 is OK, the first label confirm passes; any other index counts as Cancel.
std::function<void(const eng::AlertResult&)> answers(Game& g, std::function<void()> on_ok,
                                                     std::function<void()> on_cancel) {
    return [&g, on_ok = std::move(on_ok),
            on_cancel = std::move(on_cancel)](const eng::AlertResult& a) {
        g.maskHide();
        if (a.dismissed) return;
        if (a.index == 1) {
            if (on_ok) on_ok();
        } else if (on_cancel) {
            on_cancel();
        }
    };
}
}  // namespace

eng::AlertHandle confirm(Game& g, const std::string& key, std::function<void()> on_ok,
                         std::function<void()> on_cancel, eng::OwnerId owner) {
    return g.engine.alerts.show("", g.getString(key), {g.getString("OK"), g.getString("Cancel")},
                                answers(g, std::move(on_ok), std::move(on_cancel)), owner);
}

RoomView::RoomView(Game& g, int stage, int view, ViewKind kind)
    : GameScene(g), stage_(stage), view_(view), kind_(kind) {}

bool RoomView::firstEntry() const {
    const std::string& o = game.state.old_scene_ID;
    return o == "hall" || o == "title" || o == "first_event";
}

// The state gets its stage and view before build, which reads the state to choose what to show.
// showSub comes after it because the groups exist only then; a view without groups is left as it
// is.
void RoomView::sceneCreate(const eng::Params& p) {
    takeSceneIDs(p);
    if (kind_ != ViewKind::CloseUp) {
        st().stage = stage_;
        st().view = view_;
    }
    build();
    showSub(firstSub());
}

void RoomView::openPlay() {
    game.playSounds(roomMusic(), "BGM", -1);
    game.visible_header(true);
    game.visible_chara(true);
    game.visible_itemBtn(true);
    if (kind_ != ViewKind::CloseUp) game.visible_leftBtn_rightBtn(true, true);
}

// Coming by a passage saves room, form and view whatever the view's kind, since the room itself
// has changed. The secret passage stopped the music, so play is opened afresh; the kitchen's only
// hid the header and side buttons, so only those come back.
void RoomView::sceneEnter(const eng::Params& p) {
    const std::string via = p.get("passage");
    if (!via.empty())
        game.store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::View});
    else if (kind_ != ViewKind::CloseUp)
        game.store->SAVE_EVENT(entrySaves());
    if (firstEntry() || via == "secret") {
        openPlay();
    } else if (via == "kitchen") {
        game.visible_header(true);
        game.visible_leftBtn_rightBtn(true, true);
    }
    if (kind_ == ViewKind::CloseUp) {
        game.visible_leftBtn_rightBtn(false, false);
        makeDownButton(true);
    } else if (hasSubViews()) {
        makeDownButton(false);
    }
    entered();
    // Last, so that the view is complete, with its entered() parts made, when the game resumes
    // from the hints.
    if (game.state.old_scene_ID == "hint") game.backFromHint();
}

// The view's tweens, delays, listeners and alerts end with the visit (the engine's rule for
// everything a scene owns); the room ends what it keeps elsewhere.
void RoomView::sceneExit() { leaving(); }

void RoomView::sceneDestroy() {}

// Makes every missing group up to k, so asking for 3 first also makes 1 and 2 and keeps the
// stacking order. k counts from 1; 0 would index outside the list.
eng::Group& RoomView::sub(int k) {
    while (static_cast<int>(subs_.size()) < k) {
        auto g = eng::newGroup(&view());
        g->name = sceneName() + ".sub" + std::to_string(subs_.size() + 1);
        subs_.push_back(g);
    }
    return *subs_[static_cast<size_t>(k - 1)];
}

// A k above the number of groups hides them all.
void RoomView::showSub(int k) {
    if (subs_.empty()) return;
    shown_sub_ = k;
    for (size_t i = 0; i < subs_.size(); ++i) subs_[i]->visible = static_cast<int>(i) + 1 == k;
}

void RoomView::openSub(int k) {
    game.visible_leftBtn_rightBtn(false, false);
    if (down_) down_->visible = true;
    showSub(k);
}

void RoomView::closeSub() {
    showSub(1);
    if (down_) down_->visible = false;
    game.visible_leftBtn_rightBtn(true, true);
}

// A close-up is a scene of its own, so going back is a scene change, always to view 1 of the room.
// It also turns the side buttons on again, which entering the close-up had switched off.
void RoomView::onDown() {
    if (kind_ == ViewKind::CloseUp) {
        game.changeScene("stage" + std::to_string(stage_) + ".view1", eng::Effect::None, 0);
        game.visible_leftBtn_rightBtn(true, true);
        return;
    }
    closeSub();
}

// The first call wins: sceneEnter makes the button before entered(), so a later call from there
// changes nothing, not even whether it is shown.
void RoomView::makeDownButton(bool shown) {
    if (down_) return;
    auto spec = eng::ButtonSpec::picture("img/btn/downBtn_OFF.png", "img/btn/downBtn_ON.png", 70,
                                         60, "down");
    down_ = eng::Button::make(engine(), &view(), spec, 35, 450);
    down_->visible = shown;
    down_->on_release = [this](eng::Button&) { onDown(); };
}

namespace {
// A hotspot's rectangle: filled black, beneath the background that hides it.
std::shared_ptr<eng::Rect> spotRect(eng::Group& g, const Area& a) {
    // Area lists both x values before both y values: {120, 260, 141, 411} becomes a rectangle 140
    // wide and 270 high. The zero anchor makes x0, y0 its top-left corner.
    auto r = eng::newRect(&g, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
    r->anchor_x = r->anchor_y = 0;
    r->fill = {0, 0, 0, 1};
    return r;
}
}  // namespace

std::shared_ptr<eng::Rect> RoomView::hotspot(eng::Group& g, Area a, std::function<Touch()> on_tap) {
    auto r = spotRect(g, a);
    onTap(r, std::move(on_tap));
    return r;
}

std::shared_ptr<eng::Rect> RoomView::hotspotAt(eng::Group& g, Area a,
                                               std::function<Touch(double, double)> on_tap) {
    auto r = spotRect(g, a);
    onTapAt(r, std::move(on_tap));
    return r;
}

void RoomView::onTap(const std::shared_ptr<eng::DisplayObject>& o, std::function<Touch()> fn) {
    onTapAt(o, [fn = std::move(fn)](double, double) { return fn(); });
}

// Phases other than Ended are declined, as is a Pass, so the touch can go on to objects beneath.
// The handler replaces any the object had, so a picture has one tap action at a time.
void RoomView::onTapAt(const std::shared_ptr<eng::DisplayObject>& o,
                       std::function<Touch(double, double)> fn) {
    o->on_touch = [fn = std::move(fn)](eng::TouchEvent& e) {
        if (e.phase != eng::Phase::Ended) return false;
        return fn(e.x, e.y) == Touch::Acted;
    };
}

// Covers y 90 to 411. It gets no touch handler, which is what lets taps reach the hotspots lying
// under it.
std::shared_ptr<eng::Image> RoomView::background(eng::Group& g, int n) {
    auto bg = eng::newImage(&g,
                            "stage" + std::to_string(stage_) + "/img/bg/bg_" +
                                std::to_string(view_) + "_" + std::to_string(n) + ".jpg",
                            320, 321);
    bg->anchor_x = bg->anchor_y = 0;
    bg->x = 0;
    bg->y = 90;
    return bg;
}

std::shared_ptr<eng::Image> RoomView::object(eng::Group& g, const std::string& name, double x,
                                             double y, double w, double h) {
    auto o = objectAt(g, name, x, y, w, h);
    o->anchor_x = o->anchor_y = 0;
    return o;
}

std::shared_ptr<eng::Image> RoomView::objectAt(eng::Group& g, const std::string& name, double cx,
                                               double cy, double w, double h) {
    auto o = eng::newImage(&g, picture(name + ".png"), w, h);
    o->x = cx;
    o->y = cy;
    o->name = name;
    return o;
}

void RoomView::say(const std::string& key, int pos) { game.wordOpen(game.getString(key), pos); }

void RoomView::sayThen(const std::string& key, const std::string& follow_up, int pos) {
    // The follow-up is set before the line opens, so it is in place whenever the line closes.
    game.setWordFlag(follow_up);
    say(key, pos);
}

// An item flag of 0 means not yet taken. The flag is tested again at the tap because it may have
// changed since the picture was made; the handler holds the picture weakly, as the picture owns
// the handler.
void RoomView::pickItem(const std::shared_ptr<eng::DisplayObject>& pic, int item,
                        const std::string& line) {
    pic->visible = st().item_flag[item] == 0;
    std::weak_ptr<eng::DisplayObject> w = pic;
    onTap(pic, [this, w, item, line] {
        auto p = w.lock();
        if (!p || st().item_flag[item] != 0) return Touch::Pass;
        p->visible = false;
        game.getItem(item);
        say(line);  // the line lies above the bag
        return Touch::Acted;
    });
}

// For memo 3 the tap opens "get_notebook" with "get_memo_3" to follow, and the picture stays
// visible until that follow-up hides it and files the memo. The touched mark covers the time
// between, when the notebook flag is not yet set.
void RoomView::memoSpot(const std::shared_ptr<eng::DisplayObject>& pic, int memo) {
    pic->visible = st().notebook_flag[memo] == 0;
    onTap(pic, [this, memo] {
        if (memo_touched_[memo]) return Touch::Acted;  // filed once, however often it is touched
        memo_touched_[memo] = true;
        sayThen("get_notebook", "get_memo_" + std::to_string(memo));
        return Touch::Acted;
    });
    registerMemo(memo, pic);
}

// Only the closing step, without a tap handler, so a view with its own way of opening the line can
// share it.
void RoomView::registerMemo(int memo, std::shared_ptr<eng::DisplayObject> pic) {
    std::weak_ptr<eng::DisplayObject> w = pic;
    onLine("get_memo_" + std::to_string(memo), [this, w, memo] {
        if (auto p = w.lock()) p->visible = false;
        game.getNotebook(memo);
    });
}

// Unlike a memo, the key is recorded at the tap itself. Its flag must be set before the save, or
// the saved keys would lack it.
void RoomView::pickKey(const std::shared_ptr<eng::DisplayObject>& pic, int key,
                       const std::string& line) {
    pic->visible = st().key_flag[key] == 0;
    std::weak_ptr<eng::DisplayObject> w = pic;
    onTap(pic, [this, w, key, line] {
        auto p = w.lock();
        if (!p || st().key_flag[key] != 0) return Touch::Pass;
        game.playSounds(getSE, "SE");
        p->visible = false;
        st().key_flag[key] = 1;
        sayThen(line, "get_key");
        game.store->SAVE_EVENT({SavePart::Keys});
        return Touch::Acted;
    });
}

// The checks run in order and the first that applies ends the call, so their order decides which
// line the player reads. The first two refuse without a word. A rule field of zero or null
// switches its check off; a row with none set goes straight to the alert.
void RoomView::exitDoor() {
    const DoorRule& r = doorRule(stage_);
    const int form = st().chara_flag;
    if (r.ignore_at_game_step_4 && st().game_step == 4) return;
    if (r.ignore_during_change && (form == 3 || form == 4)) return;
    if (r.form1_always_line && settledForm(form) == 1) {
        say(r.form1_always_line);
        return;
    }
    if (r.dark_floor_blocks_form1 && settledForm(form) == 1 &&
        st().brifhtLevel_hall[r.dark_floor_blocks_form1] == 0) {
        say("word_danger_hall_2_2");
        return;
    }
    if (r.item_out && st().item_flag[r.item_out] != 0) {
        say(r.item_out_line);
        return;
    }
    if (r.lit_floor_required && st().brifhtLevel_hall[r.lit_floor_required] == 0) {
        say(r.lit_floor_line);
        return;
    }
    // Owned by the view: leaving it (a game over while it shows) closes it unanswered.
    exit_asked_ = true;
    // The rule is captured by reference, so its row must outlive the alert.
    confirm("alert_getout", [this, &r] {
        if (r.passage_to) {
            // The kitchen's way back is a door like any other.
            if (stage_ == 4) game.playSounds(doorSE, "SE");
            passage(r.passage_to, stage_ == 4);
            return;
        }
        game.visible_leftBtn_rightBtn(false, false);
        game.stopSounds(stageBGM, "BGM");
        game.playSounds(doorSE, "SE");
        // The story step only goes up: with a target of 3, step 2 becomes 3 and step 5 stays 5.
        // The save runs in both cases.
        if (r.raise_game_step_to) {
            if (st().game_step < r.raise_game_step_to) st().game_step = r.raise_game_step_to;
            game.store->SAVE_EVENT({SavePart::HallLightsAndStory});
        }
        game.visible_header(false);
        game.changeScene("hall", eng::Effect::Fade, 500);
    });
}

// The parameter set here is what the next view's sceneEnter tests, so both sides must use the same
// words. What is hidden or stopped here must match what that entry restores.
void RoomView::passage(const std::string& to, bool kitchen) {
    eng::Params p;
    p.set("passage", kitchen ? "kitchen" : "secret");
    if (kitchen) {
        game.visible_header(false);
        game.visible_leftBtn_rightBtn(false, false);
        game.changeScene(to, eng::Effect::Fade, 500, p);
        return;
    }
    game.stopSounds(stageBGM, "BGM");
    game.playSounds(footstepSE, "SE", 2);
    game.changeScene(to, eng::Effect::Fade, 1000, p);
}

// Level 0 shows the veil, level 2 the tint, and level 1 neither. Visibility is worked out once
// here; a level changed later in the visit does not alter it by itself.
void RoomView::lightOverlays(eng::Group& g, bool dark_veil, bool warm_tint) {
    const int level = st().brifhtLevel_stage[stage_];
    // Over the picture band; without a handler, so touches pass through to the view.
    auto band = [&](const char* name, eng::Color c, double alpha, bool shown) {
        auto r = eng::newRect(&g, 0, 90, 320, 321);
        r->anchor_x = r->anchor_y = 0;
        r->fill = c;
        r->alpha = alpha;
        r->visible = shown;
        r->name = name;
    };
    if (dark_veil) band("darkVeil", {0, 0, 0, 1}, 0.4, level == 0);
    if (warm_tint) band("warmTint", {1, 0.6f, 0.4f, 1}, 0.1, level == 2);
}

eng::TweenHandle RoomView::anim(const eng::ObjPtr& o, const eng::TweenTo& t, double ms,
                                double delay, std::function<void()> done) {
    return tween(o, t, ms, delay, std::move(done));
}

eng::TimerHandle RoomView::after(double ms, std::function<void(int)> fn, int repeat) {
    return timer(ms, std::move(fn), repeat);
}

// The door's spot is added before the background so that it lies beneath it; the tint comes last,
// over the picture.
void DoorView::build() {
    hotspot(view(), {120, 260, 141, 411}, [this] {
        exitDoor();
        return Touch::Acted;
    });
    background(view());
    if (tint_) lightOverlays(view(), false, true);
}

// The factory runs after this call has returned, so it holds its values by copy.
void registerDoorView(Game& g, int stage, int view, bool warm_tint) {
    g.registerScene("stage" + std::to_string(stage) + ".view" + std::to_string(view),
                    [stage, view, warm_tint](Game& gm) {
                        return std::make_unique<DoorView>(gm, stage, view, warm_tint);
                    });
}

// The band's handler keeps a pointer to this Dial, so the Dial must stay at the same address for
// as long as the band can be touched. The digits are centred at x 40, 120, 200 and 280 and start
// at 0000, which is not compared with the code until a tap.
Dial::Dial(eng::Group& g, double y, std::array<int, 4> code, std::function<void()> on_match)
    : code_(code), on_match_(std::move(on_match)) {
    band_ = eng::newRect(nullptr, 160, y, 360, 80);
    band_->fill = {0, 0, 0, 1};
    g.insertAt(0, band_);
    band_->on_touch = [this](eng::TouchEvent& e) {
        if (e.phase != eng::Phase::Ended) return false;
        tapAt(e.x);
        return true;
    };
    for (int k = 1; k <= 4; ++k) {
        auto d = customNumber::create(&g, 80.0 * k - 40, y, 20, 36, 9, "013", true);
        d->setRenewNumber(0);
        shown_[static_cast<size_t>(k - 1)] = d;
    }
}

// A border belongs to the digit on its left: 80 gives 1 and 81 gives 2. The ends are open, since
// the band reaches past the canvas from -20 to 340.
int Dial::digitFor(double x) {
    if (x <= 80) return 1;
    if (x <= 160) return 2;
    if (x <= 240) return 3;
    return 4;
}

// A tap on 9 wraps to 0. The code is compared after every tap, without a confirm step, so on_match
// runs again each time the digits come back to it.
void Dial::tapAt(double x) {
    size_t k = static_cast<size_t>(digitFor(x) - 1);
    digits_[k] = (digits_[k] + 1) % 10;
    shown_[k]->setRenewNumber(digits_[k]);
    if (digits_ == code_ && on_match_) on_match_();
}

}  // namespace ostrel::rooms
