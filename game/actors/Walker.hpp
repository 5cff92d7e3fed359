#pragma once
// The walking base of the hero, the enemy and the bystander: while the scene
// runs it walks sideways at `speed` (setting the position, not by force); a
// barrier turns it around; it keeps its initial facing and speed for the
// turn triggers; it saves its speed across a fall, a door wait or a fight and
// resumes it; its sequences wait on itself, so they end with its object.
// Each actor says through the hooks whether it walks at all, what it does in
// every frame of a stopped scene, and when and how a barrier turns it.
#include <functional>

#include "engine/core/Component.hpp"

namespace game {

class Level;

class Walker : public fr::Component {
public:
    float speed = 0;   // world units per second along x: + towards +x, 0 stands
    float speed1 = 0;  // the saved speed, resumed later
    float speed2 = 0;  // the initial speed, kept before the first frame
    Level* lv = nullptr;
    fr::Vec2 v1{1, 1};  // the initial local scale: facing (sign of x) and size

    void Start() override;
    void Update() override;

protected:
    // Whether the actor moves at all (and runs its stopped-scene step).
    virtual bool walks() const { return true; }
    // Every frame of a stopped scene, instead of the step.
    virtual void whileStopped() {}
    // Whether a barrier turns the actor now.
    virtual bool turnsAtBarrier() const { return true; }
    // What a barrier does besides turning it.
    virtual void turnedAtBarrier() {}

    // The "bar" rule.
    void barrier();
    void turnAround();         // reverses the speed and mirrors
    void faceStart();          // the initial facing and speed
    void faceAwayFromStart();  // the opposite facing, minus the initial speed
    void saveSpeed() { speed1 = speed; }
    void resumeSpeed() { speed = speed1; }
    void stand() { speed = 0; }
    void stopScene();
    bool sceneStopped() const;
    void after(float seconds, std::function<void()> action);
};

}  // namespace game
