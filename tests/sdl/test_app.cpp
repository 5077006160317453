// The desktop run: input into the engine's terms, lifecycle, the browser in place of the web
// view, and screenshots of the demo taken by the built program.
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "app/demo_scene.h"
#include "engine/text_layout.h"
#include "platform/sdl/sdl_app.h"
#include "sdl_test_util.h"

using namespace eng;
using namespace eng::sdl;
using sdltest::near;
using sdltest::Rgb;
using sdltest::rgbOf;

namespace {
// A copy of the event's fields, kept so that a test can look at them after the handler has
// returned.
struct Touch {
    Phase phase;
    double x, y;
    int id;
};

// SDL_Event is a union, so only the member that belongs to the type is filled. Every motion claims
// a held left button; a motion without a press before it therefore differs from a drag only by the
// missing button-down.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
        ev.motion.x = x;
        ev.motion.y = y;
        ev.motion.which = which;
        ev.motion.state = SDL_BUTTON_LMASK;
    } else {
        ev.button.x = x;
        ev.button.y = y;
        ev.button.which = which;
        ev.button.button = button;
    }
    return ev;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels like the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
}

// Only the scancode is set and the key symbol stays 0, so the app has to recognise the key by its
// scancode.
SDL_Event key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.scancode = sc;
    ev.key.repeat = repeat;
    return ev;
}

// The window id stays 0, which no SDL window has, so these tests rely on the app acting on the
// kind of event and not on the id.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    return ev;
}

struct App {
    explicit App(int w, int h) {
        SdlOptions o;
        o.window_w = w;
        o.window_h = h;
        // Only the path is handed over here; the folder does not exist yet, and the settings test
        // expects the app to have made it.
        o.data_dir = dir.path + "/data";
        o.resources = {dir.path};
        o.lang = "fr";
        app = std::make_unique<SdlApp>(o);
        EXPECT_TRUE(app->ok()) << app->error();
        app->engine().setTraceSink([this](const std::string& l) {
            if (l.rfind("console ", 0) == 0) console.push_back(l.substr(8));
        });
    }
    // From now on the addresses handed to the browser are kept, not opened.
    std::vector<std::string>& catchBrowser() {
        // Call this before the first page is opened, or the address goes to the device's own
        // opener. Returning true reports the address as taken, and the returned reference shows
        // later additions too.
        app->device().open_url = [this](const std::string& u) {
            opened.push_back(u);
            return true;
        };
        return opened;
    }
    // Declared before the app so that it is destroyed after it: the resource and data folders
    // exist as long as the app does.
    sdltest::TempDir dir;
    std::unique_ptr<SdlApp> app;
    std::vector<std::string> console;
    std::vector<std::string> opened;
};
}  // namespace

class AppAtSize : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(AppAtSize, MouseAndFingersLandOnTheCanvasPointsUnderThem) {
    auto [w, h] = GetParam();
    App a(w, h);
    auto& e = a.app->engine();
    std::vector<Touch> got;
    auto target = newRect(&e.sceneLayer(), 100, 200, 50, 50);
    // With the anchors at 0 the position is the top left corner, so the box covers x 100 to 150
    // and y 200 to 250. That makes 98 a near miss and (102, 247) a hit close to two edges.
    target->anchor_x = target->anchor_y = 0;
    target->on_touch = [&](TouchEvent& t) {
        got.push_back({t.phase, t.x, t.y, t.id});
        // Focus ties the rest of this touch to the box. Without it the release at (300, 400), far
        // outside, would not be delivered here as Ended.
        e.setFocus(t.target->shared_from_this(), t.id);
        return true;
    };
    // Each axis has its own scale. In a 480x600 window they are 1.5 and 1.25, so canvas point
    // (102, 247) is clicked at window pixel (153, 309), which maps back to (102, 247.2).
    double sx = w / 320.0, sy = h / 480.0;
    auto wx = [&](double cx) { return int(std::lround(cx * sx)); };
    auto wy = [&](double cy) { return int(std::lround(cy * sy)); };

