#pragma once
// Records a real play (the mouse's left button, touches, the desktop pinch
// emulation) frame by frame as an input script that ScriptedInput replays
// (`--record FILE`). Positions are reference pixels, times game seconds
// from the start of the recording. A finger that goes down and up on the
// next frame in one place becomes a "tap"; a finger whose every frame lies
// where a constant-speed "drag" along its path would put it becomes one;
// any other becomes "down", "move"s and "up" on the frames they happened.
// Scripted fingers are not recorded: they are already a script.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/data/Json.hpp"

namespace fr {

class InputRecorder {
public:
    static InputRecorder& instance();

    // Starts a new recording; its times count from `startTime` (game time).
    void start(double startTime);
    void stop() { recording_ = false; }
    bool recording() const { return recording_; }
    std::size_t framesSampled() const { return frameTimes_.size(); }

    // Reads this frame's input once it is applied; `now` is the game time.
    void sample(double now);

    // What was recorded so far, as a script; fingers still down are lifted
    // where they are, on the last frame sampled.
    Json script() const;
    // The script as text: one event a line.
    std::string text() const;
    // Replaces `path` with the script in one step (a temporary file renamed
    // over it), so a reader finds the old file or the whole new one. False,
    // with an error line, when it cannot.
    bool write(const std::string& path) const;

private:
    // One finger's life, one position per frame from the frame it went down.
    struct Track {
        int finger = 0;  // the script's finger number
        std::size_t firstFrame = 0;
        std::vector<Vec2> at;  // reference pixels
        bool ended = false;
    };
    using Key = std::pair<int, std::int64_t>;  // source (-1: the mouse), id

    void begin(Key key, Vec2 pos);
    void follow(Key key, Vec2 pos, bool ends);
    int freeFinger() const;
    void emit(const Track& t, std::vector<std::pair<double, Json>>& out) const;

    std::vector<double> frameTimes_;  // per sampled frame, from the start
    std::vector<Track> tracks_;       // in the order the fingers went down
    std::map<Key, std::size_t> live_;
    double start_ = 0;
    bool recording_ = false;
    bool warnedFull_ = false;
};

}  // namespace fr
