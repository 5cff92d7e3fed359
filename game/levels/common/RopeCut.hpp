#pragma once
// The rope cut of every level with a rope to swipe through (drawing, item
// and drag levels alike): once the level's Swipe has latched a moved finger,
// a rope under the pointer (an object tagged "link") is cut. Each level then
// applies its own result.

namespace game {

class SwipeTracker;

// Destroys every rope under the pointer when `swipe` has latched a move;
// true when one was cut. Whether the finger is down does not matter.
bool cutRopeUnderPointer(const SwipeTracker* swipe);

}  // namespace game
