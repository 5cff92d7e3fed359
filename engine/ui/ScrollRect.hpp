#pragma once
// A scroll view: the pointer drags `content` inside `viewport`; on release
// the content keeps its speed and slows down (`decelerationRate` is the part
// of the speed left after one second), and past an end it springs back
// (Elastic), stops hard (Clamped) or goes on (Unrestricted). The mouse wheel
// scrolls it while the pointer is over it.
//
// The content is expected to be a child of the viewport with scale 1; its
// position is its anchored position, so moving the content up by y shows
// what lies y units further down.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace fr {

class ScrollRect : public Component, public PointerHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Transform* content = nullptr;
    Transform* viewport = nullptr;  // null: this object
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to settle, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;  // wheel: 1 = 80 canvas units per step

    // Called with normalizedPosition() whenever the content moves.
    std::vector<std::function<void(Vec2)>> onValueChanged;
    std::vector<std::function<void()>> onBeginDrag;
    std::vector<std::function<void()>> onEndDrag;

    // Content position (its anchored position), and setting it directly.
    Vec2 contentPosition() const;
    void setContentPosition(Vec2 p);
    // 0..1 per axis: x 0 = left end, y 1 = top end (as the content moves past an
    // end it goes below 0 or above 1).
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Transform& viewTransform() const { return viewport ? *viewport : transform(); }
    // The view and content rectangles in the viewport's space.
    Rect viewBounds() const;
    Rect contentBounds() const;
    // How far the content must move to sit inside its limits (zero when it does).
    Vec2 calculateOffset(Vec2 delta) const;

    // PointerHandler
    unsigned pointerEvents() const override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Update() override;      // mouse wheel
    void LateUpdate() override;  // inertia and the elastic spring

    // Moves by `delta` content units as the wheel would (elastic ends respected).
    void scrollBy(Vec2 delta);

private:
    Vec2 localPointer(Vec2 screen) const;
    void notify();

    Vec2 velocity_;
    bool dragging_ = false;
    int dragPointer_ = 0;
    Vec2 pointerStart_, contentStart_, prevPosition_;
    bool hasPrev_ = false;
    Vec2 lastNotified_{1e30f, 1e30f};
};

}  // namespace fr
