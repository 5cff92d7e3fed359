// Steady frames of every level on disk in the real scene under the headless
// software renderer, no input: the level's idle animations, tweens and
// physics, drawn where they changed. Budget for the worst level: median
// <= 1 ms, 99th percentile <= 4 ms. Counters: median_ms, p99_ms, max_ms and
// the share of the screen drawn again per frame (redrawn_pct) and the
// pictures rasterised over the 600 frames (pictures_made).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BenchScene.hpp"
#include "engine/render/TextureCache.hpp"
#include "game/dev/LevelFiles.hpp"

namespace {

void BM_LevelFrame(benchmark::State& state) {
    const int level = int(state.range(0));
    fr::log::setSink([](const std::string&) {});
    fr::World::reset();
    game::GameController::firstOpen = true;
    if (!spinebench::openDrawnScene(level, level)) {
        state.SkipWithError("no renderer");
        return;
    }
    auto frame = [] { fr::World::get().step(1.0f / 60); };
    for (int i = 0; i < 120; ++i) frame();  // the level is in, pictures made, bodies at rest
    std::vector<double> ms;
    const auto pixels0 = fr::render::stats().pixelsRedrawn;
    const auto raster0 = fr::render::stats().rasterisations;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
    state.counters["pictures_made"] = double(fr::render::stats().rasterisations - raster0);
    state.counters["redrawn_pct"] =
        100.0 * double(fr::render::stats().pixelsRedrawn - pixels0) / (double(ms.size()) * 720.0 * 1280.0);
}

[[maybe_unused]] const bool registered = [] {
    fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
    for (int n : game::levelNumbersOnDisk())
        benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame)->Arg(n)->Iterations(600)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
