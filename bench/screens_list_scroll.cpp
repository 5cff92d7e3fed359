// Scrolling the real level list headless (software renderer included): a
// finger flings it up and down as a player would. Budget: 120 frames per
// second or more.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/BenchScene.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RecyclingList.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/ui/ListLevel.hpp"
#include "game/ui/UIController.hpp"

namespace {

void BM_ListFling(benchmark::State& state) {
    if (!spinebench::openDrawnScene(2, 37)) {
        state.SkipWithError("no renderer");
        return;
    }
    auto step = [] { fr::World::get().step(1.0f / 60); };
    for (int i = 0; i < 10; ++i) step();
    game::UIController::instance->listLevel->OnOpen(true, false);
    step();
    auto* scroller = game::UIController::instance->listLevel->scroller;
    int frame = 0;
    float y = 1000, travel = 0, last = scroller->scrollPosition();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        int phase = frame % 40;  // 12 frames of drag, then 28 of inertia
        bool up = (frame / 40) % 6 < 3;
        if (phase == 0) {
            y = up ? 1100 : 400;
            fr::Input::injectFingerDown(fr::FingerSource::Device, 1, {360, y});
        } else if (phase <= 12) {
            y += up ? -55.0f : 55.0f;
            fr::Input::injectFingerMove(fr::FingerSource::Device, 1, {360, y});
        } else if (phase == 13) fr::Input::injectFingerUp(fr::FingerSource::Device, 1, {360, y});
        step();
        ++frame;
        travel += std::abs(scroller->scrollPosition() - last);
        last = scroller->scrollPosition();
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["fps"] = frame / secs;
    state.counters["views_alive"] = scroller->createdCellViews();
    // Canvas units the list moved in all: a fling that did not scroll shows 0.
    state.counters["scroll_travel"] = travel;
    fr::World::reset();
    fr::Prefs::close();
}
BENCHMARK(BM_ListFling)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
