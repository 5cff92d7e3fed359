// Frame accuracy of touches and the simulated mouse, the multi-touch switch,
// scripted input and the desktop pinch emulation.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/PinchEmulation.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace fr {
namespace {

// Feeds the input system gestures and reads back what game code would poll from it. Input comes in
// as JSON scripts, as injected fingers, buttons, keys and wheel turns, or as raw SDL events, and a
// frame must run before it shows up as touches, phases and button edges. The fixture shares one
// script player, which is loaded first and then started at the current game time. While a
// LogCapture lives it receives the log lines, so a rejected script can be held to a single error.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    // The sink holds a pointer to this object, so it has to be removed before the object goes
    // away.
    ~LogCapture() { log::setSink(nullptr); }
    int errors() const {
        int n = 0;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test: a line that merely mentions "error: " further on is not counted.
        for (auto& l : lines) n += l.rfind("error: ", 0) == 0;
        return n;
    }
};

class InputTest : public ::testing::Test {
protected:
    test::UiScene scene;
    ScriptedInput& script = ScriptedInput::instance();

    void play(const char* json) {
        // A failed assertion here leaves only this helper; the calling test runs on, without a
        // script having been started.
        ASSERT_TRUE(script.load(Json::parse(json), "test.json"));
        // The start time is passed in, so the "at" values count from this moment and a script can
        // be played late in a test.
        script.play(Time::time());
    }
};

TEST_F(InputTest, ScriptedFingerGoesThroughEveryPhaseOnItsFrame) {
    // Frames are 1/60 s; game time reaches 0.1 on frame 6 (time = 6/60).
    play(R"({"events": [{"at": 0.1, "down": [100, 200]}, {"at": 0.2, "move": [130, 160]},
                        {"at": 0.3, "up": [130, 160]}]})");
    struct Seen {
        int count;
        TouchPhase phase;
        Vec2 delta;
        bool down, held, up;
    };
    std::vector<Seen> seen;
    // The last event is due on frame 18 (0.3 * 60), so 20 frames leave two in which the finger is
    // gone.
    for (int f = 1; f <= 20; ++f) {
        test::UiScene::frame();
        Touch t = Input::GetTouch(0);
        seen.push_back({Input::touchCount(), t.phase, t.deltaPosition, Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                        Input::GetMouseButtonUp(0)});
    }
    // Frames are counted from 1 and the vector from 0, so frame 6 is element 5.
    auto at = [&](int frame) { return seen[size_t(frame - 1)]; };
    EXPECT_EQ(at(5).count, 0);
    EXPECT_EQ(at(6).count, 1);
    EXPECT_EQ(at(6).phase, TouchPhase::Began);
    EXPECT_TRUE(at(6).down && at(6).held);
    EXPECT_EQ(at(7).phase, TouchPhase::Stationary);
    EXPECT_FALSE(at(7).down);
    EXPECT_TRUE(at(7).held);
    EXPECT_EQ(at(12).phase, TouchPhase::Moved);
    // The delta is the whole jump from (100, 200) to (130, 160), reported on the one frame where
    // it happens; frame 13 is back to zero.
    EXPECT_EQ(at(12).delta, (Vec2{30, -40}));
    EXPECT_EQ(at(13).phase, TouchPhase::Stationary);
    EXPECT_EQ(at(13).delta, Vec2{});
    EXPECT_EQ(at(18).phase, TouchPhase::Ended);
    EXPECT_TRUE(at(18).up);
    // On the release frame the button is already no longer held, while the touch still counts
    // until the next frame.
    EXPECT_FALSE(at(18).held);
    EXPECT_EQ(at(19).count, 0);
    EXPECT_FALSE(at(19).up);
    EXPECT_EQ(Input::mousePosition(), (Vec2{130, 160}));
    EXPECT_TRUE(script.isFinished());
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    // Both halves of the click arrive before any frame runs. The release has to wait for the next
    // frame, or code that polls once a frame would miss the press.
    Input::injectMouseButton(0, true, {10, 10});
    Input::injectMouseButton(0, false, {10, 10});
    Input::injectKey(Key::Escape, true);
    Input::injectKey(Key::Escape, false);
    test::UiScene::frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    test::UiScene::frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    // A third frame shows that the release edges last for one frame too.
    test::UiScene::frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));

    // A scripted tap: down on one frame, up on the next.
    play(R"({"events": [{"at": 0, "tap": [360, 900]}]})");
    test::UiScene::frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    test::UiScene::frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{360, 900}));
}

