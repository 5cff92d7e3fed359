// The game logic of one frame while a finger drags a wire end over an opened
// panel, without rendering (budget: 0.1 ms).
//
//   build/wire_drag
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchScene.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"
#include "game/levels/wire/WirePanel.hpp"

namespace {

void BM_WireDrag(benchmark::State& state) {
    int n = int(state.range(0));
    spinebench::openScene(n);
    fr::World::get().removeModule(&fr::render::Renderer::get());  // game logic only, whatever ran before
    fr::World::get().addModule(fr::EventSystem::current());       // the input module is there already
    auto* panel = dynamic_cast<game::WirePanel*>(game::GameController::instance->currentLevel);
    if (!panel) {
        state.SkipWithError("not a wire level");
        return;
    }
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
    script.load(fr::Json::parse(R"({"events": [{"at": 0.0, "drag": [[)" + std::to_string(from.x) + ", " + std::to_string(from.y) +
                                "], " + path + R"(], "duration": 100000}]})"),
                "wire drag");
    script.play();
    for (int k = 0; k < 30; ++k) w.step(1.0f / 60);
    for (auto _ : state) w.step(1.0f / 60);
    // The drag really moved the plug (it would not, were the finger off it).
    state.counters["plug_moved_px"] =
        fr::Vec2::distance(cam->WorldToScreenPoint(panel->listWire[0].objDrag->transform().position()), from);
    script.stop();
    fr::World::reset();
    fr::Prefs::close();
}
BENCHMARK(BM_WireDrag)->Arg(59)->Arg(72)->Arg(95)->Unit(benchmark::kMicrosecond);

}  // namespace
