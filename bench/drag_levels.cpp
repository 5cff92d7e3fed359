// The drag-to-target levels past the first ten. BM_DragFrame: the game logic
// of one frame while an item is held and follows the finger (no renderer).
// BM_SolutionFrames: each level's recorded solution drawn by the headless
// software renderer at 720x1280, its heaviest and mean frame once the
// pictures are cached. Budgets: a drag frame <= 0.1 ms of game logic, no
// frame of a level over 4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/BenchScene.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/dev/ScriptTargets.hpp"

namespace {

struct Held {
    int level;
    const char* item;  // the object the finger holds
};
constexpr Held kHeld[] = {{24, "PoseBefore/Box/Hammer"},   {30, "PoseBefore/Clock"},   {31, "PoseBefore/Stone"},
                          {37, "PoseBefore/Letter"},       {39, "PoseBefore/Cheese"},  {64, "PoseBefore/Plug"},
                          {69, "PoseBefore/Board/KeyRed"}, {73, "PoseBefore/Carrot"},  {74, "PoseBefore/Ground/Chick"},
                          {80, "PoseBefore/Mat/Teddy"},    {84, "PoseBefore/Feather"}, {96, "PoseBefore/Tied/Balloon"}};
constexpr int kLevels[] = {24, 30, 31, 37, 38, 39, 64, 69, 73, 74, 80, 84, 96};

void BM_DragFrame(benchmark::State& state) {
    const Held& h = kHeld[state.range(0)];
    spinebench::openScene(h.level);
    fr::EventSystem::install();
    fr::World& w = fr::World::get();
    fr::GameObject* item = game::scriptObject(h.item, game::GameController::instance->currentLevel->gameObject());
    if (!item) return state.SkipWithError("no such item");
    fr::Vec2 at = game::referencePixelsOf(item->transform());
    fr::Input::injectFingerDown(fr::FingerSource::Script, 0, at);
    w.step(1.0f / 60);
    int n = 0;
    for (auto _ : state) {
        // Small circles round where it was picked up: the item follows, nothing is released.
        float dx = float((n % 8) - 4) * 3, dy = float(((n / 8) % 8) - 4) * 3;
        ++n;
        fr::Input::injectFingerMove(fr::FingerSource::Script, 0, {at.x + 20 + dx, at.y + 20 + dy});
        w.step(1.0f / 60);
    }
    state.SetLabel("Level_" + std::to_string(h.level));
    fr::Input::injectFingerUp(fr::FingerSource::Script, 0, at);
    fr::World::reset();
    fr::Prefs::close();
}
BENCHMARK(BM_DragFrame)->DenseRange(0, int(std::size(kHeld)) - 1)->Unit(benchmark::kMicrosecond);

// Plays the level's solution for `frames` frames; the slowest and the mean frame.
std::pair<double, double> playSolution(int level, int frames) {
    auto& script = fr::ScriptedInput::instance();
    script.loadFile(std::string(FENNRIG_SOURCE_DIR) + "/assets/levels/Level_" + std::to_string(level) + ".solve.json");
    script.play();
    double worst = 0, total = 0;
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        fr::World::get().step(1.0f / 60);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, ms);
        total += ms;
    }
    script.stop();
    return {worst, total / frames};
}

void BM_SolutionFrames(benchmark::State& state) {
    int level = kLevels[state.range(0)];
    // The first play draws every pose once, so that the measured one finds them cached.
    if (!spinebench::openDrawnScene(level)) return state.SkipWithError("no renderer");
    playSolution(level, 330);
    double worst = 0, mean = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fr::World::reset();
        if (!spinebench::openDrawnScene(level)) return state.SkipWithError("no renderer");
        for (int i = 0; i < 3; ++i) fr::World::get().step(1.0f / 60);
        state.ResumeTiming();
        auto [w, m] = playSolution(level, 330);  // through the win sequence
        worst = std::max(worst, w);
        mean = m;
    }
    state.SetLabel("Level_" + std::to_string(level));
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = mean;
    fr::World::reset();
    fr::Prefs::close();
}
BENCHMARK(BM_SolutionFrames)->DenseRange(0, int(std::size(kLevels)) - 1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
