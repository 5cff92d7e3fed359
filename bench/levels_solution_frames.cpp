// Every level on disk played by its recorded solution in the real scene
// under the headless software renderer at 720x1280, from its first frame
// through its win sequence (the tick, the solved pose) until just before the
// win popup opens, whose own frames screens_winpopup measures: the heaviest
// frame and the mean. Budget: no frame of a level over 4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/BenchScene.hpp"
#include "engine/core/World.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "game/core/GameController.hpp"
#include "game/dev/LevelFiles.hpp"

namespace {

constexpr int kMaxFrames = 60 * 30;  // a solution and its win sequence fit in 30 s
constexpr int kWinFrames = 60 * 3.6;  // the win popup opens 3.75 s after the winning stroke

void BM_LevelSolutionFrames(benchmark::State& state) {
    int n = int(state.range(0));
    double worst = 0, total = 0;
    int frames = 0, worstAt = 0;
    bool won = false;
    int wonAt = 0;
    for (auto _ : state) {
        game::GameController::firstOpen = true;  // a fresh start of the program at level n
        game::GameController::isReloadLevel = game::GameController::isClickNextLevel = false;
        if (!spinebench::openDrawnScene(n)) { state.SkipWithError("no renderer"); return; }
        auto& script = fr::ScriptedInput::instance();
        std::string file = "levels/Level_" + std::to_string(n) + ".solve.json";
        auto doc = fr::Resources::LoadFile(file);
        if (!doc || !script.load(*doc, file)) { state.SkipWithError("no recorded solution"); return; }
        script.play();
        for (int i = 0; i < kMaxFrames; ++i) {
            auto a = std::chrono::steady_clock::now();
            fr::World::get().step(1.0f / 60);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
            // The scene's own first frames (building it, the first pictures) are start-up, not play.
            if (i >= 2) {
                if (ms > worst) worst = ms, worstAt = i;
                total += ms;
                ++frames;
            }
            auto* gc = game::GameController::instance;
            if (gc && gc->isWin && !won) won = true, wonAt = i;
            if (won && i - wonAt >= kWinFrames) break;
        }
        script.stop();
        fr::World::reset();
        fr::Prefs::close();
    }
    if (!won) state.SkipWithError("the recorded solution did not win");
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = total / std::max(frames, 1);
    state.counters["worst_frame_at"] = worstAt;  // frames after the start, at 60 a second
}

[[maybe_unused]] const bool registered = [] {
    fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
    for (int n : game::levelNumbersOnDisk())
        benchmark::RegisterBenchmark("BM_LevelSolutionFrames", BM_LevelSolutionFrames)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

}  // namespace
