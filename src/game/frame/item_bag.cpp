// The item bag: layout, selection, the large view and its combinations, taking and giving up
// items, the poem of item 39 and the bag's help pages.
#include <cmath>

#include "game/frame/overlay.h"
#include "game/game.h"

namespace ostrel {

namespace {
constexpr double kSlot = 70;
constexpr double kHandOver = 5;  // sideways travel after which a touch on an icon scrolls

bool validItem(int n) { return n >= 1 && n <= item_count; }

// The large item, the selected item, what they use up and what they make.
struct Combination {
    int shown, selected;
    // False keeps the selected item held: using 8 on 6 gives 31 and uses up 6 alone.
    bool uses_selected;
    int result;
};
const Combination kCombinations[] = {
    {4, 37, true, 38},
    {6, 8, false, 31},
    {30, 35, true, 36},
};
}  // namespace

// Lays the bag out afresh from item_flag, then shows or hides it. Held items close up in number
// order: with 2, 5 and 9 held, posi becomes 1, 2 and 3, x becomes 70, 140 and 210, and the content
// width is 210. An item not held has posi 0.
void Overlay::itemMenuOpenClose(bool open) {
    GameState& s = game.state;
    int count = 0;
    for (int n = 1; n <= item_count; ++n) {
        posi[n] = 0;
        if (s.item_flag[n] != 1) continue;
        posi[n] = ++count;
        item[n]->x = kSlot * count;
    }
    s.itemHave_count = count;
    scrollView->setContentWidth(kSlot * count);

    for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{
             mask.get(), cross.get(), selectItemView_bg.get(), scrollView.get(),
             howto_itemBtn.get()})
        o->visible = open;

    for (auto& p : howto_item)
        if (p) p->visible = false;
    howto_item_leftBtn->visible = howto_item_rightBtn->visible = false;
    // Page 0 means no help is showing, so the next howtoToggle opens page 1.
    s.howto_item_flag = 0;

    for (int n = 1; n <= item_count; ++n) {
        // Backgrounds belong to slots, so the first count of them are shown; icons go by item
        // number.
        item_bg[n]->visible = open && n <= count;
        item[n]->visible = open && s.item_flag[n] == 1;
        itemView[n]->visible = false;
    }
    const int sel = s.itemSelect_flag;
    if (validItem(sel) && posi[sel] > 0) {
        selectItem_bg->x = item[sel]->x;
        selectItem_bg->visible = open;
    } else {
        selectItem_bg->visible = false;
    }
}

bool Overlay::itemSlotTouch(eng::TouchEvent& ev, int n) {
    GameState& s = game.state;
    switch (ev.phase) {
        case eng::Phase::Began:
            game.engine.setFocus(item[n], ev.id);
            break;
        case eng::Phase::Moved:
            // Travel of 5 or less stays a tap on the icon, so a small wobble still selects.
            if (std::abs(ev.x - ev.x_start) > kHandOver) scrollView->takeFocus(ev);
            break;
        case eng::Phase::Ended:
            // The first tap selects an item; a tap on the selected one opens its large view, after
            // hiding the others so that one shows at a time.
            if (n == s.itemSelect_flag) {
                for (int i = 1; i <= item_count; ++i) itemView[i]->visible = false;
                itemView[n]->visible = true;
            } else if (item_notuse[n] != 0 && item_notuse[n] == settledForm(s.chara_flag)) {
                // item_notuse holds the form that may not select the item, 0 meaning no limit. The
                // branch above comes first, so an item already selected can still be viewed in
                // that form.
                wordOpen(game.getString("item_notuse"), 1);
            } else {
                deselect();
                s.itemSelect_flag = n;
                itemSelect[n]->visible = true;
                selectItem_bg->x = item[n]->x;
                selectItem_bg->visible = true;
            }
            break;
        case eng::Phase::Cancelled:
            break;
    }
    return true;
}

bool Overlay::item_combine(eng::TouchEvent& ev, int v) {
    if (ev.phase != eng::Phase::Ended) return true;
    const int sel = game.state.itemSelect_flag;
    for (const Combination& c : kCombinations) {
        // Each item must be in its own role: 37 used on a shown 4 makes 38, while 4 used on a
        // shown 37 does not.
        if (c.shown != v || c.selected != sel) continue;
        // The ingredients go first: getItem lays the bag out again and must find them no longer
        // held.
        lostItem(c.shown, 2);
        if (c.uses_selected) lostItem(c.selected, 2);
        getItem(c.result);
        wordOpen(game.getString(keyOf("get_item_", c.result)), 1);
        return true;
    }
    if (v == 39) {
        game.engine.alerts.show(
            "", game.getString("item_39"), {game.getString("OK"), game.getString("Cancel")},
            [this](const eng::AlertResult& r) {
                if (!r.dismissed && r.index == 1) poemStart();
            },
            game.frame_owner);
        return true;
    }
    wordOpen(game.getString(keyOf("item_", v)), 1);
    return true;
}

