/*
 * Turns SDL events and injected ones into a per-frame picture of touches, mouse buttons, keys and
 * wheel. handleEvent and the inject calls append to a queue; startFrame clears the last frame's
 * changes, and applyQueued, which has to follow it, plays the queue into the state that the
 * queries read. An event that would give one finger, button or key a second change in a frame
 * stays queued, so a quick tap still shows as a press and then a release. The primary finger also
 * answers as mouse button 0.
 */
#include "engine/input/Input.hpp"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/input/PinchEmulation.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"

namespace fr {

namespace {

// One queued event. For a wheel event pos holds the scroll steps instead of a position, and ctrl
// is set for that kind alone.
struct Raw {
    enum Kind { FingerDown, FingerMove, FingerUp, FingerCancel, MouseDown, MouseUp, MouseMove, Wheel, KeyDown, KeyUp };
    Kind kind;
    FingerSource src = FingerSource::Device;
    std::int64_t id = 0;  // finger, mouse button or key
    Vec2 pos;
    bool ctrl = false;
};

// A finger stays listed through the frame in which it ends, so the game can see that phase; the
// next startFrame removes it.
struct Finger {
    FingerSource src;
    std::int64_t id;
    Touch touch;
    Vec2 frameStart;
    // Decided when the finger lands and never handed on: if the primary lifts while others stay
    // down, there is no primary until all have lifted and a new one lands.
    bool primary = false;
    bool changed = false;  // began, ended or was cancelled this frame
};

constexpr int kButtons = 3;

struct State {
    std::deque<Raw> queue;
    std::vector<Finger> fingers;                              // in the order they went down
    std::vector<Touch> touches;                               // what the game sees this frame
    std::set<std::pair<FingerSource, std::int64_t>> ignored;  // extra fingers while multi-touch is off
    bool multiTouch = true;
    // Asks the next startFrame to cancel the fingers beyond the one that is kept.
    bool cancelExtras = false;

    Input::MouseState mouse;
    // held lasts from press to release; down and up are set just for the frame of the change.
    bool held[kButtons] = {}, down[kButtons] = {}, up[kButtons] = {};
    Vec2 mouseFrameStart;

    std::set<KeyCode> keysHeld, keysDown, keysUp;
    Vec2 wheel;
    bool wheelCtrl = false;
    Vec2 pointer;  // the primary pointer's latest position
};

// Set by the window: it stays while the input state is reset.
struct Mapping {
    static constexpr bool kKeptOnReset = true;
    Input::WindowMapper mapper;
};

State& S() { return Engine::state<State>(); }

// Also finds a finger that has ended this frame, so callers check ended() themselves. The pointer
// is good only until the list next grows or shrinks.
Finger* findFinger(FingerSource src, std::int64_t id) {
    for (auto& f : S().fingers)
        if (f.src == src && f.id == id) return &f;
    return nullptr;
}

// Lowest number not in use: with 0 and 2 taken it gives 1. A finger that ended this frame still
// holds its number.
int freeFingerId() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (auto& f : S().fingers) used = used || f.touch.fingerId == id;
        if (!used) return id;
    }
}

bool anyLiveFinger() {
    for (auto& f : S().fingers)
        if (!f.touch.ended()) return true;
    return false;
}

// Unlike anyLiveFinger, this counts a primary that has already ended but is still listed.
bool primaryInList() {
    for (auto& f : S().fingers)
        if (f.primary) return true;
    return false;
}

void moveFinger(Finger& f, Vec2 pos) {
    f.touch.position = pos;
    if (f.touch.phase == TouchPhase::Began) return;  // a new touch reports no movement
    // Measured from the start of the frame, not from the last event: from x 100, moves to 110 and
    // then 130 give 30, and a return to 100 makes the touch stationary again.
    f.touch.deltaPosition = pos - f.frameStart;
    f.touch.phase = f.touch.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    if (f.primary) S().pointer = pos;
}