TEST_F(InputTest, MultiTouchOffKeepsOnlyTheFirstFinger) {
    const char* pinch = R"({"events": [{"at": 0, "pinch": {"center": [360, 640], "from": 300, "to": 100, "duration": 0.5}}]})";
    // The same script runs under both settings, so the differing finger count can only come from
    // the switch.
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
        Input::setMultiTouchEnabled(multi);
        play(pinch);
        int most = 0, bothMoved = 0;
        // A distance is never negative, so -1 marks that no pair of fingers has been seen yet.
        float firstGap = -1, lastGap = -1;
        // The pinch takes 0.5 s, which is 30 frames; the other ten let the fingers lift before the
        // final count.
        for (int f = 0; f < 40; ++f) {
            test::UiScene::frame();
            most = std::max(most, Input::touchCount());
            if (Input::touchCount() == 2) {
                Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
                bothMoved += a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved;
                float gap = Vec2::distance(a.position, b.position);
                if (firstGap < 0) firstGap = gap;
                lastGap = gap;
            }
        }
        EXPECT_EQ(most, multi ? 2 : 1);
        if (multi) {
            EXPECT_FLOAT_EQ(firstGap, 300);
            EXPECT_FLOAT_EQ(lastGap, 100);
            // Both fingers must move together on nearly all of the 30 frames. Moving them in turn
            // would reach the same end gap but fail here.
            EXPECT_GE(bothMoved, 25);
        }
        EXPECT_TRUE(script.isFinished());
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, SwitchingMultiTouchOffCancelsTheExtraFingers) {
    // The device ids 7 and 8 are deliberately not 0 and 1: the touch read at the end has fingerId
    // 0, so ids are handed out by the engine.
    Input::injectFingerDown(FingerSource::Device, 7, {100, 100});
    Input::injectFingerDown(FingerSource::Device, 8, {200, 100});
    test::UiScene::frame();
    ASSERT_EQ(Input::touchCount(), 2);
    Input::setMultiTouchEnabled(false);
    test::UiScene::frame();
    // The extra finger stays in the list for one more frame, so that game code can see it as
    // Canceled.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    // The device still reports the cancelled finger; a late move must not bring it back as a
    // touch.
    Input::injectFingerMove(FingerSource::Device, 8, {220, 100});
    test::UiScene::frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputTest, DragFollowsItsPolylineAtConstantSpeed) {
    // 200 + 200 px in 0.4 s: 1000 px/s, 16.7 px a frame.
    play(R"({"events": [{"at": 0, "drag": [[100, 700], [300, 700], [300, 500]], "duration": 0.4}]})");
    std::vector<Vec2> path;
    for (int f = 0; f < 40 && !script.isFinished(); ++f) {
        test::UiScene::frame();
        // Only frames with a finger down are recorded, so the front and back of the path are where
        // the drag began and ended.
        if (Input::touchCount() == 1) path.push_back(Input::GetTouch(0).position);
    }
    ASSERT_GE(path.size(), 20u);
    EXPECT_EQ(path.front(), (Vec2{100, 700}));
    EXPECT_EQ(path.back(), (Vec2{300, 500}));
    // The first and last steps are left out, as they may cover only part of a frame. The corner
    // does not shorten a step: it lies 200 px along, which is 12 whole steps of 16.7 px.
    for (size_t i = 2; i + 1 < path.size(); ++i)
        EXPECT_NEAR(Vec2::distance(path[i - 1], path[i]), 1000.0f / 60, 0.5f) << "step " << i;
}