    // Moving without a button is no touch; the right button is none either.
    a.app->handleEvent(mouse(SDL_MOUSEMOTION, wx(120), wy(220)));
    a.app->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, wx(120), wy(220), 0, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(got.empty());
    // Just outside the box: nothing; inside: began, moved, ended with the mouse as touch 0.
    a.app->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, wx(98), wy(220)));
    a.app->handleEvent(mouse(SDL_MOUSEBUTTONUP, wx(98), wy(220)));
    EXPECT_TRUE(got.empty());
    a.app->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, wx(102), wy(247)));
    a.app->handleEvent(mouse(SDL_MOUSEMOTION, wx(130), wy(230)));
    a.app->handleEvent(mouse(SDL_MOUSEBUTTONUP, wx(300), wy(400)));
    ASSERT_EQ(got.size(), 3u);
    const double tol = 1.0;  // a window pixel is at most a point here
    EXPECT_EQ(got[0].phase, Phase::Began);
    EXPECT_NEAR(got[0].x, 102, tol);
    EXPECT_NEAR(got[0].y, 247, tol);
    EXPECT_EQ(got[1].phase, Phase::Moved);
    EXPECT_NEAR(got[1].x, 130, tol);
    EXPECT_EQ(got[2].phase, Phase::Ended);
    EXPECT_NEAR(got[2].x, 300, tol);
    EXPECT_NEAR(got[2].y, 400, tol);
    for (auto& t : got) EXPECT_EQ(t.id, 0);

    // Mouse events that SDL made from a touch are not a second stream.
    got.clear();
    a.app->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, wx(120), wy(220), SDL_TOUCH_MOUSEID));
    a.app->handleEvent(mouse(SDL_MOUSEBUTTONUP, wx(120), wy(220), SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(got.empty());

    // Fingers: normalised over the window, each its own stream, numbers reused once free.
    a.app->handleEvent(finger(SDL_FINGERDOWN, 77, 125 / 320.f, 225 / 480.f));
    a.app->handleEvent(finger(SDL_FINGERDOWN, 78, 140 / 320.f, 240 / 480.f));
    // Finger 77 holds touch 1 and finger 78 holds touch 2, because 0 belongs to the mouse. This
    // move must keep number 1 although 78 went down later.
    a.app->handleEvent(finger(SDL_FINGERMOTION, 77, 110 / 320.f, 210 / 480.f));
    a.app->handleEvent(finger(SDL_FINGERUP, 77, 110 / 320.f, 210 / 480.f));
    a.app->handleEvent(finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f));  // never went down
    // Finger 77 has gone up and freed number 1, so 79 gets it while 78 still holds 2.
    a.app->handleEvent(finger(SDL_FINGERDOWN, 79, 130 / 320.f, 230 / 480.f));
    // Two downs, a move, an up and the last down make five; the motion of unknown finger 99 adds
    // nothing.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].id, 1);
    // Much tighter than for the mouse, since finger positions are fractions and are never rounded
    // to a window pixel.
    EXPECT_NEAR(got[0].x, 125, 1e-3);
    EXPECT_NEAR(got[0].y, 225, 1e-3);
    EXPECT_EQ(got[1].id, 2);
    EXPECT_EQ(got[2].phase, Phase::Moved);
    EXPECT_EQ(got[2].id, 1);
    EXPECT_EQ(got[3].phase, Phase::Ended);
    EXPECT_EQ(got[4].id, 1);
}

// The first size scales both axes by 2; the other two scale them unequally, and 333x777 by no
// whole number, so swapped axes or a shared scale would show.
INSTANTIATE_TEST_SUITE_P(Windows, AppAtSize,
                         ::testing::Values(std::pair{640, 960}, std::pair{480, 600},
                                           std::pair{333, 777}),
                         [](const auto& size) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes read like "480x600".
                             return std::to_string(size.param.first) + "x" +
                                    std::to_string(size.param.second);
                         });

