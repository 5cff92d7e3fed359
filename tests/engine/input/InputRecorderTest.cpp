// The input recorder: what real fingers, the mouse and the pinch emulation
// did becomes a script that replays to the same fingers on the same frames,
// written to disk in one step.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/input/PinchEmulation.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace fr {
namespace {

struct Seen {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
};
using Frame = std::vector<Seen>;

// The primary pointer as the game reads it.
struct Pointer {
    bool down, held, up;
    Vec2 position;
};

class InputRecorderTest : public ::testing::Test {
protected:
    test::UiScene scene;
    InputRecorder& rec = InputRecorder::instance();
    ScriptedInput& script = ScriptedInput::instance();

    void TearDown() override {
        rec.stop();
        script.stop();
    }

    // Runs `frames` frames; before frame f (from 1) `play(f)` injects that
    // frame's real input; `look` reads each frame once it is applied.
    template <typename Look>
    static void run(int frames, const std::function<void(int)>& play, Look look) {
        for (int f = 1; f <= frames; ++f) {
            if (play) play(f);
            test::UiScene::frame();
            look(f);
        }
    }
    static Frame touches() {
        Frame out;
        for (auto& t : Input::touches()) out.push_back({t.fingerId, t.phase, t.position});
        return out;
    }
    static Pointer pointer() {
        return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::mousePosition()};
    }
    // Records `frames` frames of `play` and returns the script.
    Json record(int frames, const std::function<void(int)>& play, std::vector<Frame>* seen = nullptr,
                std::vector<Pointer>* pointers = nullptr) {
        rec.start(Time::time());
        run(frames, play, [&](int) {
            if (seen) seen->push_back(touches());
            if (pointers) pointers->push_back(pointer());
        });
        rec.stop();
        return rec.script();
    }
    // Replays `doc` from a clean input state for `frames` frames.
    void replay(const Json& doc, int frames, std::vector<Frame>* seen, std::vector<Pointer>* pointers = nullptr) {
        Input::reset();
        test::UiScene::frame();
        ASSERT_TRUE(script.load(doc, "recorded.json")) << doc.dump();
        script.play(Time::time());
        run(frames, nullptr, [&](int) {
            if (seen) seen->push_back(touches());
            if (pointers) pointers->push_back(pointer());
        });
    }
    static int count(const Json& doc, const char* action) {
        int n = 0;
        for (auto& e : doc["events"]) n += e.contains(action);
        return n;
    }
};

TEST_F(InputRecorderTest, EachFingerBecomesATapADragOrRawStepsAsExactnessAllows) {
    Json doc = record(40, [](int f) {
        // A tap: down and up on the next frame, in one place.
        if (f == 2) Input::injectFingerDown(FingerSource::Device, 1, {50, 60});
        if (f == 3) Input::injectFingerUp(FingerSource::Device, 1, {50, 60});
        // Constant speed along two straight legs: one drag through the corner.
        if (f >= 5 && f <= 17) {
            int k = f - 5;  // 0..12, 25 px a frame
            Vec2 p = k <= 8 ? Vec2{100.0f + 25 * k, 700} : Vec2{300, 700.0f - 25 * (k - 8)};
            if (k == 0) Input::injectFingerDown(FingerSource::Device, 2, p);
            else Input::injectFingerMove(FingerSource::Device, 2, p);
            if (k == 12) Input::injectFingerUp(FingerSource::Device, 2, p);
        }
        // A hand's drag: it speeds up and pauses, so no drag replays it.
        if (f == 20) Input::injectFingerDown(FingerSource::Device, 3, {400, 400});
        if (f > 20 && f < 30) Input::injectFingerMove(FingerSource::Device, 3, {400.0f + float((f - 20) * (f - 20)), 400});
        if (f == 33) Input::injectFingerUp(FingerSource::Device, 3, {481, 400});
    });
    ASSERT_EQ(doc["events"].size(), 1u + 1u + 1u + 9u + 1u) << doc.dump(1);
    const Json& ev = doc["events"];
    EXPECT_EQ(ev[0]["tap"], Json::parse("[50.0, 60.0]"));
    ASSERT_TRUE(ev[1].contains("drag")) << ev[1].dump();
    EXPECT_EQ(ev[1]["drag"], Json::parse("[[100.0, 700.0], [300.0, 700.0], [300.0, 600.0]]"));
    EXPECT_NEAR(ev[1]["duration"].get<double>(), 12.0 / 60, 1e-5);
    EXPECT_TRUE(ev[2].contains("down"));
    EXPECT_EQ(count(doc, "move"), 9);  // the frames it moved on; not the frames it held still
    EXPECT_TRUE(ev.back().contains("up"));
    EXPECT_EQ(ev.back()["up"], Json::parse("[481.0, 400.0]"));
    for (auto& e : ev) EXPECT_FALSE(e.contains("finger") && e.contains("drag"));
    // Times are game seconds from the start of the recording, in order.
    EXPECT_NEAR(ev[0]["at"].get<double>(), 2.0 / 60, 1e-5);
    for (std::size_t i = 1; i < ev.size(); ++i) EXPECT_LE(ev[i - 1]["at"].get<double>(), ev[i]["at"].get<double>());
}

