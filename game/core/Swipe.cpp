/*
 * Turns mouse and touch input into a drag vector and latches flags from it. track() rebuilds
 * swipeDelta each frame; Swipe tests it in the same Update, while Swipes waits for its handlers to
 * be called. Those handlers must run during the drag, because a release zeroes the vector and a
 * zero vector latches nothing.
 */
#include "game/core/Swipe.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Screen.hpp"
#include "game/core/Level.hpp"

namespace game {

FR_REGISTER(Swipe) {}
FR_REGISTER(Swipes) {
    t.field("lv", &Swipes::lv)
        .handler("test", &Swipes::test)
        .handler("test_1", &Swipes::test_1)
        .handler("EndDrag", &Swipes::EndDrag);
}

namespace {
// Input reports y down; these trackers measure y up.
fr::Vec2 upward(fr::Vec2 p) { return {p.x, float(fr::Screen::height()) - p.y}; }
}  // namespace

// Ends the drag but leaves tap, swipe and the direction flags as they were, so a latched result
// outlives the release.
void SwipeTracker::reset() {
    startTouch = {};
    swipeDelta = {};
    isDraging = false;
}

void SwipeTracker::track() {
    if (fr::Input::GetMouseButtonDown(0)) {
        isDraging = true;
        tap = true;
        startTouch = upward(fr::Input::mousePosition());
    } else if (fr::Input::GetMouseButtonUp(0)) {
        reset();
    }
    // Handled after the mouse, so when both report in one frame the touch decides the drag state
    // and the start point.
    if (fr::Input::touchCount() > 0) {
        fr::Touch t = fr::Input::GetTouch(0);
        if (t.phase == fr::TouchPhase::Began) {
            tap = true;
            isDraging = true;
            startTouch = upward(t.position);
        } else if (t.phase == fr::TouchPhase::Ended || t.phase == fr::TouchPhase::Canceled) {
            reset();
        }
    }
    // Measured afresh from the start point, not accumulated: a drag from (100, 200) to (160, 190)
    // gives (60, -10).
    swipeDelta = {};
    if (isDraging) {
        if (fr::Input::touchCount() > 0) swipeDelta = upward(fr::Input::GetTouch(0).position) - startTouch;
        else if (fr::Input::GetMouseButton(0)) swipeDelta = upward(fr::Input::mousePosition()) - startTouch;
    }
}

void Swipe::Start() { swipeLeft = swipeRight = swipeUp = swipeDown = false; }

void Swipe::Update() {
    track();
    test();
}

void Swipe::test() {
    // Equal sizes mean either no movement or an exact diagonal, and neither counts as a swipe.
    if (std::fabs(swipeDelta.x) != std::fabs(swipeDelta.y)) {
        swipe = true;
        fr::log::debug("Cat");
    }
}

void Swipes::test() {
    if (lv && lv->isPlay) return;
    float ax = std::fabs(swipeDelta.x), ay = std::fabs(swipeDelta.y);
    // The longer axis wins: (-80, 30) latches left and (20, -50) latches down, while a tie latches
    // nothing.
    if (ax > ay) {
        if (swipeDelta.x < 0) {
            swipeLeft = true;
            fr::log::debug("left");
        } else {
            swipeRight = true;
            fr::log::debug("right");
        }
    } else if (ax < ay) {
        if (swipeDelta.y > 0) {
            swipeUp = true;
            fr::log::debug("Up");
        } else {
            swipeDown = true;
            fr::log::debug("Down");
        }
    }
}

void Swipes::test_1() {
    if ((lv && lv->isPlay) || std::fabs(swipeDelta.x) == std::fabs(swipeDelta.y)) return;
    swipe = true;
    fr::log::debug("Cat");
}

}  // namespace game
