// Room 17, the last room: a finale played beat by beat (curtains, a second picture, the
// dialogue with the master and his wings), then the final question. The answer, the form and
// two items choose game over 6 or one of the first three endings.
//
// Only the hooks and the overlay calls are those of the other rooms: there is no ring, no
// hotspot and no door, so the view is a scene of its own rather than a `RoomView`.
#include <memory>
#include <string>

#include "game/frame/sound.h"
#include "game/game.h"
#include "game/rooms/common/room.h"
#include "game/rooms/rooms.h"

namespace ostrel::rooms {

namespace {

constexpr int kRoom = 17;
constexpr const char* kScene = "stage17.view1";
constexpr int kKnife = 23, kPadlock = 3, kPadlockOnColumn = 3;
// Beats that a touch on the pictures moves on; from kQuestion on, every beat asks.
constexpr int kCurtainBeat = 1, kFadeBeat = 3, kBossBeat = 10, kLastLineBeat = 17, kQuestion = 18;
constexpr double kCurtainMs = 2000, kFadeMs = 3000, kBossMs = 1500;

struct Line {
    int beat;
    const char* key;
    int pos;  // 1 bottom (she speaks), 2 top (the master)
};
// The dialogue: closing each line runs the next beat.
constexpr Line kLines[] = {
    {2, "word_stage17_1", 1},   {4, "word_stage17_2", 1},   {5, "word_stage17_3", 2},
    {6, "word_stage17_4", 1},   {7, "word_stage17_5", 2},   {8, "word_stage17_6", 2},
    {9, "word_stage17_7", 1},   {11, "word_stage17_8", 2},  {12, "word_stage17_9", 1},
    {13, "word_stage17_10", 2}, {14, "word_stage17_11", 2}, {15, "word_stage17_12", 2},
    {16, "word_stage17_13", 1}, {17, "word_stage17_14", 2},
};
constexpr int kNamedBeat = 5;  // its line names the protagonist

const Line* lineOf(int beat) {
    for (const Line& l : kLines)
        if (l.beat == beat) return &l;
    return nullptr;
}

class View1 : public GameScene {
  public:
    explicit View1(Game& g) : GameScene(g) {}
    // The curtains live outside the scene's group; they must not outlive it.
    ~View1() override { removeCurtains(); }

    void sceneCreate(const eng::Params& p) override {
        GameState& s = game.state;
        takeSceneIDs(p);
        s.stage = kRoom;
        s.view = 1;
        s.step[kRoom][1] = 0;
        // The finale always begins in form 1, whatever was saved.
        s.chara_flag = 1;
        auto& c = *game.chara();
        c.pause();
        c.setSequence("1");
        c.play();
        first_ = picture(1);
        second_ = picture(2);
        second_->alpha = 0;
        boss_ = eng::newSprite(&view(), "img/chara/chara_boss.png", 320, 321, 4, 12);
        boss_->name = "boss";
        boss_->anchor_x = boss_->anchor_y = 0;
        boss_->y = 90;
        boss_->sequences["wings"] = {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, kBossMs, 1};
        boss_->setSequence("wings");
        boss_->visible = false;
        boss_->on_end = [this](eng::Sprite&) { stage17Event(); };
        left_ = curtain("curtainLeft", 0);
        right_ = curtain("curtainRight", 160);
        onLine("stage17Event", [this] { stage17Event(); });
    }

    void sceneEnter(const eng::Params&) override {
        game.store->SAVE_EVENT({SavePart::View});
        game.visible_header(true);
        game.visible_chara(true);
        game.visible_itemBtn(true);
        game.visible_leftBtn_rightBtn(false, false);
        stage17Event();
    }

    void sceneExit() override {
        GameState& s = game.state;
        if (ending_) {
            // After an ending or game over 6, Play leads back to the hall. A hint visit keeps
            // this room as the place to come back to, and its music.
            s.stage = 0;
            s.view = 0;
            game.store->SAVE_EVENT({SavePart::RoomAndForm, SavePart::View});
            game.stopSounds(stageBGM, "BGM");
        }
        // A left scene stays built: the wings must not end into a beat over another scene.
        boss_->pause();
        removeCurtains();
        game.visible_header(false);
        game.visible_chara(false);
        game.visible_itemBtn(false);
    }

  private:
    int& beat() { return game.state.step[kRoom][1]; }

