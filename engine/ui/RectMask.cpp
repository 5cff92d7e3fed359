/*
 * Turns the object's rectangle into a pixel clip pushed before its subtree is drawn and popped
 * after it, so the two calls must stay paired. Point tests use the same rectangle, but in the
 * mask's local space.
 */
#include "engine/ui/RectMask.hpp"

#include <algorithm>

#include "engine/data/Registry.hpp"

namespace fr {

FR_REGISTER(RectMask) {}

static Rect maskRect(const Transform& t) { return t.isRect() ? t.localRect() : Rect{-50, -50, 100, 100}; }

void RectMask::enterSubtree(DrawContext& ctx, const Affine& world) {
    Affine m = ctx.worldToPixel * world;
    Rect r = maskRect(transform());
    // All four corners are needed because a rotation can make any of them the extreme one.
    Vec3 p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}), m.apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    ctx.pushClip(x0, y0, x1, y1);
}

void RectMask::exitSubtree(DrawContext& ctx) { ctx.popClip(); }

bool RectMask::ContainsWorld(Vec2 worldPoint) const {
    // A transform that cannot be inverted contains no point.
    Vec3 local;
    return transform().TryInverseTransformPoint(Vec3(worldPoint), local) && maskRect(transform()).contains(local.xy());
}

// One enabled mask that misses the point is enough to fail; a null `go` passes.
bool RectMask::InsideMasks(const GameObject* go, Vec2 worldPoint) {
    for (const GameObject* g = go ? go->parentObject() : nullptr; g; g = g->parentObject())
        for (auto* m : g->GetComponents<RectMask>())
            if (m->enabled() && !m->ContainsWorld(worldPoint)) return false;
    return true;
}

}  // namespace fr
