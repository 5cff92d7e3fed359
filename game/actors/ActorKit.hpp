#pragma once
// Small steps that every physics actor takes: animation requests that skip a
// missing skeleton, mirroring, effects through the sound manager, reports to
// the game controller, and re-parenting that keeps the world position.
#include <string>

#include "engine/core/Component.hpp"

namespace fr {
class AudioClip;
class SkeletonAnimation;
}  // namespace fr

namespace game {

class Level;

namespace actor {

// Set-animation on `track` of `skeleton`; nothing without a skeleton.
void play(fr::SkeletonAnimation* skeleton, int track, const std::string& name, bool loop);
// Negates the x of the local scale, keeping the rest.
void mirror(fr::Transform& t);
void setFacing(fr::Transform& t, float x, float y);
// Plays an effect; a clip or sound manager that is absent is skipped.
void playClip(fr::AudioClip* clip);
void stopScene(Level* lv);
bool sceneStopped(const Level* lv);
// Reports to the game controller on behalf of `actor`, which must belong to
// the live level for the report to count.
void reportWin(const fr::Component* actor);
void reportFalse(const fr::Component* actor);
// Moves `t` under `parent`, keeping its world position (nothing without a parent).
void reparent(fr::Transform& t, fr::Transform* parent);
// Moves an object along world x, directly, not by force.
void walk(fr::Transform& t, float speed, float dt);
void setActive(fr::GameObject* go, bool on);

}  // namespace actor
}  // namespace game
