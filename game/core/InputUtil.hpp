#pragma once
// Whether the pointer is over an interface element.
#include <vector>

namespace fr {
class GameObject;
}

namespace game {

class InputUtil {
public:
    static bool CheckTouchUI();
    // UI objects under the single touch (or under the screen origin otherwise).
    static std::vector<fr::GameObject*> GetEventSystemRaycastResults();
    static bool IsPointerOverUIElement(const std::vector<fr::GameObject*>& results);
    static bool IsPointerOverUIElement();
    // The layer "DontDraw": objects over which a stroke does not draw.
    static constexpr int kDontDrawLayer = 8;
};

}  // namespace game