TEST(App, OneFingerOneStreamAndTheDeviceSettings) {
    App a(320, 480);
    // With either hint on, SDL would make mouse events from touches or touches from the mouse, and
    // one gesture could arrive twice.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    auto& e = a.app->engine();
    EXPECT_EQ(e.platformName(), "Android");
    EXPECT_EQ(e.preferredLanguage(), "fr");
    EXPECT_EQ(e.documentsDir(), a.dir.path + "/data");
    EXPECT_TRUE(std::filesystem::is_directory(a.dir.path + "/data"));
    a.dir.write("hello.txt", "hi");
    // readResource gives an optional; value_or turns a missing file into a failed comparison
    // instead of reading an empty optional.
    EXPECT_EQ(e.readResource("hello.txt").value_or(""), "hi");
}

TEST(App, TheWindowKeepsTheCanvasShapeWhenResizedOrMaximised) {
    App a(320, 480);
    SDL_Window* win = a.app->window();
    auto shape = [&] {
        int w = 0, h = 0;
        SDL_GetWindowSize(win, &w, &h);
        return std::pair{w, h};
    };
    // Setting the size does not correct it by itself: the event handed over next is what makes the
    // app restore the shape, so the size is read only after that.
    SDL_SetWindowSize(win, 400, 480);  // the user drags the right edge
    a.app->handleEvent(windowEvent(SDL_WINDOWEVENT_RESIZED));
    auto [w, h] = shape();
    // A 2:3 canvas means w * 3 equals h * 2, as in 400x600 where both are 1200. The slack of 3
    // allows the width to be one pixel off through rounding.
    EXPECT_NEAR(w * 3.0, h * 2.0, 3) << w << "x" << h;
    EXPECT_GT(w, 320) << "the side the user moved leads";

    SDL_SetWindowSize(win, 1000, 400);  // maximised on a wide screen
    a.app->handleEvent(windowEvent(SDL_WINDOWEVENT_MAXIMIZED));
    std::tie(w, h) = shape();
    EXPECT_NEAR(w * 3.0, h * 2.0, 3) << w << "x" << h;
    // The exact size is left open. It is enough that a window set to 1000x400 comes back upright
    // and in the canvas's shape.
    EXPECT_GT(h, w);
}