// SDL numbers the middle button before the right one; here right is 1 and middle 2. Other buttons
// give -1, which handleEvent drops.
int mapButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Applies one event; false when it must wait for the next frame because the
// same finger, button or key already changed state in this one.
bool apply(const Raw& e) {
    State& s = S();
    switch (e.kind) {
        case Raw::FingerDown: {
            if (s.ignored.count({e.src, e.id})) return true;
            if (Finger* f = findFinger(e.src, e.id)) {
                // The same finger is landing again in the frame it ended; waiting lets the game
                // see the end before the new touch.
                if (f->touch.ended()) return false;
                // A second down for a finger that is still down counts as a move.
                moveFinger(*f, e.pos);
                return true;
            }
            bool live = anyLiveFinger();
            if (!s.multiTouch && live) {
                s.ignored.insert({e.src, e.id});
                return true;
            }
            if (!live && primaryInList()) return false;  // the old first finger lifts this frame
            // With multi-touch off, a finger that has just ended must leave the list first, or the
            // game would see two touches in one frame.
            if (!s.multiTouch && !s.fingers.empty()) return false;
            // The finger is primary when no other is down. Marking it changed makes a lift in this
            // same frame wait.
            Finger f{e.src, e.id, Touch{freeFingerId(), e.pos, {}, TouchPhase::Began}, e.pos, !live, true};
            if (f.primary) s.pointer = e.pos;
            s.fingers.push_back(f);
            return true;
        }
        case Raw::FingerMove: {
            Finger* f = findFinger(e.src, e.id);
            if (f && !f->touch.ended()) moveFinger(*f, e.pos);
            return true;
        }
        case Raw::FingerUp:
        case Raw::FingerCancel: {
            // The lift of an ignored finger is swallowed, and forgetting it here lets its next
            // touch count.
            if (s.ignored.erase({e.src, e.id})) return true;
            Finger* f = findFinger(e.src, e.id);
            // Nothing to end: the finger was never listed, or it has already ended, for example
            // when startFrame cancelled it.
            if (!f || f->touch.ended()) return true;
            if (f->changed) return false;  // went down this frame: lift it on the next
            // Takes in the final position and movement before the phase is overwritten below. A
            // cancel carries no position, so the last one stands.
            if (e.kind == Raw::FingerUp) moveFinger(*f, e.pos);
            f->touch.phase = e.kind == Raw::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            f->changed = true;
            return true;
        }
        case Raw::MouseDown:
        case Raw::MouseUp: {
            int b = int(e.id);
            if (b < 0 || b >= kButtons) return true;
            bool pressing = e.kind == Raw::MouseDown;
            // A repeated press or release changes nothing and is dropped.
            if (s.held[b] == pressing) return true;
            // One change per button and frame: press, release, press queued together take three
            // frames.
            if (s.down[b] || s.up[b]) return false;
            s.held[b] = pressing;
            (pressing ? s.down : s.up)[b] = true;
            s.mouse.position = e.pos;
            s.mouse.active = true;
            s.pointer = e.pos;
            return true;
        }
        case Raw::MouseMove:
            s.mouse.position = e.pos;
            s.mouse.active = true;
            // The mouse moves the shared pointer only while no finger is down, so it can't pull
            // the pointer away from a touch.
            if (!anyLiveFinger()) s.pointer = e.pos;
            return true;
        case Raw::Wheel:
            // Several wheel events in one frame add up, and ctrl on one of them marks the whole
            // frame.
            s.wheel += e.pos;
            s.wheelCtrl = s.wheelCtrl || e.ctrl;
            return true;
        case Raw::KeyDown:
        case Raw::KeyUp: {
            KeyCode k = KeyCode(e.id);
            bool pressing = e.kind == Raw::KeyDown;
            if (bool(s.keysHeld.count(k)) == pressing) return true;
            // Like the buttons, a key changes once per frame; a release queued with its press
            // shows up on the next.
            if (s.keysDown.count(k) || s.keysUp.count(k)) return false;
            if (pressing) {
                s.keysHeld.insert(k);
                s.keysDown.insert(k);
            } else {
                s.keysHeld.erase(k);
                s.keysUp.insert(k);
            }
            return true;
        }
    }
    return true;
}