    std::shared_ptr<eng::Image> picture(int n) {
        const std::string path = "stage17/img/bg/bg_" + std::to_string(n) + ".jpg";
        auto pic = eng::newImage(&view(), path, 320, 321);
        pic->name = path;
        pic->anchor_x = pic->anchor_y = 0;
        pic->y = 90;
        std::weak_ptr<eng::DisplayObject> w = pic;
        pic->on_touch = [this, w](eng::TouchEvent& e) {
            auto self = w.lock();
            if (e.phase == eng::Phase::Ended && self && self->alpha == 1.0 && curtainsOpen()) {
                const int b = beat();
                if (b == kCurtainBeat || b == kFadeBeat || b >= kLastLineBeat) stage17Event();
            }
            return true;
        };
        return pic;
    }

    // A black half of the screen above everything, the message window included.
    std::shared_ptr<eng::Rect> curtain(const char* name, double x) {
        auto c = eng::newRect(&engine().topLayer(), x, 0, 160, eng::Engine::kHeight);
        c->name = name;
        c->anchor_x = c->anchor_y = 0;
        c->fill = {0, 0, 0, 1};
        c->on_touch = [](eng::TouchEvent&) { return true; };
        return c;
    }

    bool curtainsOpen() const { return left_->x + left_->width <= 0; }

    void removeCurtains() {
        for (auto* c : {&left_, &right_}) {
            if (*c && (*c)->parent()) (*c)->removeSelf();
        }
    }

    // One beat of the finale.
    void stage17Event() {
        const int b = ++beat();
        if (b == kCurtainBeat) {
            game.playSounds(gateSE, "SE");
            tween(left_, eng::TweenTo{.x = -160}, kCurtainMs);
            tween(right_, eng::TweenTo{.x = 320}, kCurtainMs);
            return;
        }
        if (b == kFadeBeat) {
            tween(second_, eng::TweenTo{.alpha = 1}, kFadeMs);
            return;
        }
        if (b == kBossBeat) {
            game.playSounds(wingSE, "SE");
            boss_->visible = true;
            boss_->setSequence("wings");
            boss_->play();
            return;
        }
        if (b >= kQuestion) {
            // The view's own: leaving the room closes it unanswered.
            confirm(
                game, "word_stage17_16_1", [this] { answer(); }, [this] { decline(); }, owner());
            return;
        }
        const Line* l = lineOf(b);
        if (!l) return;
        if (b == 2) game.playSounds(stageBGM, "BGM", -1);
        const std::string text =
            b == kNamedBeat ? game.strings.getFormatted(l->key) : game.getString(l->key);
        game.setWordFlag("stage17Event");
        game.wordOpen(text, l->pos);
    }

    void decline() {
        // The beat stays; the next touch on the pictures asks again.
        game.setWordFlag("");
        game.wordOpen(game.getString("word_stage17_16_2"), 2);
    }

    void answer() {
        const GameState& s = game.state;
        ending_ = true;
        // Only the settled second form counts: form 1, or a change still running, loses.
        if (s.chara_flag != 2) {
            game.gameOver(6);
            return;
        }
        const int ending = s.item_flag[kKnife] != 1                    ? 1
                           : s.item_flag[kPadlock] != kPadlockOnColumn ? 2
                                                                       : 3;
        game.changeScene("ED.ed_" + std::to_string(ending), eng::Effect::Fade, 500,
                         {{"old_scene_ID", kScene}});
    }

    std::shared_ptr<eng::Image> first_, second_;
    std::shared_ptr<eng::Sprite> boss_;
    std::shared_ptr<eng::Rect> left_, right_;
    bool ending_ = false;  // the answer leads out of play: an ending or game over 6
};

}  // namespace

void registerStage17(Game& g) {
    g.rooms.setRules(kRoom, {
                                // The form button waits for the dialogue's last line.
                                .refuseFormChange = [](const GameState& s) -> const char* {
                                    return s.step[kRoom][1] < kLastLineBeat ? "word_stage17_15_1"
                                                                            : nullptr;
                                },
                                .form2_line = "word_stage17_15_2",
                                .form2_pos = 2,
                                // She stands before the master: no idle lines.
                                .chara_talks = false,
                            });
    g.registerScene(kScene, [](Game& game) { return std::make_unique<View1>(game); });
}

}  // namespace ostrel::rooms
