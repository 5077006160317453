// The notebook, the key ring and the menu buttons of the header and the item button.
#include "game/frame/overlay.h"
#include "game/game.h"

namespace ostrel {

void Overlay::menuBtnEvent(const std::string& id) {
    if (id != "notebook" && id != "key" && id != "item") {
        mask_flag.clear();
        return;
    }
    mask_flag = id;
    maskTrue(0, 0, 0, 0.8);
    if (id == "notebook")
        notebookOpenClose(true);
    else if (id == "key")
        keyMenuOpenClose(true);
    else
        itemMenuOpenClose(true);
}

std::string Overlay::indexLabel(int n) const {
    if (game.state.notebook_flag[n] == 1) return game.getString(keyOf("notebook_index_", n));
    return game.getString("notebook_index_0") + std::to_string(n) + ": ???";
}

void Overlay::notebookOpenClose(bool open) {
    game.playSounds(paperSE, "SE");
    for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{
             mask.get(), cross.get(), notebook.get(), bookmark[1].get(), bookmark[2].get()})
        o->visible = open;
    for (int n = 1; n <= notebook_count; ++n) {
        indexBtn[n]->setLabel(indexLabel(n));
        indexBtn[n]->x = 35 + 100;
        indexBtn[n]->y = 142 + 30 * n - 15;
        indexBtn[n]->visible = open;
    }
    notebook_content->visible = false;
    notebook_title->visible = open;
    if (open) return;
    if (first_close_pending) return;
    if (game.state.game_step == 0) notebookFirstClose();
}

void Overlay::getNotebook(int n) {
    if (!decltype(game.state.notebook_flag)::contains(n)) return;
    game.playSounds(getSE, "SE");
    mask_flag = "notebook";
    game.state.notebook_flag[n] = 1;
    maskTrue(0, 0, 0, 0.8);
    notebookOpenClose(true);
    for (int i = 1; i <= notebook_count; ++i) indexBtn[i]->visible = false;
    notebook_content->setText(game.strings.getFormatted(keyOf("notebook_content_", n)));
    notebook_content->visible = true;
    game.store->saveMemoFiled(n);
}

void Overlay::indexBtnEvent(int n) {
    if (game.state.notebook_flag[n] != 1) {
        wordOpen(game.getString("no_notebook"), 1);
        return;
    }
    game.playSounds(paperSE, "SE");
    for (int i = 1; i <= notebook_count; ++i) indexBtn[i]->visible = false;
    notebook_content->setText(game.strings.getFormatted(keyOf("notebook_content_", n)));
    notebook_content->visible = true;
}

void Overlay::bookmarkEvent(int id) {
    // Only the notebook opened from the header or by a memo pick-up; not during the drug event.
    if (mask_flag != "notebook") return;
    if (id == 1) {
        game.playSounds(paperSE, "SE");
        notebook_content->visible = false;
        for (int i = 1; i <= notebook_count; ++i) indexBtn[i]->visible = true;
        return;
    }
    // Leaving for the hints would cut a timed event off.
    if (game.timed_event_running) return;
    mask_flag.clear();
    game.hintChoice(
        [this] {
            // The first notebook's how-to chain waits for the way back into the room: over the
            // hint viewer it would cover the viewer's close strip.
            if (game.state.game_step == 0) first_close_pending = true;
            notebookOpenClose(false);
            // A finger held on another menu's button may have opened that menu too: nothing of
            // the overlay stays over the viewer.
            closeMenus();
            visible_header(false);
            visible_chara(false);
            visible_itemBtn(false);
            visible_leftBtn_rightBtn(false, false);
        },
        [this](const eng::AlertResult& r) {
            if (r.dismissed || (r.index != 1 && r.index != 2)) mask_flag = "notebook";
        },
        game.frame_owner);
}

void Overlay::showHintRefusal() {
    // The Hint bookmark refuses while a timed event runs: dimmed, so that it does not read as
    // a dead button.
    bookmark[2]->alpha = game.timed_event_running ? kRefusedAlpha : 1.0;
}

void Overlay::keyMenuOpenClose(bool open) {
    mask->visible = open;
    cross->visible = open;
    for (int k = 1; k <= key_count; ++k) {
        key_bg[k]->visible = open;
        key[k]->visible = open && game.state.key_flag[k] == 1;
    }
}

bool Overlay::keySlotTouch(eng::TouchEvent& ev, int k) {
    if (ev.phase == eng::Phase::Ended) {
        if (game.state.key_flag[k] == 1)
            wordOpen(game.getString(keyOf("key_", k)), 1);
        else
            wordOpen(game.getString("no_key"), 1);
    }
    return true;
}

}  // namespace ostrel
