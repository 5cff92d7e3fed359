#pragma once
// Clips the object's subtree to its rectangle (axis-aligned on screen;
// nested masks intersect). Scroll views put their content under one.
// Hit tests of graphics below honour the clip too.
#include "engine/core/Component.hpp"
#include "engine/render/DrawContext.hpp"

namespace fr {

class RectMask : public Component, public SubtreeEffect {
public:
    void enterSubtree(DrawContext& ctx, const Affine& world) override;
    void exitSubtree(DrawContext& ctx) override;

    // Whether a world point lies in this mask's rectangle.
    bool ContainsWorld(Vec2 worldPoint) const;
    // Whether a world point lies inside every enabled mask above `go` (not on it).
    static bool InsideMasks(const GameObject* go, Vec2 worldPoint);
};

}  // namespace fr
