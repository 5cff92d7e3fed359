// LoadLevel of each drawing level whose stroke is built from a path (its
// band, markers and dots made when it loads), with its capture copy.
#include <benchmark/benchmark.h>

#include "bench/BenchScene.hpp"

static void BM_LoadStrokePathLevel(benchmark::State& state) {
    int level = int(state.range(0));
    spinebench::openScene(level);
    auto* gc = game::GameController::instance;
    for (auto _ : state) {
        gc->LoadLevel(level);
        state.PauseTiming();
        fr::World::get().step(1.0f / 60);  // the old copies go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadStrokePathLevel)->Arg(2)->Arg(4)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);
