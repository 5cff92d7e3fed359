// Opening the win popup in the real scene under the headless software
// renderer: the slowest frame of the opening (popup, board, tweens, confetti,
// promotion slot) and the mean frame. Budget: no frame over 8 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/BenchScene.hpp"
#include "engine/core/World.hpp"
#include "engine/render/TextureCache.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"

namespace {

void BM_OpenWinPopup(benchmark::State& state) {
    if (!spinebench::openDrawnScene(2)) {
        state.SkipWithError("no renderer");
        return;
    }
    auto frame = [] { fr::World::get().step(1.0f / 60); };
    for (int i = 0; i < 30; ++i) frame();
    // Mean cost of an ordinary play frame, measured after 30 frames of settling, to compare the
    // opening with.
    auto p0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) frame();
    double playMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p0).count() / 30;
    // Read after the 60 frames above, so pictures made in them stay out of raster_per_open; those
    // made in the untimed closing frame below do count.
    auto r0 = fr::render::stats().rasterisations;
    double worst = 0, total = 0;
    int frames = 0;
    for (auto _ : state) {
        auto* ui = game::UIController::instance;
        auto* gc = game::GameController::instance;
        game::SectionSettings::SetLastLevel(1);
        gc->currentLevelID = 1;
        ui->gamePlay->OnClose();
        // The clock starts before OnOpen(), so the first sample holds the popup's own setup as
        // well as the frame that follows it.
        auto t0 = std::chrono::steady_clock::now();
        ui->winPopup->OnOpen();
        frame();
        // The opening: 0.5 s of tweens, then the confetti.
        for (int i = 0; i < 60; ++i) {
            auto a = std::chrono::steady_clock::now();
            // Pass 0 runs no frame: it ends the sample begun at t0. Passes 1 to 59 time one frame
            // each, so an opening gives 60 samples and 10 iterations give 600.
            if (i > 0) frame();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - (i ? a : t0)).count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        }
        // Closes the popup and opens the play screen again, untimed, so the next iteration has
        // something to close and open.
        state.PauseTiming();
        ui->winPopup->OnClose();
        ui->gamePlay->OnOpen();
        frame();
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["play_frame_ms"] = playMs;
    state.counters["raster_per_open"] = double(fr::render::stats().rasterisations - r0) / double(state.iterations());
    state.counters["mean_frame_ms"] = total / std::max(frames, 1);
    fr::World::reset();
    fr::Prefs::close();
}
BENCHMARK(BM_OpenWinPopup)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
