// The main-thread cost of a looping 320x568 promotion video, per game frame
// at 60 fps: taking the due frame from the decoder and uploading it into the
// streaming texture of the headless software renderer. Decoding runs on its
// own thread and is not counted. Budget: <= 2 ms a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/World.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "tests/engine/video/TestVideo.hpp"

using namespace fr;

static void BM_PromotionVideoFrame(benchmark::State& state) {
    static bool started = render::Renderer::get().start(true);
    if (!started) {
        state.SkipWithError("no headless renderer");
        return;
    }
    const std::string file = "/tmp/fennrig_bench_promo.mp4";
    if (!frtest::writeTestVideo(file, 320, 568, 60, 30)) {
        state.SkipWithError("cannot write the test video");
        return;
    }
    World::reset();
    GameObject* go = GameObject::Create("TV");
    auto* img = go->AddComponent<Image>();
    auto* player = go->AddComponent<VideoPlayer>();
    player->targetImage = img;
    player->url = file;
    player->Play();
    std::uint64_t shownBefore = player->framesShown();
    for (auto _ : state) {
        player->advance(1.0 / 60);
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));  // the decoder's share of a frame
        state.ResumeTiming();
    }
    state.counters["uploads/frame"] = double(player->framesShown() - shownBefore) / double(state.iterations());
    World::reset();
    std::remove(file.c_str());
}
BENCHMARK(BM_PromotionVideoFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
