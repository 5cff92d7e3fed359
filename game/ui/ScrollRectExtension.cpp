/*
 * Scrolls a view so that a given item sits in its middle, by turning the distance between the two
 * centres into a change of the normalized position.
 */
#include "game/ui/ScrollRectExtension.hpp"

#include <algorithm>

#include "engine/core/Transform.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace game {

namespace {
// The centre of a rectangle in world space, through its parent's transform.
fr::Vec3 worldCentre(const fr::Transform& t) {
    // The local position marks the pivot, so the centre is offset from it: pivot 0 and width 100
    // put it 50 to the right.
    fr::Vec2 size = t.size();
    fr::Vec2 pivot = t.rect().pivot;
    fr::Vec3 local = t.localPosition();
    fr::Vec3 c{local.x + (0.5f - pivot.x) * size.x, local.y + (0.5f - pivot.y) * size.y, local.z};
    fr::Transform* parent = t.parent();
    return parent ? parent->TransformPoint(c) : c;
}
}  // namespace

void ScrollRectExtension::CenterOnItem(fr::ScrollRect& scrollRect, fr::Transform& target) {
    fr::Transform& w = scrollRect.transform();
    fr::Transform& v = scrollRect.viewTransform();
    if (!scrollRect.content) return;
    fr::Vec3 item = w.InverseTransformPoint(worldCentre(target));
    fr::Vec3 view = w.InverseTransformPoint(worldCentre(v));
    float dx = scrollRect.horizontal ? view.x - item.x : 0;
    float dy = scrollRect.vertical ? view.y - item.y : 0;
    fr::Vec2 c = scrollRect.content->size(), ws = w.size();
    fr::Vec2 n = scrollRect.normalizedPosition();
    float spanX = c.x - ws.x, spanY = c.y - ws.y;
    // Content 1000 wide in a 400 wide view has a span of 600. An item 200 right of the centre
    // gives dx = -200 and moves the position by a third. A span of 0 would divide by zero, so that
    // axis stays as it is.
    fr::Vec2 to{spanX != 0 ? n.x - dx / spanX : n.x, spanY != 0 ? n.y - dy / spanY : n.y};
    if (scrollRect.movementType != fr::ScrollRect::MovementType::Unrestricted) {
        to.x = std::clamp(to.x, 0.0f, 1.0f);
        to.y = std::clamp(to.y, 0.0f, 1.0f);
    }
    scrollRect.setNormalizedPosition(to);
}

}  // namespace game
