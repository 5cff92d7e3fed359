#pragma once
// Moves shared by the levels played with a finger: the point under the
// pointer, following it, the three-times shake, planar distances and the
// start record an item is sent back to.
#include <functional>

#include "engine/core/Component.hpp"

namespace game {

// The world point under the pointer that is being delivered (or the primary
// pointer between deliveries), at depth 6 in front of the main camera.
fr::Vec3 pointerAtDepth6();

// Moves `item` to the point under the pointer, keeping nothing of its grab.
void followPointer(fr::Transform& item);
// The same with its local z put back to 0, for an item that is dragged
// around on its picture; a move of it still running (a spring back) gives way.
void followPointerFlat(fr::Transform& item);

// Turns `target` to +deg, -deg and 0 about z, 0.15 s each, three times
// (1.35 s); `done` runs after every pass. Killed with its target.
void shake(fr::Transform& target, float deg, std::function<void()> done = {});

// Shakes `target` by one degree and, `delay` seconds later (while it still
// shakes), runs `then` on `owner`'s clock: the tap levels' Vibrate... steps.
void shakeThen(fr::Component* owner, fr::Transform* target, float delay, std::function<void()> then);

// dist(A, B) of the level rules: the distance of the x and y of the world
// positions, z ignored.
float planarDistance(const fr::Transform& a, const fr::Transform& b);
float planarDistance(fr::Vec3 a, fr::Vec3 b);
// dist <= reach and dist >= reach. The positions come through canvas scales,
// so a drop that was meant to be exactly at the reach gets a hundredth of a
// canvas pixel of slack either way.
bool withinReach(float dist, float reach);
bool beyondReach(float dist, float reach);
bool withinReach(const fr::Transform& a, const fr::Transform& b, float reach);

// Where an item stood before the first frame, in world or parent space.
struct StartRecord {
    enum class Space { World, Local } space = Space::World;
    fr::Vec3 at{};
    bool keepZ = false;

    static StartRecord world(const fr::Transform& t);
    static StartRecord local(const fr::Transform& t, bool keepZ = false);
    // Puts the item back at (x, y, 0), or (x, y, z) where z was kept.
    void restore(fr::Transform& t) const;
};

}  // namespace game
