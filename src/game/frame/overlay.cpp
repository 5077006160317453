// Building the overlay, the message window, the mask, their follow-up tables and the how-to
// chain. All objects are built here, in stacking order, so the order reads top to bottom.
#include "game/frame/overlay.h"

#include "game/game.h"

namespace ostrel {

namespace {

// Builds the parts of the overlay once, hidden, in one engine layer, and wires their touches to
// Overlay methods that later show, hide or retext them. A closed message line or mask hands its
// key to followUp, which looks for a row in a static table and also asks the room registry. Some
// rows open the next line with a new key, which is how the how-to chain moves on. word_flag,
// mask_flag and game_step carry the chain between touches, so a key has to be set before its line
// or mask is closed.
constexpr double W = eng::Engine::kWidth, H = eng::Engine::kHeight;

// A picture whose point (ax, ay) of its own box (0..1) lies at (px, py); hidden.
std::shared_ptr<eng::Image> picture(eng::Group& layer, const std::string& path, double w, double h,
                                    double ax, double ay, double px, double py) {
    auto i = eng::newImage(&layer, path, w, h);
    i->anchor_x = ax;
    i->anchor_y = ay;
    i->x = px;
    i->y = py;
    i->visible = false;
    i->name = path;
    return i;
}

// The shared last step of the button helpers: cx and cy are the button's centre, and it stays
// hidden until a method shows it.
std::shared_ptr<eng::Button> placeButton(Game& g, eng::Group& layer, const eng::ButtonSpec& s,
                                         double cx, double cy) {
    auto b = eng::Button::make(g.engine, &layer, s, cx, cy);
    b->visible = false;
    return b;
}

std::shared_ptr<eng::Button> button(Game& g, eng::Group& layer, const std::string& normal,
                                    const std::string& pressed, double w, double h, double cx,
                                    double cy, const std::string& id) {
    return placeButton(g, layer, eng::ButtonSpec::picture(normal, pressed, w, h, id), cx, cy);
}

// A button with a black label in the notebook's font.
std::shared_ptr<eng::Button> noteButton(Game& g, eng::Group& layer, const std::string& normal,
                                        const std::string& pressed, double w, double h, double cx,
                                        double cy, const std::string& id, double size) {
    eng::ButtonSpec s = eng::ButtonSpec::picture(normal, pressed, w, h, id);
    s.label = " ";
    s.font = NOTE_FONT;
    s.font_size = size;
    // Both states are black, so a press shows in the picture alone and not in the label.
    s.label_color = s.label_pressed = {0, 0, 0, 1};
    return placeButton(g, layer, s, cx, cy);
}

// Anchored at its top left corner, so x and y are an edge and not the centre. Also used for touch
// areas, which is why callers change alpha or anchor afterwards.
std::shared_ptr<eng::Rect> blackRect(eng::Group& layer, double x, double y, double w, double h) {
    auto r = eng::newRect(&layer, x, y, w, h);
    r->anchor_x = r->anchor_y = 0;
    r->fill = {0, 0, 0, 1};
    r->visible = false;
    return r;
}

std::shared_ptr<eng::Text> text(eng::Group& layer, const std::string& t, double x, double y,
                                double w, double h, const std::string& font, double size) {
    auto o = eng::newText(&layer, t, x, y, w, h, font, size);
    o->anchor_x = o->anchor_y = 0;
    o->visible = false;
    return o;
}

}  // namespace

const FollowUpRow* findFollowUp(const std::vector<FollowUpRow>& table, const std::string& key,
                                const Overlay& o) {
    // Order decides between rows with the same key: a row with a condition must stand before its
    // unconditional fallback, or it is never reached. With game_step 2, "get_key" gives the row
    // that runs getKey; with 3 it falls through to the row without an action.
    for (const FollowUpRow& r : table)
        if (r.key == key && (!r.when || r.when(o))) return &r;
    // Null means that no row fits, which followUp treats differently from a row whose action is
    // null.
    return nullptr;
}

// ---- the tables -------------------------------------------------------------------------

// The frame's own follow-ups. A key no row names is a room's (see followUp); a row with no
// action ends a chain there.
const std::vector<FollowUpRow>& Overlay::wordFollowUp() {
    // Static, so the row pointers that findFollowUp returns stay valid after the call. The chain
    // runs get_notebook, howto_notebook, howto_brifhtLevel, and there ends; get_key leads to
    // howto_key, which also ends.
    static const std::vector<FollowUpRow> t = {
        {"get_notebook", "howtoStep", nullptr, [](Overlay& o) { o.howtoNotebook(); }},
        {"howto_notebook", "howtoStep", nullptr, [](Overlay& o) { o.howtoBrifhtLevel(); }},
        {"howto_brifhtLevel", "howtoEnd", nullptr, nullptr},
        {"get_key", "howtoStep", [](const Overlay& o) { return o.game.state.game_step < 3; },
         [](Overlay& o) { o.getKey(); }},
        {"get_key", "howtoEnd", nullptr, nullptr},
        {"howto_key", "howtoEnd", nullptr, nullptr},
    };
    return t;
}

const std::vector<FollowUpRow>& Overlay::maskFollowUp() {
    // These keys are the same strings as the ids of the three menu buttons built in buildHeader.
    // An empty mask key matches no row here.
    static const std::vector<FollowUpRow> t = {
        {"notebook", "menuClose", nullptr, [](Overlay& o) { o.notebookOpenClose(false); }},
        {"key", "menuClose", nullptr, [](Overlay& o) { o.keyMenuOpenClose(false); }},
        {"item", "menuClose", nullptr, [](Overlay& o) { o.itemMenuOpenClose(false); }},
    };
    return t;
}

// ---- building ---------------------------------------------------------------------------

Overlay::Overlay(Game& g) : game(g) {
    // The parts must exist before showHintRefusal runs, because it changes the look of the Hint
    // bookmark.
    build();
    game.timed_event_running.on_change = [this] { showHintRefusal(); };
    // on_change tells only of later changes, so the look for the present value is set once by
    // hand.
    showHintRefusal();
}

Overlay::~Overlay() {
    // The handler holds this object's address; left in place, a later change of the mark would
    // call into a destroyed overlay.
    game.timed_event_running.on_change = nullptr;
    if (poem_move) game.engine.tweens.cancel(poem_move);
    // The layer belongs to the engine and outlives the overlay, and the handlers of these objects
    // capture this, so they are taken out of it.
    for (auto& o : owned_) o->removeSelf();
}

void Overlay::build() {
    eng::Group& layer = game.engine.overlayLayer();
    // Marks where the overlay's own objects begin, so that what the layer held before is not
    // removed with them. With 3 children already there, collecting starts at index 3. Only direct
    // children are collected; the bag's icons go with the scroll view that contains them.
    const std::size_t first = layer.numChildren();
    buildHeader(layer);         // layers 1 and 2
    buildNotebook(layer);       // layer 3 (with the mask)
    buildItemBag(layer);        // layer 4
    buildItemHelp(layer);       // layer 5
    buildMessageWindow(layer);  // layer 6
    buildPoem(layer);           // layer 7
    for (std::size_t i = first; i < layer.numChildren(); ++i) owned_.push_back(layer.children()[i]);
}

void Overlay::buildHeader(eng::Group& layer) {
    const std::string& lang = game.state.langSetting;
    header_bg = blackRect(layer, 0, 0, W, 90);
    header_bg->name = "header_bg";
    // Swallows touches on the header strip so that they do not reach the scene below.
    header_bg->on_touch = &Overlay::returnTrue;
    // Slot 0 is used here, unlike in most numbered families, so stage_count may be 17 at most for
    // the array of 18. The language follows the number without an underscore: "ja" and 3 give
    // stage_name_3ja.png.
    for (int n = 0; n <= stage_count; ++n)
        stage_name[n] =
            picture(layer, "img/titlebar/stage_name_" + std::to_string(n) + lang + ".png", 180, 30,
                    1, 1, 300, 90);
    for (int l = 0; l <= 2; ++l)
        candle[l] = picture(layer, "img/titlebar/candle_" + std::to_string(l) + ".png", 20, 30, 1,
                            1, 320, 88);
    // One handler serves the notebook, key and item buttons; the button's id tells menuBtnEvent
    // which was pressed, so the ids must not change on their own.
    auto menu = [this](eng::Button& b) { menuBtnEvent(b.id); };
    // Positions are written as left edge plus half the width and bottom edge minus half the
    // height: 5 + 15 and 90 - 15 give a box from 5 to 35 across and 60 to 90 down.
    notebookBtn = button(game, layer, "img/btn/menuBtn/notebookBtn_OFF.png",
                         "img/btn/menuBtn/notebookBtn_ON.png", 30, 30, 5 + 15, 90 - 15, "notebook");
    notebookBtn->on_release = menu;
    keyBtn = button(game, layer, "img/item/key.png", "img/btn/menuBtn/keyBtn_ON.png", 30, 30,
                    44 + 15, 90 - 15, "key");
    keyBtn->on_release = menu;
    transBtn = button(game, layer, "img/btn/menuBtn/transBtn_OFF.png",
                      "img/btn/menuBtn/transBtn_ON.png", 30, 30, 85 + 15, 90 - 15, "transBtn");
    transBtn->on_release = [this](eng::Button&) { transform(); };

    // The character's touch area, almost invisible and kept apart from the sprite. Both share the
    // bottom right corner (315, 475), but this covers 60 by 160, while the sprite at half scale is
    // 90 by 165, so its left part takes no touch here.
    chara_object = blackRect(layer, 0, 0, 60, 160);
    chara_object->name = "chara_object";
    chara_object->anchor_x = chara_object->anchor_y = 1;
    chara_object->x = 315;
    chara_object->y = 475;
    chara_object->alpha = 0.01;
    chara_object->on_touch = [this](eng::TouchEvent& ev) { return charaTouch(ev); };

    // Made without a parent and inserted below once it is set up; the place of that insert puts it
    // above chara_object and beneath the view buttons.
    chara = eng::newSprite(nullptr, "img/chara/chara_sheet.png", 180, 330, 5, 10);
    chara->name = "chara";
    chara->xscale = chara->yscale = 0.5;
    chara->anchor_x = chara->anchor_y = 1;
    chara->x = 315;
    chara->y = 475;
    chara->sequences["1"] = {{9}, 100, 1};
    chara->sequences["2"] = {{10}, 100, 1};
    // The two long sequences end on the still frames: "3" on 9, the frame of "1", and "4" on 10,
    // the frame of "2". Changing a last frame would make the figure jump when the still sequence
    // follows.
    chara->sequences["3"] = {{8, 7, 6, 5, 4, 3, 2, 1, 9}, 900, 1};
    chara->sequences["4"] = {{1, 2, 3, 4, 5, 6, 7, 8, 10}, 900, 1};
    chara->on_end = [this](eng::Sprite&) { transformEnd(); };
    chara->visible = false;
    layer.insert(chara);
    chara->setSequence("1");
    chara->play();

    leftBtn = button(game, layer, "img/btn/leftBtn_OFF.png", "img/btn/leftBtn_ON.png", 70, 60, 35,
                     450, "leftBtn");
    leftBtn->on_release = [this](eng::Button&) { leftBtnEvent(); };
    rightBtn = button(game, layer, "img/btn/rightBtn_OFF.png", "img/btn/rightBtn_ON.png", 70, 60,
                      285, 450, "rightBtn");
    rightBtn->on_release = [this](eng::Button&) { rightBtnEvent(); };
    itemBtn = button(game, layer, "img/item/icon_bg.png", "img/item/icon_bg.png", 120, 60, 160, 445,
                     "item");
    itemBtn->alpha = 0.8;
    itemBtn->on_release = menu;
    // The chosen item's small picture shares the centre of itemBtn and is built after it, so it
    // lies on top of the button.
    for (int n = 1; n <= item_count; ++n)
        itemSelect[n] = picture(layer, "img/item/item_" + std::to_string(n) + ".png", 50, 50, 0.5,
                                0.5, 160, 445);
}

void Overlay::buildNotebook(eng::Group& layer) {
    const bool ja = game.state.langSetting == "ja";
    // Built before the notebook, bag, message window and poem, so it covers the scene and header
    // while those stay above it.
    mask = blackRect(layer, 0, 0, W, H);
    mask->name = "mask";
    mask->on_touch = [this](eng::TouchEvent& ev) { return maskClose(ev); };
    cross = picture(layer, "img/batu.png", 40, 40, 0, 0, 260, 100);
    cross->alpha = 0.8;
    for (int b = 1; b <= 2; ++b) {
        const std::string n = std::to_string(b);
        // The centre 320 - 37.5 puts the 75 wide bookmark between 245 and 320; the first spans 160
        // to 215 down, the second 230 to 285.
        bookmark[b] = noteButton(game, layer, "img/notebook/bookmark_" + n + "_OFF.png",
                                 "img/notebook/bookmark_" + n + "_ON.png", 75, 55, 320 - 37.5,
                                 (b == 1 ? 160 : 230) + 27.5, n, 16);
        bookmark[b]->setLabel(b == 1 ? (ja ? "目次" : "Index") : (ja ? "ヒント" : "Hint"));
        bookmark[b]->on_release = [this, b](eng::Button&) { bookmarkEvent(b); };
    }
    notebook = picture(layer, "img/notebook/notebook.png", 260, 300, 0, 0, 0, 140);
    // Without this a touch on the page would pass to the mask beneath, whose release closes the
    // menu.
    notebook->on_touch = &Overlay::returnTrue;
    for (int n = 1; n <= notebook_count; ++n) {
        // The rows touch without a gap: button 1 is centred at 142 + 30 - 15 = 157 and spans 142
        // to 172, and button 2 starts at 172.
        indexBtn[n] =
            noteButton(game, layer, "img/notebook/indexBtn.png", "img/notebook/indexBtn.png", 200,
                       30, 35 + 100, 142 + 30 * n - 15, "index" + std::to_string(n), 13);
        // Left-aligned: the label's box starts a little inside the button's left edge.
        indexBtn[n]->label->anchor_x = 0;
        // Counted from the button's centre: the box runs from -94 to 94, which leaves 6 free at
        // each side of the 200 wide button.
        indexBtn[n]->label->x = -100 + 6;
        indexBtn[n]->label->box_w = indexBtn[n]->label->width = 188;
        indexBtn[n]->label->align = eng::Align::Left;
        indexBtn[n]->on_release = [this, n](eng::Button&) { indexBtnEvent(n); };
    }
    notebook_content = text(layer, "", 40, 162, 190, 200, NOTE_FONT, SIZE_FONT[2]);
    notebook_content->name = "notebook_content";
    notebook_content->color = {0, 0, 0, 1};
    notebook_title = text(layer, "Alice's memo", 20, 140, 0, 0, NOTE_FONT, SIZE_FONT[3]);
    notebook_title->name = "notebook_title";
    // Overrides the top anchor set by text(), so the title stands on the notebook's upper edge at
    // 140.
    notebook_title->anchor_y = 1;
    // Entry 0 is filler so that k can start at 1. Slots 1 to 3 form the upper row and 4 to 6 the
    // lower; a larger key_count needs more entries here and larger arrays.
    static constexpr double kx[] = {0, 65, 160, 255, 65, 160, 255};
    static constexpr double ky[] = {0, 190, 190, 190, 260, 260, 260};
    for (int k = 1; k <= key_count; ++k) {
        key_bg[k] = picture(layer, "img/item/icon_bg.png", 60, 60, 0.5, 0.5, kx[k], ky[k]);
        key_bg[k]->name = "key_bg" + std::to_string(k);
        key_bg[k]->alpha = 0.5;
        key_bg[k]->on_touch = [this, k](eng::TouchEvent& ev) { return keySlotTouch(ev, k); };
    }
    // A second loop, so that each key is stacked above all the slots. The touch handler sits on
    // the slot, not on the key.
    for (int k = 1; k <= key_count; ++k) {
        key[k] = picture(layer, "img/item/key.png", 60, 60, 0.5, 0.5, kx[k], ky[k]);
        key[k]->name = "key" + std::to_string(k);
    }
}

void Overlay::buildItemBag(eng::Group& layer) {
    selectItemView_bg = picture(layer, "img/item/icon_bg.png", 200, 200, 0.5, 0, 160, 120);
    selectItemView_bg->name = "selectItemView_bg";
    // Opaque: the room must not show through behind the large picture.
    selectItemView_bg->alpha = 1;
    // Returns true in every phase, so a touch on the large frame does not reach the mask and close
    // the bag. The line about an empty bag opens on release.
    selectItemView_bg->on_touch = [this](eng::TouchEvent& ev) {
        if (ev.phase == eng::Phase::Ended && game.state.itemHave_count == 0)
            wordOpen(game.getString("no_item"), 1);
        return true;
    };
    scrollView = eng::ScrollView::make(game.engine, &layer, 0, 340, W, 60);
    scrollView->name = "scrollView";
    scrollView->visible = false;
    eng::Group& content = scrollView->content();
    // Anchored at the right edge: slot 1 spans 10 to 70 and slot 2 spans 80 to 140, which leaves
    // 10 between slots.
    for (int s = 1; s <= item_count; ++s) {
        item_bg[s] = picture(content, "img/item/icon_bg.png", 60, 60, 1, 0, 70 * s, 0);
        item_bg[s]->name = "item_bg" + std::to_string(s);
        item_bg[s]->alpha = 0.5;
    }
    // Built between the slots and the icons, so the selection frame covers a slot but not the item
    // in it.
    selectItem_bg = picture(content, "img/item/icon_bg_select.png", 60, 60, 1, 0, 70, 0);
    // The icons are numbered by item, not by slot, and all start at the place of slot 1.
    for (int n = 1; n <= item_count; ++n) {
        item[n] =
            picture(content, "img/item/item_" + std::to_string(n) + ".png", 60, 60, 1, 0, 70, 0);
        item[n]->name = "item" + std::to_string(n);
        item[n]->on_touch = [this, n](eng::TouchEvent& ev) { return itemSlotTouch(ev, n); };
    }
    for (int n = 1; n <= item_count; ++n) {
        // Added to the layer and not to the scroll content, so the large pictures do not scroll.
        // Centred at (160, 220), each lies inside the frame, which spans 60 to 260 across and 120
        // to 320 down.
        itemView[n] = picture(layer, "img/item/item_" + std::to_string(n) + ".png", 160, 160, 0.5,
                              0.5, 160, 220);
        itemView[n]->name = "itemView" + std::to_string(n);
        itemView[n]->on_touch = [this, n](eng::TouchEvent& ev) { return item_combine(ev, n); };
    }
}

void Overlay::buildItemHelp(eng::Group& layer) {
    for (int p = 1; p <= 3; ++p) {
        howto_item[p] = picture(
            layer,
            "img/howto/howto_item_" + std::to_string(p) + "_" + game.state.langSetting + ".png", W,
            H, 0, 0, 0, 0);
        howto_item[p]->name = "howto_item" + std::to_string(p);
        howto_item[p]->on_touch = [this](eng::TouchEvent& ev) { return howtoToggle(ev.phase); };
    }
    eng::ButtonSpec s = eng::ButtonSpec::picture(
        "img/item/icon_bg.png", "img/item/icon_bg_select.png", 70, 30, "howto_itemBtn");
    s.label = "How To";
    s.font = NAME_FONT.en;
    // Smaller than the 16 points first planned: at 16 the words touch the slot's frame.
    s.font_size = 13;
    howto_itemBtn = placeButton(game, layer, s, 40, 105);
    howto_itemBtn->alpha = 0.6;
    // Uses on_event where the other buttons use on_release, because howtoToggle needs the phase of
    // the touch as well.
    howto_itemBtn->on_event = [this](const eng::ButtonEvent& ev) { howtoToggle(ev.phase); };
    howto_item_leftBtn = button(game, layer, "img/btn/leftBtn_OFF.png", "img/btn/leftBtn_ON.png",
                                40, 40, 100, 395, "howto_item_leftBtn");
    howto_item_leftBtn->on_release = [this](eng::Button&) { howto_item_page(-1); };
    howto_item_rightBtn = button(game, layer, "img/btn/rightBtn_OFF.png", "img/btn/rightBtn_ON.png",
                                 40, 40, 220, 395, "howto_item_rightBtn");
    howto_item_rightBtn->on_release = [this](eng::Button&) { howto_item_page(+1); };
}

void Overlay::buildMessageWindow(eng::Group& layer) {
    for (int p = 1; p <= 2; ++p) {
        // The frames are as large as the screen, so a touch anywhere on it reaches wordClose while
        // a line is open.
        wordSpace[p] = picture(layer, "img/word" + std::to_string(p) + ".png", W, H, 0, 0, 0, 0);
        wordSpace[p]->name = "wordSpace" + std::to_string(p);
        wordSpace[p]->on_touch = [this](eng::TouchEvent& ev) { return wordClose(ev); };
    }
    arrow = picture(layer, "img/arrow.png", 16, 20, 0.5, 0, 0, 0);
    arrow->name = "arrow";
    word = text(layer, game.getString("word0"), 20, 418, 290, 54, "", SIZE_FONT[1]);
    word->name = "word";
}

void Overlay::buildPoem(eng::Group& layer) {
    poem_bg = blackRect(layer, 0, 0, W, H);
    poem_bg->name = "poem_bg";
    // Dark enough that the bag beneath does not show through the scrolling text.
    poem_bg->alpha = 0.9;
    poem_bg->on_touch = [this](eng::TouchEvent& ev) { return poemTouch(ev); };
    // Starts with its top at H, just below the screen, so none of it shows before it is moved up.
    poem = text(layer, game.getString("poem"), 10, H, 310, 500, NOTE_FONT, SIZE_FONT[1]);
    poem->name = "poem";
}

// ---- message window ---------------------------------------------------------------------

void Overlay::wordOpen(const std::string& t, int position) {
    // Any other position is ignored before anything changes. word_flag is not touched here: a
    // caller who wants a follow-up sets it first.
    if (position != 1 && position != 2) return;
    word->y = position == 1 ? 418 : 112;
    wordSpace[position]->visible = true;
    word->setText(t);
    word->visible = true;
    game.engine.trace("line " + std::to_string(position) + " " + t);
}

bool Overlay::wordClose(eng::TouchEvent& ev) {
    // A line closes only on a release whose press also began on it. Without word_began, lifting a
    // finger that was already down when the line opened would close it unread.
    if (ev.phase == eng::Phase::Began) {
        word_began = 1;
    } else if (ev.phase == eng::Phase::Ended && word_began == 1) {
        if (ev.target) ev.target->visible = false;
        word->visible = false;
        word_began = 0;
        const std::string flag = word_flag;
        // Cleared first: the action may set the next key and open the next line at once.
        word_flag.clear();
        followUp(Answer::Line, flag);
    }
    return true;
}

void Overlay::wordClear() {
    word_flag.clear();
    wordSpace[1]->visible = wordSpace[2]->visible = false;
    word->visible = false;
    // Forgets a half-finished press, so that its release cannot close the next line.
    word_began = 0;
}

void Overlay::closeAll() {
    wordClear();
    arrow->visible = false;
    closeMenus();
    poemStop();
}

void Overlay::closeMenus() {
    // Emptied directly and not through maskClose, so no follow-up runs.
    mask_flag.clear();
    mask->visible = false;
    cross->visible = false;
    // Entry 0 of these arrays is never built, hence the null test; the counted loops start at 1
    // instead.
    for (auto& b : bookmark)
        if (b) b->visible = false;
    notebook->visible = false;
    for (auto& b : indexBtn)
        if (b) b->visible = false;
    notebook_content->visible = false;
    notebook_title->visible = false;
    for (int k = 1; k <= key_count; ++k) key_bg[k]->visible = key[k]->visible = false;
    selectItemView_bg->visible = false;
    scrollView->visible = false;
    selectItem_bg->visible = false;
    for (int n = 1; n <= item_count; ++n) itemView[n]->visible = false;
    for (auto& p : howto_item)
        if (p) p->visible = false;
    howto_itemBtn->visible = howto_item_leftBtn->visible = howto_item_rightBtn->visible = false;
    game.state.howto_item_flag = 0;
}

// ---- mask -------------------------------------------------------------------------------

void Overlay::maskTrue(double r, double g, double b, double alpha) {
    // The fill stays opaque, so alpha below alone decides how much shows through.
    mask->fill = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1};
    mask->alpha = alpha;
    mask->visible = true;
    // What the mask now covers takes no more of a touch held on it: a header button held by
    // one finger while another opens a menu must not open a second one when it is let go.
    game.engine.cancelTouchesBeneath(*mask);
}

