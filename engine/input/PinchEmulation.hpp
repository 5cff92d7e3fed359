#pragma once
// Two-finger pinch from a mouse, so zoom levels can be played on the desktop:
// Ctrl + wheel (away from you spreads, towards you pinches) or a right-button
// drag (up spreads, down pinches) puts two fingers on a horizontal line
// through the mouse position and moves them apart or together.
namespace fr::PinchEmulation {

// Reads this frame's mouse and wheel and injects the emulated fingers;
// called by the input module once per frame.
void update();
bool active();
void reset();

}  // namespace fr::PinchEmulation