// Keys, lifecycle calls and the quit all go into one list, so the single comparison near the end
// checks their order as well as their number.
TEST(App, BackKeyLifecycleAndQuitting) {
    App a(320, 480);
    auto& e = a.app->engine();
    std::vector<std::string> seen;
    e.setKeyHandler([&](const std::string& k, KeyPhase p) {
        seen.push_back(k + (p == KeyPhase::Down ? " down" : " up"));
        return true;
    });
    e.setLifecycleHandler([&](Lifecycle l) {
        // Indexed by the enum's value, so the names must stand in the order in which Lifecycle
        // declares them.
        const char* names[] = {"start", "suspend", "resume", "exit"};
        seen.push_back(names[static_cast<int>(l)]);
        return true;
    });
    a.app->handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    a.app->handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true));  // auto-repeat
    a.app->handleEvent(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    // Escape and Android's back key are both expected as "back"; the auto-repeat above and the
    // space bar below must leave no entry.
    a.app->handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    a.app->handleEvent(key(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
    a.app->handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    // Losing focus and then being minimised is one suspension; coming back is one resume.
    a.app->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    a.app->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(a.app->suspended());
    a.app->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    a.app->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(a.app->suspended());
    EXPECT_TRUE(a.app->running());
    // A quit is followed by a window close, as can happen when the last window goes, yet the list
    // may hold just one "exit".
    SDL_Event q{};
    q.type = SDL_QUIT;
    a.app->handleEvent(q);
    a.app->handleEvent(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(a.app->running());
    EXPECT_EQ(seen, (std::vector<std::string>{"back down", "back up", "back down", "back up",
                                              "suspend", "resume", "exit"}));
    // A closed run suspends no more.
    a.app->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(seen.back(), "exit");

    App b(320, 480);
    EXPECT_TRUE(b.app->running());
    // Quitting through the engine, without any SDL event, must stop the app too; run() entered
    // after that returns exit code 0 without waiting for input.
    b.app->engine().quit();
    EXPECT_FALSE(b.app->running());
    EXPECT_EQ(b.app->run(), 0) << "the loop ends at once";
}

TEST(App, WebViewOpensThePageInTheBrowserAndShowsWhere) {
    App a(320, 480);
    auto& e = a.app->engine();
    std::vector<std::string>& opened = a.catchBrowser();
    a.dir.write("hintHTML/en/hint 1.html", "<p>hint</p>");
    // Lets every address through, so whatever is refused below is refused by the code behind the
    // filter.
    auto allow = [](const std::string&) { return true; };

    e.web.open(10, 60, 300, 200, "hintHTML/en/hint 1.html#step2", allow);
    ASSERT_EQ(opened.size(), 1u);
    // The expected address is absolute and normalised. The space in the file name becomes %20,
    // while the # stays as it is because it starts the fragment.
    auto abs = std::filesystem::absolute(a.dir.path).lexically_normal().string();
    EXPECT_EQ(opened[0], "file://" + abs + "/hintHTML/en/hint%201.html#step2");
    auto panel = a.app->device().webPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parent(), &e.systemLayer());
    // The last child is drawn on top, so the panel has to be put in below the spinner and not
    // simply appended.
    EXPECT_EQ(e.systemLayer().children().back()->kind, Kind::Custom) << "the spinner stays on top";
    // The panel covers the web view's rectangle and takes its touches.
    EXPECT_TRUE(panel->hits(20, 70));
    EXPECT_TRUE(panel->hits(305, 255));
    // The web view spans x 10 to 310 and y 60 to 260, so (305, 255) is just inside its far corner
    // and x 5 is left of it.
    EXPECT_FALSE(panel->hits(5, 70));
    bool below = false;
    auto under = newRect(&e.sceneLayer(), 160, 160, 320, 480);
    under->on_touch = [&](TouchEvent&) { return below = true; };
    // The same touch is sent again after the view is closed. Only then may it reach the rectangle
    // in the scene, which shows that the panel was what held it back.
    e.touch(Phase::Began, 160, 160);
    EXPECT_FALSE(below);

    // A link followed inside goes out as it is; the filter still decides.
    e.web.navigate("https://example.org/page");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "https://example.org/page");
    EXPECT_EQ(a.app->device().webPanel()->parent(), &e.systemLayer());
    // The two children are the spinner and the current panel: following a link replaces the panel
    // instead of stacking another. After close() only the spinner is left.
    EXPECT_EQ(e.systemLayer().numChildren(), 2u) << "one panel at a time";

    e.web.close();
    EXPECT_FALSE(a.app->device().webPanel());
    EXPECT_EQ(e.systemLayer().numChildren(), 1u);
    e.touch(Phase::Began, 160, 160);
    EXPECT_TRUE(below);

    // A page that is not there opens nothing and says so; neither does a strange scheme.
    e.web.open(10, 60, 300, 200, "hintHTML/en/none.html", allow);
    e.web.navigate("javascript:alert(1)");
    // Still the two addresses from before, so neither the missing page nor the script address
    // reached the browser.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_NE(
        std::find(a.console.begin(), a.console.end(), "web page not found: hintHTML/en/none.html"),
        a.console.end());
    e.web.close();

    // openURL hands http(s) to the browser, after the engine's own check.
    EXPECT_TRUE(e.openURL("https://example.org/store"));
    // The refusal shows twice: openURL returns false, and the last address caught is still the
    // store page.
    EXPECT_FALSE(e.openURL("file:///etc/passwd"));
    EXPECT_EQ(opened.back(), "https://example.org/store");
}

