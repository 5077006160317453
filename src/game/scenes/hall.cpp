#include "game/scenes/hall.h"

#include <optional>

#include "engine/text_layout.h"

namespace ostrel {

namespace {

// Room 8 is entered only by its secret passage: its button answers with a line.
constexpr int kSecretRoom = 8;

constexpr double kMapAlpha = 0.6, kRoomBtnAlpha = 0.6, kToggleAlpha = 0.8,
                 kToggleMinimisedAlpha = 0.6;
constexpr double kMaskFadeMs = 1000;
constexpr double kDoorSize = 20;
// The bat: its size, and the point of it (a fraction of each side) on the button's corner.
constexpr double kBatW = 25, kBatH = 15, kBatAnchor = 0.3;
// What the bat and the door icon draw of their pictures (left, top, right, bottom).
constexpr std::array<double, 4> kBatDrawn{0.6, 1.5, 24.4, 12.4}, kDoorDrawn{3.5, 1.5, 16.5, 19.5};
// The label keeps this far from the button's edge and from the door icon.
constexpr double kLabelInset = 1, kDoorGap = 1.5;
// Sizes are tried in these steps: upright, then turned (in a button taller than wide), never
// below what a player can read.
constexpr double kSizeStep = 0.5, kSmallestSize = eng::kMinReadableSize;

std::string num(int n) { return std::to_string(n); }
// Keys built from a family name and a number.
std::string stageNameKey(int room) { return "stage_name_" + num(room); }
std::string secretRoomLine(int visited) { return "word_secretRoom_" + num(visited); }

}  // namespace

Hall::LabelPlace Hall::labelPlace(int room, bool ja, const std::string& text, eng::Renderer& r) {
    const HallPlace& at = roomFacts(room).hall;
    double l = at.left + kLabelInset, t = at.top + kLabelInset;
    double rgt = at.left + at.w - kLabelInset, b = at.top + at.h - kLabelInset;
    // The door icon takes a side of the box (whichever cut leaves the larger box), unless it
    // stands on another floor.
    if (at.door_floor == 0) {
        const double dl = at.door_x - kDoorSize / 2 - kDoorGap,
                     dr = at.door_x + kDoorSize / 2 + kDoorGap;
        const double dt = at.door_y - kDoorSize / 2 - kDoorGap,
                     db = at.door_y + kDoorSize / 2 + kDoorGap;
        if (dl < rgt && dr > l && dt < b && db > t) {
            const double cx = at.left + at.w / 2, cy = at.top + at.h / 2;
            double hl = l, hr = rgt, vt = t, vb = b;
            if (at.door_x >= cx)
                hr = std::min(rgt, dl);
            else
                hl = std::max(l, dr);
            if (at.door_y >= cy)
                vb = std::min(b, dt);
            else
                vt = std::max(t, db);
            if ((hr - hl) * (b - t) >= (rgt - l) * (vb - vt))
                l = hl, rgt = hr;
            else
                t = vt, b = vb;
        }
    }
    LabelPlace p;
    // The text's extent at a size, or nothing when it does not fit a box of w by h.
    auto inked = [&](double w, double h, double size) -> std::optional<std::pair<double, double>> {
        auto lines = eng::layoutText(
            text, w, [&](const std::string& s) { return r.measureText("", size, s); });
        const double ink_h = static_cast<double>(lines.size()) * r.lineHeight("", size);
        if (ink_h > h) return std::nullopt;
        double ink_w = 0;
        for (const auto& ln : lines) ink_w = std::max(ink_w, r.measureText("", size, ln));
        if (ink_w > w) return std::nullopt;
        return std::pair{ink_w, ink_h};
    };
    // The bat on the button's top-left corner, and the gap the text keeps from it: an unvisited
    // room's name must read while its bat shows.
    const std::array<double, 4> bat = footprint(room).bat;
    const double bat_r = bat[2] + kDoorGap, bat_b = bat[3] + kDoorGap;
    const double usual = ja ? 12 : 10;
    // Upright, the text centred in one of the boxes: the whole one, or the part below or right of
    // the bat, whichever first holds it clear of the bat at the largest size.
    const std::array<std::array<double, 4>, 3> boxes{
        {{l, t, rgt, b}, {l, std::max(t, bat_b), rgt, b}, {std::max(l, bat_r), t, rgt, b}}};
    auto upright = [&](bool clear_of_bat) {
        for (double size = usual; size >= kSmallestSize - 1e-9; size -= kSizeStep)
            for (const auto& [bl, bt, br, bb] : boxes) {
                const auto ink = inked(br - bl, bb - bt, size);
                if (!ink) continue;
                const double cx = (bl + br) / 2, cy = (bt + bb) / 2;
                if (clear_of_bat && cx - ink->first / 2 < bat_r && cy - ink->second / 2 < bat_b)
                    continue;
                p.cx = cx, p.cy = cy, p.w = br - bl, p.h = bb - bt, p.size = size;
                return true;
            }
        return false;
    };
    if (upright(true)) return p;
    // A turned label runs the button's length, into the bat on its top-left corner: it starts
    // below the bat.
    if (b - t > rgt - l)
        for (double size = usual; size >= kSmallestSize - 1e-9; size -= kSizeStep) {
            const double bt = std::max(t, bat_b);
            if (!inked(b - bt, rgt - l, size)) continue;
            p.cx = (l + rgt) / 2, p.cy = (bt + b) / 2;
            p.w = b - bt, p.h = rgt - l, p.size = size, p.rotation = -90;
            return p;
        }
    // Room 1's bat never shows: the opening enters it before the hall is ever seen.
    if (upright(false)) return p;
    p.cx = (l + rgt) / 2, p.cy = (t + b) / 2;  // nothing fits: the smallest, upright
    p.w = rgt - l, p.h = b - t, p.size = kSmallestSize;
    return p;
}

Hall::Footprint Hall::footprint(int room) {
    const HallPlace& at = roomFacts(room).hall;
    auto drawn = [](double x, double y, const std::array<double, 4>& d) {
        return std::array<double, 4>{x + d[0], y + d[1], x + d[2], y + d[3]};
    };
    return {{at.left, at.top, at.left + at.w, at.top + at.h},
            drawn(at.left - kBatW * kBatAnchor, at.top - kBatH * kBatAnchor, kBatDrawn),
            drawn(at.door_x - kDoorSize / 2, at.door_y - kDoorSize / 2, kDoorDrawn)};
}

int Hall::floorOf(int room) { return RoomTable::contains(room) ? roomFacts(room).floor : 1; }

int Hall::keyOf(int room) { return RoomTable::contains(room) ? roomFacts(room).key : 0; }

void Hall::sceneCreate(const eng::Params& p) {
    GameState& s = game.state;
    takeSceneIDs(p);
    s.floor_flag = floorOf(s.stage);  // the floor of the room just left; 0 gives floor 1
    s.stage = 0;
    s.view = 0;
    for (int f = 1; f <= 3; ++f) {
        bg_[f] = eng::newImage(
            &view(), "img/hall/bg_hall_" + num(f) + "_" + num(s.brifhtLevel_hall[f]) + ".jpg", 320,
            321);
        bg_[f]->anchor_x = bg_[f]->anchor_y = 0;
        bg_[f]->x = 0;
        bg_[f]->y = 90;
        bg_[f]->visible = f == s.floor_flag;
    }
}

void Hall::sceneEnter(const eng::Params&) {
    GameState& s = game.state;
    game.AdNetworkSetting(false);
    game.AdNetworkSetting(true);
    game.store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::View});
    if (s.old_scene_ID != "hint") game.playSounds(stage_selectBGM, "BGM", -1);
    game.visible_header(true);
    game.visible_chara(true);
    game.visible_itemBtn(true);
    buildObjects();
    showFloor(s.floor_flag);
    if (!s.howto_flag.empty() && s.howto_flag != "none") showHowto();
}

