/*
 * Shared helpers for drag levels: they place an item under the pointer, wobble it, measure its
 * distance to a target, play clips and put it back where it started. Distances ignore z, and the
 * sound helpers do nothing while there is no SoundManager.
 */
#include "game/levels/drag/LevelMoves.hpp"

#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/sound/SoundManager.hpp"

namespace game {

namespace {
constexpr float kDepth = 6;
constexpr float kShakeLeg = 0.15f;
constexpr int kShakeLoops = 3;
}  // namespace

fr::Vec3 pointerAtDepth6() {
    fr::Camera* cam = fr::Camera::main();
    if (!cam) return {};
    fr::Vec2 screen = fr::Input::mousePosition();
    // With an event system present, the current event's position replaces the mouse position.
    if (auto* es = fr::EventSystem::current()) screen = es->currentEvent()->position;
    fr::Vec3 p = cam->ScreenToWorldPoint(screen);
    // The depth is fixed relative to the camera: a camera at z -10 puts the item at -4.
    p.z = cam->transform().position().z + kDepth;
    return p;
}

void followPointer(fr::Transform& item) { item.setPosition(pointerAtDepth6()); }

// One pass takes 3 × 0.15 = 0.45 seconds. `done` is hooked to the completion of a step, not of the
// whole sequence.
void shake(fr::Transform& target, float deg, std::function<void()> done) {
    auto seq = fr::tw::NewSequence(target.gameObject());
    seq->Append(fr::tw::LocalRotate(target, deg, kShakeLeg));
    seq->Append(fr::tw::LocalRotate(target, -deg, kShakeLeg));
    seq->Append(fr::tw::LocalRotate(target, 0, kShakeLeg));
    seq->SetLoops(kShakeLoops);
    if (done) seq->OnStepComplete(std::move(done));
}

float planarDistance(const fr::Transform& a, const fr::Transform& b) {
    return fr::Vec2::distance(a.position().xy(), b.position().xy());
}

bool withinReach(const fr::Transform& a, const fr::Transform& b, float reach) {
    constexpr float kSlack = 1e-4f;
    // The slack absorbs float rounding at the edge: a reach of 0.86 accepts up to 0.8601.
    return planarDistance(a, b) <= reach + kSlack;
}

void playClip(fr::AudioClip* clip) {
    if (SoundManager::instance) SoundManager::instance->PlayAudioClip(clip);
}

void playFail() {
    if (SoundManager::instance) SoundManager::instance->PlayFail();
}

StartRecord StartRecord::world(const fr::Transform& t) { return {Space::World, t.position(), false}; }

StartRecord StartRecord::local(const fr::Transform& t, bool keepZ) { return {Space::Local, t.localPosition(), keepZ}; }

void StartRecord::restore(fr::Transform& t) const {
    // Unless keepZ is set, z becomes 0 in the recorded space.
    fr::Vec3 p{at.x, at.y, keepZ ? at.z : 0.0f};
    if (space == Space::World) t.setPosition(p);
    else t.setLocalPosition(p);
}

}  // namespace game
