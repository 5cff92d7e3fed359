#pragma once
// What the event system tells pointer handlers: the events, the data of the
// pointer that caused one, and the interface C++ components implement to
// receive them (bound handlers from data files take no arguments and read
// EventSystem::current()->currentEvent() instead).
#include "engine/core/Math.hpp"

namespace fr {

class GameObject;

enum class PointerEvent {
    Down,
    Up,
    Click,
    InitializeDrag,  // at press time, to the object that would be dragged (stops scroll inertia)
    BeginDrag,
    Drag,
    EndDrag,
};
constexpr unsigned pointerBit(PointerEvent e) { return 1u << unsigned(e); }
// Binding names of the events in data files ("down", "click", ...); null
// for events that cannot be bound.
const char* pointerEventName(PointerEvent e);

struct PointerEventData {
    int pointerId = -1;                // -1 the mouse, else the finger id
    Vec2 position;                     // logical screen pixels, origin top-left, y down
    Vec2 delta;                        // movement since the previous frame
    Vec2 pressPosition;                // where the press began
    Vec3 worldPosition;                // `position` through the main camera
    GameObject* pressed = nullptr;     // the object that took the press (null once a drag took it over)
    GameObject* hit = nullptr;         // what the pointer is over (updated at press and release)
    GameObject* dragTarget = nullptr;  // the object that receives drag events
    bool dragging = false;
    bool eligibleForClick = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Which events this handler takes, as pointerBit()s; the event system
    // delivers each event to the nearest object (the hit object or an
    // ancestor) that binds it or has a handler that takes it.
    virtual unsigned pointerEvents() const = 0;
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace fr
