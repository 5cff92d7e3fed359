#include "engine/input/PinchEmulation.hpp"

#include <algorithm>
#include <cmath>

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
State s;

float scale() { return 1.0f / Input::referencePixelsPerPixel(); }

void place(bool down) {
    Vec2 half{s.distance * scale() / 2, 0};
    if (down) {
        Input::injectFingerDown(FingerSource::Emulation, 0, s.center - half);
        Input::injectFingerDown(FingerSource::Emulation, 1, s.center + half);
    } else {
        Input::injectFingerMove(FingerSource::Emulation, 0, s.center - half);
        Input::injectFingerMove(FingerSource::Emulation, 1, s.center + half);
    }
}

void lift() {
    Vec2 half{s.distance * scale() / 2, 0};
    Input::injectFingerUp(FingerSource::Emulation, 0, s.center - half);
    Input::injectFingerUp(FingerSource::Emulation, 1, s.center + half);
    s.mode = Mode::Off;
}

bool canStart() {
    // Real fingers or a held left button own the pointer; leave them alone.
    return Input::touchCount() == 0 && !Input::mouse().held;
}

void begin(Mode m) {
    s.mode = m;
    s.center = Input::mouse().position;
    s.pressY = s.center.y;
    s.distance = s.target = kStartDistance;
    place(true);
}

}  // namespace

void update() {
    double now = Time::realtimeSinceStartup();
    float wheel = Input::mouseScrollDelta().y;
    bool ctrlWheel = wheel != 0 && Input::mouseScrollWithCtrl();

    switch (s.mode) {
        case Mode::Off:
            if (ctrlWheel && canStart()) {
                begin(Mode::Wheel);
                s.target = std::clamp(s.target + wheel * kPerWheelStep, kMinDistance, kMaxDistance);
                s.lastWheel = now;
            } else if (Input::GetMouseButtonDown(1) && canStart()) {
                begin(Mode::RightDrag);
            }
            return;
        case Mode::Wheel: {
            if (ctrlWheel) {
                s.target = std::clamp(s.target + wheel * kPerWheelStep, kMinDistance, kMaxDistance);
                s.lastWheel = now;
            }
            float diff = s.target - s.distance;
            if (diff != 0) {
                s.distance += std::clamp(diff, -kSpeedPerFrame, kSpeedPerFrame);
                place(false);
            } else if (now - s.lastWheel > kWheelLinger) {
                lift();
            }
            return;
        }
        case Mode::RightDrag: {
            float up = (s.pressY - Input::mouse().position.y) * Input::referencePixelsPerPixel();
            s.distance = std::clamp(kStartDistance + up, kMinDistance, kMaxDistance);
            if (!Input::GetMouseButton(1)) lift();
            else place(false);
            return;
        }
    }
}

bool active() { return s.mode != Mode::Off; }

void reset() { s = State{}; }

}  // namespace fr::PinchEmulation
