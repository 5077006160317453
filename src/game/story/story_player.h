// The story player: the one scene class behind the opening and the four endings. A story is a
// script (data): its pictures, its own extra objects, and numbered pages, each page a text key
// with its delay plus a small action for the pictures and sounds. The player does the rest:
// layers, text fades, the tap rule, the skip button, the seen mark and the way out.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "game/game.h"

namespace ostrel::story {

class StoryPlayer;
using PageAction = std::function<void(StoryPlayer&)>;

// A page's text delay that the page's action starts itself (when a tween or sprite ends).
inline constexpr double kOnCue = -1;

struct Page {
    std::string text;       // string key; empty: no page text, so no tap advances the page
    double text_delay = 0;  // ms from the start of the page, or kOnCue
    double fade_ms = 600;   // text and overlay fade-in
    int fill = 1;           // how many "%s" take the name (0: none)
    std::string prefix;     // put before the text (the line breaks above an ending's hint)
    PageAction action;      // pictures and sounds; runs after the text is set
};

struct Picture {
    std::string path;
    double width = eng::Engine::kWidth, height = eng::Engine::kHeight;
    Picture(const char* p) : path(p) {}
    Picture(std::string p, double w = eng::Engine::kWidth, double h = eng::Engine::kHeight)
        : path(std::move(p)), width(w), height(h) {}
};

struct StoryScript {
    int story_id = storyID_OP;
    // Endings: the tap rule watches the overlay, the skip button needs a replay from the title,
    // the review flag goes to the title on leaving, and leaving stops the music. The opening
    // watches its text and goes on to its `next_scene_ID`.
    bool ending = false;
    bool white_ground = false;  // layer 1, hidden at first (ending 4)
    std::vector<Picture> pictures;
    std::string title_key;  // the title line's string; empty: none
    double title_x = 10, title_y = 120;
    PageAction build;            // the scene's further pictures and sprites, above the pictures
    PageAction build_top;        // above the skip button (ending 4's title button)
    PageAction on_enter;         // before page 1 starts (ending 4 entered from ending 3)
    PageAction on_leave;         // first thing `endStory` does
    std::vector<Page> pages;     // page n is pages[n - 1]
    bool end_after_last = true;  // a page number past the last runs `endStory`
};

// Tween handles in numbered slots; each page fills them from slot 1, overwriting what an
// earlier page left there.
class TweenList {
  public:
    void restart() { next_ = 0; }
    void add(eng::TweenHandle h);
    void cancelAll(eng::Tweens& tweens);

  private:
    std::vector<eng::TweenHandle> slots_;
    size_t next_ = 0;
};

// A sprite sheet with one sequence played once, as the stories use them.
struct SheetSpec {
    std::string path;
    double frame_w = 0, frame_h = 0;
    int frames_per_row = 1;
    int frame_count = 1;
    std::vector<int> frames;  // the sequence, 1-based
    double time_ms = 0;
};
std::shared_ptr<eng::Sprite> newSheetSprite(eng::Group* parent, const SheetSpec& s);
// Every frame from 1 to n, once.
std::vector<int> framesUpTo(int n);

// A page action that plays an effect.
PageAction sound(int se, std::optional<int> loops = std::nullopt);

class StoryPlayer : public GameScene {
  public:
    StoryPlayer(Game& g, StoryScript script);

    void sceneCreate(const eng::Params& p) override;
    void sceneEnter(const eng::Params& p) override;
    void sceneExit() override;

    // Raises the page counter and performs that page; past the last page, `endStory`.
    void nextPage();
    // Leaves the scene, at most once per entry.
    void endStory();
    // The overlay's handler.
    bool pageTouch(eng::TouchEvent& ev);

    int page() const { return page_; }
    void setPage(int n) { page_ = n; }
    bool ended() const { return ended_; }
    int reviewFlag() const { return review_flag_; }

    // ---- for page actions ------------------------------------------------------------
    // The text and the overlay at alpha 0, then the text of `key` with the name filled in.
    void setPageText(const std::string& key, int fill = 1, const std::string& prefix = "");
    // Text and overlay fade in together.
    void fadeInText(double delay_ms, double fade_ms = 600);
    // Text and overlay at alpha 0: no tap advances until something fades them in again.
    void hideText();
    // Picture n of the script's picture order (1-based).
    const std::shared_ptr<eng::Image>& picture(int n) const;
    // The scene's own objects, by the name they were added with.
    void add(const std::string& name, const eng::ObjPtr& obj);
    template <typename T = eng::DisplayObject>
    std::shared_ptr<T> object(const std::string& name) const {
        return std::static_pointer_cast<T>(objects_.at(name));
    }
    // The group the scene's objects go into, in build order.
    eng::Group& layer() { return view(); }
    // Tweens of the page (cancelled when the scene is left) and of a named list of their own.
    eng::TweenHandle tween(const eng::ObjPtr& o, const eng::TweenTo& to, double ms,
                           double delay = 0, std::function<void()> done = {});
    eng::TweenHandle tweenIn(const std::string& list, const eng::ObjPtr& o, const eng::TweenTo& to,
                             double ms, double delay = 0, std::function<void()> done = {});
    void cancelList(const std::string& list);
    // The page timer (cancelled when the scene is left).
    void pageTimer(double ms, std::function<void()> fn);
    // Sets the story's seen mark when it is not set yet, and with it the entered mark of
    // `room_entered` (0: none), both in one write; true when they were written.
    bool markSeen(int room_entered = 0);
    // The pop: up to full alpha at scale 1.2 over 200, then back to size over 200.
    void pop(const eng::ObjPtr& o);

    std::shared_ptr<eng::Rect> white, overlay;
    std::shared_ptr<eng::Text> text, title;
    std::shared_ptr<eng::Button> skip;  // null when the skip rule does not hold

  private:
    const Page* pageAt(int n) const;

    StoryScript script_;
    std::vector<std::shared_ptr<eng::Image>> pictures_;
    std::map<std::string, eng::ObjPtr> objects_;
    TweenList page_tweens_;
    std::map<std::string, TweenList> lists_;
    eng::TimerHandle page_timer_;
    int page_ = 0;
    int review_flag_ = 0;
    bool active_ = false;  // entered and not yet left: only then may a page run
    bool ended_ = false;
    std::string next_scene_ID_;
};

// The story scenes of the game, under their scene names.
void registerStories(Game& g);
// The opening's script, for the scene and for tests that read its keys.
StoryScript firstEventScript();

}  // namespace ostrel::story