TEST_F(InputRecorderTest, FingersAndAnEmulatedPinchReplayToTheSameTouchesFrameByFrame) {
    auto play = [](int f) {
        // Two fingers at once: one drags at constant speed while the other
        // presses, waits, wobbles and lifts.
        if (f == 2) Input::injectFingerDown(FingerSource::Device, 7, {100, 700});
        if (f > 2 && f <= 14) Input::injectFingerMove(FingerSource::Device, 7, {100.0f + 200.0f * float(f - 2) / 12, 700});
        if (f == 14) Input::injectFingerUp(FingerSource::Device, 7, {300, 700});
        if (f == 5) Input::injectFingerDown(FingerSource::Device, 8, {500, 300});
        if (f > 10 && f <= 20)
            Input::injectFingerMove(FingerSource::Device, 8,
                                    {500.0f + float((f - 10) * (f - 10)), 300.0f + 5 * std::sin(float(f))});
        if (f == 22) Input::injectFingerUp(FingerSource::Device, 8, {600, 300});
        // A tap, then a finger that goes down on the frame the tapping one
        // lifts: the game sees it a frame later, and so does the recording.
        if (f == 25) Input::injectFingerDown(FingerSource::Device, 9, {50, 50});
        if (f == 26) Input::injectFingerUp(FingerSource::Device, 9, {50, 50});
        if (f == 26) Input::injectFingerDown(FingerSource::Device, 11, {60, 90});
        if (f == 28) Input::injectFingerUp(FingerSource::Device, 11, {61, 90});
        // The right-button pinch emulation: two fingers that spread.
        if (f == 30) Input::injectMouseMove({360, 640});
        if (f == 31) Input::injectMouseButton(1, true, {360, 640});
        if (f > 31 && f <= 40) Input::injectMouseMove({360, 640.0f - 10 * float(f - 31)});
        if (f == 41) Input::injectMouseButton(1, false, {360, 550});
    };
    std::vector<Frame> recorded, replayed;
    Json doc = record(50, play, &recorded);
    EXPECT_EQ(count(doc, "drag"), 2) << doc.dump(1);  // the constant-speed finger and the late one's single step
    EXPECT_EQ(count(doc, "tap"), 1);
    EXPECT_EQ(count(doc, "down"), 3);  // the wobbling finger and the two pinch fingers, which stop before they lift
    replay(doc, 50, &replayed);
    ASSERT_EQ(replayed.size(), recorded.size());
    bool pinched = false;
    for (std::size_t f = 0; f < recorded.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        ASSERT_EQ(replayed[f].size(), recorded[f].size());
        for (std::size_t i = 0; i < recorded[f].size(); ++i) {
            EXPECT_EQ(replayed[f][i].fingerId, recorded[f][i].fingerId);
            EXPECT_EQ(replayed[f][i].phase, recorded[f][i].phase);
            EXPECT_NEAR(replayed[f][i].position.x, recorded[f][i].position.x, 0.02f);
            EXPECT_NEAR(replayed[f][i].position.y, recorded[f][i].position.y, 0.02f);
        }
        pinched = pinched || recorded[f].size() == 2;
    }
    EXPECT_TRUE(pinched);
}