bool Overlay::maskClose(eng::TouchEvent& ev) {
    if (ev.phase == eng::Phase::Ended) {
        // The key is cleared after the action here, the reverse of wordClose, so a mask key set
        // during the follow-up does not last.
        followUp(Answer::Mask, mask_flag);
        mask_flag.clear();
    }
    return true;
}

// ---- follow-ups -------------------------------------------------------------------------

void Overlay::followUp(Answer kind, const std::string flag) {
    // flag is a copy, and it has to be: a row's action may clear mask_flag, while the rooms are
    // still asked with the same key afterwards.
    const FollowUpRow* row =
        findFollowUp(kind == Answer::Line ? wordFollowUp() : maskFollowUp(), flag, *this);
    // Asked before the row runs: the row may change what is on screen.
    const eng::OwnerId view = game.onScreen();
    if (row && row->run) row->run(*this);
    // The view on screen may add to the frame's row; a room's own key is answered by the view
    // on screen, or else by the view that registered it last.
    const bool room =
        game.rooms.run(view, kind, flag) || (!row && game.rooms.runLatest(kind, flag));
    if (room || (row && row->run)) return;
    if (kind == Answer::Mask && flag.empty()) return;  // the mask with no key only swallows
    // Nothing follows: the pointer arrow has done its work.
    arrow->visible = false;
    // A row without an action is a proper end and gives no message, and neither does an empty key.
    if (!row && !flag.empty()) game.console("no room has registered " + flag);
}

