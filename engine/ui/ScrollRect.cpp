/*
 * Moves a content transform under a view by dragging, wheel, inertia and spring-back. Drag events
 * place the content relative to a snapshot taken when the drag began, and LateUpdate() measures
 * the resulting speed, then uses it to glide after release. calculateOffset() is the shared limit
 * check: it tells how far the content must move to cover the view again, and each movement type
 * applies that in its own way. Position changes go through setContentPosition(), which keeps
 * locked axes still and notifies listeners.
 */
#include "engine/ui/ScrollRect.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/data/Registry.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"

namespace fr {

FR_REGISTER(ScrollRect) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

namespace {

constexpr float kWheelStep = 80;  // canvas units per wheel step

// How far an over-stretched end gives: less and less the further it is pulled.
float rubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return over;
    // Grows with the pull but stays below `viewSize`: a pull of 100 in a view of 200 gives about
    // 43.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring step towards `target`.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for positive steps, so a long frame cannot
    // make the spring blow up.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0) == (out > target)) {  // never overshoot
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

float& axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }

}  // namespace

Vec2 ScrollRect::contentPosition() const {
    if (!content) return {};
    if (content->isRect()) return content->anchoredPosition();
    return content->localPosition().xy();
}

// Axes that are switched off keep their current value. An unchanged position returns before
// notify(), so listeners hear only of real moves.
void ScrollRect::setContentPosition(Vec2 p) {
    if (!content) return;
    Vec2 cur = contentPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p == cur) return;
    if (content->isRect()) content->setAnchoredPosition(p);
    else content->setLocalPosition({p.x, p.y, content->localPosition().z});
    notify();
}

void ScrollRect::notify() {
    Vec2 n = normalizedPosition();
    if (n == lastNotified_) return;
    // Stored before the calls, so a listener that sets the same position again does not start
    // another round. The copy lets listeners change the list.
    lastNotified_ = n;
    auto listeners = onValueChanged;
    for (auto& f : listeners)
        if (f) f(n);
}

Rect ScrollRect::viewBounds() const { return viewTransform().localRect(); }

Rect ScrollRect::contentBounds() const {
    if (!content) return {};
    Rect r = content->isRect() ? content->localRect() : Rect{};
    // Content space to world to view space, so a scaled or rotated content is measured in the
    // view's units.
    Affine toView = viewTransform().localToWorld().inverse() * content->localToWorld();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        Vec3 p = toView.apply(Vec3{c.x, c.y, 0});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A content smaller than the view counts as filling it, placed by its pivot.
    Vec2 pivot = content->isRect() ? content->rect().pivot : Vec2{0.5f, 0.5f};
    Rect v = viewBounds();
    for (int a = 0; a < 2; ++a) {
        float size = axis(hi, a) - axis(lo, a), view = a == 0 ? v.w : v.h;
        // With a view of 300, a content of 100 and pivot y 1, the excess of 200 all goes below, so
        // the content rests against the top. Without this the limit check would see a gap it can
        // never close.
        if (size < view) {
            float excess = view - size;
            axis(lo, a) -= excess * axis(pivot, a);
            axis(hi, a) += excess * (1 - axis(pivot, a));
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Gives the correction needed if the content were first moved by `delta`. For a view from 0 to 300
// and a content from -500 to 100, the top gap is 200, so y is 200 and the content moves up. Gaps
// within 0.001 are ignored, which keeps rounding noise from starting a spring.
Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
    Vec2 off;
    if (movementType == MovementType::Unrestricted || !content) return off;
    Rect c = contentBounds(), v = viewBounds();
    if (horizontal) {
        float minOff = v.x - (c.x + delta.x), maxOff = (v.x + v.w) - (c.x + c.w + delta.x);
        if (minOff < -0.001f) off.x = minOff;
        else if (maxOff > 0.001f) off.x = maxOff;
    }
    if (vertical) {
        float minOff = v.y - (c.y + delta.y), maxOff = (v.y + v.h) - (c.y + c.h + delta.y);
        if (maxOff > 0.001f) off.y = maxOff;  // the top end first
        else if (minOff < -0.001f) off.y = minOff;
    }
    return off;
}

// On y, 1 is the top and 0 the bottom: a 900 high content whose top meets that of a 300 high view
// has its low edge 600 below, and 600 / 600 is 1. Content that does not exceed the view gives just
// 0 or 1, avoiding a division by zero.
Vec2 ScrollRect::normalizedPosition() const {
    Rect c = contentBounds(), v = viewBounds();
    Vec2 n;
    n.x = c.w > v.w + 1e-4f ? (v.x - c.x) / (c.w - v.w) : (v.x > c.x ? 1.0f : 0.0f);
    n.y = c.h > v.h + 1e-4f ? (v.y - c.y) / (c.h - v.h) : (v.y > c.y ? 1.0f : 0.0f);
    return n;
}

void ScrollRect::setNormalizedPosition(Vec2 n) {
    Rect c = contentBounds(), v = viewBounds();
    Vec2 p = contentPosition();
    // Adds the current hidden length before the view minus the wanted one. An axis with nothing to
    // scroll is left alone.
    if (c.w > v.w) p.x += (v.x - c.x) - n.x * (c.w - v.w);
    if (c.h > v.h) p.y += (v.y - c.y) - n.y * (c.h - v.h);
    setContentPosition(p);
    velocity_ = {};
}

// Measured in the view and not in the content, which moves during the drag and would feed back
// into the result.
Vec2 ScrollRect::localPointer(Vec2 screen) const {
    return viewTransform().InverseTransformPoint(Input::screenToWorld(screen)).xy();
}

unsigned ScrollRect::pointerEvents() const {
    return pointerBit(PointerEvent::InitializeDrag) | pointerBit(PointerEvent::BeginDrag) | pointerBit(PointerEvent::Drag) |
           pointerBit(PointerEvent::EndDrag);
}

// A press alone stops a glide, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // The first pointer owns the drag; a second one is ignored here and by the id checks in
    // OnDrag() and OnEndDrag().
    if (dragging_ || !content) return;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    pointerStart_ = localPointer(e.position);
    contentStart_ = contentPosition();
    auto listeners = onBeginDrag;
    for (auto& f : listeners)
        if (f) f();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !content) return;
    Vec2 pos = contentStart_ + (localPointer(e.position) - pointerStart_);
    Vec2 off = calculateOffset(pos - contentPosition());
    // Puts the content exactly at its limit; an elastic one then gets part of the pull back.
    // Dragged 100 too far in a view of 200, it ends about 43 past the limit.
    pos += off;
    if (movementType == MovementType::Elastic) {
        Rect v = viewBounds();
        if (off.x != 0) pos.x -= rubberDelta(off.x, v.w);
        if (off.y != 0) pos.y -= rubberDelta(off.y, v.h);
    }
    setContentPosition(pos);
}

