// Every level on disk played by its recorded solution in the real scene under
// the headless software renderer at 720x1280, from a warm start (its art
// already drawn once) to the win popup: the heaviest frame of the play and the
// mean frame. Budget: the heaviest frame <= 4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/BenchScene.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "game/dev/LevelFiles.hpp"

namespace {

void BM_LevelSolutionFrames(benchmark::State& state) {
    int n = int(state.range(0));
    fr::log::setSink([](const std::string&) {});
    double worst = 0, total = 0;
    int frames = 0;
    for (auto _ : state) {
        fr::World::reset();
        fr::World::get().addModule(fr::Input::module());
        if (!spinebench::openDrawnScene(n)) {
            state.SkipWithError("no renderer");
            return;
        }
        auto step = [] { fr::World::get().step(1.0f / 60); };
        for (int i = 0; i < 20; ++i) step();  // the level's first textures
        auto& script = fr::ScriptedInput::instance();
        std::string file = fr::Resources::dataDir() + "/levels/Level_" + std::to_string(n) + ".solve.json";
        if (!script.loadFile(file)) {
            state.SkipWithError("no solution");
            return;
        }
        script.play();
        // The play, the win sequence and the popup's opening.
        for (int i = 0; i < 60 * 12 && !(script.isFinished() && i > 60 * 6); ++i) {
            auto t0 = std::chrono::steady_clock::now();
            step();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        }
        script.stop();
    }
    state.counters["heaviest_ms"] = worst;
    state.counters["mean_ms"] = frames ? total / frames : 0;
    fr::World::reset();
}

[[maybe_unused]] const bool registered = [] {
    fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
    for (int n : game::levelNumbersOnDisk())
        benchmark::RegisterBenchmark("BM_LevelSolutionFrames", BM_LevelSolutionFrames)
            ->Arg(n)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