TEST(App, LocalPagesGoToTheBrowserOnlyFromTheResourceFolder) {
    App a(320, 480);
    auto& e = a.app->engine();
    std::vector<std::string>& opened = a.catchBrowser();
    a.dir.write("hintHTML/en/Android/index.html", "<p>hints</p>");
    // Both scratch folders are made in /tmp, so this one can be reached from the resource folder
    // with "../" and its name, which one of the cases does.
    sdltest::TempDir outside;
    outside.write("secret.html", "<p>not ours</p>");
    // The link's own path lies inside the resource folder while its target does not, so comparing
    // path text is not enough: the link has to be resolved first.
    std::filesystem::create_symlink(outside.path + "/secret.html", a.dir.path + "/link.html");
    // canonical() also resolves links in the scratch path itself, so the expected addresses match
    // what the app gets after resolving.
    const auto root = std::filesystem::canonical(a.dir.path).string();
    const std::string page = root + "/hintHTML/en/Android/index.html";
    auto allow = [](const std::string&) { return true; };

    struct Case {
        std::string address;
        std::string opens;  // empty: refused
    };
    // The accepted forms all lead to one page and must come out in one spelling: localhost
    // dropped, ".." folded, %48 decoded to H, the fragment kept. The refused ones leave the
    // folder, directly or by a link, or name a folder, another host or a missing file.
    const Case cases[] = {
        {"file://" + page, "file://" + page},
        {"file://" + page + "#room3", "file://" + page + "#room3"},
        {"file://localhost" + page, "file://" + page},
        {"file://" + root + "/hintHTML/en/../en/Android/index.html", "file://" + page},
        {"file://" + root + "/hint%48TML/en/Android/index.html", "file://" + page},
        {"file:///etc/passwd", ""},
        {"file://" + root + "/../" + std::filesystem::path(outside.path).filename().string() +
             "/secret.html",
         ""},
        {"file://" + root + "/link.html", ""},
        {"file://" + root + "/hintHTML", ""},
        {"file://otherhost" + page, ""},
        {"file://" + root + "/none.html", ""},
        {"link.html", ""},
    };
    for (const Case& c : cases) {
        // All cases share one app and one list, so the list is emptied before each open and the
        // view closed after it.
        opened.clear();
        e.web.open(0, 60, 320, 420, c.address, allow);
        if (c.opens.empty()) {
            // The text after << is evaluated only if the check fails, and then the list has an
            // entry, so front() is never called on an empty one.
            EXPECT_TRUE(opened.empty()) << c.address << " went to " << opened.front();
        } else {
            ASSERT_EQ(opened.size(), 1u) << c.address;
            EXPECT_EQ(opened[0], c.opens);
        }
        e.web.close();
    }

    // However deep the folder, the address shown is cut to the panel's width, with its end.
    const std::string deep = "hintHTML/" + std::string(120, 'd') + "/index.html";
    a.dir.write(deep, "<p>deep</p>");
    e.web.open(0, 60, 320, 420, deep, allow);
    ASSERT_TRUE(a.app->device().webPanel());
    const Text* shown = nullptr;
    // The loop runs to the end, so the last text child wins. The pointer belongs to the panel and
    // must not be used after close().
    for (const auto& c : a.app->device().webPanel()->children())
        if (c->kind == Kind::Text) shown = static_cast<const Text*>(c.get());
    ASSERT_TRUE(shown);
    // Lays the text out again with the app's own font measuring and the text's own box width. An
    // address that was not cut short enough would wrap and give more than two lines.
    auto lines = layoutText(shown->text, shown->box_w, [&](const std::string& l) {
        return a.app->renderer().measureText(shown->font, shown->size, l);
    });
    ASSERT_EQ(lines.size(), 2u) << shown->text;
    EXPECT_LE(a.app->renderer().measureText(shown->font, shown->size, lines[1]), shown->box_w);
    EXPECT_NE(lines[1].find("\u2026"), std::string::npos);
    // The last 10 characters are exactly "index.html", so the cut has to fall earlier in the path,
    // among the 120 d's, and spare the file name.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 10), "index.html");
    e.web.close();
}

// ---- screenshots of the demo, taken by the built program ----------------------------------

