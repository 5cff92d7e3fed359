/*
 * Gates clicks and picks the tint of the subtree from one interactability test, run afresh on each
 * call, so a change in a canvas group above needs no notification.
 */
#include "engine/ui/Button.hpp"

#include "engine/data/Registry.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace fr {

FR_REGISTER(Button) {
    t.field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor);
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !destroying() && CanvasGroup::InteractableAt(gameObject());
}

void Button::click() {
    if (!IsInteractable()) return;
    auto handlers = onClick;  // a handler may change the list
    for (auto& h : handlers)
        if (h) h();
}

void Button::enterSubtree(DrawContext& ctx, const Affine&) {
    // Not interactable wins over pressed. One tint is pushed in each case, because exitSubtree
    // pops one.
    ctx.pushTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::exitSubtree(DrawContext& ctx) { ctx.popTint(); }

}  // namespace fr
