// A level-sized frame in the headless software renderer at 720x1280: a
// camera, a canvas of 60 objects (SVG images at several sizes, texts,
// buttons) and a 300-point pen stroke, a few objects rotated. Budget: <= 6 ms a frame, and no SVG
// rasterisation once the textures are cached (counter "raster/frame").
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/data/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

using namespace fr;

static void buildLevel(int rotated) {
    World::reset();
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto* canvas = GameObject::Create("Canvas");
    canvas->transform().makeRect();
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    canvas->AddComponent<Canvas>();
    const char* art[] = {"engine_gallery/star.svg", "engine_gallery/cell.svg",  "engine_gallery/head.svg",
                         "engine_gallery/body.svg", "engine_gallery/panel.svg", "engine_gallery/button.svg"};
    for (int i = 0; i < 60; ++i) {
        auto* go = GameObject::Create("Obj" + std::to_string(i), &canvas->transform());
        float size = 60.0f + float(i % 7) * 25;
        go->transform().setSizeDelta({size, size});
        go->transform().setAnchoredPosition({float(i % 6) * 110 - 275, float(i / 6) * 120 - 560});
        go->transform().setLocalRotation(i < rotated * 5 && i % 5 == 0 ? 15.0f : 0.0f);
        if (i % 10 == 9) {
            auto* t = go->AddComponent<Text>();
            t->text = "Level " + std::to_string(i);
            t->fontSize = 28;
            t->color = {0.17f, 0.13f, 0.2f, 1};
        } else {
            go->AddComponent<Image>()->sprite.path = art[i % 6];
            if (i % 10 == 4) go->AddComponent<Button>();
        }
    }
    auto* pen = GameObject::Create("Pen");
    auto* line = pen->AddComponent<LineRenderer>();
    line->numCapVertices = 6;
    line->numCornerVertices = 3;
    line->startWidth = line->endWidth = 0.12f;
    line->material.color = {0.2f, 0.3f, 0.6f, 1};
    line->setPositionCount(300);
    for (int i = 0; i < 300; ++i) line->SetPosition(i, {-3.0f + float(i) * 0.02f, std::sin(float(i) * 0.08f) * 2.0f, 0});
}

static void BM_RenderLevelFrame(benchmark::State& state) {
    Resources::setDataDir(FENNRIG_SOURCE_DIR "/assets");
    if (!render::Renderer::get().start(true)) {
        state.SkipWithError("no renderer");
        return;
    }
    buildLevel(int(state.range(0)));
    for (int i = 0; i < 3; ++i) World::get().step(1.0f / 60);  // warm the caches
    auto raster0 = render::stats().rasterisations;
    auto text0 = render::stats().textRenders;
    std::int64_t frames = 0;
    for (auto _ : state) {
        World::get().step(1.0f / 60);
        ++frames;
    }
    state.counters["raster/frame"] = double(render::stats().rasterisations - raster0) / double(frames);
    state.counters["text/frame"] = double(render::stats().textRenders - text0) / double(frames);
    if (render::stats().rasterisations != raster0) state.SkipWithError("a steady frame rasterised SVG art");
    World::reset();
}
// The argument is how many of the 60 objects are rotated (drawn as textured
// triangles instead of plain copies).
BENCHMARK(BM_RenderLevelFrame)->Arg(0)->Arg(3)->Arg(12)->Unit(benchmark::kMillisecond);

static void BM_LineMesh300(benchmark::State& state) {
    LineRenderer line;
    line.numCapVertices = 6;
    line.numCornerVertices = 3;
    line.setPositionCount(300);
    int k = 0;
    for (auto _ : state) {
        // A stroke being drawn: one point moves every frame, so the mesh rebuilds.
        for (int i = 0; i < 300; ++i) line.SetPosition(i, {float(i) * 0.02f, std::sin(float(i + k) * 0.08f), 0});
        ++k;
        benchmark::DoNotOptimize(line.BuildMesh().points.data());
    }
}
BENCHMARK(BM_LineMesh300)->Unit(benchmark::kMicrosecond);
