// Each level on disk played by its recorded solution in the real scene under
// the headless software renderer at 720x1280: the heaviest frame from the
// level's fourth frame to two seconds after the script ends (budget: 4 ms),
// and the mean; the first three frames, which build the level and rasterise
// its pictures, are reported on their own (the level load has its budget). BM_WireDrag: the game logic of one frame while a finger drags
// a wire end over an opened panel, without rendering (budget: 0.1 ms).
//
//   build/levels_solution_frames --benchmark_filter='Frames/(59|60)$'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/BenchScene.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/dev/LevelFiles.hpp"
#include "game/levels/wire/WirePanel.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void BM_SolutionFrames(benchmark::State& state) {
    int n = int(state.range(0));
    double worst = 0, total = 0, loading = 0;
    int worstAt = 0;  // the frame, counted from the level's first
    int frames = 0;
    for (auto _ : state) {
        fr::World::reset();
        game::GameController::firstOpen = true;  // straight into the stored level
        if (!spinebench::openDrawnScene(n)) { state.SkipWithError("no renderer"); return; }
        fr::World::get().addModule(&fr::render::Renderer::get());  // started once, taken off by BM_WireDrag
        auto doc = fr::Resources::LoadFile("levels/Level_" + std::to_string(n) + ".solve.json");
        auto& script = fr::ScriptedInput::instance();
        if (!doc || !script.load(*doc, "solution")) { state.SkipWithError("no solution"); return; }
        script.play();
        for (int i = 0; i < 3; ++i) {
            auto t0 = Clock::now();
            fr::World::get().step(1.0f / 60);
            loading = std::max(loading, msSince(t0));
        }
        int after = 120;  // two seconds past the script's end: the win and its poses
        while (after > 0 && frames < 3600) {
            auto t0 = Clock::now();
            fr::World::get().step(1.0f / 60);
            double ms = msSince(t0);
            if (ms > worst) worst = ms, worstAt = frames + 3;
            total += ms;
            ++frames;
            if (!script.isPlaying()) --after;
        }
        script.stop();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = total / std::max(frames, 1);
    state.counters["loading_frame_ms"] = loading;
    state.counters["frames"] = frames;
    state.counters["worst_at_frame"] = worstAt;
    fr::World::reset();
    fr::Prefs::close();
}

[[maybe_unused]] const bool registered = [] {
    fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
    for (int n : game::levelNumbersOnDisk())
        benchmark::RegisterBenchmark("BM_SolutionFrames", BM_SolutionFrames)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
    return true;
}();

void BM_WireDrag(benchmark::State& state) {
    int n = int(state.range(0));
    spinebench::openScene(n);
    fr::World::get().removeModule(&fr::render::Renderer::get());  // game logic only, whatever ran before
    fr::World::get().addModule(fr::EventSystem::current());       // the input module is there already
    auto* panel = dynamic_cast<game::WirePanel*>(game::GameController::instance->currentLevel);
    if (!panel) { state.SkipWithError("not a wire level"); return; }
    fr::World& w = fr::World::get();
    panel->TapToShowElectricalPanel();
    for (int i = 0; i < 90; ++i) w.step(1.0f / 60);
    fr::Camera* cam = fr::Camera::main();
    fr::Vec2 from = cam->WorldToScreenPoint(panel->listWire[0].objDrag->transform().position());
    fr::Vec2 to = cam->WorldToScreenPoint(panel->listWire[0].endPos->position());
    fr::Vec2 near = from + (to - from) * 0.9f;
    // Back and forth between the plug's place and just short of its socket,
    // for longer than the benchmark runs.
    std::string path;
    for (int k = 0; k < 400; ++k) {
        fr::Vec2 p = k % 2 ? near : from + fr::Vec2{0, 20};
        path += (k ? ", [" : "[") + std::to_string(p.x) + ", " + std::to_string(p.y) + "]";
    }
    auto& script = fr::ScriptedInput::instance();
    script.load(fr::Json::parse(R"({"events": [{"at": 0.0, "drag": [[)" + std::to_string(from.x) + ", " +
                                std::to_string(from.y) + "], " + path + R"(], "duration": 100000}]})"), "wire drag");
    script.play();
    for (int k = 0; k < 30; ++k) w.step(1.0f / 60);
    for (auto _ : state) w.step(1.0f / 60);
    // The drag really moved the plug (it would not, were the finger off it).
    state.counters["plug_moved_px"] = fr::Vec2::distance(cam->WorldToScreenPoint(panel->listWire[0].objDrag->transform().position()), from);
    script.stop();
    fr::World::reset();
    fr::Prefs::close();
}
BENCHMARK(BM_WireDrag)->Arg(59)->Arg(72)->Arg(95)->Unit(benchmark::kMicrosecond);

}  // namespace
