// Every string of both tables, broken into lines by the engine and measured with the window's
// own fonts, in the box the game shows it in. A line below a box's bottom is not drawn, a line
// wider than its box runs over the picture beside it, and a text shown smaller than the
// readable minimum cannot be read: all are faults of the text or of its box.
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/text_layout.h"
#include "game/frame/state.h"
#include "game/frame/strings.h"
#include "game/rooms/stage16/room.h"
#include "game/scenes/hall.h"
#include "sdl_test_util.h"

using namespace ostrel;

namespace {

struct Box {
    std::string where;  // for the message
    std::string font;
    double size;
    double w;
    double h;             // 0: grows with the text (alerts, the poem, one-line titles)
    bool strict = false;  // every line whole inside; otherwise a line counts if its top is
    std::string prefix;   // put before the text by the scene
};

// The boxes, as the scenes build them.
Box messageWindow() { return {"message window", "", double(SIZE_FONT[1]), 290, 54}; }
Box storyPage(const std::string& lang) {
    return {"story page", NAME_FONT.of(lang), double(SIZE_FONT[5]), 280, 420};
}
// Ending hints sit six lines down, under the title line.
Box storyHint(const std::string& lang) {
    Box b = storyPage(lang);
    b.prefix = "\n\n\n\n\n\n";
    return b;
}
Box storyTitle(const std::string& lang) {
    // One line from x 10; it must stay on the canvas, clear of its right edge.
    return {"story title line", NAME_FONT.of(lang), double(SIZE_FONT[5] + 2), 300, 0};
}
Box gameOverText(const std::string& lang) {
    return {"game-over text", NAME_FONT.of(lang), double(SIZE_FONT[5]), 280, 100};
}
Box memoText() { return {"notebook memo", NOTE_FONT, double(SIZE_FONT[2]), 190, 200}; }
Box memoIndex() { return {"notebook index button", NOTE_FONT, 13, 188, 30, true}; }
Box bookPage(const std::string& lang) {
    return {"book page", NAME_FONT.of(lang), double(SIZE_FONT[4]), 260, 270};
}
Box paperNote(const std::string& lang) {
    return {"room 15's paper", NAME_FONT.of(lang), double(SIZE_FONT[3]), 200, 200};
}
Box poem() { return {"poem", NOTE_FONT, double(SIZE_FONT[1]), 310, 0}; }
// The engine's alert: a 260-wide box with 14-point margins; buttons side by side when there are
// one or two, else stacked, one line each.
Box alertMessage() { return {"alert message", "", 14, 232, 0}; }
Box alertTitle() { return {"alert title", "", 16, 232, 0}; }
Box alertButton(double w) { return {"alert button", "", 15, w, 18}; }

using Rule = std::function<std::vector<Box>(const std::string& lang)>;

// Which box shows which key. A key that no rule names fails: a new string must say where it
// is shown.
const std::vector<std::pair<std::regex, Rule>>& rules() {
    auto one = [](Box b) { return [b](const std::string&) { return std::vector<Box>{b}; }; };
    auto perLang = [](Box (*f)(const std::string&)) {
        return [f](const std::string& l) { return std::vector<Box>{f(l)}; };
    };
    static const std::vector<std::pair<std::regex, Rule>> r = {
        {std::regex("word_stage15_4_1"), perLang(paperNote)},
        {std::regex(
             "word.*|item_([0-9]|[12][0-9]|3[0-8])|get_item_.*|key_[1-6]|no_.*|item_not(use|get)|"
             "get_notebook|ED3_text_1[46]"),
         one(messageWindow())},
        {std::regex("first_text_.*|ED[1-4]_text_.*"), perLang(storyPage)},
        {std::regex("ED_hint_[1-3]"), perLang(storyHint)},
        {std::regex("story_ED[1-4]"),
         [](const std::string& l) {
             return std::vector<Box>{storyTitle(l), alertButton(260)};
         }},
        {std::regex("game_over_.*"), perLang(gameOverText)},
        {std::regex("notebook_content_.*"), one(memoText())},
        {std::regex("notebook_index_[1-9]"), one(memoIndex())},
        {std::regex("book_stage.*"), perLang(bookPage)},
        {std::regex("poem"), one(poem())},
        {std::regex("alert_exit|alert_getout|deleteAlert|delete_complete|delete_failed|reviewAlert|"
                    "storyAlert2?|"
                    "alert_hint_c|alert_app(_2)?|soupAlert|item_39"),
         one(alertMessage())},
        {std::regex("alert_hint_t"), one(alertTitle())},
        // Side by side with one other button.
        {std::regex("OK|Cancel|delete|review_OK|review_Cancel|soupAlert_[12]"),
         one(alertButton(130))},
        {std::regex(
             "hint_simple|hint_detail|hint_cancel|story_OP|story_ED|story_\\?\\?\\?|story_back|"
             "story_cancel"),
         one(alertButton(260))},
    };
    return r;
}

std::map<std::string, std::string> readTable(const std::string& file) {
    std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/assets/" + file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::map<std::string, std::string> out;
    const nlohmann::json doc = nlohmann::json::parse(ss.str());
    for (const auto& [k, v] : doc.items()) out[k] = v.get<std::string>();
    return out;
}

// With the protagonist's name where the text names them (twice at most).
std::string filled(const std::string& text, const std::string& lang) {
    return fillName(text, charaNameFor(lang), 2);
}

class TextFit : public ::testing::Test {
  protected:
    sdltest::Canvas canvas{320, 480};
    eng::Renderer& r() { return *canvas.renderer; }

