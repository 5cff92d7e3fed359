#pragma once
// Touch trackers that level scripts read: Swipe latches that a held finger
// moved; Swipes latches drag directions when a control asks it to.
// Their vectors use screen pixels with y growing toward the top.
#include "engine/core/Component.hpp"

namespace game {

class Level;

class SwipeTracker : public fr::Component {
public:
    bool tap = false;
    bool swipeLeft = false, swipeRight = false, swipeUp = false, swipeDown = false;
    bool swipe = false;
    bool isDraging = false;
    fr::Vec2 startTouch{};
    fr::Vec2 swipeDelta{};

    fr::Vec2 SwipeDalta() const { return swipeDelta; }
    bool SwipeLeft() const { return swipeLeft; }
    bool SwipeRight() const { return swipeRight; }
    bool SwipeUp() const { return swipeUp; }
    bool SwipeDown() const { return swipeDown; }
    bool Tap() const { return tap; }

protected:
    void track();
    void reset();
};

class Swipe : public SwipeTracker {
public:
    void Start() override;
    void Update() override;
    void test();
};

class Swipes : public SwipeTracker {
public:
    Level* lv = nullptr;
    void Update() override { track(); }
    void test();
    void test_1();
    void EndDrag() { swipe = false; }
};

}  // namespace game
