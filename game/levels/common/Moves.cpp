/*
 * Shared helpers for levels that drag, shake and send back items. The pointer functions build on
 * one another, from the world point to the plain follow to the flat one. The reach tests work on
 * planar distances, and a StartRecord remembers which space it was taken in so that restore writes
 * to the same one.
 */
#include "game/levels/common/Moves.hpp"

#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

namespace {
constexpr float kDepth = 6;
constexpr float kShakeLeg = 0.15f;
constexpr int kShakeLoops = 3;
constexpr float kSlack = 1e-4f;
}  // namespace

fr::Vec3 pointerAtDepth6() {
    fr::Camera* cam = fr::Camera::main();
    if (!cam) return {};
    fr::Vec2 screen = fr::Input::mousePosition();
    if (auto* es = fr::EventSystem::current()) screen = es->currentEvent()->position;
    fr::Vec3 p = cam->ScreenToWorldPoint(screen);
    // Replaces the z that came from the projection: a camera at z -10 puts the point at -4.
    p.z = cam->transform().position().z + kDepth;
    return p;
}

void followPointer(fr::Transform& item) { item.setPosition(pointerAtDepth6()); }

void followPointerFlat(fr::Transform& item) {
    fr::tw::Kill(&item);
    followPointer(item);
    fr::Vec3 p = item.localPosition();
    // Read back after the world move, so x and y are already in the parent's space and z alone is
    // replaced.
    item.setLocalPosition({p.x, p.y, 0});
}

void shakeThen(fr::Component* owner, fr::Transform* target, float delay, std::function<void()> then) {
    if (target) shake(*target, 1.0f);
    // Timed by delay alone and not tied to the shake, so then also runs when target is null.
    TaskUtil::Delay(
        owner,
        [then = std::move(then)] {
            if (then) then();
        },
        delay);
}

void shake(fr::Transform& target, float deg, std::function<void()> done) {
    auto seq = fr::tw::NewSequence(target.gameObject());
    seq->Append(fr::tw::LocalRotate(target, deg, kShakeLeg));
    seq->Append(fr::tw::LocalRotate(target, -deg, kShakeLeg));
    seq->Append(fr::tw::LocalRotate(target, 0, kShakeLeg));
    // One pass takes 3 * 0.15 = 0.45 s, so done is called three times, at about 0.45, 0.9 and 1.35
    // s.
    seq->SetLoops(kShakeLoops);
    if (done) seq->OnStepComplete(std::move(done));
}

float planarDistance(fr::Vec3 a, fr::Vec3 b) { return fr::Vec2::distance(a.xy(), b.xy()); }

float planarDistance(const fr::Transform& a, const fr::Transform& b) { return planarDistance(a.position(), b.position()); }

// With a reach of 0.5, a distance of 0.50005 is still within. At exactly 0.5 both this and
// beyondReach hold, so neither may stand for the opposite of the other.
bool withinReach(float dist, float reach) { return dist <= reach + kSlack; }

bool beyondReach(float dist, float reach) { return dist >= reach - kSlack; }

bool withinReach(const fr::Transform& a, const fr::Transform& b, float reach) { return withinReach(planarDistance(a, b), reach); }

StartRecord StartRecord::world(const fr::Transform& t) { return {Space::World, t.position(), false}; }

StartRecord StartRecord::local(const fr::Transform& t, bool keepZ) { return {Space::Local, t.localPosition(), keepZ}; }

void StartRecord::restore(fr::Transform& t) const {
    // The record holds the item's z in either case, but it is used only with keepZ, which world()
    // leaves false.
    fr::Vec3 p{at.x, at.y, keepZ ? at.z : 0.0f};
    if (space == Space::World) t.setPosition(p);
    else t.setLocalPosition(p);
}

}  // namespace game