TEST_F(InputRecorderTest, AMouseDragReplaysAsTheSamePrimaryPointer) {
    auto play = [](int f) {
        if (f == 2) Input::injectMouseButton(0, true, {100, 100});
        if (f > 2 && f < 12) Input::injectMouseMove({100.0f + float(f * f), 100.0f + 3 * float(f)});
        if (f == 12) Input::injectMouseButton(0, false, {240, 136});
        if (f > 14) Input::injectMouseMove({700, 1200});  // hovering is not play
    };
    std::vector<Pointer> recorded, replayed;
    Json doc = record(20, play, nullptr, &recorded);
    EXPECT_EQ(count(doc, "down"), 1) << doc.dump(1);
    EXPECT_EQ(count(doc, "up"), 1);
    replay(doc, 20, nullptr, &replayed);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (std::size_t f = 0; f < 14; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(replayed[f].down, recorded[f].down);
        EXPECT_EQ(replayed[f].held, recorded[f].held);
        EXPECT_EQ(replayed[f].up, recorded[f].up);
        if (recorded[f].held || recorded[f].up) {
            EXPECT_NEAR(replayed[f].position.x, recorded[f].position.x, 0.02f);
            EXPECT_NEAR(replayed[f].position.y, recorded[f].position.y, 0.02f);
        }
    }
}

TEST_F(InputRecorderTest, AFingerStillDownAtTheEndIsLiftedAndScriptedFingersAreNotRecorded) {
    ASSERT_TRUE(script.load(Json::parse(R"({"events": [{"at": 0, "drag": [[1, 1], [9, 9]], "duration": 0.1}]})")));
    script.play(Time::time());
    Json doc = record(10, [](int f) {
        if (f == 3) Input::injectFingerDown(FingerSource::Device, 4, {200, 210});
        if (f == 5) Input::injectFingerMove(FingerSource::Device, 4, {220, 230});
    });
    ASSERT_EQ(doc["events"].size(), 3u) << doc.dump(1);
    EXPECT_TRUE(doc["events"][0].contains("down"));
    EXPECT_TRUE(doc["events"][1].contains("move"));
    EXPECT_EQ(doc["events"][2]["up"], Json::parse("[220.0, 230.0]"));
    EXPECT_NEAR(doc["events"][2]["at"].get<double>(), 10.0 / 60, 1e-5);
}

TEST_F(InputRecorderTest, PositionsAreReferencePixelsWhateverTheScreenSize) {
    Screen::setSize(360, 640);
    Json doc = record(4, [](int f) {
        if (f == 1) Input::injectFingerDown(FingerSource::Device, 1, {180, 160});
        if (f == 2) Input::injectFingerUp(FingerSource::Device, 1, {180, 160});
    });
    ASSERT_EQ(doc["events"].size(), 1u);
    EXPECT_EQ(doc["events"][0]["tap"], Json::parse("[360.0, 320.0]"));
}

TEST_F(InputRecorderTest, TheFileIsReplacedInOneStepOrLeftAlone) {
    frtest::TempDir dir;
    record(4, [](int f) {
        if (f == 1) Input::injectFingerDown(FingerSource::Device, 1, {10, 20});
        if (f == 2) Input::injectFingerUp(FingerSource::Device, 1, {10, 20});
    });
    std::string path = dir.file("play.json");
    { std::ofstream(path) << "an older recording"; }
    ASSERT_TRUE(rec.write(path));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{\"events\": [\n  {\"at\":0.016666,\"tap\":[10.0,20.0]}\n]}\n");
    EXPECT_TRUE(script.loadFile(path));
    EXPECT_EQ(script.eventCount(), 1u);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left behind";

    // A target that cannot be replaced stays as it was, with one error line.
    std::string blocked = dir.file("taken");
    std::filesystem::create_directories(blocked + "/inside");
    frtest::LogCapture log;
    EXPECT_FALSE(rec.write(blocked));
    EXPECT_FALSE(rec.write(dir.file("missing/play.json")));
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
    files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace fr
