#pragma once
// Small scene pieces for the input and UI tests: a canvas at the reference
// size under a main camera, rectangle graphics that take rays, and frame
// stepping. Canvas units map to reference pixels: screen = (360 + x, 640 - y).
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RaycastTarget.hpp"

namespace fr::test {

// A rectangle that takes rays, standing in for an image.
class RectGraphic : public Component, public RaycastTarget {
public:
    bool rays = true;
    bool acceptsRays() const override { return rays; }
    bool hitTest(Vec2 world) const override {
        Vec3 local = transform().InverseTransformPoint(Vec3{world.x, world.y, 0});
        return transform().localRect().contains(local.xy());
    }
};

struct UiScene {
    GameObject* canvas = nullptr;

    UiScene() {
        Engine::reset();
        Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        EventSystem::install();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        canvas = GameObject::Create("Canvas");
        canvas->transform().setRect({{720, 1280}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
        canvas->transform().setLocalScale({0.01f, 0.01f, 1});
    }
    ~UiScene() {
        Engine::reset();
        Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    }

    // A rectangle centred at canvas units (x, y), under `parent` (the canvas by default).
    GameObject* rect(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr,
                     bool graphic = true) {
        GameObject* g = GameObject::Create(name, &(parent ? parent : canvas)->transform());
        g->transform().setRect({{w, h}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
        g->transform().setAnchoredPosition({x, y});
        if (graphic) g->AddComponent<RectGraphic>();
        return g;
    }

    static Vec2 screenOf(float x, float y) { return {360 + x, 640 - y}; }
    static void frame(int n = 1) {
        for (int i = 0; i < n; ++i) World::get().step(1.0f / 60);
    }
};

}  // namespace fr::test
