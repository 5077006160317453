// Every picture that the built scenes and the overlay ask for has been drawn: the game walks
// through each scene (under a few states) and every path in its display list must resolve.
#include <set>

#include "../harness.h"

using namespace ostrel;
using ostrel::testing::Boot;
using ostrel::testing::Harness;
using ostrel::testing::Roots;

namespace {

struct Walk : Harness {
    std::set<std::string> paths;
    // Only the rendered art: a picture must come from a source under art/.
    explicit Walk(const std::string& lang)
        : Harness(
              {.boot = Boot::Launch, .roots = Roots::ArtOnly, .lang = lang, .string_keys = false}) {
        gather();  // the start-up pictures
        rt.wait(4200);
    }
    void gather() { ostrel::testing::collectPictures(rt.e().root(), paths); }
    void visit(const std::string& scene, eng::Params p = {}) {
        g().changeScene(scene, eng::Effect::None, 0, p);
        rt.wait(100);
        gather();
        rt.wait(6000);  // pictures made later in the scene's fades and pages
        gather();
    }
    std::vector<std::string> missing() {
        std::vector<std::string> out;
        for (const auto& p : paths)
            if (!p.empty() && !rt.e().resourcePath(p)) out.push_back(p);
        return out;
    }
};

}  // namespace

class Pictures : public ::testing::TestWithParam<const char*> {};

TEST_P(Pictures, EveryPictureAskedForHasBeenDrawn) {
    Walk w(GetParam());
    auto& s = w.g().state;
    // Every item carried, every memo and key found: the menus show all their pictures.
    for (int i = 1; i <= item_count; ++i) s.item_flag[i] = 1;
    for (int k = 1; k <= key_count; ++k) s.key_flag[k] = 1;
    for (int m = 1; m <= notebook_count; ++m) s.notebook_flag[m] = 1;
    s.game_step = 5;
    for (const char* n : {"title", "option", "hall"}) w.visit(n, {{"old_scene_ID", "title"}});
    for (int room = 0; room <= 17; ++room) {
        s.stage = room;
        w.g().visible_header(true);
        w.gather();
    }
    for (int level = 0; level <= 2; ++level) {
        s.stage = 1;
        s.brifhtLevel_stage[1] = level;
        w.g().visible_header(true);
        w.gather();
    }
    w.g().notebookOpenClose(true);
    w.gather();
    w.g().notebookOpenClose(false);
    w.g().keyMenuOpenClose(true);
    w.gather();
    w.g().keyMenuOpenClose(false);
    w.g().itemMenuOpenClose(true);
    w.gather();
    w.g().itemMenuOpenClose(false);
    for (int e = 1; e <= 6; ++e)
        w.visit("game_over", {{"old_scene_ID", "hall"}, {"event_ID", std::to_string(e)}});
    w.visit("first_event", {{"old_scene_ID", "title"}, {"next_scene_ID", "title"}});
    // Room 1 in its states: a new game, the drawer open, the floor lit.
    for (int gs : {0, 1}) {
        s.game_step = gs;
        for (int st : {0, 2, 3}) {
            s.step[1][1] = st;
            for (int lit : {0, 1}) {
                s.brifhtLevel_hall[1] = lit;
                w.visit("stage1.view1", {{"old_scene_ID", "hall"}});
                w.visit("stage1.view2", {{"old_scene_ID", "hall"}});
            }
        }
    }
    auto missing = w.missing();
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " pictures have no source:" << list;
    EXPECT_GT(w.paths.size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Pictures, ::testing::Values("en", "ja"));
