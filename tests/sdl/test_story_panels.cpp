// Story pages over pictures: every page's lines, broken by the engine and measured with the
// window's fonts, lie inside the text panel each picture under them keeps for the text. A
// picture that shows a face declares that panel on its root, data-text-panel="x y w h" in its
// own points, and draws no face inside it (tests/art/check_faces.py); text that strays out of
// it lies over a face, or across the gap between two panels of a comic page.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/text_layout.h"
#include "game/frame/state.h"
#include "game/frame/strings.h"
#include "sdl_test_util.h"

using namespace ostrel;
namespace fs = std::filesystem;

namespace {

struct Rect {
    double x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Rect cut(const Rect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool holds(const Rect& o) const {
        return o.x0 >= x0 - 0.01 && o.y0 >= y0 - 0.01 && o.x1 <= x1 + 0.01 && o.y1 <= y1 + 0.01;
    }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x0 << ", " << r.y0 << ") to (" << r.x1 << ", " << r.y1 << ")";
}

// A picture as it stands once its page's tweens have ended, and the pages shown over it.
struct Shown {
    std::string svg;   // under art/
    double left, top;  // its top-left corner on the canvas
    double scale;      // as it stands
    std::vector<std::string> keys;
};

std::vector<std::string> keys(const std::string& family, int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) out.push_back(family + std::to_string(n));
    return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Where each story's scripts leave their pictures while its pages show.
const std::vector<Shown>& shown() {
    static const std::vector<Shown> s = {
        {"img/bg/OP/bg_8.svg", 0, 0, 1, keys("first_text_", 20, 25)},
        {"img/bg/OP/bg_10.svg", 0, 0, 1, keys("first_text_", 24, 25)},
        {"ED/img/bg_1_1.svg", 0, 0, 1, keys("ED1_text_", 1, 2)},
        {"ED/img/bg_1_3.svg", 0, 0, 1, keys("ED1_text_", 4, 6) + keys("ED2_text_", 1, 1)},
        // Ending 2's comic page: the page draws the panel for the text; the three panels end at
        // centre x 180, 160 and 160, hung from their top edges.
        {"ED/img/bg_2_7.svg", 0, 0, 1, keys("ED2_text_", 8, 12)},
        {"ED/img/koma_2_7_1.svg", 20, 0, 1, keys("ED2_text_", 8, 12)},
        {"ED/img/koma_2_7_2.svg", 0, 170, 1, keys("ED2_text_", 8, 12)},
        {"ED/img/koma_2_7_3.svg", 0, 310, 1, keys("ED2_text_", 8, 12)},
        {"ED/img/bg_2_8.svg", 0, 0, 1, keys("ED2_text_", 13, 14)},
        {"ED/img/bg_3_7.svg", 0, 0, 1, keys("ED3_text_", 6, 8) + keys("ED4_text_", 2, 4)},
        {"ED/img/bg_3_8.svg", 0, 0, 1, keys("ED3_text_", 9, 11)},
    };
    return s;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const fs::path kArt = fs::path(OSTREL_SOURCE_DIR) / "art";

// The root element's attribute, or "" when it has none.
std::string rootAttr(const std::string& svg, const std::string& name) {
    std::smatch m;
    const std::string head = svg.substr(0, svg.find('>', svg.find("<svg")) + 1);
    if (std::regex_search(head, m, std::regex("\\s" + name + "=\"([^\"]*)\""))) return m[1];
    return "";
}

std::vector<double> numbers(const std::string& s) {
    std::vector<double> v;
    std::istringstream in(s);
    for (double d; in >> d;) v.push_back(d);
    return v;
}

std::map<std::string, std::string> readTable(const std::string& file) {
    std::map<std::string, std::string> out;
    const nlohmann::json doc =
        nlohmann::json::parse(readFile(fs::path(OSTREL_SOURCE_DIR) / "assets" / file));
    for (const auto& [k, v] : doc.items()) out[k] = v.get<std::string>();
    return out;
}

class StoryPanels : public ::testing::Test {
  protected:
    sdltest::Canvas canvas{320, 480};

    // The ink box of a page's lines in the page text's box, 280 wide at (20, 90).
    Rect lines(const std::string& text, const std::string& lang) {
        eng::Renderer& r = *canvas.renderer;
        const std::string font = NAME_FONT.of(lang);
        const double size = SIZE_FONT[5];
        auto measure = [&](const std::string& s) { return r.measureText(font, size, s); };
        const auto broken = eng::layoutText(text, 280, measure);
        double w = 0;
        for (const auto& l : broken) w = std::max(w, measure(l));
        return {20, 90, 20 + w, 90 + double(broken.size()) * r.lineHeight(font, size)};
    }
};

TEST_F(StoryPanels, EveryPageLiesInsideThePanelOfEachPictureUnderIt) {
    for (auto [lang, file] : {std::pair{"en", "strings.i18n"}, {"ja", "strings_ja.i18n"}}) {
        const auto table = readTable(file);
        for (const Shown& s : shown()) {
            const std::string svg = readFile(kArt / s.svg);
            ASSERT_FALSE(svg.empty()) << s.svg;
            const auto size = numbers(rootAttr(svg, "width") + " " + rootAttr(svg, "height"));
            const auto p = numbers(rootAttr(svg, "data-text-panel"));
            ASSERT_EQ(size.size(), 2u) << s.svg;
            ASSERT_EQ(p.size(), 4u) << s.svg << " declares no data-text-panel=\"x y w h\"";
            const Rect picture{s.left, s.top, s.left + size[0] * s.scale,
                               s.top + size[1] * s.scale};
            const Rect panel{s.left + p[0] * s.scale, s.top + p[1] * s.scale,
                             s.left + (p[0] + p[2]) * s.scale, s.top + (p[1] + p[3]) * s.scale};
            for (const std::string& key : s.keys) {
                ASSERT_TRUE(table.count(key)) << key;
                const Rect text = lines(fillName(table.at(key), charaNameFor(lang), 2), lang);
                const Rect on = text.cut(picture);
                EXPECT_TRUE(on.empty() || panel.holds(on))
                    << lang << " " << key << ": its lines " << text << " leave the text panel "
                    << panel << " of " << s.svg;
            }
        }
    }
}

// A panel is declared for the pages above; one that no page is checked against is stale.
TEST_F(StoryPanels, EveryDeclaredPanelIsChecked) {
    std::set<std::string> listed;
    for (const Shown& s : shown()) listed.insert(s.svg);
    for (const auto& e : fs::recursive_directory_iterator(kArt)) {
        if (e.path().extension() != ".svg") continue;
        const std::string rel = fs::relative(e.path(), kArt).string();
        if (!rootAttr(readFile(e.path()), "data-text-panel").empty()) {
            EXPECT_TRUE(listed.count(rel)) << rel << " declares a text panel no page is checked in";
        }
    }
}

TEST(StoryPanelGeometry, APageOnlyCountsWhereItFallsOnThePicture) {
    const Rect picture{0, 170, 320, 340}, panel{0, 200, 320, 340};
    const Rect above{20, 90, 300, 165}, across{20, 90, 300, 190}, inside{20, 210, 300, 230};
    EXPECT_TRUE(above.cut(picture).empty());
    EXPECT_FALSE(panel.holds(across.cut(picture)));
    EXPECT_TRUE(panel.holds(inside.cut(picture)));
}

}  // namespace
