// The window's frame rate: full while the player acts or much of the screen
// changes, half once only small parts have moved for a while.
#include <gtest/gtest.h>

#include "engine/render/FramePace.hpp"

using fr::render::FramePace;

namespace {

struct Case {
    const char* what;
    double lastInput;     // seconds, or < 0 for none since the start
    double lastBigFrame;  // a frame that redrew most of the screen, or < 0
    double now;
    double expected;
};

TEST(FramePace, FullWhileActiveHalfWhenOnlySmallPartsMove) {
    const Case cases[] = {
        {"just started: the first screen is coming in", -1, -1, 0.5, FramePace::kFull},
        {"quiet since the start", -1, -1, FramePace::kQuietSeconds + 0.1, FramePace::kAmbient},
        {"a touch a moment ago", 10.0, -1, 10.5, FramePace::kFull},
        {"a touch just under the quiet time ago", 10.0, -1, 10.0 + FramePace::kQuietSeconds - 0.01, FramePace::kFull},
        {"a touch past the quiet time ago", 10.0, -1, 10.0 + FramePace::kQuietSeconds, FramePace::kAmbient},
        {"quiet, but a popup is fading in", 1.0, 9.9, 10.0, FramePace::kFull},
        {"quiet, the popup settled", 1.0, 9.0, 10.0, FramePace::kAmbient},
    };
    for (const Case& c : cases) {
        FramePace pace;
        pace.noteFrame(0, 1.0);  // the first frame draws everything
        if (c.lastInput >= 0) pace.noteInput(c.lastInput);
        if (c.lastBigFrame >= 0) pace.noteFrame(c.lastBigFrame, 1.0);
        EXPECT_DOUBLE_EQ(pace.interval(c.now), c.expected) << c.what;
    }
}

TEST(FramePace, SmallChangesKeepTheAmbientRate) {
    FramePace pace;
    pace.noteInput(0);
    double t = FramePace::kQuietSeconds;
    // A pulsing hint and a pacing character: a sixth of the screen a frame.
    for (int i = 0; i < 120; ++i, t += FramePace::kAmbient) pace.noteFrame(t, 0.16);
    EXPECT_DOUBLE_EQ(pace.interval(t), FramePace::kAmbient);
    // A frame that redraws most of the screen (a fade) brings the full rate back at once.
    pace.noteFrame(t, 0.9);
    EXPECT_DOUBLE_EQ(pace.interval(t), FramePace::kFull);
    EXPECT_DOUBLE_EQ(pace.interval(t + FramePace::kSettleSeconds), FramePace::kAmbient);
    // So does a touch.
    t += 5;
    pace.noteInput(t);
    EXPECT_DOUBLE_EQ(pace.interval(t), FramePace::kFull);
}

}  // namespace
