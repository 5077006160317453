// The game context: the frame `setup` as one object. It owns the state, the save store, the
// string table, the sound bank and the adverts, and offers the frame's operations under their
// own names. Every scene receives it; tests build a fresh one per case.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/frame/adverts.h"
#include "game/frame/room_registry.h"
#include "game/frame/save_store.h"
#include "game/frame/sound.h"
#include "game/frame/state.h"
#include "game/frame/strings.h"

namespace ostrel {

// A store page outside the game: one on Android; on iOS one per store country, by the game's
// language.
struct StorePage {
    std::string android, ios_en, ios_ja;
    const std::string& address(const std::string& platform, const std::string& lang) const {
        if (platform == "Android") return android;
        return lang == "ja" ? ios_ja : ios_en;
    }
};

struct GameOptions {
    bool string_keys = false;  // getString returns the key itself (traces, tests)
    AdSettings ads;
    // The maker's web site (online hints) and the store's site, both reached over https.
    std::string maker_host = "www.ostrel.invalid";
    std::string store_host = "apps.apple.com";
    // The game's own store page, for the review prompt.
    StorePage review_page = {
        .android = "https://play.google.com/store/apps/details?id=net.ostrel.game",
        .ios_en = "https://apps.apple.com/us/app/ostrel/id1000000001",
        .ios_ja = "https://apps.apple.com/jp/app/ostrel/id1000000001"};
    // The store page of another of our apps, behind a book of room 2 and the shelf of room 14.
    StorePage more_apps_page = {
        .android = "https://play.google.com/store/apps/details?id=net.ostrel.lanternfall",
        .ios_en = "https://apps.apple.com/us/app/lanternfall/id1000000002",
        .ios_ja = "https://apps.apple.com/jp/app/lanternfall/id1000000002"};
};

// The mark a room sets while a timed event runs that leaving for the hints would cut off; it
// reads and is set as a flag, and whoever shows the refusal is told of every change.
class TimedEventMark {
  public:
    TimedEventMark& operator=(bool running) {
        if (running == running_) return *this;
        running_ = running;
        if (on_change) on_change();
        return *this;
    }
    operator bool() const { return running_; }
    std::function<void()> on_change;

  private:
    bool running_ = false;
};

class Game;
class Overlay;
namespace testing {
struct Harness;
}

// A scene of the game: the engine's scene with the game context at hand.
class GameScene : public eng::Scene {
  public:
    explicit GameScene(Game& g) : game(g) {}
    Game& game;

  protected:
    // sceneCreate's first step: `old_scene_ID` from the parameters, `now_scene_ID` this scene.
    void takeSceneIDs(const eng::Params& p);

    // What this scene answers to (see RoomRegistry); its answers go when it is discarded.
    // A line or the mask closed with `key`:
    void onLine(const std::string& key, std::function<void()> fn);
    void onMask(const std::string& key, std::function<void()> fn);
    // The view buttons while the scene is on screen (-1 left, +1 right), instead of turning.
    void onTurn(std::function<void(int dir)> fn);
    // The form button or the end of a change while the scene is on screen; true takes it from
    // the frame.
    void onForm(Answer kind, std::function<bool()> fn);
};

class Game {
  public:
    Game(eng::Engine& e, GameOptions opts = {});
    ~Game();

    eng::Engine& engine;
    GameOptions options;
    GameState state;
    I18N strings;
    SoundBank sound;
    Adverts adverts;
    std::unique_ptr<SaveStore> store;
    // What the rooms answer to: their rules, and the answers of built views (a view's go when
    // it is discarded).
    RoomRegistry rooms;
    // Set by a room while a timed event runs that leaving for the hints would cut off.
    TimedEventMark timed_event_running;
    // The owner of the frame's own alerts (the poem's, the notebook's hint choice): the way
    // out of play closes them unanswered.
    const eng::OwnerId frame_owner = engine.newOwner();

    // The frame load of start-up: defaults, store, sound bank, overlay, then LOAD_EVENT.
    void loadFrame();
    bool frameLoaded() const { return frame_loaded_; }

