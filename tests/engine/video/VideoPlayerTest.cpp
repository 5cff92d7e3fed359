// The video stream and player: frames decoded off the main thread, shown by
// time, fitted inside the target, looping with rising times; a file that is
// not a video is an error line and plays nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/ui/Image.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "engine/video/VideoStream.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/video/TestVideo.hpp"

using namespace frtest;

namespace {

// The frame due at t: takes until the decoder, however far behind on a busy
// machine, has nothing more up to t (50 ms without a new frame).
bool takeWithin(fr::VideoStream& s, double t, std::vector<uint8_t>& px) {
    bool got = false;
    for (int i = 0, idle = 0; i < 2000 && idle < 25; ++i) {
        if (s.take(t, px)) {
            got = true;
            idle = 0;
            continue;
        }
        if (got) ++idle;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

void expectColor(const std::vector<uint8_t>& px, int w, int x, int y, Rgb k) {
    size_t at = (size_t(y) * size_t(w) + size_t(x)) * 4;
    EXPECT_NEAR(px[at], k.r, 14);
    EXPECT_NEAR(px[at + 1], k.g, 14);
    EXPECT_NEAR(px[at + 2], k.b, 14);
    EXPECT_EQ(px[at + 3], 255);
}

}  // namespace

class VideoTest : public CoreTest {
protected:
    TempDir dir;
};

TEST_F(VideoTest, FramesComeByTimeFittedAndLooping) {
    std::string file = dir.file("clip.mp4");
    ASSERT_TRUE(writeTestVideo(file, 64, 64, 6));  // 0.6 s at 10 fps, square
    std::string error;
    auto s = fr::VideoStream::open(file, 40, 80, true, error);
    ASSERT_TRUE(s) << error;
    std::vector<uint8_t> px;
    ASSERT_TRUE(takeWithin(*s, 0.0, px));
    ASSERT_EQ(px.size(), 40u * 80u * 4u);
    expectColor(px, 40, 20, 40, testFrameColor(0));
    expectColor(px, 40, 20, 5, {0, 0, 0});  // a square picture in a tall target: bars above and below
    ASSERT_TRUE(takeWithin(*s, 0.35, px));
    expectColor(px, 40, 20, 40, testFrameColor(3));
    // Past the end the clip starts again: 0.6 s + 0.2 s is frame 2 of the second pass.
    ASSERT_TRUE(takeWithin(*s, 0.8, px));
    expectColor(px, 40, 20, 40, testFrameColor(2));
    EXPECT_FALSE(s->take(0.8, px)) << "nothing new is due";
    EXPECT_FALSE(s->finished());
}

TEST_F(VideoTest, NotAVideoIsAnErrorAndPlaysNothing) {
    std::string bad = dir.file("cache1.mp4");
    std::ofstream(bad) << "this is not an mp4";
    fr::GameObject* go = fr::GameObject::Create("Player");
    auto* img = go->AddComponent<fr::Image>();
    auto* p = go->AddComponent<fr::VideoPlayer>();
    p->targetImage = img;
    p->url = bad;
    LogCapture log;
    p->Play();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isPrepared());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("video: cannot play " + bad), std::string::npos);
    p->url = dir.file("missing.mp4");
    p->Play();
    EXPECT_EQ(log.errors().size(), 2u);
    steps(3);
    EXPECT_EQ(p->framesShown(), 0u);
}

TEST_F(VideoTest, PlayerShowsDueFramesAndWaitsWhileItsViewIsHidden) {
    std::string file = dir.file("clip.mp4");
    ASSERT_TRUE(writeTestVideo(file, 32, 56, 10));
    fr::GameObject* go = fr::GameObject::Create("TV");
    auto* img = go->AddComponent<fr::Image>();
    auto* p = go->AddComponent<fr::VideoPlayer>();
    p->targetImage = img;
    p->targetWidth = 32;
    p->targetHeight = 56;
    p->url = file;
    p->Play();
    ASSERT_TRUE(p->isPlaying());
    for (int i = 0; i < 500 && p->framesShown() == 0; ++i) {
        p->advance(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(p->framesShown(), 1u);
    expectColor(p->currentFrame(), 32, 16, 28, testFrameColor(0));
    go->SetActive(false);
    p->advance(0.5);
    EXPECT_EQ(p->framesShown(), 1u) << "a hidden view advanced";
    go->SetActive(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    p->advance(0.5);
    EXPECT_EQ(p->framesShown(), 2u);
    // The decoder was at most a few frames ahead; it catches up with the clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    p->advance(0);
    expectColor(p->currentFrame(), 32, 16, 28, testFrameColor(5));
}
