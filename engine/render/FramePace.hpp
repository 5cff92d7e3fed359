#pragma once
// How often a window's frame loop steps. While the player touches the screen,
// or a frame changes much of it (a popup fading in, a screen sliding, a
// list scrolling), every 60 fps frame counts. Once nobody has touched it for
// a while and the frames change only small parts of it (a pulsing hint, a
// character pacing, a breathing skeleton), that ambient motion is stepped at
// half the rate, as phones do to save their battery; the first touch, or the
// first frame that changes much, brings the full rate back.
namespace fr::render {

class FramePace {
public:
    static constexpr double kFull = 1.0 / 60;
    static constexpr double kAmbient = 1.0 / 30;
    // No input for this long before the rate drops.
    static constexpr double kQuietSeconds = 2.0;
    // A frame that redraws more than this share of the screen is not ambient;
    // the rate stays full for kSettleSeconds after it.
    static constexpr double kAmbientShare = 0.3;
    static constexpr double kSettleSeconds = 0.5;

    // `now` in seconds of real time.
    void noteInput(double now) { lastInput_ = now; }
    // A frame was drawn that redrew `changedShare` (0 to 1) of the screen.
    void noteFrame(double now, double changedShare) {
        if (changedShare > kAmbientShare) lastBigChange_ = now;
    }
    // Seconds from one frame's start to the next one's.
    double interval(double now) const {
        const bool quiet = now - lastInput_ >= kQuietSeconds && now - lastBigChange_ >= kSettleSeconds;
        return quiet ? kAmbient : kFull;
    }

private:
    // Full rate from the start: the first screen is still coming in.
    double lastInput_ = 0;
    double lastBigChange_ = 0;
};

}  // namespace fr::render