void Hall::sceneExit() {
    game.visible_header(false);
    game.visible_chara(false);
    game.visible_itemBtn(false);
}

void Hall::sceneDestroy() {
    // The how-to picture lies above the overlay, outside the scene's own view.
    if (howto_) howto_->removeSelf();
}

void Hall::buildObjects() {
    GameState& s = game.state;
    eng::Engine& e = engine();
    for (int f = 1; f <= 3; ++f) {
        map_[f] = eng::newImage(&view(), "img/hall/map_" + num(f) + ".jpg", 260, 260);
        map_[f]->anchor_y = 0;
        map_[f]->x = 160;
        map_[f]->y = 120;
        map_[f]->alpha = kMapAlpha;
        map_[f]->on_touch = [this](eng::TouchEvent& ev) {
            if (ev.phase == eng::Phase::Ended && !changing_) say(game.getString("word_mapTouch"));
            return false;
        };
    }
    const std::array<std::pair<double, double>, 3> stairs_size{{{}, {78, 104.0 / 3}, {40, 40}}};
    for (int n = 1; n <= 2; ++n) {
        const std::string pic = "img/btn/floorBtn_" + num(n) + ".png";
        eng::ButtonSpec spec{pic, pic, stairs_size[n].first, stairs_size[n].second};
        stairs_[n] = eng::Button::make(e, &view(), spec);
        stairs_[n]->x = 160;
        stairs_[n]->y = (n == 1 ? 198 : 310) - spec.height / 2;
        stairs_[n]->on_release = [this, n](eng::Button&) { stairsPressed(n); };
    }
    const bool ja = s.langSetting == "ja";
    for (int room = 1; room <= stage_count; ++room) {
        const HallPlace& at = roomFacts(room).hall;
        eng::ButtonSpec spec{"img/btn/stageBtn_1.jpg", "", at.w, at.h};
        auto& btn = room_btn_[room];
        btn = eng::Button::make(e, &view(), spec);
        btn->x = at.left + at.w / 2;
        btn->y = at.top + at.h / 2;
        btn->alpha = kRoomBtnAlpha;
        btn->on_release = [this, room](eng::Button&) { enterRoom(room); };

        // The name lies over the translucent button at full strength, so that it reads.
        const std::string name = game.getString(stageNameKey(room));
        const LabelPlace lp = labelPlace(room, ja, name, e.renderer());
        auto& label = label_[room];
        label = eng::newText(&view(), name, lp.cx, lp.cy, lp.w, 0, "", lp.size);
        auto lines = eng::layoutText(name, lp.w, [&](const std::string& ln) {
            return e.renderer().measureText("", lp.size, ln);
        });
        label->height = static_cast<double>(lines.size()) * e.renderer().lineHeight("", lp.size);
        label->rotation = lp.rotation;
        label->align = eng::Align::Center;
        label->color = {0, 0, 0, 1};
        label->name = stageNameKey(room);

        auto& bat = bat_[room];
        bat = eng::newImage(&view(), "img/hall/bat.png", kBatW, kBatH);
        bat->anchor_x = bat->anchor_y = kBatAnchor;
        bat->x = at.left;
        bat->y = at.top;
        bat->on_touch = [this](eng::TouchEvent& ev) {
            if (ev.phase == eng::Phase::Ended && !changing_) say(game.getString("word_batTouch"));
            return true;
        };

        const int key = keyOf(room);
        const int lock = key != 0 && s.key_flag[key] == 0 ? 1 : 0;
        auto& door = door_[room];
        door = eng::newImage(&view(), "img/hall/door_" + num(lock) + ".png", 20, 20);
        door->x = at.door_x;
        door->y = at.door_y;
    }
    eng::ButtonSpec down{"img/btn/downBtn_OFF.png", "img/btn/downBtn_ON.png", 40, 40};
    minimise_ = eng::Button::make(e, &view(), down);
    minimise_->x = 40 + 20;
    minimise_->y = 376 - 20;
    minimise_->alpha = kToggleAlpha;
    minimise_->on_release = [this](eng::Button&) { toggleMinimise(); };

    eng::ButtonSpec title{"img/btn/titleBtn_OFF.png", "img/btn/titleBtn_ON.png", 50, 50};
    title_ = eng::Button::make(e, &view(), title);
    title_->x = 35;
    title_->y = 445;
    title_->on_release = [this](eng::Button&) { toTitle(); };
}

