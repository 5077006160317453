/*
 * Checks that a discard listener hears of each scene torn down, once, after the scene's own
 * sceneDestroy and while its owner id can still be read. Scenes and listener write to one log, so
 * the order of its entries is the order of the calls.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless.h"

using namespace eng;
using eng::headless::Runtime;

namespace {
class Plain : public Scene {
public:
    explicit Plain(std::vector<std::string>& l) : log(l) {}
    std::vector<std::string>& log;
    void sceneDestroy() override { log.push_back(sceneName() + " destroy"); }
};
}  // namespace

TEST(DiscardListener, ToldOfEveryDiscardAfterDestroyWithTheSceneOwner) {
    std::vector<std::string> log;
    Runtime rt;
    for (auto n : {"a", "b"})
        rt.e().scenes.registerScene(n, [&log] { return std::make_unique<Plain>(log); });
    rt.e().scenes.setDiscardListener([&log](Scene& s) {
        log.push_back(s.sceneName() + " discarded " + std::to_string(s.owner()));
    });
    rt.e().scenes.changeScene("a", Effect::None, 0);
    rt.e().scenes.changeScene("b", Effect::None, 0);
    // Taken while "a" is still built, because the discard destroys the scene that holds it.
    const OwnerId a = rt.e().scenes.find("a")->owner();
    rt.e().scenes.discardScene("a");
    rt.e().scenes.discardScene("a");  // not built: nothing to tell
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "a destroy");
    EXPECT_EQ(log[1], "a discarded " + std::to_string(a));
    rt.e().scenes.discardAll();
    EXPECT_EQ(log.back().rfind("b discarded ", 0), 0u);
    rt.e().scenes.setDiscardListener(nullptr);
}
