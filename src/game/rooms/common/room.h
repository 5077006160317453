// The room toolkit: what every view of every room shares. A view is a `RoomView` that lists its
// hotspots, pictures and sub-views; entering, the down button, the exit door, passages,
// pick-ups, dials and light overlays live here once.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "game/frame/digits.h"
#include "game/frame/sound.h"
#include "game/game.h"

namespace ostrel::rooms {

// A touch area in canvas points: left..right, top..bottom.
struct Area {
    double x0, x1, y0, y1;
    bool contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

enum class ViewKind {
    Ring,     // on the room's ring of views
    OffRing,  // reached by a hotspot, saves its own view number
    CloseUp,  // keeps `stage` and `view` of the view that opened it; saves nothing
};

// What a hotspot's handler did: Acted ends the touch there, Pass lets it go on beneath.
enum class Touch { Acted, Pass };

// The exit door's rule of a room (its row of the room table); room 0 has no exit.
const DoorRule& doorRule(int room);

// A picture placed by its centre and named by its path (so tests can find it).
std::shared_ptr<eng::Image> centred(eng::Group& g, const std::string& path, double cx, double cy,
                                    double w, double h);
// The path of room `stage`'s object picture `file` (name and extension): "stage<S>/img/object/".
std::string objectPicture(int stage, const std::string& file);
// A two-frame picture sheet named by its path: frames 1 and 2 are the sequences "1" and "2".
std::shared_ptr<eng::Sprite> twoFrames(eng::Group& g, const std::string& path, double w, double h);

// The rooms' question: an alert with an empty title, the line `key`, "OK" and "Cancel". Either
// answer hides the mask, then OK runs `on_ok` and Cancel `on_cancel`; closed unanswered, it
// runs neither. A scene's own (`owner`) closes unanswered when the scene is left; nobody's is
// for an answer that must work after its view has gone.
eng::AlertHandle confirm(Game& g, const std::string& key, std::function<void()> on_ok,
                         std::function<void()> on_cancel = {}, eng::OwnerId owner = eng::kNoOwner);

class RoomView : public GameScene {
  public:
    RoomView(Game& g, int stage, int view, ViewKind kind = ViewKind::Ring);
    void sceneCreate(const eng::Params& p) final;
    void sceneEnter(const eng::Params& p) final;
    void sceneExit() final;
    void sceneDestroy() final;

    int stage() const { return stage_; }
    int viewNumber() const { return view_; }
    int shownSub() const { return shown_sub_; }
    ViewKind kind() const { return kind_; }
    eng::Button* downButton() { return down_.get(); }
    // The exit door's alert has been asked for in this visit.
    bool exitAsked() const { return exit_asked_; }

  protected:
    // The room's own parts.
    virtual void build() = 0;  // objects of the view, bottom to top
    virtual void entered() {}  // after the entry saves, music and overlay
    virtual void leaving() {}  // sceneExit: cancel what the view started
    virtual bool hasSubViews() const { return false; }
    // The room's music when play opens (room 13 plays its music box's tune once it has played).
    virtual int roomMusic() const { return stageBGM; }
    // The sub-view shown when the view is built (its normal look unless the state says else).
    virtual int firstSub() const { return 1; }
    // What entering saves (a ring or off-ring view: its view, part 1).
    virtual SaveParts entrySaves() const { return {SavePart::View}; }
    virtual void onDown();  // the down button's release (default: back to sub-view 1)

    GameState& st() { return game.state; }
    // Counter k of the view's room, `step[stage][k]`.
    int& step(int k) { return game.state.step[stage_][k]; }
    int step(int k) const { return game.state.step[stage_][k]; }
    bool firstEntry() const;  // arriving from the hall, the title or the opening

    // Sub-view groups: made in order, group 1 lowest; showing one hides the others.
    eng::Group& sub(int k);
    void showSub(int k);
    void openSub(int k);  // from a ring view: view buttons off, down button on
    void closeSub();      // back to sub-view 1: down button off, view buttons on

