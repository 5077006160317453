// The save store at start-up (open, seed, LOAD_EVENT) and at suspend (SAVE_EVENT of parts 6 and 7).
// Targets: start-up at most 50 ms, the suspend save at most 20 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/frame/save_store.h"

namespace fs = std::filesystem;
using namespace ostrel;

namespace {

struct TempDir {
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "ostrel-bench-XXXXXX").string();
        // On success tmpl holds the finished name; on failure path stays empty.
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Drops the text the store hands over, so that no printing is timed.
void quiet(const std::string&) {}

void BM_StartFreshStore(benchmark::State& bench) {
    TempDir dir;
    const std::string db = dir.path + "/ostrelDB.db";
    for (auto _ : bench) {
        bench.PauseTiming();
        // The store of the previous pass was destroyed at the end of the loop body, so its file is
        // no longer in use here. On the first pass there is nothing to remove, which is no error.
        fs::remove(db);
        GameState state;
        SaveStore store(state, db, quiet);
        // Timing covers open, LOAD_EVENT and the destructors at the end of the pass, but not the
        // construction above.
        bench.ResumeTiming();
        store.open();
        store.LOAD_EVENT();
        benchmark::DoNotOptimize(state.stage);
    }
}
BENCHMARK(BM_StartFreshStore)->Unit(benchmark::kMillisecond);

void BM_StartExistingStore(benchmark::State& bench) {
    TempDir dir;
    const std::string db = dir.path + "/ostrelDB.db";
    {
        // One untimed start creates the file; the block ends the store's life before the measured
        // ones open it.
        GameState state;
        SaveStore store(state, db, quiet);
        store.open();
        store.LOAD_EVENT();
    }
    for (auto _ : bench) {
        GameState state;
        SaveStore store(state, db, quiet);
        store.open();
        store.LOAD_EVENT();
        benchmark::DoNotOptimize(state.stage);
    }
}
BENCHMARK(BM_StartExistingStore)->Unit(benchmark::kMillisecond);

void BM_SuspendSave(benchmark::State& bench) {
    TempDir dir;
    GameState state;
    SaveStore store(state, dir.path + "/ostrelDB.db", quiet);
    store.open();
    store.LOAD_EVENT();
    int n = 0;
    for (auto _ : bench) {
        state.BGM_flag = n & 1;
        // Both saved parts change on every pass: BGM_flag goes 0, 1, 0 while the counter goes 1,
        // 2, 3, so no save repeats the values before it.
        state.step[5][3] = ++n;
        store.SAVE_EVENT({SavePart::SoundSwitches, SavePart::StepCounters});
    }
}
BENCHMARK(BM_SuspendSave)->Unit(benchmark::kMillisecond);

}  // namespace
