/*
 * Applies a group's alpha as a tint while its subtree is drawn, and answers questions about an
 * object by combining the enabled groups from it up to the root.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/data/Registry.hpp"

namespace fr {

FR_REGISTER(CanvasGroup) {
    t.field("alpha", &CanvasGroup::groupAlpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void CanvasGroup::enterSubtree(DrawContext& ctx, const Affine&) { ctx.pushTint({1, 1, 1, clamp01(groupAlpha)}); }
void CanvasGroup::exitSubtree(DrawContext& ctx) { ctx.popTint(); }

template <typename F>
static void eachGroup(const GameObject* go, F&& f) {
    // Starts at the object itself. With a null object no group is visited and the queries return
    // true, true and 1.
    for (const GameObject* g = go; g; g = g->parentObject())
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->enabled()) f(cg);
}

bool CanvasGroup::RaysAllowed(const GameObject* go) {
    bool ok = true;
    eachGroup(go, [&](CanvasGroup* g) { ok = ok && g->blocksRaycasts; });
    return ok;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
    bool ok = true;
    eachGroup(go, [&](CanvasGroup* g) { ok = ok && g->interactable; });
    return ok;
}

float CanvasGroup::AlphaAt(const GameObject* go) {
    float a = 1;
    // Clamped before multiplying, so alphas of 2 and 0.5 give 0.5, not 1.
    eachGroup(go, [&](CanvasGroup* g) { a *= clamp01(g->groupAlpha); });
    return a;
}

}  // namespace fr
