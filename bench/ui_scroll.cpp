// Scrolling a 52-cell recycling list headless: time per frame (world step
// with input, event system, scroll view and recycling) and the cell views
// the list keeps alive.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RaycastTarget.hpp"
#include "engine/ui/RecyclingList.hpp"
#include "engine/ui/ScrollRect.hpp"

using namespace fr;

namespace {

struct Hit : Component, RaycastTarget {
    bool acceptsRays() const override { return true; }
    bool hitTest(Vec2 w) const override {
        // The point arrives in world space, so it is taken into local space first; the rectangle
        // test then holds under the canvas scale of 0.01.
        return transform().localRect().contains(transform().InverseTransformPoint(Vec3{w.x, w.y, 0}).xy());
    }
};

struct Cell : CellView {};

// 52 rows of 275 units make 14,300 units of content, while the 1,000-unit view has room for about
// 3.6 rows, so most rows are out of sight at any time.
struct Rows : RecyclingListDelegate {
    int GetNumberOfCells(RecyclingList&) override { return 52; }
    float GetCellViewSize(RecyclingList&, int) override { return 275; }
    CellView* GetCellView(RecyclingList& list, int, int) override {
        // The lambda is a factory for a new view under the key "row". It captures nothing, so a
        // view is not tied to the row it was first made for.
        return list.GetCellView("row", [](Transform* parent) -> CellView* {
            GameObject* g = GameObject::Create("Row", parent);
            g->transform().setRect({{600, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
            // A row of the level list: two buttons with a few parts each.
            for (int i = 0; i < 2; ++i) {
                // With these, a row costs 11 objects: itself, two buttons and four parts in each.
                GameObject* b = GameObject::Create("Level", &g->transform());
                b->transform().setRect({{250, 250}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
                b->transform().setAnchoredPosition({i == 0 ? -140.0f : 140.0f, 0});
                b->AddComponent<Hit>();
                for (int k = 0; k < 4; ++k) GameObject::Create("Part", &b->transform())->transform().makeRect();
            }
            return g->AddComponent<Cell>();
        });
    }
};

// The list keeps a pointer to rows, so a Scene must stay where it was built. The destructor body
// resets the world before the members go, so the delegate outlives the scene's objects.
struct Scene {
    Rows rows;
    RecyclingList* list = nullptr;
    Scene() {
        World::reset();
        Input::reset();
        Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        EventSystem::install();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->transform().setRect({{720, 1280}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
        // Brings the 720x1280 canvas down to 7.2 by 12.8 world units.
        canvas->transform().setLocalScale({0.01f, 0.01f, 1});
        GameObject* view = GameObject::Create("List", &canvas->transform());
        view->transform().setRect({{720, 1000}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
        view->AddComponent<Hit>();
        view->AddComponent<ScrollRect>();
        list = view->AddComponent<RecyclingList>();
        // The delegate goes in before ReloadData(), because the row count and sizes come from it.
        list->setDelegate(&rows);
        list->ReloadData();
    }
    ~Scene() { World::reset(); }
};

// Flings up and down the list with a finger, as a player would.
void BM_ScrollFling(benchmark::State& state) {
    Scene s;
    int frame = 0, mostVisible = 0;
    float y = 1000;
    for (auto _ : state) {
        int phase = frame % 40;  // 12 frames of drag, then 28 of inertia
        // Three flings go one way and three the other, so the pattern repeats every 240 frames. A
        // drag covers 12 * 50 = 600 units: from 1000 to 400, or from 300 to 900.
        bool down = (frame / 40) % 6 < 3;
        if (phase == 0) {
            y = down ? 1000 : 300;
            Input::injectFingerDown(FingerSource::Device, 1, {360, y});
        } else if (phase <= 12) {
            y += down ? -50.0f : 50.0f;
            Input::injectFingerMove(FingerSource::Device, 1, {360, y});
        } else if (phase == 13) Input::injectFingerUp(FingerSource::Device, 1, {360, y});
        World::get().step(1.0f / 60);
        mostVisible = std::max(mostVisible, s.list->visibleCellCount());
        ++frame;
    }
    state.counters["views_alive"] = s.list->createdCellViews();
    state.counters["views_bound"] = double(s.list->activeCellViews().size());
    state.counters["visible_max"] = mostVisible;
    state.counters["scroll_pos"] = s.list->scrollPosition();
}
BENCHMARK(BM_ScrollFling)->Unit(benchmark::kMicrosecond);

// Jumps through every row (the level list opening at a level), one a frame.
void BM_JumpEveryRow(benchmark::State& state) {
    Scene s;
    int row = 0;
    for (auto _ : state) {
        s.list->JumpToDataIndex(row, 0.5f, 0.5f);
        World::get().step(1.0f / 60);
        // 7 and 52 share no factor, so 52 frames visit every row once (0, 7, ... 49, 4, 11, ...),
        // and successive jumps land far apart.
        row = (row + 7) % 52;
    }
    state.counters["views_alive"] = s.list->createdCellViews();
}
BENCHMARK(BM_JumpEveryRow)->Unit(benchmark::kMicrosecond);

}  // namespace