void push(Raw r) { S().queue.push_back(r); }

// Events of one channel keep their order: a finger, the mouse, or a key.
std::pair<int, std::int64_t> channel(const Raw& e) {
    switch (e.kind) {
        case Raw::FingerDown:
        case Raw::FingerMove:
        case Raw::FingerUp:
        case Raw::FingerCancel:
            // The source is part of the channel, so equal ids from two sources don't block each
            // other. FingerSource values have to stay below 9, as 1 + 9 would meet the keys' 10.
            return {1 + int(e.src), e.id};
        case Raw::KeyDown:
        case Raw::KeyUp:
            return {10, e.id};
        default:
            // Buttons, moves and wheel share one channel: a move queued after a waiting release
            // must not run ahead of it.
            return {0, 0};
    }
}

}  // namespace

// ---- frame ----

void Input::startFrame() {
    State& s = S();
    // Must come before the loop below, which sets each remaining finger to stationary and would
    // bring an ended one back.
    std::erase_if(s.fingers, [](const Finger& f) { return f.touch.ended(); });
    for (auto& f : s.fingers) {
        f.frameStart = f.touch.position;
        f.touch.deltaPosition = {};
        f.touch.phase = TouchPhase::Stationary;
        f.changed = false;
    }
    if (s.cancelExtras) {
        s.cancelExtras = false;
        if (!s.multiTouch) {
            bool kept = false;
            for (auto& f : s.fingers) {
                // Keeps the primary or, if it has already gone, the finger that has been down
                // longest.
                if (f.primary || (!kept && !primaryInList())) {
                    kept = true;
                    continue;
                }
                // The game sees the cancel in this frame, and the next startFrame removes the
                // finger. Its later moves and lift then match nothing and are dropped.
                f.touch.phase = TouchPhase::Canceled;
                f.changed = true;
            }
        }
    }
    for (int b = 0; b < kButtons; ++b) s.down[b] = s.up[b] = false;
    s.mouseFrameStart = s.mouse.position;
    s.keysDown.clear();
    s.keysUp.clear();
    s.wheel = {};
    s.wheelCtrl = false;
    s.touches.clear();
}

void Input::applyQueued() {
    State& s = S();
    // An event that must wait holds back the later events of its own finger,
    // mouse or key (their order matters) but not those of the others.
    std::deque<Raw> waiting;
    // Once one event of a channel waits, its later ones aren't even tried. For a finger's down,
    // move and up in one frame, the first two apply and the up waits.
    std::set<std::pair<int, std::int64_t>> blocked;
    for (const Raw& e : s.queue) {
        auto ch = channel(e);
        if (blocked.count(ch) || !apply(e)) {
            blocked.insert(ch);
            waiting.push_back(e);
        }
    }
    s.queue = std::move(waiting);
    // These fields follow the real left button alone; the primary finger is mixed in by the
    // GetMouseButton queries.
    s.mouse.down = s.down[0];
    s.mouse.up = s.up[0];
    s.mouse.held = s.held[0];
    s.mouse.delta = s.mouse.position - s.mouseFrameStart;
    s.touches.clear();
    // The game reads this copy, so it stays the same until the next startFrame even while new
    // events are queued.
    for (auto& f : s.fingers) s.touches.push_back(f.touch);
}

void Input::reset() {
    ScriptedInput::instance().stop();
    // Both sources are stopped before the state is replaced, so anything they queue while stopping
    // is discarded with it.
    PinchEmulation::reset();
    S() = State{};
}

// ---- queries ----