void Overlay::getItem(int n, bool write) {
    GameState& s = game.state;
    if (!validItem(n)) return;
    game.playSounds(getSE, "SE");
    // The old marker is hidden before itemSelect_flag is overwritten, or it would stay visible
    // beside the new one.
    if (validItem(s.itemSelect_flag)) itemSelect[s.itemSelect_flag]->visible = false;
    s.item_flag[n] = 1;
    s.itemSelect_flag = n;
    mask_flag = "item";
    maskTrue(0, 0, 0, 0.8);
    itemMenuOpenClose(true);
    // This must follow the layout, since itemMenuOpenClose hides every large view.
    itemView[n]->visible = true;
    itemSelect[n]->visible = true;
    if (write) game.store->saveItemState(n);
}

// The given state goes into item_flag and is saved. The bag counts only 1 as held, so 2 keeps the
// item out of the next layout; the other icons hold their places until itemMenuOpenClose runs.
void Overlay::lostItem(int n, int state) {
    GameState& s = game.state;
    if (!validItem(n)) return;
    if (n == s.itemSelect_flag) {
        itemView[n]->visible = false;
        itemSelect[n]->visible = false;
        s.itemSelect_flag = 0;
    }
    item[n]->visible = false;
    s.item_flag[n] = state;
    game.store->saveItemState(n);
}

// ---- the poem ---------------------------------------------------------------------------

bool Overlay::poemRunning() const { return game.engine.tweens.running(poem_move); }

void Overlay::poemStart() {
    poem->setText(game.getString("poem"));
    poem->y = eng::Engine::kHeight;
    poem->visible = true;
    poem_bg->visible = true;
    poem_move =
        game.engine.tweens.to(poem, eng::TweenTo{.y = -300}, 34000, 1000, [this] { poemEnd(); });
    // Kept so that poemEnd can start the track again; 0 means there is none to resume.
    poem_music = game.sound.now_BGM;
    if (poem_music != 0) game.stopSounds(poem_music, "BGM");
    game.playSounds(poemBGM, "BGM", -1);
}

void Overlay::poemEnd() {
    poem->visible = false;
    poem_bg->visible = false;
    poem_move = {};
    game.stopSounds(poemBGM, "BGM");
    if (poem_music != 0) game.playSounds(poem_music, "BGM", -1);
    poem_music = 0;
    wordOpen(game.getString("word_poem"), 1);
}

void Overlay::poemStop() {
    // Ended without its closing line or the music it would resume: a game over took over.
    game.engine.tweens.cancel(poem_move);
    poem_move = {};
    poem->visible = false;
    poem_bg->visible = false;
    poem_music = 0;
}

bool Overlay::poemTouch(eng::TouchEvent& ev) {
    // A finger on the poem pauses its scroll where it is, and lifting it lets the scroll go on.
    if (ev.phase == eng::Phase::Began)
        game.engine.tweens.pause(poem_move);
    else if (ev.phase == eng::Phase::Ended)
        game.engine.tweens.resume(poem_move);
    return true;
}

// ---- item help --------------------------------------------------------------------------

bool Overlay::howtoToggle(eng::Phase phase) {
    if (phase != eng::Phase::Ended) return true;
    int& page = game.state.howto_item_flag;
    if (page == 0) {
        page = 1;
        howto_item[1]->visible = true;
        howto_item_leftBtn->visible = howto_item_rightBtn->visible = true;
    } else {
        if (page >= 1 && page <= 3) howto_item[page]->visible = false;
        page = 0;
        howto_item_leftBtn->visible = howto_item_rightBtn->visible = false;
    }
    return true;
}

// Steps by id and wraps within pages 1 to 3: from page 3 a step of 1 gives 4, which becomes 1;
// from page 1 a step of -1 gives 0, which becomes 3.
void Overlay::howto_item_page(int id) {
    int& page = game.state.howto_item_flag;
    if (page >= 1 && page <= 3) howto_item[page]->visible = false;
    page += id;
    if (page < 1) page = 3;
    if (page > 3) page = 1;
    howto_item[page]->visible = true;
}

}  // namespace ostrel
