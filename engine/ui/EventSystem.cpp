/*
 * Turns mouse and touch state into pointer events on game objects. beginFrame translates input
 * into press, move and release, which share one PointerState per pointer id for as long as the
 * pointer is down. The press picks the targets by raycast and FindHandler and keeps them as Refs,
 * which are tested again before each delivery. Execute then delivers one event to one object:
 * button first, then data binding, then handler components. Input has to be updated earlier in the
 * frame, which is why install adds its module first.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/core/App.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RaycastTarget.hpp"
#include "engine/ui/RectMask.hpp"

namespace fr {

const char* pointerEventName(PointerEvent e) {
    switch (e) {
        case PointerEvent::Down:
            return "down";
        case PointerEvent::Up:
            return "up";
        case PointerEvent::Click:
            return "click";
        case PointerEvent::BeginDrag:
            return "beginDrag";
        case PointerEvent::Drag:
            return "drag";
        case PointerEvent::EndDrag:
            return "endDrag";
        // This event has no binding name, so only PointerHandler components can receive it.
        case PointerEvent::InitializeDrag:
            return nullptr;
    }
    return nullptr;
}

namespace {

// What the event system needs of the widgets.
namespace ui {
// Looks at this one object only. Groups further up are covered by Caster::visit, which doesn't
// descend below an object that blocks.
bool blocksNoRays(const GameObject* g) {
    for (auto* cg : g->GetComponents<CanvasGroup>())
        if (cg->enabled() && !cg->blocksRaycasts) return true;
    return false;
}
bool clippedAway(const GameObject* g, Vec2 world) { return !RectMask::InsideMasks(g, world); }
// A disabled button counts as no button at all, while an enabled one with `interactable` off still
// counts and holds on to its events.
Button* buttonOf(const GameObject* g) {
    Button* b = g->GetComponent<Button>();
    return b && b->enabled() ? b : nullptr;
}
bool hasButton(const GameObject* g) { return buttonOf(g) != nullptr; }
bool buttonInteractable(const GameObject* g) {
    Button* b = buttonOf(g);
    return !b || b->IsInteractable();
}
void pressButton(GameObject* g, bool down) {
    // A press on a button that is not interactable also ends up as false, so it doesn't get the
    // pressed look.
    if (Button* b = buttonOf(g)) b->setPressed(down && b->IsInteractable());
}
void clickButton(GameObject* g) {
    if (Button* b = buttonOf(g); b && b->IsInteractable()) b->click();
}
}  // namespace ui

constexpr unsigned kDragEvents =
    pointerBit(PointerEvent::BeginDrag) | pointerBit(PointerEvent::Drag) | pointerBit(PointerEvent::EndDrag);

bool live(const GameObject* g) { return g && !g->destroying() && g->activeInHierarchy(); }

// ---- raycast ----

struct Hit {
    GameObject* object;
    int cameraDepth;
    int order;
};

struct Caster {
    Vec3 world;
    unsigned mask;  // camera culling mask
    int depth;
    std::vector<Hit>* out;
    int order = 0;

    void visit(GameObject* g) {
        if (!g->activeInHierarchy()) return;
        if (ui::blocksNoRays(g)) return;  // the group and everything under it
        // Numbers objects parent first, so a child outranks its parent and a later sibling
        // outranks an earlier one with its whole subtree. Objects outside the camera's mask are
        // counted too, which keeps the numbers comparable between cameras, and their children are
        // still visited.
        ++order;
        if (mask & (1u << unsigned(g->layer & 31))) {
            for (auto& c : g->components()) {
                auto* rt = dynamic_cast<RaycastTarget*>(c.get());
                if (!rt || c->destroying() || !c->enabled() || !rt->acceptsRays()) continue;
                if (!rt->hitTest(world.xy()) || ui::clippedAway(g, world.xy())) continue;
                out->push_back({g, depth, order});
                // One hit per object and camera is enough, however many targets the object
                // carries.
                break;
            }
        }
        for (auto& ch : g->children()) visit(ch.get());
    }
};

std::vector<Hit> raycast(Vec2 screen) {
    std::vector<Hit> hits;
    auto castWith = [&](Vec3 world, unsigned mask, int depth) {
        Caster c{world, mask, depth, &hits};
        for (auto& r : World::get().roots()) c.visit(r.get());
    };
    bool any = false;
    for (Camera* cam : Camera::all()) {
        if (cam->offscreen || !cam->isActiveAndEnabled()) continue;
        any = true;
        castWith(cam->ScreenToWorldPoint(screen), unsigned(cam->cullingMask), cam->depth);
    }
    // With no usable camera, a single cast over all layers uses the input service's own mapping to
    // world space.
    if (!any) castWith(Input::screenToWorld(screen), ~0u, 0);
    // Both keys run from high to low. Cameras of equal depth are merged by hierarchy order, and an
    // object seen by two of them keeps the cameras' order because the sort is stable.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.cameraDepth != b.cameraDepth ? a.cameraDepth > b.cameraDepth : a.order > b.order;
    });
    return hits;
}

bool handles(GameObject* g, PointerEvent e) {
    if (const char* name = pointerEventName(e); name && g->Listens(name)) return true;
    // press() looks up drag targets with Drag alone, so an object that binds just the start or the
    // end of a drag must match here. kDragEvents does the same for components.
    if (e == PointerEvent::Drag && (g->Listens("beginDrag") || g->Listens("endDrag"))) return true;
    unsigned want = e == PointerEvent::Drag ? kDragEvents : pointerBit(e);
    for (auto& c : g->components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && c->isActiveAndEnabled() && (h->pointerEvents() & want)) return true;
    }
    // A button takes these events even when it is not interactable, so they stop at it instead of
    // reaching a handler further up.
    if (e == PointerEvent::Down || e == PointerEvent::Up || e == PointerEvent::Click) return ui::hasButton(g);
    return false;
}

}  // namespace

// ---- the system ----

// The event system of the run, held by the engine's owner until shutdown.
EventSystem* EventSystem::current() { return &Engine::kept<EventSystem>(); }

void EventSystem::install() {
    World::get().addModule(Input::module());
    World::get().addModule(current());
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<GameObject*> out;
    // An object seen by several cameras is hit once for each; the first hit, the topmost, is the
    // one kept.
    for (auto& h : raycast(screen))
        if (std::find(out.begin(), out.end(), h.object) == out.end()) out.push_back(h.object);
    return out;
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
    auto hits = raycast(screen);
    return hits.empty() ? nullptr : hits.front().object;
}

bool EventSystem::IsPointOverLayer(Vec2 screen, unsigned layerMask) {
    for (auto& h : raycast(screen))
        if (layerMask & (1u << unsigned(h.object->layer & 31))) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject() const { return Raycast(Input::mousePosition()) != nullptr; }

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    const Touch* t = Input::touchById(fingerId);
    return t && Raycast(t->position) != nullptr;
}

bool EventSystem::IsPointerOverLayer(unsigned layerMask) const { return IsPointOverLayer(Input::mousePosition(), layerMask); }

bool EventSystem::IsPointerOverLayer(int fingerId, unsigned layerMask) const {
    const Touch* t = Input::touchById(fingerId);
    return t && IsPointOverLayer(t->position, layerMask);
}

GameObject* EventSystem::FindHandler(GameObject* from, PointerEvent e) {
    for (GameObject* g = from; g; g = g->parentObject())
        if (live(g) && handles(g, e)) return g;
    return nullptr;
}

bool EventSystem::Execute(GameObject* target, PointerEvent e, PointerEventData& data) {
    if (!live(target)) return false;
    // A handler may call Execute itself. Restoring the outer data at the end keeps currentEvent()
    // right for the rest of the outer delivery.
    PointerEventData* outer = current_;
    current_ = &data;
    Ref<GameObject> keep(target);
    bool any = false;

    // Buttons first, so a click handler sees the button's state of this click.
    if (ui::hasButton(target) && (e == PointerEvent::Down || e == PointerEvent::Up || e == PointerEvent::Click)) {
        any = true;
        if (e == PointerEvent::Click) ui::clickButton(target);
        else ui::pressButton(target, e == PointerEvent::Down);
    }
    // A button that is not interactable swallows its object's click bindings.
    const char* name = pointerEventName(e);
    // Read after the button's own click has run, so an onClick handler that turns the button off
    // also holds back the binding for this same click.
    bool gated = e == PointerEvent::Click && ui::hasButton(target) && !ui::buttonInteractable(target);
    if (keep && name && target->Listens(name)) {
        any = true;
        if (!gated) target->Invoke(name);
    }
    if (keep) {
        // The handlers are gathered before the first call because a callback may add or remove
        // components. The life token then tells which of them have been destroyed by an earlier
        // callback and must be skipped.
        std::vector<std::pair<PointerHandler*, std::weak_ptr<char>>> hs;
        for (auto& c : target->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get());
                h && c->isActiveAndEnabled() && (h->pointerEvents() & pointerBit(e)))
                hs.emplace_back(h, c->lifeToken());
        for (auto& [h, life] : hs) {
            if (life.expired()) continue;
            any = true;
            switch (e) {
                case PointerEvent::Down:
                    h->OnPointerDown(data);
                    break;
                case PointerEvent::Up:
                    h->OnPointerUp(data);
                    break;
                case PointerEvent::Click:
                    h->OnPointerClick(data);
                    break;
                case PointerEvent::InitializeDrag:
                    h->OnInitializePotentialDrag(data);
                    break;
                case PointerEvent::BeginDrag:
                    h->OnBeginDrag(data);
                    break;
                case PointerEvent::Drag:
                    h->OnDrag(data);
                    break;
                case PointerEvent::EndDrag:
                    h->OnEndDrag(data);
                    break;
            }
        }
    }
    // A copy, because the delivered data may not outlive the caller, while currentEvent() still
    // has to return something between deliveries.
    last_ = data;
    current_ = outer;
    return any;
}

// Copies the Refs and the world position into the data that handlers see. Call it after changing a
// target or the position and before the next Execute.
void EventSystem::sync(PointerState& st) {
    st.data.pressed = st.pressed.get();
    st.data.dragTarget = st.drag.get();
    st.data.worldPosition = Input::screenToWorld(st.data.position);
}

void EventSystem::press(int id, Vec2 pos) {
    PointerState& st = pointers_[id];
    // Starts afresh even if this id still has a state, so no target or drag flag carries over from
    // an earlier press.
    st = PointerState{};
    st.data.pointerId = id;
    st.data.position = st.data.pressPosition = pos;
    st.data.eligibleForClick = true;
    GameObject* hit = Raycast(pos);
    st.data.hit = hit;
    GameObject* down = FindHandler(hit, PointerEvent::Down);
    st.pressed = down ? down : FindHandler(hit, PointerEvent::Click);
    st.click = FindHandler(hit, PointerEvent::Click);
    st.drag = FindHandler(hit, PointerEvent::Drag);
    sync(st);
    // Sent on each press that finds a drag handler, ahead of Down and whether or not a drag
    // follows.
    if (st.drag) Execute(st.drag.get(), PointerEvent::InitializeDrag, st.data);
    if (st.pressed) Execute(st.pressed.get(), PointerEvent::Down, st.data);
}

void EventSystem::move(PointerState& st, Vec2 pos) {
    st.data.delta = pos - st.data.position;
    st.data.position = pos;
    sync(st);
    if (!st.data.dragging) {
        float moved = Vec2::distance(pos, st.data.pressPosition) * Input::referencePixelsPerPixel();
        // The distance must exceed the threshold: at 2 reference pixels per pixel, 5 pixels make
        // exactly 10 and don't start a drag, while 6 make 12 and do. Past it the click is lost
        // even when nothing handles drags.
        if (moved <= dragThreshold) return;
        st.data.dragging = true;
        st.data.eligibleForClick = false;
        // The drag takes the pointer over: a button under it lets go.
        if (st.pressed && st.drag && st.pressed.get() != st.drag.get()) {
            Execute(st.pressed.get(), PointerEvent::Up, st.data);
            // Cleared so that release() doesn't send a second Up. When one object is both targets
            // it stays pressed and gets its Up at the release.
            st.pressed = nullptr;
            sync(st);
        }
        if (st.drag) Execute(st.drag.get(), PointerEvent::BeginDrag, st.data);
    }
    // The move that starts a drag sends BeginDrag and then Drag at once. A pointer that rests
    // sends nothing.
    if (st.drag && st.data.delta != Vec2{}) Execute(st.drag.get(), PointerEvent::Drag, st.data);
}

void EventSystem::release(int id, Vec2 pos, bool canceled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Taken out of the map before any delivery, so a handler that causes pointers_ to be cleared
    // can't pull the state away. The pointer is already missing from activePointerCount() during
    // these events.
    PointerState st = std::move(it->second);
    pointers_.erase(it);
    // Movement that arrives together with the release still counts, so a quick flick can begin its
    // drag here and lose its click.
    if (pos != st.data.position) move(st, pos);
    st.data.delta = {};
    // A cancelled pointer hits nothing and gets no Click, but Up and EndDrag still go out so that
    // pressed buttons and running drags are finished.
    GameObject* hit = canceled ? nullptr : Raycast(pos);
    st.data.hit = hit;
    sync(st);
    if (st.pressed) Execute(st.pressed.get(), PointerEvent::Up, st.data);
    // The handler is looked up again from the release point, so letting go over another child of
    // the same click handler still clicks.
    if (!canceled && st.data.eligibleForClick && st.click && FindHandler(hit, PointerEvent::Click) == st.click.get())
        Execute(st.click.get(), PointerEvent::Click, st.data);
    if (st.data.dragging && st.drag) Execute(st.drag.get(), PointerEvent::EndDrag, st.data);
}

void EventSystem::beginFrame() {
    if (!enabled) {
        // Pointers held at this moment are forgotten. After enabling again they do nothing until
        // their next press, since move and release need an existing state.
        pointers_.clear();
        return;
    }
    const auto& m = Input::mouse();
    if (m.down) press(kMousePointer, m.position);
    else if (m.held) {
        if (auto it = pointers_.find(kMousePointer); it != pointers_.end()) move(it->second, m.position);
    } else if (m.up) release(kMousePointer, m.position, false);

    const Touch* primary = Input::primaryTouch();
    std::vector<Touch> touches = Input::touches();  // handlers may change input state
    for (const Touch& t : touches) {
        // With multi-touch off only the primary finger is followed, and without a primary finger
        // touches are ignored.
        if (!Input::multiTouchEnabled() && (!primary || t.fingerId != primary->fingerId)) continue;
        switch (t.phase) {
            case TouchPhase::Began:
                press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (auto it = pointers_.find(t.fingerId); it != pointers_.end()) move(it->second, t.position);
                break;
            case TouchPhase::Ended:
                release(t.fingerId, t.position, false);
                break;
            case TouchPhase::Canceled:
                release(t.fingerId, t.position, true);
                break;
        }
    }
}

namespace {
// After the input service (200).
[[maybe_unused]] bool startEvents() {
    EventSystem::install();
    return true;
}
}  // namespace
FR_SERVICE("ui-events", 210, startEvents, [] { World::get().removeModule(EventSystem::current()); });

}  // namespace fr
