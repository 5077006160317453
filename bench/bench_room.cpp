// Room 1 on the headless backend: one frame of "stage1.view2" with all four ropes moving, and
// one scene change between the two views (discard, build, transition). Targets: the frame
// under 0.1 ms, the scene change under 2 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "game/main_module.h"
#include "platform/headless/headless.h"

namespace fs = std::filesystem;

namespace {

struct Room1 {
    std::string dir;
    eng::headless::Runtime rt;
    std::unique_ptr<ostrel::Game> game;
    Room1() {
        std::string t = (fs::temp_directory_path() / "ostrel-bench-XXXXXX").string();
        dir = mkdtemp(t.data());
        rt.device.documents = dir;
        rt.device.resources = {OSTREL_SOURCE_DIR "/assets"};
        game = std::make_unique<ostrel::Game>(rt.e());
        game->loadFrame();
        ostrel::registerScenes(*game);
        game->state.game_step = 1;
        game->changeScene("stage1.view2", eng::Effect::None, 0, {{"old_scene_ID", "hall"}});
        rt.frames(2);
    }
    ~Room1() {
        rt.e().scenes.discardAll();
        rt.e().scenes.collect();
        game.reset();
        fs::remove_all(dir);
    }
};

void BM_Room1FrameWithFourRopes(benchmark::State& st) {
    Room1 r;
    r.rt.tap(284, 180);  // the ropes
    int frame = 0;
    for (auto _ : st) {
        // Every rope is pulled again as soon as it is back, so all four keep moving.
        if (frame % 62 == 0)
            for (int k = 1; k <= 4; ++k) {
                r.rt.e().touch(eng::Phase::Began, 64.0 * k, 200);
                r.rt.e().touch(eng::Phase::Ended, 64.0 * k, 200);
            }
        r.rt.e().frame(eng::Engine::kFrameMs);
        ++frame;
    }
}
BENCHMARK(BM_Room1FrameWithFourRopes)->Unit(benchmark::kMicrosecond);

void BM_Room1SceneChange(benchmark::State& st) {
    Room1 r;
    int v = 1;
    for (auto _ : st) {
        r.game->changeScene("stage1.view" + std::to_string(v), eng::Effect::SlideLeft, 500);
        for (int i = 0; i < 31; ++i) r.rt.e().frame(eng::Engine::kFrameMs);
        v = 3 - v;
    }
}
BENCHMARK(BM_Room1SceneChange)->Unit(benchmark::kMicrosecond);

}  // namespace
