/*
 * Moves an actor each frame or hands the frame to its stopped-scene hook. Start must run before
 * the facing triggers, which restore what it stored.
 */
#include "game/actors/Walker.hpp"

#include "engine/core/Time.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

void Walker::Start() {
    fr::Vec3 s = transform().localScale();
    v1 = {s.x, s.y};
    speed2 = speed;
}

void Walker::Update() {
    if (!walks()) return;
    if (sceneStopped()) whileStopped();
    else actor::walk(transform(), speed, fr::Time::deltaTime());
}

void Walker::barrier() {
    if (!turnsAtBarrier()) return;
    turnAround();
    // Runs after the turn, so the hook sees the reversed speed; ObjCollider saves that value.
    turnedAtBarrier();
}

void Walker::turnAround() {
    speed = -speed;
    actor::mirror(transform());
}

void Walker::faceStart() {
    actor::setFacing(transform(), v1.x, v1.y);
    speed = speed2;
}

// Negates the initial values, not the current ones, so repeating it changes nothing, unlike
// turnAround.
void Walker::faceAwayFromStart() {
    actor::setFacing(transform(), -v1.x, v1.y);
    speed = -speed2;
}

void Walker::stopScene() { actor::stopScene(lv); }

bool Walker::sceneStopped() const { return actor::sceneStopped(lv); }

void Walker::after(float seconds, std::function<void()> action) { TaskUtil::Delay(this, std::move(action), seconds); }

}  // namespace game