    // What is wrong with the text in the box; empty when it fits.
    std::string misfit(const std::string& text, const Box& b) {
        auto measure = [&](const std::string& s) { return r().measureText(b.font, b.size, s); };
        auto lines = eng::layoutText(text, b.w, measure);
        const double lh = r().lineHeight(b.font, b.size);
        std::string why;
        if (b.size < eng::kMinReadableSize - 1e-9)
            why += "\n    size " + std::to_string(b.size) + " is below the readable minimum";
        for (size_t i = 0; i < lines.size(); ++i) {
            const double top = static_cast<double>(i) * lh;
            const bool below = b.h > 0 && (b.strict ? top + lh > b.h + 0.01 : top >= b.h);
            if (below)
                why +=
                    "\n    line " + std::to_string(i + 1) + " below the box: \"" + lines[i] + "\"";
            else if (measure(lines[i]) > b.w + 0.01)
                why += "\n    line " + std::to_string(i + 1) + " wider than " +
                       std::to_string(int(b.w)) + " (" + std::to_string(int(measure(lines[i]))) +
                       "): \"" + lines[i] + "\"";
        }
        return why;
    }

    void checkTable(const std::string& lang, const std::string& file) {
        int checked = 0;
        for (const auto& [key, raw] : readTable(file)) {
            std::vector<Box> boxes;
            bool known =
                key == "word0" || key.rfind("stage_name_", 0) == 0 || key == "notebook_index_0";
            for (const auto& [re, rule] : rules())
                if (std::regex_match(key, re)) {
                    boxes = rule(lang);
                    known = true;
                    break;
                }
            EXPECT_TRUE(known) << lang << " " << key << ": no box is known for it";
            for (const Box& b : boxes) {
                std::string why = misfit(b.prefix + filled(raw, lang), b);
                EXPECT_EQ(why, "") << lang << " " << key << " in the " << b.where << " (" << b.w
                                   << " x " << b.h << ", size " << b.size << "):" << why;
            }
            ++checked;
        }
        EXPECT_GT(checked, 0) << file << " is empty";
    }
};

}  // namespace

TEST_F(TextFit, EveryEnglishStringFitsItsBox) { checkTable("en", "strings.i18n"); }
TEST_F(TextFit, EveryJapaneseStringFitsItsBox) { checkTable("ja", "strings_ja.i18n"); }

// Texts the game puts together from two strings, and the notebook's unfiled index line.
TEST_F(TextFit, JoinedTextsFitTheirBoxes) {
    for (auto [lang, file] : {std::pair{"en", "strings.i18n"}, {"ja", "strings_ja.i18n"}}) {
        auto t = readTable(file);
        const std::pair<std::string, Box> cases[] = {
            {t["word_stage3_11_2"] + "\n" + t["word_lost_wine"], messageWindow()},
            {t["word_stage4_5_2"] + "\n" + t["word_lost_wine"], messageWindow()},
            {t["notebook_index_0"] + "9: ???", memoIndex()},
        };
        for (const auto& [text, box] : cases)
            EXPECT_EQ(misfit(text, box), "") << lang << " " << text;
    }
}

// The hall writes each room's name inside its button and beside its door icon.
TEST_F(TextFit, HallLabelsFitTheirButtonsBesideTheDoors) {
    for (auto [lang, file] : {std::pair{"en", "strings.i18n"}, {"ja", "strings_ja.i18n"}}) {
        auto t = readTable(file);
        for (int room = 1; room <= 17; ++room) {
            const std::string name = t["stage_name_" + std::to_string(room)];
            Hall::LabelPlace p = Hall::labelPlace(room, std::string(lang) == "ja", name, r());
            Box b{"hall button", "", p.size, p.w, p.h, true};
            EXPECT_EQ(misfit(name, b), "") << lang << " room " << room << " at size " << p.size;
        }
    }
}