void Hall::showFloor(int floor) {
    for (int f = 1; f <= 3; ++f) {
        bg_[f]->visible = f == floor;
        map_[f]->visible = f == floor;
    }
    stairs_[1]->visible = floor != 3;
    stairs_[2]->visible = floor != 2 && game.state.game_step >= 7;
    for (int room = 1; room <= stage_count; ++room) {
        const bool here = floorOf(room) == floor;
        room_btn_[room]->visible = here;
        label_[room]->visible = here;
        bat_[room]->visible = here && game.state.stage_flag[room] == 0;
        const int door_floor = roomFacts(room).hall.door_floor;
        door_[room]->visible = door_floor ? floor == door_floor : here;
    }
}

void Hall::showHowto() {
    GameState& s = game.state;
    game.playSounds(getSE, "SE");
    game.visible_chara(false);
    howto_ = eng::newImage(&engine().topLayer(),
                           "img/howto/howto_" + s.howto_flag + "_" + s.langSetting + ".png",
                           eng::Engine::kWidth, eng::Engine::kHeight);
    howto_->anchor_x = howto_->anchor_y = 0;
    howto_->name = "howto";
    howto_->on_touch = [this](eng::TouchEvent& ev) {
        if (ev.phase == eng::Phase::Ended && howto_) {
            howto_->removeSelf();
            howto_.reset();
            game.visible_chara(true);
        }
        return true;
    };
    s.howto_flag = "none";
    game.store->SAVE_EVENT({SavePart::HowtoPicture});
}

