#pragma once
// The rope cut of every level with a rope to swipe through (drawing, item
// and drag levels alike): once the level's Swipe has latched a moved finger,
// a rope under the pointer (an object tagged "link") is cut. Each level then
// applies its own result.

namespace fr {
class GameObject;
}

namespace game {

class SwipeTracker;

// Destroys every rope under the pointer when `swipe` has latched a move;
// true when one was cut. Whether the finger is down does not matter.
bool cutRopeUnderPointer(const SwipeTracker* swipe);

// True when `swipe` has latched a move and a collider of `rope` itself lies
// under the pointer: a rope that is not a "link" but is cut all the same
// (a scene control's decoy).
bool swipeCuts(const SwipeTracker* swipe, const fr::GameObject* rope);

}  // namespace game
