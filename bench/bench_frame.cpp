// The frame load of start-up (state, store open + seed + load, strings, sound bank, overlay) on
// a fresh and on an existing store. Target: at most 50 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "game/game.h"
#include "platform/headless/headless.h"

namespace fs = std::filesystem;

namespace {

std::string tempDir() {
    std::string t = (fs::temp_directory_path() / "ostrel-bench-XXXXXX").string();
    return mkdtemp(t.data()) ? t : std::string("/tmp");
}

void loadOnce(const std::string& dir) {
    eng::headless::Runtime rt;
    rt.device.documents = dir;
    rt.device.resources = {OSTREL_SOURCE_DIR "/assets"};
    rt.e().setTraceSink(nullptr);
    ostrel::Game g(rt.e());
    g.loadFrame();
    benchmark::DoNotOptimize(g.state.now_loading_flag);
}

void BM_FrameLoadFresh(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        std::string dir = tempDir();
        st.ResumeTiming();
        loadOnce(dir);
        st.PauseTiming();
        fs::remove_all(dir);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_FrameLoadFresh)->Unit(benchmark::kMillisecond);

void BM_FrameLoadExisting(benchmark::State& st) {
    std::string dir = tempDir();
    loadOnce(dir);
    for (auto _ : st) loadOnce(dir);
    fs::remove_all(dir);
}
BENCHMARK(BM_FrameLoadExisting)->Unit(benchmark::kMillisecond);

}  // namespace