    // A hotspot: a black rectangle under the background; the handler acts on "ended".
    std::shared_ptr<eng::Rect> hotspot(eng::Group& g, Area a, std::function<Touch()> on_tap);
    // The same for a spot whose effect depends on where in it the touch ended.
    std::shared_ptr<eng::Rect> hotspotAt(eng::Group& g, Area a,
                                         std::function<Touch(double x, double y)> on_tap);
    // The background "stage<S>/img/bg/bg_<V>_<n>.jpg" over the picture band.
    std::shared_ptr<eng::Image> background(eng::Group& g, int n = 1);
    // The path of the room's object picture `file` (see `objectPicture`).
    std::string picture(const std::string& file) const { return objectPicture(stage_, file); }
    // The object picture "<name>.png" of the room, named `name`, placed by its top-left corner ...
    std::shared_ptr<eng::Image> object(eng::Group& g, const std::string& name, double x, double y,
                                       double w, double h);
    // ... or by its centre.
    std::shared_ptr<eng::Image> objectAt(eng::Group& g, const std::string& name, double cx,
                                         double cy, double w, double h);
    // Makes a picture touchable: acts on "ended" while shown.
    void onTap(const std::shared_ptr<eng::DisplayObject>& o, std::function<Touch()> fn);
    // The same for a picture whose effect depends on where the touch ended.
    void onTapAt(const std::shared_ptr<eng::DisplayObject>& o,
                 std::function<Touch(double x, double y)> fn);

    // Lines: a room's line by its key, with an optional follow-up key.
    void say(const std::string& key, int pos = 1);
    // A spot's or a picture's handler that only says the line.
    std::function<Touch()> saying(std::string key, int pos = 1) {
        return [this, key = std::move(key), pos] {
            say(key, pos);
            return Touch::Acted;
        };
    }
    void sayThen(const std::string& key, const std::string& follow_up, int pos = 1);
    // The rooms' OK / Cancel question (see `confirm` above), the view's own.
    eng::AlertHandle confirm(const std::string& key, std::function<void()> on_ok,
                             std::function<void()> on_cancel = {}) {
        return rooms::confirm(game, key, std::move(on_ok), std::move(on_cancel), owner());
    }

    // The down button (70 x 60, bottom-left corner at (0, 480)).
    void makeDownButton(bool shown);

    // Pick-ups.
    void pickItem(const std::shared_ptr<eng::DisplayObject>& pic, int item,
                  const std::string& line);
    // Memo N: first touch of the visit only; the frame calls "get_memo_N" when the line closes.
    void memoSpot(const std::shared_ptr<eng::DisplayObject>& pic, int memo);
    void registerMemo(int memo, std::shared_ptr<eng::DisplayObject> pic);
    void pickKey(const std::shared_ptr<eng::DisplayObject>& pic, int key, const std::string& line);

    // The exit door: the room's door rule, then the exit alert.
    void exitDoor();
    // A passage: leaves for the joined view with its own transition and music rule. The
    // kitchen's keeps the music; the one between rooms 8 and 10 stops it and walks.
    void passage(const std::string& to, bool kitchen);
    void openPlay();  // music and the whole overlay, as after the hall

    // Item use: true when the selected item is `item`.
    bool holding(int item) const { return game.state.itemSelect_flag == item; }

    // Light overlays over the picture band, last objects of the view.
    void lightOverlays(eng::Group& g, bool dark_veil, bool warm_tint);

    // Tweens and timers of the view; like all it owns, they end when it is left.
    eng::TweenHandle anim(const eng::ObjPtr& o, const eng::TweenTo& t, double ms, double delay = 0,
                          std::function<void()> done = {});
    eng::TimerHandle after(double ms, std::function<void(int)> fn, int repeat = 1);

  private:
    int stage_, view_;
    ViewKind kind_;
    std::vector<std::shared_ptr<eng::Group>> subs_;
    int shown_sub_ = 1;
    std::shared_ptr<eng::Button> down_;
    std::map<int, bool> memo_touched_;
    bool exit_asked_ = false;
};

// A view that is only its exit door (the usual spot, x 120..260, y 141..411) before its
// background, with the warm tint where the room's light can be bright.
class DoorView : public RoomView {
  public:
    DoorView(Game& g, int stage, int view, bool warm_tint = false)
        : RoomView(g, stage, view), tint_(warm_tint) {}

  protected:
    void build() override;

  private:
    bool tint_;
};
void registerDoorView(Game& g, int stage, int view, bool warm_tint = false);

// A four-digit number lock: digits centred at x = 80k - 40 on one row, a tap band 360 x 80.
class Dial {
  public:
    // The band goes to the bottom of the group (beneath the background), the digits on top.
    Dial(eng::Group& g, double y, std::array<int, 4> code, std::function<void()> on_match);
    std::shared_ptr<eng::Rect> band() { return band_; }
    void tapAt(double x);
    std::array<int, 4> digits() const { return digits_; }
    static int digitFor(double x);  // 1..4

  private:
    std::array<int, 4> digits_{};
    std::array<int, 4> code_;
    std::array<std::shared_ptr<customNumber>, 4> shown_;
    std::function<void()> on_match_;
    std::shared_ptr<eng::Rect> band_;
};

}  // namespace ostrel::rooms
