/*
 * Decides whether a graphic takes a ray: acceptsRays checks the switches and groups, and hitTest
 * brings the world point into local space to compare it with the drawn rectangle.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/data/Registry.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectMask.hpp"

namespace fr {

FR_REGISTER(Graphic) { t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget); }

Rect Graphic::drawRect() const {
    const Transform& t = transform();
    return t.isRect() ? t.localRect() : Rect{-50, -50, 100, 100};
}

bool Graphic::acceptsRays() const {
    return raycastTarget && isActiveAndEnabled() && !destroying() && CanvasGroup::RaysAllowed(gameObject());
}

bool Graphic::hitTest(Vec2 worldPoint) const {
    Vec3 local;
    // A transform that can't be inverted gives no local point, so it counts as a miss.
    if (!transform().TryInverseTransformPoint(Vec3(worldPoint), local)) return false;
    return drawRect().contains(local.xy()) && RectMask::InsideMasks(gameObject(), worldPoint);
}

}  // namespace fr
