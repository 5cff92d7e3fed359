// LoadLevel of a drawing level with its capture copy, and the game logic of
// one frame while the finger draws (no renderer: rendering is excluded).
#include <benchmark/benchmark.h>

#include "bench/BenchScene.hpp"
#include "game/dev/LevelFiles.hpp"

static void BM_LoadDrawingLevel(benchmark::State& state) {
    spinebench::openScene(2);
    auto* gc = game::GameController::instance;
    for (auto _ : state) {
        gc->LoadLevel(2);
        state.PauseTiming();
        fr::World::get().step(1.0f / 60);  // the old copies go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDrawingLevel)->Unit(benchmark::kMillisecond);

static void BM_DrawingFrame(benchmark::State& state) {
    spinebench::openScene(2);
    fr::World& w = fr::World::get();
    fr::Input::injectFingerDown(fr::FingerSource::Script, 0, {200, 640});
    w.step(1.0f / 60);
    float x = 200;
    int n = 0;
    for (auto _ : state) {
        x += 4;
        if (x > 560) x = 200;
        fr::Input::injectFingerMove(fr::FingerSource::Script, 0, {x, 640.0f + float(n++ % 7)});
        w.step(1.0f / 60);
    }
}
BENCHMARK(BM_DrawingFrame)->Unit(benchmark::kMicrosecond);

// LoadLevel of every level on disk, with its capture copy (drawing levels
// build their stroke band, markers and dots here): each ≤ 15 ms.
static void BM_LoadLevel(benchmark::State& state) {
    int n = int(state.range(0));
    spinebench::openScene(n);
    auto* gc = game::GameController::instance;
    for (auto _ : state) {
        gc->LoadLevel(n);
        state.PauseTiming();
        fr::World::get().step(1.0f / 60);
        state.ResumeTiming();
    }
}
[[maybe_unused]] static const bool registeredLoads = [] {
    fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
    for (int n : game::levelNumbersOnDisk())
        benchmark::RegisterBenchmark("BM_LoadLevel", BM_LoadLevel)->Arg(n)->Unit(benchmark::kMillisecond);
    return true;
}();
