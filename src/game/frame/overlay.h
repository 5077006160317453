// The overlay above every scene: header, character, view buttons, the menus (notebook, key ring,
// item bag), the message window with its follow-ups, the mask, and the poem. Built once by the
// frame load and kept for the whole run; scenes only show and hide its parts.
//
// The code is split by part: overlay.cpp (building, message window, mask, follow-ups, how-to),
// header.cpp (header, character, view buttons, form change), notebook.cpp (notebook, key ring,
// menu buttons), item_bag.cpp (bag, combinations, poem, item help).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/frame/room_registry.h"

namespace ostrel {

class Game;
class Overlay;

// A key of a numbered family: keyOf("item_", 4) is "item_4".
inline std::string keyOf(std::string_view family, int n) {
    return std::string(family) + std::to_string(n);
}

// One row of a follow-up table: the key, its role, a condition (none: always) and the action.
struct FollowUpRow {
    std::string_view key;
    std::string_view role;
    bool (*when)(const Overlay&);
    void (*run)(Overlay&);
};

// The first row whose key matches and whose condition holds, or null.
const FollowUpRow* findFollowUp(const std::vector<FollowUpRow>& table, const std::string& key,
                                const Overlay& o);

class Overlay {
  public:
    explicit Overlay(Game& g);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // The follow-up tables, in the order they are searched.
    static const std::vector<FollowUpRow>& wordFollowUp();
    static const std::vector<FollowUpRow>& maskFollowUp();

    // ---- message window, mask and follow-ups ----
    void wordOpen(const std::string& text, int position);
    bool wordClose(eng::TouchEvent& ev);
    // Both frames and the text hidden, the follow-up key emptied.
    void wordClear();
    // Everything of play hidden at once, quietly and without follow-ups: the message window
    // and the arrow, the mask and its key, the notebook, the key ring, the bag with its large
    // pictures and help, and the poem (which forgets its music).
    void closeAll();
    // The menus alone, quietly: the mask and its key, the notebook, the key ring, the bag with
    // its large pictures and help.
    void closeMenus();
    void maskTrue(double r, double g, double b, double alpha);
    bool maskClose(eng::TouchEvent& ev);
    static bool returnTrue(eng::TouchEvent&) { return true; }
    void notebookFirstClose();
    void howtoNotebook();
    void howtoBrifhtLevel();
    void getKey();
    // The follow-up of a line or the mask closed with key `flag`: the frame's row, the answer of
    // the view on screen, or else the latest room answer; with none the pointer arrow hides.
    void followUp(Answer kind, std::string flag);

    // ---- header, character, view buttons, form change ----
    void visible_header(bool v);
    void visible_chara(bool v);
    void visible_itemBtn(bool v);
    void visible_leftBtn_rightBtn(bool left, bool right);
    void leftBtnEvent();
    void rightBtnEvent();
    void transform();
    void transformEnd();
    bool charaTouch(eng::TouchEvent& ev);

    // ---- notebook and key ring ----
    void menuBtnEvent(const std::string& id);
    void notebookOpenClose(bool open);
    void getNotebook(int n);
    void indexBtnEvent(int n);
    void bookmarkEvent(int id);
    // The Hint bookmark's look follows the timed-event mark: dimmed while it refuses.
    void showHintRefusal();
    static constexpr double kRefusedAlpha = 0.4;
    void keyMenuOpenClose(bool open);
    bool keySlotTouch(eng::TouchEvent& ev, int k);
    // The label of index button n for the memo's state.
    std::string indexLabel(int n) const;

    // ---- item bag, combinations, poem, item help ----
    void itemMenuOpenClose(bool open);
    bool itemSlotTouch(eng::TouchEvent& ev, int n);
    bool item_combine(eng::TouchEvent& ev, int v);
    // `write` false leaves the ITEM row to the caller, who saves it with what it settles.
    void getItem(int n, bool write = true);
    void lostItem(int n, int state);
    void poemStart();
    void poemEnd();
    void poemStop();
    bool poemTouch(eng::TouchEvent& ev);
    bool howtoToggle(eng::Phase phase);
    void howto_item_page(int id);
    bool poemRunning() const;

    Game& game;

    // The first notebook's closing left its how-to chain for the return from the hints.
    bool first_close_pending = false;
    // Starts what the hint visit held back, once the player is back in play.
    void backFromHint();

    // Follow-up keys: the `flag` of `word` and of `mask`; empty means none.
    std::string word_flag;
    std::string mask_flag;
    int word_began = 0;

    // Message window (layer 6) and mask (layer 3).
    std::shared_ptr<eng::Text> word;
    std::array<std::shared_ptr<eng::Image>, 3> wordSpace{};  // 1 bottom, 2 top
    std::shared_ptr<eng::Image> arrow;
    std::shared_ptr<eng::Rect> mask;

    // Header and bottom band (layers 1 and 2).
    std::shared_ptr<eng::Rect> header_bg;
    std::array<std::shared_ptr<eng::Image>, 18> stage_name{};  // 0 the hall, 1..17 rooms
    std::array<std::shared_ptr<eng::Image>, 3> candle{};
    std::shared_ptr<eng::Button> notebookBtn, keyBtn, transBtn;
    std::shared_ptr<eng::Rect> chara_object;
    std::shared_ptr<eng::Sprite> chara;
    std::shared_ptr<eng::Button> leftBtn, rightBtn, itemBtn;
    std::array<std::shared_ptr<eng::Image>, 40> itemSelect{};

    // Notebook and key ring (layer 3).
    std::shared_ptr<eng::Image> cross;
    std::array<std::shared_ptr<eng::Button>, 3> bookmark{};
    std::shared_ptr<eng::Image> notebook;
    std::array<std::shared_ptr<eng::Button>, 10> indexBtn{};
    std::shared_ptr<eng::Text> notebook_content, notebook_title;
    std::array<std::shared_ptr<eng::Image>, 7> key_bg{}, key{};

    // Item bag (layers 4 and 5).
    std::shared_ptr<eng::Image> selectItemView_bg;
    std::shared_ptr<eng::ScrollView> scrollView;
    std::array<std::shared_ptr<eng::Image>, 40> item_bg{};  // by slot
    std::shared_ptr<eng::Image> selectItem_bg;
    std::array<std::shared_ptr<eng::Image>, 40> item{};  // by item number
    std::array<int, 40> posi{};                          // the slot of each item's icon
    std::array<std::shared_ptr<eng::Image>, 40> itemView{};
    std::array<std::shared_ptr<eng::Image>, 4> howto_item{};
    std::shared_ptr<eng::Button> howto_itemBtn, howto_item_leftBtn, howto_item_rightBtn;

    // Poem (layer 7).
    std::shared_ptr<eng::Rect> poem_bg;
    std::shared_ptr<eng::Text> poem;
    eng::TweenHandle poem_move;
    int poem_music = 0;  // the music that ran when the poem started

  private:
    void build();
    void buildHeader(eng::Group& layer);
    void buildNotebook(eng::Group& layer);
    void buildItemBag(eng::Group& layer);
    void buildItemHelp(eng::Group& layer);
    void buildMessageWindow(eng::Group& layer);
    void buildPoem(eng::Group& layer);
    void deselect();
    void turnView(int dir);
    std::vector<eng::ObjPtr> owned_;
};

}  // namespace ostrel
