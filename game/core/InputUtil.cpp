/*
 * Raycasts through the current event system; without one, nothing counts as hit. CheckTouchUI
 * accepts any object under the mouse position, while IsPointerOverUIElement needs one on
 * kDontDrawLayer.
 */
#include "game/core/InputUtil.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"

namespace game {

bool InputUtil::CheckTouchUI() {
    auto* es = fr::EventSystem::current();
    return es && !es->RaycastAll(fr::Input::mousePosition()).empty();
}

std::vector<fr::GameObject*> InputUtil::GetEventSystemRaycastResults() {
    auto* es = fr::EventSystem::current();
    if (!es) return {};
    fr::Vec2 at{};
    // With two fingers down the point stays at 0,0 instead of following the first.
    if (fr::Input::touchCount() == 1) at = fr::Input::GetTouch(0).position;
    return es->RaycastAll(at);
}

bool InputUtil::IsPointerOverUIElement(const std::vector<fr::GameObject*>& results) {
    for (auto* g : results)
        if (g && g->layer == kDontDrawLayer) return true;
    return false;
}

bool InputUtil::IsPointerOverUIElement() { return IsPointerOverUIElement(GetEventSystemRaycastResults()); }

}  // namespace game
