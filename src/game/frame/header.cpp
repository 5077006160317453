// Header, character, view buttons and the form change.
#include "game/frame/overlay.h"
#include "game/game.h"

namespace ostrel {

namespace {
bool hallFloorDark(const GameState& s) {
    return decltype(s.brifhtLevel_hall)::contains(s.floor_flag) &&
           s.brifhtLevel_hall[s.floor_flag] == 0;
}

// The light of the room, or -1 outside the rooms (the hall has no room light).
int roomLight(const GameState& s) {
    return RoomTable::contains(s.stage) ? s.brifhtLevel_stage[s.stage] : -1;
}

struct Refusal {
    bool (*applies)(const GameState&);
    const char* line;
};

// Searched in order; the first that applies refuses the change.
const Refusal kRefusals[] = {
    {[](const GameState& s) {
         return s.chara_flag == 2 && s.now_scene_ID == "hall" && hallFloorDark(s);
     },
     "word_danger_ghost_2"},
    {[](const GameState& s) { return s.chara_flag == 2 && roomLight(s) == 0; },
     "word_danger_ghost_2"},
    {[](const GameState& s) { return s.chara_flag == 1 && roomLight(s) == 2; },
     "word_danger_light_2"},
};
}  // namespace

void Overlay::visible_header(bool v) {
    const GameState& s = game.state;
    header_bg->visible = v;
    for (auto& n : stage_name) n->visible = false;
    if (s.stage >= 0 && s.stage <= stage_count) stage_name[s.stage]->visible = v;
    for (auto& c : candle) c->visible = false;
    int level = -1;
    if (s.stage == 0)
        level = decltype(s.brifhtLevel_hall)::contains(s.floor_flag)
                    ? s.brifhtLevel_hall[s.floor_flag]
                    : -1;
    else
        level = roomLight(s);
    if (level >= 0 && level <= 2) candle[level]->visible = v;
    const std::pair<eng::Button*, int> buttons[] = {
        {notebookBtn.get(), 1}, {keyBtn.get(), 3}, {transBtn.get(), 4}};
    for (auto [b, from] : buttons) {
        if (!v)
            b->visible = false;
        else if (s.game_step >= from)
            b->visible = true;
    }
}

void Overlay::visible_chara(bool v) {
    chara->pause();
    chara->setSequence(std::to_string(game.state.chara_flag));
    chara->play();
    chara->visible = v;
    chara_object->visible = v;
}

void Overlay::visible_itemBtn(bool v) {
    itemBtn->visible = v;
    const int sel = game.state.itemSelect_flag;
    if (sel >= 1 && sel <= item_count) itemSelect[sel]->visible = v;
}

void Overlay::visible_leftBtn_rightBtn(bool left, bool right) {
    leftBtn->visible = left;
    rightBtn->visible = right;
}

void Overlay::leftBtnEvent() { turnView(-1); }

void Overlay::rightBtnEvent() { turnView(+1); }

void Overlay::turnView(int dir) {
    const GameState& s = game.state;
    // A change of view is running: the view it lands in decides what comes next.
    if (game.engine.scenes.transitioning() || game.engine.scenes.changing()) return;
    // A view that turns in its own way answers the buttons itself.
    if (game.askView(Answer::Turn, "", dir)) return;
    if (!RoomTable::contains(s.stage)) return;
    const int last = view_count[s.stage];
    int target = 0;
    if (dir < 0)
        target = s.view > 1 ? s.view - 1 : last;
    else
        target = s.view < last ? s.view + 1 : 1;
    // The previous view comes in from the left, the next from the right.
    game.changeScene("stage" + std::to_string(s.stage) + ".view" + std::to_string(target),
                     dir < 0 ? eng::Effect::SlideRight : eng::Effect::SlideLeft, 500,
                     {{"old_scene_ID", s.now_scene_ID}});
}

void Overlay::deselect() {
    int& sel = game.state.itemSelect_flag;
    if (sel >= 1 && sel <= item_count) itemSelect[sel]->visible = false;
    sel = 0;
}

void Overlay::transform() {
    GameState& s = game.state;
    // A view may take the button for an event of its own.
    if (game.askView(Answer::FormButton)) return;
    if (s.game_step >= 5) {
        const char* refusal = nullptr;
        for (const Refusal& r : kRefusals)
            if (r.applies(s)) {
                refusal = r.line;
                break;
            }
        if (!refusal && game.rooms.rules(s.stage).refuseFormChange)
            refusal = game.rooms.rules(s.stage).refuseFormChange(s);
        if (refusal) {
            wordOpen(game.getString(refusal), 1);
            return;
        }
        deselect();
        if (s.chara_flag == 1)
            s.chara_flag = 4;
        else if (s.chara_flag == 2)
            s.chara_flag = 3;
        game.playSounds(getSE, "SE");
        visible_chara(true);
    }
}

void Overlay::transformEnd() {
    GameState& s = game.state;
    // A view may take the end of a change for an event of its own.
    if (game.askView(Answer::FormChanged)) return;
    // A change that ends while the hint viewer shows is saved as usual, but says nothing: the
    // line would lie over the viewer's close strip.
    const bool quiet = game.engine.scenes.current() == "hint";
    if (s.chara_flag == 3) {
        s.chara_flag = 1;
        if (!quiet) wordOpen(game.getString("word_trans_1"), 1);
        game.store->SAVE_EVENT({SavePart::RoomAndForm});
    } else if (s.chara_flag == 4) {
        s.chara_flag = 2;
        const RoomRules& r = game.rooms.rules(s.stage);
        if (!quiet) wordOpen(game.getString(r.form2_line), r.form2_pos);
        game.store->SAVE_EVENT({SavePart::RoomAndForm});
    }
}

bool Overlay::charaTouch(eng::TouchEvent& ev) {
    const GameState& s = game.state;
    if (ev.phase == eng::Phase::Ended && game.rooms.rules(s.stage).chara_talks) {
        const int r = game.engine.random(1, s.game_step < 2 ? 3 : 8);
        wordOpen(game.getString(keyOf("word_touch_", r)), 1);
    }
    return true;
}

}  // namespace ostrel
