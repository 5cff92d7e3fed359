/*
 * Turns Ctrl + wheel or a right-button drag into two injected fingers, placed evenly left and
 * right of the point where the gesture began. update() is a small state machine: from Off, begin()
 * fixes the centre and puts both fingers down, later frames change the distance and move them with
 * place(), and lift() raises them and returns to Off. The input module applies the queue before
 * update(), so it sees this frame's mouse, and again after it, so the fingers take effect on the
 * same frame.
 */
#include "engine/input/PinchEmulation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"

namespace fr::PinchEmulation {

namespace {

// Distances in reference pixels.
constexpr float kStartDistance = 300;
constexpr float kMinDistance = 40;
constexpr float kMaxDistance = 1000;
constexpr float kPerWheelStep = 40;
constexpr float kSpeedPerFrame = 12;  // wheel pinches glide, one move per frame
constexpr double kWheelLinger = 0.3;  // fingers lift this long after the last wheel step

enum class Mode { Off, Wheel, RightDrag };

struct State {
    Mode mode = Mode::Off;
    Vec2 center;
    float pressY = 0;
    float distance = 0, target = 0;
    double lastWheel = 0;
};
State& S() { return Engine::state<State>(); }

// Logical screen pixels per reference pixel: distances are kept in reference pixels, but injected
// positions are logical ones.
float scale() { return 1.0f / Input::referencePixelsPerPixel(); }

void place(bool down) {
    Vec2 half{S().distance * scale() / 2, 0};
    if (down) {
        Input::injectFingerDown(FingerSource::Emulation, 0, S().center - half);
        Input::injectFingerDown(FingerSource::Emulation, 1, S().center + half);
    } else {
        Input::injectFingerMove(FingerSource::Emulation, 0, S().center - half);
        Input::injectFingerMove(FingerSource::Emulation, 1, S().center + half);
    }
}

void lift() {
    Vec2 half{S().distance * scale() / 2, 0};
    Input::injectFingerUp(FingerSource::Emulation, 0, S().center - half);
    Input::injectFingerUp(FingerSource::Emulation, 1, S().center + half);
    S().mode = Mode::Off;
}

bool canStart() {
    // Real fingers or a held left button own the pointer; leave them alone.
    return Input::touchCount() == 0 && !Input::mouse().held;
}

void begin(Mode m) {
    S().mode = m;
    S().center = Input::mouse().position;
    S().pressY = S().center.y;
    // Both start equal, so a wheel pinch glides only once a step has moved the target.
    S().distance = S().target = kStartDistance;
    place(true);
}

}  // namespace

void update() {
    double now = Time::realtimeSinceStartup();
    float wheel = Input::mouseScrollDelta().y;
    bool ctrlWheel = wheel != 0 && Input::mouseScrollWithCtrl();

    switch (S().mode) {
        case Mode::Off:
            if (ctrlWheel && canStart()) {
                begin(Mode::Wheel);
                S().target = std::clamp(S().target + wheel * kPerWheelStep, kMinDistance, kMaxDistance);
                S().lastWheel = now;
            } else if (Input::GetMouseButtonDown(1) && canStart()) {
                begin(Mode::RightDrag);
            }
            return;
        case Mode::Wheel: {
            if (ctrlWheel) {
                S().target = std::clamp(S().target + wheel * kPerWheelStep, kMinDistance, kMaxDistance);
                S().lastWheel = now;
            }
            float diff = S().target - S().distance;
            if (diff != 0) {
                // One wheel step of 40 takes four frames: 12, 12, 12 and 4.
                S().distance += std::clamp(diff, -kSpeedPerFrame, kSpeedPerFrame);
                place(false);
            } else if (now - S().lastWheel > kWheelLinger) {
                lift();
            }
            return;
        }
        case Mode::RightDrag: {
            float up = (S().pressY - Input::mouse().position.y) * Input::referencePixelsPerPixel();
            // Dragging 100 reference pixels up gives 300 + 100 = 400; 260 or more down stops at
            // 40.
            S().distance = std::clamp(kStartDistance + up, kMinDistance, kMaxDistance);
            if (!Input::GetMouseButton(1)) lift();
            else place(false);
            return;
        }
    }
}

bool active() { return S().mode != Mode::Off; }

// Only the gesture state is cleared; no up or cancel is injected here.
void reset() { S() = State{}; }

}  // namespace fr::PinchEmulation