namespace {
const Finger* primaryFinger() {
    for (auto& f : S().fingers)
        if (f.primary) return &f;
    return nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int b) {
    if (b < 0 || b >= kButtons) return false;
    if (S().down[b]) return true;
    // Only button 0 is backed by a finger; right and middle need a real mouse.
    const Finger* p = b == 0 ? primaryFinger() : nullptr;
    return p && p->touch.phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int b) {
    if (b < 0 || b >= kButtons) return false;
    if (S().held[b]) return true;
    const Finger* p = b == 0 ? primaryFinger() : nullptr;
    // Already false in the frame the finger ends, when GetMouseButtonUp turns true.
    return p && !p->touch.ended();
}

bool Input::GetMouseButtonUp(int b) {
    if (b < 0 || b >= kButtons) return false;
    if (S().up[b]) return true;
    const Finger* p = b == 0 ? primaryFinger() : nullptr;
    return p && p->touch.ended();
}

Vec2 Input::mousePosition() { return S().pointer; }

Vec3 Input::screenToWorld(Vec2 screen) {
    if (Camera* cam = Camera::main()) return cam->ScreenToWorldPoint(screen);
    // No camera: the default view, 12.8 world units high centred on the origin.
    float k = 12.8f / float(Screen::height());
    // Screen y grows downwards and world y upwards, hence the swapped subtraction. On a 720 by
    // 1280 screen k is 0.01, so the top left corner (0, 0) becomes (-3.6, 6.4).
    return {(screen.x - float(Screen::width()) / 2) * k, (float(Screen::height()) / 2 - screen.y) * k, 0};
}

Vec3 Input::mouseWorldPosition() { return screenToWorld(mousePosition()); }

Vec2 Input::mouseScrollDelta() { return S().wheel; }
// True if ctrl was down when the wheel turned or is down now, which also covers wheel events
// injected without the flag.
bool Input::mouseScrollWithCtrl() { return S().wheelCtrl || GetKey(Key::LeftCtrl) || GetKey(Key::RightCtrl); }

const Input::MouseState& Input::mouse() { return S().mouse; }

int Input::touchCount() { return int(S().touches.size()); }

Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    // An index out of range gives a default Touch rather than an error.
    return i >= 0 && i < int(t.size()) ? t[size_t(i)] : Touch{};
}

const std::vector<Touch>& Input::touches() { return S().touches; }

// Reads the finger list itself, so between startFrame and applyQueued it still reports fingers
// while touches() is empty.
std::vector<Input::SourcedTouch> Input::sourcedTouches() {
    std::vector<SourcedTouch> out;
    for (auto& f : S().fingers) out.push_back({f.src, f.id, f.touch});
    return out;
}