namespace {
// Owns the loaded surface and frees it. Pass it by reference, as load() does, since a copy would
// free the same surface twice; at() and countNot() need a load that succeeded.
struct Shot {
    SDL_Surface* s = nullptr;
    ~Shot() {
        if (s) SDL_FreeSurface(s);
    }
    Rgb at(double cx, double cy) const {
        // Canvas points are scaled to the picture's own size: in a 640x960 shot, point (10, 100)
        // is pixel (20, 200). Rows are stepped by the pitch, which may be larger than four bytes
        // times the width.
        int x = int(cx * s->w / 320), y = int(cy * s->h / 480);
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    int countNot(const Rgb& bg, double x, double y, double w, double h) const {
        int n = 0;
        for (int py = int(y * s->h / 480); py < int((y + h) * s->h / 480); ++py)
            for (int px = int(x * s->w / 320); px < int((x + w) * s->w / 320); ++px) {
                const auto* p = static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4;
                // The comparison yields 0 or 1, so adding it counts the pixels that differ by more
                // than 24 in some channel.
                n += !near({p[0], p[1], p[2]}, bg, 24);
            }
        return n;
    }
};

// Single quotes stop the shell from splitting or expanding a path. The string must not contain a
// single quote itself, as that would end the quoting early.
std::string quote(const std::string& s) { return "'" + s + "'"; }

// Runs the program through the shell and waits for it. env goes in front of the program, so it can
// hold variable settings and also a wrapper command. Both output streams go to the log, which each
// run overwrites.
int runApp(const std::string& env, const std::string& args, const std::string& log) {
    std::string cmd =
        env + " " + quote(OSTREL_APP) + " --demo " + args + " >" + quote(log) + " 2>&1";
    int rc = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. -1 stands for a run that did not exit
    // normally, so it can match neither the 0 nor the 2 the tests expect.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Binary mode keeps the bytes as they are, so pictures can be compared too. A file that cannot be
// opened gives an empty string and no error.
std::string slurp(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool load(Shot& shot, const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return false;
    // A PNG may load in another pixel layout; after the conversion each pixel is four bytes, red
    // first, which is what Shot reads. Load into a fresh Shot, since the old pointer is
    // overwritten.
    shot.s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return shot.s != nullptr;
}

// The libraries' own lasting allocations are not the program's leaks (sanitizer builds).
const char* kOffscreen =
    "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0";

// The sprite sheet's frame colours.
const Rgb kFrames[] = {
    {0xd0, 0x40, 0x40}, {0x40, 0xb0, 0x50}, {0x40, 0x60, 0xd0}, {0xe0, 0xc0, 0x30}};
}  // namespace

TEST(Screenshot, TheDemoAtTheDefaultSizeAndInAStretchedWindow) {
    using namespace ostrel::demo;
    sdltest::TempDir dir;
    // An empty window string adds no flag and so tests the default size. The frame number counts
    // from 1.
    struct Case {
        std::string window;
        int w, h;
        double at;
        int frame;
    };
    // The two times fall in different sprite frames, 2 at 600 and 3 at 1100, so a clock that stood
    // still would fail one of the cases.
    const Case cases[] = {{"", 640, 960, 600, 2}, {"--window 480x600", 480, 600, 1100, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.empty() ? "default window" : c.window);
        std::string file = dir.file("demo.png"), log = dir.file("log.txt");
        std::string args = "--screenshot " + quote(file) + " --at " + std::to_string(int(c.at)) +
                           " " + c.window + " --data-dir " + quote(dir.path + "/data");
        ASSERT_EQ(runApp(kOffscreen, args, log), 0) << slurp(log);
        EXPECT_NE(slurp(log).find("picture missing: " + std::string(kMissingPath)),
                  std::string::npos);
        Shot shot;
        ASSERT_TRUE(load(shot, file)) << IMG_GetError();
        ASSERT_EQ(shot.s->w, c.w);
        ASSERT_EQ(shot.s->h, c.h);

        EXPECT_TRUE(near(shot.at(10, 100), rgbOf(kBackground)));
        // The red swatch fills its stretched box and no more.
        EXPECT_TRUE(near(shot.at(kRed.x + 1, kRed.y + 1), rgbOf(kRedFill)));
        // Samples one point inside two opposite corners and one point outside three of the sides,
        // so a box shifted or stretched by a few pixels shows up.
        EXPECT_TRUE(near(shot.at(kRed.x + kRed.w - 1, kRed.y + kRed.h - 1), rgbOf(kRedFill)));
        EXPECT_TRUE(near(shot.at(kRed.x - 1, kRed.y + 10), rgbOf(kBackground)));
        EXPECT_TRUE(near(shot.at(kRed.x + kRed.w + 1, kRed.y + 10), rgbOf(kBackground)));
        EXPECT_TRUE(near(shot.at(kRed.x + 10, kRed.y + kRed.h + 1), rgbOf(kBackground)));
        EXPECT_TRUE(near(shot.at(kGreen.x + 40, kGreen.y + 25), rgbOf(kGreenFill)));
        // 0.2 of a point is under half a pixel at both widths, 0.4 at 640 and 0.3 at 480, so the
        // sample stays on the very edge, where the stroke is.
        EXPECT_TRUE(near(shot.at(kGreen.x + 0.2, kGreen.y + 25), {255, 255, 255}))
            << "the green's stroke";
        EXPECT_TRUE(near(shot.at(kBlue.x + 10, kBlue.y + 10), rgbOf(kBlueFill)));

        // The missing picture: its placeholder, outlined.
        auto f = sdl::SdlRenderer::placeholderFill(kMissingPath);
        // Fill and outline are both worked out from the path, so the test asks the renderer for
        // them instead of fixing values of its own.
        auto o = sdl::SdlRenderer::placeholderOutline(kMissingPath);
        EXPECT_TRUE(near(shot.at(kMissing.x + 6, kMissing.y + 6), {f.r, f.g, f.b}));
        EXPECT_TRUE(near(shot.at(kMissing.x + 0.3, kMissing.y + 30), {o.r, o.g, o.b}));
        EXPECT_TRUE(near(shot.at(kMissing.x + 60, kMissing.y + 0.3), {o.r, o.g, o.b}));
        // The name is drawn over the fill, so it is found by counting pixels that are not the fill
        // colour; the exact glyphs do not matter.
        EXPECT_GT(shot.countNot({f.r, f.g, f.b}, kMissing.x + 20, kMissing.y + 30, 90, 16), 30)
            << "its name";

        // The JPEG's white patch, and the sprite's frame at this moment of the virtual clock.
        EXPECT_TRUE(near(shot.at(kPhoto.x + 20, kPhoto.y + 15), {255, 255, 255}, 24));
        // The tolerance is 24 and not the default 3 because JPEG compression shifts colours a
        // little.
        EXPECT_TRUE(near(shot.at(kSprite.x + 6, kSprite.y + 16), kFrames[c.frame - 1], 8))
            << shot.at(kSprite.x + 6, kSprite.y + 16);

        // Text where the text box stands: the English lines and the Japanese ones.
        const Rgb panel{15, 18, 23};
        // The line height is 14 * 1.25 = 17.5 points, so the four lines tested start 0, 17.5, 35
        // and 52.5 points below the top. The strip that must be blank starts 87.5 below it.
        double top = kText.y + 6, lh = 14 * 1.25;
        for (int line = 0; line < 4; ++line)
            EXPECT_GT(shot.countNot(panel, kText.x + 8, top + line * lh, kText.w - 16, lh), 150)
                << "line " << line;
        EXPECT_EQ(shot.countNot(panel, kText.x + 8, top + 5 * lh, kText.w - 16, lh), 0)
            << "and no more";
        // The buttons' labels.
        EXPECT_GT(shot.countNot({71, 84, 115}, kSoundButton.x + 10, kSoundButton.y + 10,
                                kSoundButton.w - 20, kSoundButton.h - 20),
                  100);
    }
}

TEST(Screenshot, TheVirtualClockMakesTheSamePictureEveryTime) {
    sdltest::TempDir dir;
    std::string a = dir.file("a.png"), b = dir.file("b.png"), log = dir.file("log.txt");
    // Both runs get the same time, window size and data folder, so the output file is the only
    // argument that differs.
    std::string common = " --at 1234 --window 360x540 --data-dir " + quote(dir.path + "/data");
    ASSERT_EQ(runApp(kOffscreen, "--screenshot " + quote(a) + common, log), 0) << slurp(log);
    ASSERT_EQ(runApp(kOffscreen, "--screenshot " + quote(b) + common, log), 0) << slurp(log);
    // Compares the whole files byte for byte, not just sampled pixels.
    EXPECT_EQ(slurp(a), slurp(b));
    // Two missing files would both read as empty and count as equal; this rules that out.
    EXPECT_FALSE(slurp(a).empty());
    // A bad flag is an error, not a window.
    EXPECT_EQ(runApp(kOffscreen, "--window huge", log), 2);
    // The log was overwritten by the last run, so the message can only come from the one with the
    // bad flag.
    EXPECT_NE(slurp(log).find("--window takes WIDTHxHEIGHT"), std::string::npos);
}

TEST(Screenshot, UnderXvfbWithTheX11Driver) {
    // `command -v` fails when the tool is not installed, and the test is then skipped and not
    // failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    sdltest::TempDir dir;
    std::string file = dir.file("x11.png"), log = dir.file("log.txt");
    // The first argument ends in xvfb-run, so the shell starts that and it starts the program. Its
    // -a picks a free display number, and the virtual screen is larger than the 480x600 window.
    int rc = runApp(
        "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
        "'-screen 0 1280x1024x24'",
        "--screenshot " + quote(file) + " --at 300 --window 480x600 --data-dir " +
            quote(dir.path + "/data"),
        log);
    ASSERT_EQ(rc, 0) << slurp(log);
    Shot shot;
    ASSERT_TRUE(load(shot, file));
    EXPECT_EQ(shot.s->w, 480);
    using namespace ostrel::demo;
    // One sample inside the red box is enough here: it shows that drawing through a real window
    // driver reaches the screenshot.
    EXPECT_TRUE(near(shot.at(kRed.x + 40, kRed.y + 25), rgbOf(kRedFill)));
}

// The game itself, in the window build: the title's Hint, then "detailed hints".
TEST(Screenshot, DetailedHintsOpenFromTheWindow) {
    sdltest::TempDir dir;
    // One command per line, carried out in order. The same script serves all four runs, so the tap
    // has to land on the button in either language and on either platform.
    dir.write("hints.txt", "wait 4100\ntap 270 440\nalert 2\nwait 1100\n");
    for (std::string lang : {"en", "ja"})
        for (std::string platform : {"android", "ios"}) {
            SCOPED_TRACE(lang + " " + platform);
            std::string log = dir.file("log.txt");
            // Built by hand because runApp() always adds --demo, while this test needs the game
            // itself.
            std::string cmd =
                std::string(kOffscreen) + " " + quote(OSTREL_APP) + " --lang " + lang +
                " --platform " + platform + " --script " + quote(dir.path + "/hints.txt") +
                " --screenshot " + quote(dir.file("hint.png")) + " --data-dir " +
                quote(dir.path + "/data-" + lang + platform) + " >" + quote(log) + " 2>&1";
            int rc = std::system(cmd.c_str());
            // An ASSERT leaves the whole test, so after a failed run the remaining combinations
            // are not tried; the trace above says which one it was.
            ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << slurp(log);
            std::string out = slurp(log);
            // For "en" and "android" this gives /hintHTML/en/Android/index.html. The platform
            // option is lower case, the folder names are not.
            std::string page =
                "/hintHTML/" + lang + (platform == "ios" ? "/iOS" : "/Android") + "/index.html";
            // While taking a screenshot the program prints the address instead of starting a
            // browser, so the log is where the test learns which page was chosen.
            EXPECT_NE(out.find("browser not opened for a screenshot: file://"), std::string::npos)
                << out;
            EXPECT_NE(out.find(page), std::string::npos) << out;
            // The right address alone is not enough: these three make sure that no failure message
            // was printed along with it.
            EXPECT_EQ(out.find("could not"), std::string::npos) << out;
            EXPECT_EQ(out.find("not found"), std::string::npos) << out;
            EXPECT_EQ(out.find("hint page missing"), std::string::npos) << out;
        }
}