// `velocity_` is kept on purpose, as LateUpdate() continues from it.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_) return;
    dragging_ = false;
    auto listeners = onEndDrag;
    for (auto& f : listeners)
        if (f) f();
}

void ScrollRect::scrollBy(Vec2 delta) {
    if (!content) return;
    Vec2 pos = contentPosition() + delta;
    // Wheel steps stop at the ends even for elastic movement, so they cause no spring-back.
    if (movementType != MovementType::Unrestricted) pos += calculateOffset(pos - contentPosition());
    velocity_ = {};
    setContentPosition(pos);
}

void ScrollRect::Update() {
    Vec2 wheel = Input::mouseScrollDelta();
    if (wheel == Vec2{} || Input::mouseScrollWithCtrl() || dragging_ || !content) return;
    GameObject* hit = EventSystem::current()->Raycast(Input::mousePosition());
    // Only the list under the mouse reacts: the topmost hit must belong to this object's subtree.
    if (!hit || !hit->transform().IsChildOf(&transform())) return;
    float step = kWheelStep * scrollSensitivity;
    // Away from the user shows what lies above (or to the left).
    if (vertical) scrollBy({0, -wheel.y * step});
    else if (horizontal) scrollBy({(wheel.y + wheel.x) * step, 0});
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Vec2 off = calculateOffset({});
    if (!dragging_ && (off != Vec2{} || velocity_ != Vec2{})) {
        Vec2 pos = contentPosition();
        for (int a = 0; a < 2; ++a) {
            if (!(a == 0 ? horizontal : vertical)) {
                axis(velocity_, a) = 0;
                continue;
            }
            // On an axis past its limit the spring replaces inertia. It starts from the current
            // velocity, so a fast glide runs on a little before it returns.
            if (movementType == MovementType::Elastic && axis(off, a) != 0) {
                float speed = axis(velocity_, a);
                axis(pos, a) = smoothDamp(axis(pos, a), axis(pos, a) + axis(off, a), speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                axis(velocity_, a) = speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // with 0.25, two steps of half a second each halve it. Speeds below 1 become 0, so
                // that the glide ends.
                axis(velocity_, a) *= std::pow(decelerationRate, dt);
                if (std::abs(axis(velocity_, a)) < 1) axis(velocity_, a) = 0;
                axis(pos, a) += axis(velocity_, a) * dt;
            } else {
                axis(velocity_, a) = 0;
            }
        }
        // Corrects the new position before it is applied and drops the speed on the axis that hit
        // its end.
        if (movementType == MovementType::Clamped) {
            Vec2 o = calculateOffset(pos - contentPosition());
            pos += o;
            if (o.x != 0) velocity_.x = 0;
            if (o.y != 0) velocity_.y = 0;
        }
        setContentPosition(pos);
    }
    Vec2 now = contentPosition();
    // Smooths the drag speed over frames: a 0.016 s frame counts for 16%, one of 0.1 s or more
    // replaces the old value. `hasPrev_` keeps the first frame from measuring a jump from the
    // default position.
    if (dragging_ && inertia && hasPrev_) velocity_ = lerp(velocity_, (now - prevPosition_) / dt, std::min(1.0f, dt * 10));
    prevPosition_ = now;
    hasPrev_ = true;
}

}  // namespace fr
