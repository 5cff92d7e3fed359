#pragma once
// The UI event system: every frame, for the mouse and each finger, it finds
// the topmost graphic under the pointer that takes rays and sends pointer
// events to the nearest object (the hit object or an ancestor) that handles
// them: bindings from data files ("down", "up", "click", "beginDrag", "drag",
// "endDrag"), PointerHandler components, and buttons (pressed look, click).
//
// Press and release pick their targets separately: "down" and "up" go to the
// nearest handler of "down" (else of "click"), "click" needs the press and
// the release on the same click handler, and drag events go to the nearest
// drag handler found at the press. Moving more than `dragThreshold`
// reference pixels from the press starts the drag and cancels the click.
//
// Topmost: cameras by depth (higher on top), then hierarchy order (depth
// first, later siblings on top), among active, enabled RaycastTargets whose
// acceptsRays() is true, that contain the point, are not inside a canvas
// group that blocks no rays and are not clipped away by a RectMask.
#include <map>
#include <vector>

#include "engine/core/Module.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace fr {

class GameObject;
class RaycastTarget;

class EventSystem : public Module {
public:
    static constexpr int kMousePointer = -1;

    static EventSystem* current();
    // Adds the input module and the event system to the world, in that order
    // (the service does this at start; tests call it themselves).
    static void install();

    float dragThreshold = 10;  // reference pixels
    bool enabled = true;

    // The data of the pointer being delivered; between deliveries the last one.
    const PointerEventData* currentEvent() const { return current_ ? current_ : &last_; }

    // Objects hit at a screen point, topmost first (each object once).
    std::vector<GameObject*> RaycastAll(Vec2 screen) const;
    GameObject* Raycast(Vec2 screen) const;
    // Whether the primary pointer (mouse or first finger) is over any graphic
    // that takes rays; with a finger id, that finger (false when it is not down).
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int fingerId) const;
    // The same, counting only hits whose object's layer is in `layerMask`
    // (bit 1 << layer).
    bool IsPointerOverLayer(unsigned layerMask) const;
    bool IsPointerOverLayer(int fingerId, unsigned layerMask) const;
    static bool IsPointOverLayer(Vec2 screen, unsigned layerMask);

    // The nearest object from `from` upwards that handles `e`, or null.
    static GameObject* FindHandler(GameObject* from, PointerEvent e);
    // Sends `e` to this one object; false when it handles nothing of it.
    bool Execute(GameObject* target, PointerEvent e, PointerEventData& data);

    // Pointers currently pressed (mouse and fingers).
    std::size_t activePointerCount() const { return pointers_.size(); }

    // Module
    void beginFrame() override;
    void sceneUnloading() override { pointers_.clear(); }

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> pressed, click, drag;
    };
    void press(int id, Vec2 pos);
    void move(PointerState& st, Vec2 pos);
    void release(int id, Vec2 pos, bool canceled);
    void sync(PointerState& st);

    std::map<int, PointerState> pointers_;
    PointerEventData* current_ = nullptr;
    PointerEventData last_;
};

}  // namespace fr
