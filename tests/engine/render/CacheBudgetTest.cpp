// The picture caches stay within their budgets without dropping what the
// screen shows, and a text whose size changes every frame borrows the
// nearest texture instead of making one a frame.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Time.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/TextureCache.hpp"
#include "tests/engine/render/RenderFixture.hpp"

using namespace fr;

class CacheBudgetTest : public test::RenderTest {
protected:
    void frame() { World::get().step(1.0f / 60); }
};

TEST_F(CacheBudgetTest, TheLeastRecentlyDrawnPicturesGoFirstOverTheBudget) {
    render::clearTextureCache();
    const char* files[] = {"arm", "body", "button", "cell", "head", "leg", "panel", "star"};
    auto path = [](const char* f) { return std::string("engine_gallery/") + f + ".svg"; };
    const int side = 2000;
    for (const char* f : files) {
        ASSERT_TRUE(render::imageTexture(path(f), side, side).texture);
        frame();
    }
    ASSERT_GT(render::textureCacheBytes(), render::kTextureBudgetBytes) << "the pictures are too small for this test";
    // The last picture is still on screen; the trim keeps it and frees the oldest.
    render::imageTexture(path("star"), side, side);
    render::trimTextureCache(Time::frameCount());
    EXPECT_LE(render::textureCacheBytes(), render::kTextureBudgetBytes);
    EXPECT_TRUE(render::cachedTexture(path("star"), side, side).texture);
    EXPECT_FALSE(render::cachedTexture(path("arm"), side, side).texture);
}

TEST_F(CacheBudgetTest, ANewLevelsPicturesMayReplaceWhatOnlyTheLastFrameDrew) {
    render::clearTextureCache();
    auto path = [](const char* f) { return std::string("engine_gallery/") + f + ".svg"; };
    const int side = 1400;
    // The closed level: drawn in one frame, over the budget together.
    for (const char* f : {"arm", "body", "button", "cell", "head", "leg", "panel"})
        ASSERT_TRUE(render::imageTexture(path(f), side, side).texture);
    ASSERT_GT(render::textureCacheBytes(), render::kTextureBudgetBytes) << "the pictures are too small for this test";
    frame();
    // The next frame's new picture makes room first.
    render::requestTexture(path("star"), side, side);
    render::rasterisePending();
    EXPECT_TRUE(render::cachedTexture(path("star"), side, side).texture);
    EXPECT_LE(render::textureCacheBytes(), render::kTextureBudgetBytes);
}

TEST_F(CacheBudgetTest, SizesATweenPassedThroughGoOnceAnotherIsDrawn) {
    render::clearTextureCache();
    const std::string star = "engine_gallery/star.svg", cell = "engine_gallery/cell.svg";
    ASSERT_TRUE(render::imageTexture(star, 100, 100).texture);
    ASSERT_TRUE(render::imageTexture(cell, 100, 100).texture);
    // The star grows to 300 and stays there; the cell is not drawn for a while.
    for (int i = 0; i < 400 && !render::cachedTexture(star, 300, 300).texture; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frame();
        render::imageTexture(star, 300, 300);
    }
    ASSERT_TRUE(render::cachedTexture(star, 300, 300).texture);
    for (int i = 0; i < 3; ++i) {
        frame();
        render::imageTexture(star, 300, 300);
    }
    render::trimTextureCache(Time::frameCount());
    EXPECT_FALSE(render::cachedTexture(star, 100, 100).texture);
    EXPECT_TRUE(render::cachedTexture(cell, 100, 100).texture);
}

TEST_F(CacheBudgetTest, ATextGrowingEveryFrameBorrowsTheNearestSize) {
    float scale = 0;
    auto first = render::textTexture("Very Impressive!", 40, true, 0, render::HAlign::Center, &scale);
    ASSERT_TRUE(first.texture);
    EXPECT_EQ(scale, 1.0f);
    auto made = render::stats().textRenders;
    for (int px = 41; px < 52; ++px) {
        frame();
        auto t = render::textTexture("Very Impressive!", px, true, 0, render::HAlign::Center, &scale);
        EXPECT_EQ(t.texture, first.texture);
        EXPECT_FLOAT_EQ(scale, float(px) / 40);
    }
    EXPECT_EQ(render::stats().textRenders, made);
    // Held still, the size asked for is made.
    render::TextureRef held;
    for (int i = 0; i < 10; ++i) {
        frame();
        held = render::textTexture("Very Impressive!", 60, true, 0, render::HAlign::Center, &scale);
    }
    EXPECT_NE(held.texture, first.texture);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(render::stats().textRenders, made + 1);
}

TEST_F(CacheBudgetTest, PicturesMadeOnTheWorkersAreTakenInAboutAScreenAFrame) {
    render::clearTextureCache();
    render::setRepeatable(true);  // taken at fixed frames, as headless runs do
    const char* files[] = {"arm", "body", "cell", "head"};
    auto path = [](const char* f) { return std::string("engine_gallery/") + f + ".svg"; };
    const int side = 800;  // four of them are nearly three screens of pixels
    for (const char* f : files) render::requestTexture(path(f), side, side, true);
    render::rasterisePending();  // nothing else to make: they start on the workers
    int most = 0, frames = 0;
    for (int held = 0, last = 0; held < 4 && frames < 60; ++frames, last = held) {
        frame();
        held = 0;
        for (const char* f : files) held += render::cachedTexture(path(f), side, side).texture ? 1 : 0;
        most = std::max(most, held - last);
    }
    render::setRepeatable(false);
    EXPECT_LT(frames, 60) << "the pictures never all arrived";
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 2) << "one frame took in more than about a screen of new pictures";
}
