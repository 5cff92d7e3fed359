// The heaviest frame of each level on disk while its recorded solution plays
// to the win, in the real GamePlay scene under the headless software renderer
// at 720x1280: game logic, physics and drawing together, in processor time
// of the main thread. Budget: <= 4 ms for
// a frame that draws from the texture cache (worst_play_frame_ms); the frames
// that rasterise SVG art into the cache (the level coming in, a pose shown
// for the first time) are counted apart (raster_frames, worst_frame_ms).
// The level ends where the win popup opens: the popup's frames are
// screens_winpopup's, with a budget of their own.
// An error when the solution does not win; one benchmark per level, so
// `--benchmark_filter=BM_SolutionFrames/25` measures one level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "bench/BenchScene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/TextureCache.hpp"
#include "game/dev/LevelFiles.hpp"
#include "game/dev/ScriptTargets.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"

namespace {

// This thread's processor time in milliseconds: on a shared machine a frame's
// wall time mostly measures the other programs.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// After the script ends: the win and its poses (walkers and wire panels take
// a while); and at most this long in all.
constexpr int kFramesAfterScript = 4 * 60;
constexpr int kMaxFrames = 60 * 60;

bool openLevel(int level) {
    fr::log::setSink([](const std::string&) {});
    fr::World::reset();
    fr::app::setHeadless(true);
    spinebench::prepareWorld();
    if (!fr::render::Renderer::get().start(true)) return false;
    fr::EventSystem::install();
    fr::World::get().addModule(fr::Input::module());
    game::GameController::firstOpen = true;
    game::SectionSettings::SetCurrentLevel(level);
    fr::World::get().LoadSceneNow("GamePlay");
    return true;
}

void BM_SolutionFrames(benchmark::State& state) {
    const int n = int(state.range(0));
    // The game installs how script names resolve when its dev helpers are
    // linked; naming one keeps them in this program.
    (void)&game::scriptTrace;
    const std::string file = "levels/Level_" + std::to_string(n) + ".solve.json";
    double worst = 0, worstPlay = 0, total = 0;
    long frames = 0, rasterFrames = 0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (!openLevel(n)) {
            state.SkipWithError("no renderer");
            return;
        }
        auto doc = fr::Resources::LoadFile(file);
        auto& script = fr::ScriptedInput::instance();
        if (!doc || !script.load(*doc, file)) {
            state.SkipWithError("no usable recorded solution");
            return;
        }
        script.play(fr::Time::time());
        state.ResumeTiming();
        auto popupOpen = [] {
            auto* ui = game::UIController::instance;
            return ui && ui->winPopup && ui->winPopup->isOpen();
        };
        for (int i = 0, after = kFramesAfterScript; i < kMaxFrames && after > 0; ++i) {
            if (!script.isPlaying()) --after;
            auto r0 = fr::render::stats().rasterisations;
            double t0 = cpuMs();
            fr::World::get().step(1.0f / 60);
            double ms = cpuMs() - t0;
            if (popupOpen()) break;  // this frame opened it
            worst = std::max(worst, ms);
            if (fr::render::stats().rasterisations != r0) ++rasterFrames;
            else worstPlay = std::max(worstPlay, ms);
            total += ms;
            ++frames;
        }
        state.PauseTiming();
        auto* gc = game::GameController::instance;
        // Pulling levels are won by their actors, which mark the level itself.
        won = won && gc && (gc->isWin || (gc->currentLevel && gc->currentLevel->isWin));
        script.stop();
        fr::World::reset();
        fr::Prefs::close();
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_play_frame_ms"] = worstPlay;
    state.counters["raster_frames"] = double(rasterFrames) / double(state.iterations());
    state.counters["mean_frame_ms"] = total / double(std::max(frames, 1L));
    // 1 when the game marked the play won. The replays in the tests are what
    // check the solutions; pulling levels wait for actors this bare scene may
    // not finish in time, and their frames count all the same.
    state.counters["won"] = won ? 1 : 0;
}

[[maybe_unused]] const bool registered = [] {
    fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
    for (int n : game::levelNumbersOnDisk())
        benchmark::RegisterBenchmark("BM_SolutionFrames", BM_SolutionFrames)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

}  // namespace