TEST_F(InputTest, MalformedScriptsLogOneLineAndPlayNothing) {
    struct Case {
        const char* json;
        // Text the error line must contain. Events are counted from 0, so a fault in the second
        // one reads "event 1".
        const char* names;
    };
    // Each script has one fault, such as times that run backwards, a drag with one point or no
    // duration, a pinch that closes to 0, two gestures in one event, a point beyond the 720 px
    // width or a misspelt key.
    const Case cases[] = {
        {R"({"taps": []})", "bad.json"},
        {R"({"events": [{"at": 0, "tap": [1, 2]}, {"at": 1, "tap": [1]}]})", "event 1"},
        {R"({"events": [{"at": 2, "tap": [1, 2]}, {"at": 1, "tap": [1, 2]}]})", "event 1"},
        {R"({"events": [{"at": 0, "drag": [[1, 2]], "duration": 1}]})", "event 0"},
        {R"({"events": [{"at": 0, "drag": [[1, 2], [3, 4]]}]})", "event 0"},
        {R"({"events": [{"at": 0, "pinch": {"center": [1, 2], "from": 300, "to": 0, "duration": 1}}]})", "event 0"},
        {R"({"events": [{"at": 0, "tap": [1, 2], "up": [1, 2]}]})", "event 0"},
        {R"({"events": [{"at": 0, "tap": [900, 2]}]})", "event 0"},
        {R"({"events": [{"at": 0, "down": [1, 2], "finger": "a"}]})", "event 0"},
        {R"({"events": [{"at": 0, "tap": [1, 2], "durration": 1}]})", "event 0"},
        {R"({"events": [{"tap": [1, 2]}]})", "event 0"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        EXPECT_FALSE(script.load(Json::parse(c.json), "bad.json"));
        ASSERT_EQ(log.errors(), 1);
        EXPECT_NE(log.lines[0].find("bad.json"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.names), std::string::npos) << log.lines[0];
        // One bad event rejects the whole script: in the second case the valid first tap is
        // dropped as well.
        EXPECT_EQ(script.eventCount(), 0u);
        script.play(Time::time());
        test::UiScene::frame(3);
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_TRUE(script.isFinished());
    }
    {
        LogCapture quiet;
        EXPECT_TRUE(script.loadFile(FENNRIG_SOURCE_DIR "/assets/input/sample_gestures.json"));
        EXPECT_EQ(script.eventCount(), 6u);
        EXPECT_EQ(quiet.errors(), 0);
    }
    // Created after the block above has closed, because the destructor of the earlier capture
    // clears the sink and would otherwise take this one with it.
    LogCapture log;
    EXPECT_FALSE(script.loadFile("/nonexistent/input.json"));
    // The six events loaded just before are gone: a failed load does not keep the previous script.
    EXPECT_EQ(script.eventCount(), 0u);
    ASSERT_EQ(log.errors(), 1);
    EXPECT_NE(log.lines[0].find("/nonexistent/input.json"), std::string::npos);
}

TEST_F(InputTest, CtrlWheelPinchesAroundTheMouse) {
    Input::injectMouseMove({360, 640});
    test::UiScene::frame();
    Input::injectWheel({0, -3}, true);  // towards the user: fingers come together
    float first = -1, last = -1;
    int moved = 0;
    for (int f = 0; f < 60; ++f) {
        test::UiScene::frame();
        // Frames without a pair are skipped, so the first gap recorded is the one the fingers
        // start with.
        if (Input::touchCount() != 2) continue;
        Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        EXPECT_NEAR((a.position.x + b.position.x) / 2, 360, 0.01f);
        float gap = Vec2::distance(a.position, b.position);
        if (first < 0) first = gap;
        last = gap;
        moved += a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved;
    }
    EXPECT_FLOAT_EQ(first, 300);
    // Three wheel notches close the gap by 120 px, 40 px each: 300 - 120 = 180.
    EXPECT_FLOAT_EQ(last, 180);
    EXPECT_EQ(moved, 10);  // 120 px at 12 px a frame
    EXPECT_FALSE(PinchEmulation::active());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SdlEventsMapOntoTheLogicalScreen) {
    Screen::setSize(360, 640);  // a window at half the reference size
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Input::handleEvent(e);
    // SDL's mouse copy of the same finger must not make a second pointer.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks mouse events it makes up from touches with this id, which is how the copy can be
    // told from a real mouse.
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    Input::handleEvent(m);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK;
    Input::handleEvent(k);
    test::UiScene::frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL gives finger positions as fractions of the window: 0.5 * 360 = 180 and 0.25 * 640 = 160.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{180, 160}));
    EXPECT_FALSE(Input::mouse().down);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));    // the finger is the primary pointer
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));  // the back key reads as Escape
    EXPECT_FLOAT_EQ(Input::referencePixelsPerPixel(), 2);

    // A scripted position is in reference pixels whatever the screen size.
    play(R"({"events": [{"at": 0, "down": [720, 1280], "finger": 3}]})");
    test::UiScene::frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // At two reference pixels per screen pixel, (720, 1280) lands on (360, 640).
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{360, 640}));
    // The script calls this finger 3, but game code sees id 1, next to the device finger that is
    // still down.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

}  // namespace
}  // namespace fr