void Overlay::notebookFirstClose() {
    // Cleared here so that backFromHint does not start the chain a second time.
    first_close_pending = false;
    word_flag = "get_notebook";
    wordOpen(game.getString("word_stage1_10"), 1);
}

void Overlay::backFromHint() {
    // howtoNotebook sets game_step to 1, so a chain already past that point is not started again.
    // The mark is dropped in either case.
    if (first_close_pending && game.state.game_step == 0) notebookFirstClose();
    first_close_pending = false;
}

void Overlay::howtoNotebook() {
    GameState& s = game.state;
    game.playSounds(getSE, "SE");
    s.game_step = 1;
    visible_header(true);
    word_flag = "howto_notebook";
    wordOpen(game.getString("word_howto_notebook"), 2);
    // The arrow's top centre goes to (20, 90), the middle of the notebook button's lower edge.
    arrow->x = 20;
    arrow->y = 90;
    arrow->visible = true;
    game.store->SAVE_EVENT({SavePart::Notebook, SavePart::HallLightsAndStory});
}

void Overlay::howtoBrifhtLevel() {
    game.playSounds(getSE, "SE");
    word_flag = "howto_brifhtLevel";
    wordOpen(game.getString("word_howto_brifhtLevel"), 2);
    // The arrow is still visible from howtoNotebook, because followUp hides it only when nothing
    // follows, so just its place changes.
    arrow->x = W - 10;
    arrow->y = 90;
}

void Overlay::getKey() {
    game.playSounds(getSE, "SE");
    // From 3 on, the conditional "get_key" row no longer holds, so later keys do not repeat this
    // step.
    game.state.game_step = 3;
    visible_header(true);
    word_flag = "howto_key";
    wordOpen(game.getString("word_howto_key"), 2);
    arrow->x = 55;
    arrow->y = 90;
    arrow->visible = true;
    game.store->SAVE_EVENT({SavePart::HallLightsAndStory});
}

}  // namespace ostrel
