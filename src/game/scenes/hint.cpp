// The hint viewer: a web view under a narrow strip with a close button. It goes back to the
// scene that opened it, rebuilt, with the overlay that scene needs.
#include "engine/widgets.h"
#include "game/scenes/hint_links.h"
#include "game/scenes/nav_scenes.h"

namespace ostrel {

namespace {

constexpr double kStripY = 50;  // touches at or above this line go back

// A file:// address for a resolved path; bytes outside the plain set are percent-encoded.
std::string fileUrl(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

class HintScene : public GameScene {
  public:
    using GameScene::GameScene;

    void sceneCreate(const eng::Params& p) override {
        // The viewer takes no scene name of its own.
        game.state.old_scene_ID = "0";
        game.state.now_scene_ID = "0";

        auto bg = navPicture(&view(), "img/bg/bg_title.jpg", 320, 480, 0, 0, 0, 0);
        bg->on_touch = [this](eng::TouchEvent& ev) {
            if (ev.y <= kStripY) goBack(500);
            return true;
        };
        auto close = navButton(game, &view(), "hint_close", "img/batu.png", "img/batu.png", 50, 50,
                               315 - 25, 5 + 25);
        // The release handler needs to know where the finger was let go.
        auto inner = close->on_touch;
        close->on_touch = [this, inner](eng::TouchEvent& ev) {
            release_y_ = ev.y;
            return inner(ev);
        };
        close->on_release = [this](eng::Button&) {
            if (release_y_ <= kStripY) goBack(500);
        };

        openPage(p.getInt("hintWeb", 1) == 2);
    }

    void sceneExit() override {
        closeWeb();
        game.AdNetworkSetting(true);
    }

    void sceneDestroy() override { closeWeb(); }

  private:
    void openPage(bool local) {
        auto& e = engine();
        const std::string& lang = game.state.langSetting;
        if (local) {
            std::string rel =
                "hintHTML/" + lang +
                (e.platformName() == "Android" ? "/Android/index.html" : "/iOS/index.html");
            auto path = e.resourcePath(rel);
            if (!path) {
                e.console("hint page missing: " + rel);
                return;
            }
            e.web.open(0, 60, 320, 420, fileUrl(*path), nullptr);
        } else {
            std::string url =
                "https://" + game.options.maker_host + "/appwiki/" + lang + "/ostrel/";
            e.web.open(0, 60, 320, 420, url, [this](const std::string& a) { return filter(a); });
        }
        web_open_ = true;
    }

    bool filter(const std::string& address) {
        switch (classifyHintLink(address, game.options.maker_host, game.options.store_host)) {
            case HintLink::Load:
                return true;
            case HintLink::Refuse:
                return false;
            case HintLink::Outside:
                break;
        }
        engine().openURL(address);  // the engine lets only http and https out
        if (!going_back_) {
            going_back_ = true;
            // Not from inside the web view's own call: closing it there would pull the filter
            // out from under itself.
            timer(0, [this](int) { leave(1000); });
        }
        return false;
    }

    void goBack(double ms) {
        if (going_back_) return;
        going_back_ = true;
        leave(ms);
    }

    void leave(double ms) {
        game.playSounds(cursorSE, "SE");
        closeWeb();
        std::string prev = engine().scenes.previous();
        HintReturnOverlay need = hintReturnOverlay(prev);
        if (need.header_chara_item) {
            game.visible_header(true);
            game.visible_chara(true);
            game.visible_itemBtn(true);
        }
        if (need.view_buttons) game.visible_leftBtn_rightBtn(true, true);
        game.changeScene(prev, eng::Effect::Fade, ms, eng::Params{{"old_scene_ID", "hint"}});
    }

    void closeWeb() {
        if (web_open_ && engine().web.isOpen()) engine().web.close();
        web_open_ = false;
    }

    bool going_back_ = false;
    bool web_open_ = false;
    double release_y_ = 0;
};

}  // namespace

HintReturnOverlay hintReturnOverlay(const std::string& previous) {
    if (previous == "title") return {};
    return {true, previous != "hall"};
}

std::unique_ptr<GameScene> makeHintScene(Game& g) { return std::make_unique<HintScene>(g); }

}  // namespace ostrel
