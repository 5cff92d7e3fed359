// One open face per font file serves every size: a text drawn or measured
// after other sizes were used comes out exactly as it does from a fresh face.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/TextCache.hpp"
#include "tests/engine/render/RenderFixture.hpp"

using namespace fr;

namespace {

struct Made {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    bool operator==(const Made&) const = default;
};

// The pixels of a text texture (the headless renderer's are streaming).
Made make(const std::string& text, int px, bool bold, int wrap) {
    Made m;
    auto ref = render::textTexture(text, px, bold, wrap, render::HAlign::Center);
    if (!ref.texture) return m;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(ref.texture, nullptr, &pixels, &pitch) != 0) return m;
    m.w = ref.width;
    m.h = ref.height;
    for (int y = 0; y < m.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) + y * pitch);
        m.pixels.insert(m.pixels.end(), row, row + m.w);
    }
    SDL_UnlockTexture(ref.texture);
    return m;
}

struct Case {
    const char* text;
    int px;
    bool bold;
    int wrap;
};
constexpr Case kCases[] = {
    {"Level 12", 40, false, 0},
    {"Very Impressive!", 64, true, 0},
    {"Draw the missing part of the picture", 28, false, 300},
    {"A", 7, true, 0},
};

}  // namespace

class TextSizesTest : public test::RenderTest {};

TEST_F(TextSizesTest, ATextIsTheSameWhateverSizesWereUsedBefore) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        render::closeFonts();  // a fresh face, opened at this size
        int freshWidth = 0, freshHeight = 0, freshSkip = 0;
        ASSERT_TRUE(render::textWidth(c.text, c.px, c.bold, freshWidth));
        render::lineMetrics(c.px, c.bold, freshHeight, freshSkip);
        const Made fresh = make(c.text, c.px, c.bold, c.wrap);
        ASSERT_FALSE(fresh.pixels.empty());

        // Other sizes of both faces in between, then this one again.
        render::clearTextCache();
        for (int other : {12, 96, c.px + 1}) {
            make(c.text, other, c.bold, c.wrap);
            make(c.text, other, !c.bold, c.wrap);
        }
        render::clearTextCache();
        int width = 0, height = 0, skip = 0;
        ASSERT_TRUE(render::textWidth(c.text, c.px, c.bold, width));
        render::lineMetrics(c.px, c.bold, height, skip);
        EXPECT_EQ(width, freshWidth);
        EXPECT_EQ(height, freshHeight);
        EXPECT_EQ(skip, freshSkip);
        EXPECT_TRUE(make(c.text, c.px, c.bold, c.wrap) == fresh);
    }
}

TEST_F(TextSizesTest, LargerSizesMeasureWider) {
    int last = 0;
    for (int px : {10, 20, 40, 80}) {
        int w = 0;
        ASSERT_TRUE(render::textWidth("Level list", px, false, w));
        EXPECT_GT(w, last) << px;
        last = w;
    }
}
