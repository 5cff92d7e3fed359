#pragma once
// Scripted input: timed taps, drags, pinches and raw finger steps that feed
// the same queue as real fingers, so the game cannot tell them apart.
//
//   {"events": [
//     {"at": 1.0, "tap": [360, 900]},
//     {"at": 2.0, "drag": [[100, 700], [300, 700], [300, 500]], "duration": 0.6},
//     {"at": 4.0, "pinch": {"center": [360, 640], "from": 300, "to": 80, "duration": 0.8}},
//     {"at": 6.0, "down": [200, 200], "finger": 0}, {"at": 6.5, "move": [250, 220]},
//     {"at": 7.0, "up": [250, 220]}]}
//
// Positions are pixels of the 720x1280 reference screen (origin top-left,
// y down); times are seconds of game time from play(). A drag moves along
// its polyline at constant speed, one move per frame; a pinch puts two
// fingers on a horizontal line through the centre and changes their
// distance from `from` to `to`.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/data/Json.hpp"

namespace fr {

class ScriptedInput {
public:
    // The player that `--input FILE` and the autoplay use; the input module
    // advances it every frame.
    static ScriptedInput& instance();

    // Replaces the script. A malformed one logs one error line naming `file`
    // and the event index, leaves no script, and returns false.
    bool load(const Json& doc, const std::string& file = "scripted input");
    bool loadFile(const std::string& path);
    // Starts playing with times counted from `startTime` (game time).
    void play(double startTime);
    void play();  // from now
    // Stops at once, lifting any finger the script still holds.
    void stop();
    bool isPlaying() const { return playing_; }
    // True when every event has been played out (or nothing is loaded).
    bool isFinished() const;
    std::size_t eventCount() const { return events_.size(); }

    // Injects this frame's steps; `now` is the game time.
    void update(double now);

private:
    struct Event {
        enum Kind { Tap, Drag, Pinch, Down, Move, Up } kind = Tap;
        double at = 0;
        std::vector<Vec2> points;  // reference pixels; a pinch keeps its centre here
        float from = 0, to = 0;    // pinch distances
        double duration = 0;
        int finger = 0;
    };
    struct Gesture {
        std::size_t event;
        double start;
    };
    bool stepGesture(const Gesture& g, double t);  // true when it has ended
    Vec2 along(const Event& e, double fraction) const;

    std::vector<Event> events_;
    std::vector<Gesture> gestures_;
    std::vector<int> heldFingers_;  // raw "down" fingers not yet lifted
    std::size_t next_ = 0;
    double start_ = 0;
    bool playing_ = false;
};

}  // namespace fr