// On each floor a room's name reads whole inside its button, clear of every bat (shown on an
// unvisited room) and every door icon; no door icon lies on another room's button, and no two
// buttons touch.
TEST_F(TextFit, HallLabelsReadClearOfBatsAndDoorsAndTheBoxesStandApart) {
    using Rect = std::array<double, 4>;
    auto overlap = [](const Rect& a, const Rect& b, double gap) {
        return a[0] < b[2] + gap && b[0] < a[2] + gap && a[1] < b[3] + gap && b[1] < a[3] + gap;
    };
    auto show = [](const Rect& a) {
        std::ostringstream o;
        o << "(" << a[0] << ", " << a[1] << ")-(" << a[2] << ", " << a[3] << ")";
        return o.str();
    };
    for (auto [lang, file] : {std::pair{"en", "strings.i18n"}, {"ja", "strings_ja.i18n"}}) {
        auto t = readTable(file);
        for (int floor = 1; floor <= 3; ++floor) {
            std::vector<int> rooms, doors;
            for (int room = 1; room <= 17; ++room) {
                if (Hall::floorOf(room) == floor) rooms.push_back(room);
                // Room 8's door stands on floor 2 only.
                if (room == 8 ? floor == 2 : Hall::floorOf(room) == floor) doors.push_back(room);
            }
            for (int room : rooms) {
                const std::string name = t["stage_name_" + std::to_string(room)];
                const Hall::LabelPlace p =
                    Hall::labelPlace(room, std::string(lang) == "ja", name, r());
                auto lines = eng::layoutText(name, p.w, [&](const std::string& s) {
                    return r().measureText("", p.size, s);
                });
                double w = 0, h = static_cast<double>(lines.size()) * r().lineHeight("", p.size);
                for (const auto& ln : lines) w = std::max(w, r().measureText("", p.size, ln));
                if (p.rotation != 0) std::swap(w, h);
                const Rect ink{p.cx - w / 2, p.cy - h / 2, p.cx + w / 2, p.cy + h / 2};
                const Rect btn = Hall::footprint(room).button;
                const std::string where = std::string(lang) + " room " + std::to_string(room) +
                                          " \"" + name + "\" size " + std::to_string(p.size) +
                                          " at " + show(ink);
                EXPECT_TRUE(ink[0] >= btn[0] && ink[1] >= btn[1] && ink[2] <= btn[2] &&
                            ink[3] <= btn[3])
                    << where << " leaves its button " << show(btn);
                // Room 1's bat never shows: the opening enters it before the hall is seen.
                for (int other : rooms)
                    if (other != 1) {
                        EXPECT_FALSE(overlap(ink, Hall::footprint(other).bat, 1))
                            << where << " lies under the bat of room " << other;
                    }
                for (int other : doors)
                    EXPECT_FALSE(overlap(ink, Hall::footprint(other).door, 0))
                        << where << " lies under the door of room " << other;
            }
            if (std::string(lang) != "en") continue;  // the boxes are the same in both
            for (int room : rooms)
                for (int other : rooms) {
                    if (other == room) continue;
                    const Rect btn = Hall::footprint(room).button;
                    if (other > room) {
                        EXPECT_FALSE(overlap(btn, Hall::footprint(other).button, 4))
                            << "rooms " << room << " and " << other << " touch";
                    }
                    // A hair (the kitchen's door on its top wall grazes the dining room).
                    if (std::find(doors.begin(), doors.end(), other) != doors.end()) {
                        EXPECT_FALSE(overlap(btn, Hall::footprint(other).door, -1))
                            << "the door of room " << other << " lies on room " << room;
                    }
                }
        }
    }
}

// Room 16's puzzle buttons keep their labels off the buttons' edges.
TEST_F(TextFit, RoomSixteensButtonLabelsKeepAMargin) {
    using namespace rooms::stage16;
    const Box b{"puzzle button",
                NAME_FONT.en,
                kPuzzleLabelSize,
                kPuzzleButtonW - 2 * kPuzzleLabelMargin,
                30,
                true};
    for (const char* label : {"Hint", "Reset"}) EXPECT_EQ(misfit(label, b), "") << label;
}

// The measure itself: a known overflow is found, and a short text passes.
TEST_F(TextFit, TheMeasureFindsLinesBelowAndBeside) {
    EXPECT_EQ(misfit("Short.", messageWindow()), "");
    EXPECT_NE(misfit("one\ntwo\nthree\nfour", messageWindow()), "");
    EXPECT_EQ(misfit("one\ntwo\nthree", messageWindow()), "");
    EXPECT_NE(misfit("Pneumonoultramicroscopicsilicovolcanoconiosis", memoText()), "");
    EXPECT_NE(misfit("一二三四五六七八九十一二三四五六七八九十", alertButton(130)), "");
    EXPECT_EQ(misfit("一二三四五六七八", alertButton(130)), "");
    Box tiny = messageWindow();
    tiny.size = 8.5;
    EXPECT_NE(misfit("Short.", tiny), "");
}
