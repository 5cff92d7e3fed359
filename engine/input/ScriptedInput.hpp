#pragma once
// Scripted input: timed taps, drags, pinches and raw finger steps that feed
// the same queue as real fingers, so the game cannot tell them apart.
//
//   {"events": [
//     {"at": 1.0, "tap": [360, 900]},
//     {"at": 2.0, "drag": [[100, 700], "@PoseBefore/Pot", [300, 500]], "duration": 0.6},
//     {"at": 3.0, "trace": "dots", "duration": 1.2},
//     {"at": 4.0, "pinch": {"center": [360, 640], "from": 300, "to": 80, "duration": 0.8}},
//     {"at": 6.0, "down": [200, 200], "finger": 0}, {"at": 6.5, "move": [250, 220]},
//     {"at": 7.0, "up": [250, 220]}]}
//
// Positions are pixels of the 720x1280 reference screen (origin top-left,
// y down); times are seconds of game time from play(). A drag moves along
// its polyline at constant speed, one move per frame; a pinch puts two
// fingers on a horizontal line through the centre and changes their
// distance from `from` to `to`.
//
// A point may instead name a scene object, "@Path/To/Object", and a trace
// names a polyline ("dots"); both are looked up through the installed
// ScriptTargets when their event starts, so they follow objects that move.
// A name that does not resolve then logs one error line (file, event, name)
// and stops the script.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/data/Json.hpp"

namespace fr {

// How a script's names become reference-screen pixels. The engine knows no
// scene layout; the game installs these.
struct ScriptTargets {
    // "Path/To/Object" (the "@" taken off): where that object lies now.
    std::function<std::optional<Vec2>(const std::string& path)> object;
    // "dots": the points a trace drags through, in order.
    std::function<std::optional<std::vector<Vec2>>(const std::string& name)> trace;
};

class ScriptedInput {
public:
    // The player that `--input FILE` and the autoplay use; the input module
    // advances it every frame.
    static ScriptedInput& instance();

    // Installs how names are resolved; returns the previous resolver.
    static ScriptTargets setTargets(ScriptTargets targets);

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
    // True when nothing more will play: every event has been played out,
    // nothing is loaded, or a name did not resolve.
    bool isFinished() const;
    // A name did not resolve and the script stopped there.
    bool failed() const { return failed_; }
    std::size_t eventCount() const { return events_.size(); }

    // Injects this frame's steps; `now` is the game time.
    void update(double now);

    // Every name a script uses, with its event index: "@Path" points (the
    // "@" kept) and trace names. For checks against a level.
    struct Name {
        std::size_t event;
        std::string text;
        bool trace;
    };
    static std::vector<Name> namesIn(const Json& doc);

    // The point `fraction` (0..1) of the way along a polyline, measured by length.
    static Vec2 along(const std::vector<Vec2>& points, double fraction);
    // Reference pixels to logical screen pixels and back.
    static Vec2 toScreen(Vec2 reference);
    static Vec2 toReference(Vec2 screen);

private:
    struct Point {
        Vec2 at;           // reference pixels
        std::string path;  // non-empty: an object, resolved when the event starts
    };
    struct Event {
        enum Kind { Tap, Drag, Pinch, Down, Move, Up, Trace } kind = Tap;
        double at = 0;
        std::vector<Point> points;  // a pinch keeps its centre here
        std::string trace;          // the trace's name
        float from = 0, to = 0;     // pinch distances
        double duration = 0;
        int finger = 0;
    };
    struct Gesture {
        std::size_t event;
        std::vector<Vec2> points;  // resolved when it started
    };
    bool stepGesture(const Gesture& g, double t);  // true when it has ended
    // The event's points in reference pixels now, or nullopt after logging why.
    std::optional<std::vector<Vec2>> resolve(std::size_t index);

    std::vector<Event> events_;
    std::vector<Gesture> gestures_;
    std::vector<int> heldFingers_;  // raw "down" fingers not yet lifted
    std::string file_;
    std::size_t next_ = 0;
    double start_ = 0;
    bool playing_ = false;
    bool failed_ = false;
};

}  // namespace fr
