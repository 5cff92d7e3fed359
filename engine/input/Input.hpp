#pragma once
// Frame-accurate pointer, touch and keyboard state.
//
// Coordinates are logical screen pixels (fr::Screen), origin top-left, y
// down: the convention of Camera::ScreenToWorldPoint and of screenshots. Code
// that wants "up is positive" flips y itself.
//
// Every source (SDL mouse and touch events, scripted input, the desktop pinch
// emulation) goes through the same queue. The queue is applied once per frame
// in the input module's beginFrame, so Down/Up and Began/Ended are true for
// exactly one frame; a press and release that arrive in the same frame are
// split over two frames so no press is ever missed.
//
// Fingers simulate the mouse: the primary pointer is the mouse or the first
// finger (the one that went down while no other finger was down), and
// GetMouseButton*(0) / mousePosition() report it.
#include <cstdint>
#include <functional>
#include <vector>

#include <SDL_keycode.h>

#include "engine/core/Math.hpp"
#include "engine/input/Touch.hpp"

union SDL_Event;

namespace fr {

class Module;

using KeyCode = SDL_Keycode;
namespace Key {
constexpr KeyCode Escape = SDLK_ESCAPE;  // also the Android back key
constexpr KeyCode Return = SDLK_RETURN;
constexpr KeyCode Space = SDLK_SPACE;
constexpr KeyCode Backspace = SDLK_BACKSPACE;
constexpr KeyCode F11 = SDLK_F11;
constexpr KeyCode M = SDLK_m;
constexpr KeyCode LeftCtrl = SDLK_LCTRL;
constexpr KeyCode RightCtrl = SDLK_RCTRL;
}  // namespace Key

// Where an injected finger comes from; keeps ids of different sources apart.
enum class FingerSource : std::uint8_t { Device, Script, Emulation };

class Input {
public:
    // Primary pointer; button 0 left (or the first finger), 1 right, 2 middle.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // The pointer in world space through the main camera (z = 0).
    static Vec3 mouseWorldPosition();
    static Vec3 screenToWorld(Vec2 screen);
    static Vec2 mouseScrollDelta();     // wheel steps this frame, y positive away from the user
    static bool mouseScrollWithCtrl();  // Ctrl was held while the wheel turned

    // The real mouse alone (fingers excluded), for the event system.
    struct MouseState {
        bool down = false, held = false, up = false;
        Vec2 position, delta;
        bool active = false;  // the mouse has been used since the last finger
    };
    static const MouseState& mouse();

    static int touchCount();
    static Touch GetTouch(int index);  // a default Touch when out of range
    static const std::vector<Touch>& touches();
    // Every finger of this frame with the source it came from (the recorder
    // keeps real fingers apart from scripted ones).
    struct SourcedTouch {
        FingerSource src;
        std::int64_t id;
        Touch touch;
    };
    static std::vector<SourcedTouch> sourcedTouches();
    // The touch with this finger id, or nullptr.
    static const Touch* touchById(int fingerId);
    // The first finger's touch this frame, or nullptr.
    static const Touch* primaryTouch();

    // Off: only the first finger exists; other fingers are ignored (and ones
    // already down are cancelled on the next frame).
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool on);

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Reference pixels (of the 720x1280 screen) per logical screen pixel.
    static float referencePixelsPerPixel();

    // ---- sources ----
    // Positions in logical screen pixels; applied at the next frame.
    static void injectFingerDown(FingerSource src, std::int64_t finger, Vec2 pos);
    static void injectFingerMove(FingerSource src, std::int64_t finger, Vec2 pos);
    static void injectFingerUp(FingerSource src, std::int64_t finger, Vec2 pos);
    static void injectFingerCancel(FingerSource src, std::int64_t finger);
    static void injectMouseButton(int button, bool down, Vec2 pos);
    static void injectMouseMove(Vec2 pos);
    static void injectWheel(Vec2 steps, bool ctrl);
    static void injectKey(KeyCode key, bool down);
    // Translates one SDL event (mouse, wheel, finger, key) into the queue.
    static void handleEvent(const SDL_Event& e);
    // Maps a point given as a fraction of the window (0..1) to logical screen
    // pixels: by default through the window's pixels into the game's area
    // (Screen), so a point on the letterbox lies outside 0..width / 0..height.
    // A test may install another mapping.
    using WindowMapper = std::function<Vec2(Vec2 normalized)>;
    static void setWindowMapper(WindowMapper m);
    static Vec2 windowToScreen(Vec2 normalized);

    // ---- frame ----
    // Ends last frame's transitions; then applyQueued() applies what arrived.
    static void startFrame();
    static void applyQueued();
    // Forgets every pointer, finger, key and queued event (tests, scene teardown).
    static void reset();

    // The input module (scripted input, pinch emulation, state updates);
    // the service adds it to the world.
    static Module* module();
};

}  // namespace fr
