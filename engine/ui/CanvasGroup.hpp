#pragma once
// Alpha, interactability and ray blocking for a whole subtree. Alphas of
// nested groups multiply.
#include "engine/core/Component.hpp"
#include "engine/core/Fadeable.hpp"
#include "engine/render/DrawContext.hpp"

namespace fr {

class CanvasGroup : public Component, public SubtreeEffect, public Fadeable {
public:
    float groupAlpha = 1;  // "alpha" in data files
    bool interactable = true;
    bool blocksRaycasts = true;

    float alpha() const override { return groupAlpha; }
    void setAlpha(float a) override { groupAlpha = a; }

    void enterSubtree(DrawContext& ctx, const Affine& world) override;
    void exitSubtree(DrawContext& ctx) override;

    // False when a group on the object or above it has blocksRaycasts off.
    static bool RaysAllowed(const GameObject* go);
    // False when a group on the object or above it has interactable off.
    static bool InteractableAt(const GameObject* go);
    // The product of the alphas of the groups on the object and above it.
    static float AlphaAt(const GameObject* go);
};

}  // namespace fr
