/*
 * Finds the back button that a back key press should reach and triggers its click. The search
 * walks the scene's roots in order, tests each candidate for being visible and able to take input,
 * and keeps the last one that passes.
 */
#include "game/ui/BackKey.hpp"

#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace game {

FR_REGISTER(BackKey) { t.handler("Press", &BackKey::Press); }

bool BackKey::usable() const {
    if (!isActiveAndEnabled()) return false;
    // The walk includes the ancestors because a popup scaled to zero hides its buttons while their
    // own scale stays 1.
    for (const fr::GameObject* g = gameObject(); g; g = g->parentObject()) {
        fr::Vec3 s = g->transform().localScale();
        if (s.x == 0 || s.y == 0) return false;  // a popup's closed or hidden part
    }
    if (fr::CanvasGroup::AlphaAt(gameObject()) <= 0.01f) return false;
    if (!fr::CanvasGroup::InteractableAt(gameObject()) || !fr::CanvasGroup::RaysAllowed(gameObject())) return false;
    if (auto* b = gameObject()->GetComponent<fr::Button>()) return b->IsInteractable();
    return true;
}

void BackKey::Press() {
    if (auto* b = gameObject()->GetComponent<fr::Button>()) b->click();
    gameObject()->Invoke("click");
}

BackKey* BackKey::Topmost() {
    BackKey* top = nullptr;  // drawn last = on top
    for (auto& root : fr::World::get().roots())
        for (BackKey* k : root->GetComponentsInChildren<BackKey>())
            if (k->usable()) top = k;
    return top;
}

}  // namespace game