void Hall::say(const std::string& text) { game.wordOpen(text, 1); }

void Hall::enterRoom(int room) {
    GameState& s = game.state;
    if (changing_ || floorOf(room) != s.floor_flag) return;
    const int key = keyOf(room);
    const int form = settledForm(s.chara_flag);
    const int light = s.brifhtLevel_stage[room];
    if (const char* line = roomFacts(room).hall_line) return say(game.getString(line));
    if (room == kSecretRoom) return say(game.getString(secretRoomLine(s.stage_flag[kSecretRoom])));
    if (key != 0 && s.key_flag[key] == 0) {
        say(game.getString("word_keyLock"));
        game.playSounds(gatyaSE, "SE");
        return;
    }
    if (form == 1 && light == 0) return say(game.getString("word_danger_ghost"));
    if (form == 2 && light == 2) return say(game.getString("word_danger_light"));
    if (form == 2 && room == 12) return say(game.getString("word_danger_water"));

    game.playSounds(doorSE, "SE");
    game.stopSounds(stage_selectBGM, "BGM");
    if (s.stage_flag[room] == 0) {
        s.stage_flag[room] = 1;
        game.store->saveStageEntered(room);
    }
    game.changeScene("stage" + num(room) + ".view1", eng::Effect::Fade, 500,
                     eng::Params{{"old_scene_ID", "hall"}});
    // The entered view has set `stage` and `view` by now: the store names the room, its first
    // view and the form together, so that no moment leaves it naming a room with the hall's
    // view 0, which is no scene.
    game.store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::View});
}

void Hall::stairsPressed(int n) {
    GameState& s = game.state;
    if (changing_) return;
    const int floor = s.floor_flag;
    const int form = settledForm(s.chara_flag);
    if (n == 1) {
        if (floor == 1 && s.brifhtLevel_hall[2] == 0 && form == 1)
            return say(game.getString("word_danger_hall_2"));
        return changeFloor(floor == 1 ? 2 : 1);
    }
    if (s.game_step == 7) {
        say(game.getString("word_new_floor"));
        s.game_step = 8;
        game.store->SAVE_EVENT({SavePart::HallLightsAndStory});
        return;
    }
    if (floor == 1 && form == 1) return say(game.getString("word_danger_hall_3"));
    changeFloor(floor == 1 ? 3 : 1);
}

void Hall::changeFloor(int target) {
    GameState& s = game.state;
    changing_ = true;
    s.floor_flag = -target;
    game.playSounds(footstepSE, "SE", 2);
    game.maskTrue(0, 0, 0, 0);
    fadeMask(1, kMaskFadeMs, [this, target] {
        game.state.floor_flag = target;
        showFloor(target);
        game.visible_header(true);
        fadeMask(0, kMaskFadeMs, [this] {
            game.maskHide();
            changing_ = false;
        });
    });
}

void Hall::fadeMask(double to, double ms, std::function<void()> done) {
    tween(game.mask(), eng::TweenTo{.alpha = to}, ms, 0, std::move(done));
}

void Hall::toggleMinimise() {
    if (changing_) return;
    minimised_ = !minimised_;
    const double off = 0;
    for (int f = 1; f <= 3; ++f) map_[f]->alpha = minimised_ ? off : kMapAlpha;
    for (int n = 1; n <= 2; ++n) stairs_[n]->alpha = minimised_ ? off : 1;
    for (int room = 1; room <= stage_count; ++room) {
        room_btn_[room]->alpha = minimised_ ? off : kRoomBtnAlpha;
        label_[room]->alpha = minimised_ ? off : 1;
        door_[room]->alpha = minimised_ ? off : 1;
        bat_[room]->alpha = minimised_ ? off : 1;
    }
    minimise_->alpha = minimised_ ? kToggleMinimisedAlpha : kToggleAlpha;
}

void Hall::toTitle() {
    if (changing_) return;
    game.leavePlay();
    game.playSounds(gateSE, "SE");
    game.stopSounds(stage_selectBGM, "BGM");
    game.changeScene("title", eng::Effect::Fade, 500, eng::Params{{"old_scene_ID", "hall"}});
}

void registerHall(Game& g) {
    g.registerScene("hall", [](Game& gm) { return std::make_unique<Hall>(gm); });
}

}  // namespace ostrel