// The pointer leads into this frame's list: don't keep it past the next startFrame. Null when no
// touch has that number.
const Touch* Input::touchById(int fingerId) {
    for (auto& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

const Touch* Input::primaryTouch() {
    const Finger* p = primaryFinger();
    return p ? touchById(p->touch.fingerId) : nullptr;
}

bool Input::multiTouchEnabled() { return S().multiTouch; }

void Input::setMultiTouchEnabled(bool on) {
    State& s = S();
    if (s.multiTouch == on) return;
    s.multiTouch = on;
    // The cancelling is left to startFrame, so the touches of the current frame don't change under
    // the game. Turning multi-touch on again before then cancels nothing.
    if (!on) s.cancelExtras = true;
    else s.ignored.clear();  // fingers already down stay unseen until they lift and touch again
}

bool Input::GetKeyDown(KeyCode k) { return S().keysDown.count(k) > 0; }
bool Input::GetKey(KeyCode k) { return S().keysHeld.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().keysUp.count(k) > 0; }

float Input::referencePixelsPerPixel() { return float(Screen::kReferenceHeight) / float(Screen::height()); }

// ---- sources ----

void Input::injectFingerDown(FingerSource src, std::int64_t f, Vec2 p) { push({Raw::FingerDown, src, f, p}); }
void Input::injectFingerMove(FingerSource src, std::int64_t f, Vec2 p) { push({Raw::FingerMove, src, f, p}); }
void Input::injectFingerUp(FingerSource src, std::int64_t f, Vec2 p) { push({Raw::FingerUp, src, f, p}); }
void Input::injectFingerCancel(FingerSource src, std::int64_t f) { push({Raw::FingerCancel, src, f, {}}); }
void Input::injectMouseButton(int button, bool down, Vec2 p) {
    push({down ? Raw::MouseDown : Raw::MouseUp, FingerSource::Device, button, p});
}
void Input::injectMouseMove(Vec2 p) { push({Raw::MouseMove, FingerSource::Device, 0, p}); }
void Input::injectWheel(Vec2 steps, bool ctrl) { push({Raw::Wheel, FingerSource::Device, 0, steps, ctrl}); }
void Input::injectKey(KeyCode k, bool down) { push({down ? Raw::KeyDown : Raw::KeyUp, FingerSource::Device, k, {}}); }

void Input::setWindowMapper(WindowMapper m) { Engine::state<Mapping>().mapper = std::move(m); }

// Takes fractions of the window, 0 to 1. With a window 1000 pixels wide and the game's area
// starting at 100, x 0.25 becomes 250 - 100 = 150. A mapper, if set, replaces this calculation.
Vec2 Input::windowToScreen(Vec2 n) {
    if (auto& map = Engine::state<Mapping>().mapper) return map(n);
    // The window's pixels, then the game's area within them (the letterbox is outside).
    return {n.x * float(Screen::windowWidth()) - float(Screen::originX()),
            n.y * float(Screen::windowHeight()) - float(Screen::originY())};
}

namespace {
// SDL gives mouse positions in window units, which can differ from pixels on high-density
// displays; dividing by the window's size in the same units avoids mixing the two.
Vec2 windowPixels(Uint32 windowId, int x, int y) {
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    if (w <= 0 || h <= 0) return {float(x), float(y)};  // no window: already logical pixels
    return Input::windowToScreen({float(x) / float(w), float(y) / float(h)});
}
// Finger ids are unique only within a device, so the device is mixed into the high bits: device 1,
// finger 3 gives 2^40 + 3.
std::int64_t fingerKey(SDL_TouchID device, SDL_FingerID finger) { return std::int64_t(finger) ^ (std::int64_t(device) << 40); }
}  // namespace

void Input::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a finger
            int b = mapButton(e.button.button);
            if (b < 0) return;
            injectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, windowPixels(e.button.windowID, e.button.x, e.button.y));
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            injectMouseMove(windowPixels(e.motion.windowID, e.motion.x, e.motion.y));
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports its steps with the opposite sign; this turns them back, so
            // scrolling has one direction everywhere.
            float k = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            injectWheel({float(e.wheel.x) * k, float(e.wheel.y) * k}, (SDL_GetModState() & KMOD_CTRL) != 0);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL finger positions are already fractions of the window, so they skip windowPixels.
            Vec2 p = windowToScreen({e.tfinger.x, e.tfinger.y});
            std::int64_t id = fingerKey(e.tfinger.touchId, e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) injectFingerDown(FingerSource::Device, id, p);
            else if (e.type == SDL_FINGERMOTION) injectFingerMove(FingerSource::Device, id, p);
            else injectFingerUp(FingerSource::Device, id, p);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL send repeated downs; only the first is a press.
            if (e.type == SDL_KEYDOWN && e.key.repeat) return;
            // Android's back button acts as Escape.
            KeyCode k = e.key.keysym.sym == SDLK_AC_BACK ? Key::Escape : e.key.keysym.sym;
            injectKey(k, e.type == SDL_KEYDOWN);
            return;
        }
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus never
            // arrive: let go of everything rather than leave a press stuck.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The releases go through the queue like real ones, so the game sees an ordinary
                // button-up at the last mouse position.
                for (int b = 0; b < kButtons; ++b)
                    if (S().held[b]) injectMouseButton(b, false, S().mouse.position);
                // Fingers from other sources don't depend on the window's focus and carry on.
                for (auto& f : S().fingers)
                    if (f.src == FingerSource::Device) injectFingerCancel(f.src, f.id);
            }
            return;
        default:
            return;
    }
}

}  // namespace fr
