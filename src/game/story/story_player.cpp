/*
 * Plays a story from a script of numbered pages. sceneCreate stacks the layers, sceneEnter opens
 * page 1, and from then on nextPage moves the story on, called by a tap through pageTouch or by a
 * page's own action. The alpha of text and overlay is the shared state that decides whether a tap
 * counts: each page hides both and fades them in again. Tweens made through the player land in
 * lists that sceneExit cancels, and endStory is the one way out.
 */
#include "game/story/story_player.h"

namespace ostrel::story {

namespace {
constexpr eng::Color kTextRim{0, 0, 0, 0.8f};
}  // namespace

// After a restart the slots are reused from the first, and those past next_ keep older handles. If
// one page stored three and the next stores one, slots 2 and 3 still hold the earlier page's
// tweens, and cancelAll reaches them too.
void TweenList::add(eng::TweenHandle h) {
    if (next_ < slots_.size())
        slots_[next_] = h;
    else
        slots_.push_back(h);
    ++next_;
}

void TweenList::cancelAll(eng::Tweens& tweens) {
    for (auto h : slots_) tweens.cancel(h);
}

std::shared_ptr<eng::Sprite> newSheetSprite(eng::Group* parent, const SheetSpec& s) {
    auto sp = eng::newSprite(parent, s.path, s.frame_w, s.frame_h, s.frames_per_row, s.frame_count);
    sp->sequences["play"] = eng::SpriteSequence{s.frames, s.time_ms, 1};
    sp->setSequence("play");
    return sp;
}

// framesUpTo(3) gives 1, 2, 3; zero or less gives an empty list.
std::vector<int> framesUpTo(int n) {
    std::vector<int> f;
    for (int i = 1; i <= n; ++i) f.push_back(i);
    return f;
}

// Nothing plays here: the returned action holds copies of both arguments and plays the effect when
// its page runs it.
PageAction sound(int se, std::optional<int> loops) {
    return [se, loops](StoryPlayer& p) { p.game.playSounds(se, "SE", loops); };
}

StoryPlayer::StoryPlayer(Game& g, StoryScript script) : GameScene(g), script_(std::move(script)) {}

void StoryPlayer::sceneCreate(const eng::Params& p) {
    GameState& s = game.state;
    takeSceneIDs(p);
    const bool from_title = s.old_scene_ID == "title";
    // An ending reports 0 to the title when it was replayed from there and 1 when play led to it;
    // endStory passes the value on.
    if (script_.ending)
        review_flag_ = from_title ? 0 : 1;
    else
        next_scene_ID_ = p.get("next_scene_ID");

    const std::string font = NAME_FONT.of(s.langSetting);
    const double cx = eng::Engine::kWidth / 2, cy = eng::Engine::kHeight / 2;

    if (script_.white_ground) {
        white = eng::newRect(&view(), cx, cy, eng::Engine::kWidth, eng::Engine::kHeight);
        white->fill = {1, 1, 1, 1};
        white->visible = false;
    }
    for (const Picture& pic : script_.pictures) {
        auto img = eng::newImage(&view(), pic.path, pic.width, pic.height);
        img->x = cx;
        img->y = cy;
        img->alpha = 0;
        pictures_.push_back(img);
    }
    // The pictures exist by now, but overlay, text, title and skip are still null, so a build
    // action must not set, fade or hide the page text.
    if (script_.build) script_.build(*this);

    overlay = eng::newRect(&view(), cx, cy, eng::Engine::kWidth, eng::Engine::kHeight);
    overlay->name = "overlay";
    overlay->fill = {0, 0, 0, 0.4f};
    overlay->alpha = 0;
    overlay->on_touch = [this](eng::TouchEvent& ev) { return pageTouch(ev); };

    text = eng::newText(&view(), "", 20, 90, 280, 420, font, SIZE_FONT[5]);
    text->name = "page text";
    text->anchor_x = text->anchor_y = 0;
    text->alpha = 0;
    // White type over light hair or a pale burst still reads with a dark rim.
    text->shadow = kTextRim;

    if (!script_.title_key.empty()) {
        title = eng::newText(&view(), game.getString(script_.title_key), script_.title_x,
                             script_.title_y, 0, 0, font, SIZE_FONT[5] + 2);
        title->name = "title line";
        title->anchor_x = title->anchor_y = 0;
        title->alpha = 0;
        title->shadow = kTextRim;
    }

    // The mark is read once, while the scene is built, so markSeen during this run brings no skip
    // button until the scene is created again.
    const bool seen = s.story_flag[script_.story_id] == 1;
    if (seen && (!script_.ending || from_title)) {
        auto b = eng::ButtonSpec::picture("img/btn/skipBtn_OFF.png", "img/btn/skipBtn_ON.png", 120,
                                          40, "skip");
        // Button origins are their centres: the bottom-right corner meets the canvas corner.
        skip = eng::Button::make(engine(), &view(), b, eng::Engine::kWidth - b.width / 2,
                                 eng::Engine::kHeight - b.height / 2);
        skip->on_release = [this](eng::Button&) { endStory(); };
    }
    if (script_.build_top) script_.build_top(*this);
}

// active_ must be set first, or nextPage would return at once. on_enter runs before the counter is
// raised, so a script that calls setPage(2) there opens with page 3.
void StoryPlayer::sceneEnter(const eng::Params&) {
    active_ = true;
    game.AdNetworkSetting(false);
    if (script_.on_enter) script_.on_enter(*this);
    nextPage();
}

void StoryPlayer::sceneExit() {
    // A sprite may still end after this; `active_` keeps it from running a page.
    active_ = false;
    auto& tweens = engine().tweens;
    page_tweens_.cancelAll(tweens);
    for (auto& [name, list] : lists_) list.cancelAll(tweens);
    engine().timers.cancel(page_timer_);
    if (script_.ending) game.stopSounds(stageBGM, "BGM");
}

// Null for a number below 1 as well as for one past the last page; nextPage tells the two apart.
const Page* StoryPlayer::pageAt(int n) const {
    if (n < 1 || n > static_cast<int>(script_.pages.size())) return nullptr;
    return &script_.pages[static_cast<size_t>(n - 1)];
}

void StoryPlayer::nextPage() {
    // Once endStory has run, taps and late callbacks can't start another page while the scene
    // fades out.
    if (!active_ || ended_) return;
    ++page_;
    const Page* pg = pageAt(page_);
    if (!pg) {
        // With 7 pages, the call that raises the counter to 8 ends the story. A counter still
        // below 1 just returns.
        if (script_.end_after_last && page_ > static_cast<int>(script_.pages.size())) endStory();
        return;
    }
    // Must come before the fade and the action, so that this page's handles fill the slots from
    // the first.
    page_tweens_.restart();
    if (pg->text.empty()) {
        hideText();
    } else {
        setPageText(pg->text, pg->fill, pg->prefix);
        if (pg->text_delay != kOnCue) fadeInText(pg->text_delay, pg->fade_ms);
    }
    if (pg->action) pg->action(*this);
}

void StoryPlayer::endStory() {
    if (ended_) return;
    // Set before on_leave, so that an on_leave which calls nextPage or endStory changes nothing.
    ended_ = true;
    if (script_.on_leave) script_.on_leave(*this);
    eng::Params out{{"old_scene_ID", sceneName()}};
    if (script_.ending) {
        out.set("review_flag", review_flag_);
        game.changeScene("title", eng::Effect::Fade, 500, out);
    } else {
        game.changeScene(next_scene_ID_, eng::Effect::Fade, 500, out);
    }
}

bool StoryPlayer::pageTouch(eng::TouchEvent& ev) {
    if (ev.phase == eng::Phase::Ended) {
        // Only a full alpha of 1.0, the target of fadeInText, lets a tap through, so taps during
        // the fade are ignored. The new page puts the alpha back to 0, which keeps a quick second
        // tap from jumping over it.
        const double watched = script_.ending ? overlay->alpha : text->alpha;
        if (watched == 1.0) nextPage();
    }
    return true;
}

// Leaves the new text invisible; fadeInText has to follow before it can be read or tapped away.
void StoryPlayer::setPageText(const std::string& key, int fill, const std::string& prefix) {
    hideText();
    text->setText(prefix + (fill > 0 ? game.strings.getFormatted(key, fill) : game.getString(key)));
}

void StoryPlayer::fadeInText(double delay_ms, double fade_ms) {
    tween(text, {.alpha = 1.0}, fade_ms, delay_ms);
    tween(overlay, {.alpha = 1.0}, fade_ms, delay_ms);
}

void StoryPlayer::hideText() {
    text->alpha = 0;
    overlay->alpha = 0;
}

// A wrong number throws std::out_of_range; 0 does too, as 0 - 1 becomes a huge size_t.
const std::shared_ptr<eng::Image>& StoryPlayer::picture(int n) const {
    return pictures_.at(static_cast<size_t>(n - 1));
}

// An object that already has a parent stays in that group. Adding a second object under a used
// name redirects the lookup, but the first one stays on the screen.
void StoryPlayer::add(const std::string& name, const eng::ObjPtr& obj) {
    if (!obj->parent()) view().insert(obj);
    if (obj->name.empty()) obj->name = name;
    objects_[name] = obj;
}

eng::TweenHandle StoryPlayer::tween(const eng::ObjPtr& o, const eng::TweenTo& to, double ms,
                                    double delay, std::function<void()> done) {
    // The Scene:: prefix is needed: a plain call would find this method again and recurse.
    auto h = Scene::tween(o, to, ms, delay, std::move(done));
    page_tweens_.add(h);
    return h;
}

eng::TweenHandle StoryPlayer::tweenIn(const std::string& list, const eng::ObjPtr& o,
                                      const eng::TweenTo& to, double ms, double delay,
                                      std::function<void()> done) {
    auto h = Scene::tween(o, to, ms, delay, std::move(done));
    // The list is created on first use and never restarted, so cancelList also reaches tweens
    // begun on earlier pages.
    lists_[list].add(h);
    return h;
}

void StoryPlayer::cancelList(const std::string& list) {
    if (auto it = lists_.find(list); it != lists_.end()) it->second.cancelAll(engine().tweens);
}

// There is one handle for the timer, so sceneExit can cancel only the one started last.
void StoryPlayer::pageTimer(double ms, std::function<void()> fn) {
    page_timer_ = timer(ms, [fn = std::move(fn)](int) { fn(); });
}

void StoryPlayer::pop(const eng::ObjPtr& o) {
    tween(o, {.alpha = 1.0, .xscale = 1.2, .yscale = 1.2}, 200);
    // The delay equals the length of the first tween, so shrinking starts as growing ends; change
    // the two together.
    tween(o, {.xscale = 1.0, .yscale = 1.0}, 200, 200);
}

// True means the marks were newly set in game.state, which also happens when there is no store to
// save them.
bool StoryPlayer::markSeen(int room_entered) {
    const int id = script_.story_id;
    if (game.state.story_flag[id] != 0) return false;
    game.state.story_flag[id] = 1;
    if (room_entered != 0) game.state.stage_flag[room_entered] = 1;
    // The result is ignored: a failed write leaves the marks in memory for this run.
    if (game.store) game.store->saveStorySeen(id, room_entered);
    return true;
}

}  // namespace ostrel::story
