#pragma once
// Base of every UI graphic (images, texts): a tint colour with alpha, the
// raycast switch, and the hit test against its rectangle in world space.
// A graphic takes rays only when its object is active, it is enabled, no
// canvas group above blocks rays, and the point lies inside every RectMask
// above it.
#include "engine/core/Component.hpp"
#include "engine/core/Fadeable.hpp"
#include "engine/render/DrawContext.hpp"
#include "engine/ui/RaycastTarget.hpp"

namespace fr {

class Graphic : public Component, public Drawable, public RaycastTarget, public Fadeable {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // RaycastTarget
    bool acceptsRays() const override;
    bool hitTest(Vec2 worldPoint) const override;

    // Fadeable: the colour's alpha.
    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }

    // The rectangle drawn, in local units (a 100 x 100 square on objects without one).
    Rect drawRect() const;
};

}  // namespace fr