    // Frame operations, named as the game names them.
    std::string getString(const std::string& key) const { return strings.getString(key); }
    void playSounds(int n, const std::string& kind, std::optional<int> loops = std::nullopt) {
        sound.playSounds(n, kind, loops);
    }
    void stopSounds(int n, const std::string& kind) { sound.stopSounds(n, kind); }
    void AdNetworkSetting(bool show, bool unused = false) {
        adverts.AdNetworkSetting(show, unused);
    }
    void refreshWebAdNetwork(std::optional<bool> show = std::nullopt) {
        adverts.refreshWebAdNetwork(show);
    }

    // Every scene change after start-up: the target is discarded first so that it is rebuilt
    // from the current state; `old_scene_ID` is the scene left unless the caller sets it.
    // Asked for while another change is being made, it runs once that one is done.
    void changeScene(const std::string& name, eng::Effect effect, double ms,
                     eng::Params params = {});

    // Scenes register factories here; a name registered by none is no scene.
    void registerScene(const std::string& name, std::function<std::unique_ptr<GameScene>(Game&)> f);

    void console(const std::string& line) { engine.console(line); }
    // Opens a store page outside the game, the one for this platform and language.
    void openStorePage(const StorePage& page) {
        engine.openURL(page.address(engine.platformName(), state.langSetting));
    }

    // The hint-level alert of the title and the notebook, owned by `owner`. Buttons 1 and 2
    // run `before_go`, switch the banner off and go to "hint" with `hintWeb` 1 or 2; `after`
    // sees every close.
    void hintChoice(std::function<void()> before_go,
                    std::function<void(const eng::AlertResult&)> after = {},
                    eng::OwnerId owner = eng::kNoOwner);

    // ---- The overlay's operations, as scenes and rooms call them ------------------------
    // The message window: a line at position 1 (bottom) or 2 (top); the follow-up key is the
    // `flag` of `word`, set before the line opens.
    void wordOpen(const std::string& text, int pos);
    void setWordFlag(const std::string& key);
    const std::string& wordFlag() const;
    void wordClear();  // both frames and the text hidden, the flag emptied
    // The mask behind the menus and its `flag`.
    void maskTrue(double r, double g, double b, double alpha);
    void maskHide();
    void setMaskFlag(const std::string& key);
    const std::string& maskFlag() const;
    void visible_header(bool v);
    void visible_chara(bool v);
    void visible_itemBtn(bool v);
    void visible_leftBtn_rightBtn(bool left, bool right);
    void notebookOpenClose(bool open);
    void keyMenuOpenClose(bool open);
    void itemMenuOpenClose(bool open);
    void getItem(int item, bool write = true);
    void lostItem(int item, int flag);
    void getNotebook(int memo);
    // What the game over needs of the overlay: a running poem ends without its closing line
    // and without bringing its remembered music back; a running form change is settled on the
    // form it leads to, without its line or save.
    void poemStop();
    void settleFormChange();
    // Starts what the hint visit held back, once the player is back in play.
    void backFromHint();
    // The overlay's objects that rooms move or look at themselves.
    const std::shared_ptr<eng::Sprite>& chara() const;
    const std::shared_ptr<eng::Image>& arrow() const;
    const std::array<std::shared_ptr<eng::Image>, 40>& itemSelect() const;
    const std::shared_ptr<eng::Rect>& mask() const;

    // The one way out of play, for a game over, the hall's way to the title and application
    // exit: a running form change settles with no line and no save, the poem ends and forgets
    // its music, the frame's alerts close unanswered, the menus close and the large pictures
    // hide, the message window clears, the timed-event mark goes and held touches are
    // cancelled. Nothing of play is left to show over what comes next.
    void leavePlay();
    // The end of play: music off, the overlay cleared, then the game-over screen for the
    // situation `event_ID` (1 to 6).
    void gameOver(int event_ID);
    // The owner id of the scene on screen, or none.
    eng::OwnerId onScreen();
    // The answer of the view on screen to `kind` (see RoomRegistry::run).
    bool askView(Answer kind, const std::string& key = "", int arg = 0) {
        return rooms.run(onScreen(), kind, key, arg);
    }

  private:
    // The test harness looks inside the overlay.
    friend struct testing::Harness;

    // The overlay above every scene; built once by the frame load. Scenes and rooms reach it
    // only through the operations above.
    void buildOverlay();
    std::unique_ptr<Overlay> overlay_;

    bool frame_loaded_ = false;
};

// The string table's reader: files from the engine's resource folder.
ResourceReader resourceReader(eng::Engine& e);

}  // namespace ostrel
