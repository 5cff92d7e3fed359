/*
 * Scales a picture step by step while two fingers pinch or spread, and wins when it reaches the
 * goal size. Drag and Exit only raise and lower a flag; Update polls the touches each frame while
 * it is up. The sense picks which direction counts and which limit applies, and _boolItem ends all
 * scaling once the level is solved.
 */
#include "game/levels/zoom/PinchZoom.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/input/Input.hpp"
#include "game/spine/GameController.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Moves.hpp"

namespace game {

FR_REGISTER(PinchZoom) {
    t.base<Level>();
    t.field("parentObject", &PinchZoom::parentObject)
        .field("scale_factor", &PinchZoom::scale_factor)
        .field("MAXSCALE", &PinchZoom::MAXSCALE)
        .field("MIN_SCALE", &PinchZoom::MIN_SCALE)
        .field("item", &PinchZoom::item)
        .field("audioClip", &PinchZoom::audioClip)
        .handler("Drag", &PinchZoom::Drag)
        .handler("Exit", &PinchZoom::Exit)
        .handler("TapItem", &PinchZoom::TapItem);
}

// The game controller switches the second finger off again whenever a level
// is loaded or left, so every other level is played with one finger.
void PinchZoom::Start() {
    fr::Input::setMultiTouchEnabled(true);
    _boolItem = false;
}

void PinchZoom::Drag() {
    _bool = true;
    fr::log::debug("Drag");
}

void PinchZoom::Exit() {
    _bool = false;
    fr::log::debug("EndDrag");
}

void PinchZoom::Update() {
    if (_bool) checkForMultiTouch();
}

void PinchZoom::checkForMultiTouch() {
    if (fr::Input::touchCount() != 2) return;
    fr::Touch a = fr::Input::GetTouch(0), b = fr::Input::GetTouch(1);
    if (a.phase != fr::TouchPhase::Moved || b.phase != fr::TouchPhase::Moved) return;
    curDist = a.position - b.position;
    // Taking each finger's delta off gives the gap one step earlier. Fingers at x 100 and 200 with
    // deltas 10 and -10 are 100 apart now and were 120, so change is -20, a pinch.
    prevDist = (a.position - a.deltaPosition) - (b.position - b.deltaPosition);
    float change = curDist.length() - prevDist.length();
    if (_boolItem || !parentObject) return;
    fr::Vec3 s = parentObject->transform().localScale();
    fr::Vec3 at = parentObject->transform().localPosition();
    if (sense == Sense::Out) {
        if (!(change < 0) || !(s.x > MIN_SCALE && s.y > MIN_SCALE)) return;
        // The clamp lands exactly on the limit. From 1 by 0.07, seven steps give 0.51 and the
        // eighth is held at 0.5, which meets the default goal; a MIN_SCALE above the goal could
        // not be won.
        float x = std::max(s.x - scale_factor, MIN_SCALE), y = std::max(s.y - scale_factor, MIN_SCALE);
        scaleFromPosition({x, y, 1}, at);
        if (x <= goal) {
            // Set before the win is reported, so later frames cannot report it again.
            _boolItem = true;
            onSolved();
            HideHint();
            if (GameController::instance) GameController::instance->CheckWin(this);
        }
    } else {
        if (!(change > 0) || !(s.x < MAXSCALE && s.y < MAXSCALE)) return;
        float x = std::min(s.x + scale_factor, MAXSCALE), y = std::min(s.y + scale_factor, MAXSCALE);
        scaleFromPosition({x, y, 1}, at);
        // With a goal of 2 and a start of 1, the fifteenth step reaches 2.05 and wins.
        if (x >= goal) {
            _boolItem = true;
            HideHint();
            if (GameController::instance) GameController::instance->CheckWin(this);
        }
    }
}

// The picture scales about its own pivot; it is never moved.
void PinchZoom::scaleFromPosition(fr::Vec3 scale, fr::Vec3) {
    if (parentObject) parentObject->transform().setLocalScale(scale);
}

void PinchZoom::TapItem() {
    if (tapBlocked()) return;
    playClip(audioClip);
    if (item) shake(*item, wobble);
}

}  // namespace game
