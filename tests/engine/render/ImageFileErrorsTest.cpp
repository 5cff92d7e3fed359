// Damaged picture files: each logs one error line naming the file, draws
// the placeholder, and is not read again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RenderFixture.hpp"
#include "engine/render/TextureCache.hpp"

namespace fr::test {
namespace {

// Writes picture files into a folder of its own, points Resources at it, and checks how the
// texture cache treats broken ones. The base SetUp must run first, because it sets the data
// directory to the assets, which this one then replaces. TearDown empties the texture cache and
// restores the assets before it deletes the folder. Error lines gather in the base fixture for a
// whole test, so each count covers everything asked for so far.
class ImageFileErrors : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("fr_images_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Resources::setDataDir(dir.string());
    }
    void TearDown() override {
        render::clearTextureCache();
        Resources::setDataDir(FENNRIG_SOURCE_DIR "/assets");
        std::filesystem::remove_all(dir);
        RenderTest::TearDown();
    }
    void write(const std::string& name, const std::string& bytes) { std::ofstream(dir / name, std::ios::binary) << bytes; }
    std::filesystem::path dir;
};

TEST_F(ImageFileErrors, ADamagedFileGivesOneErrorLineAndThePlaceholder) {
    // The explicit length keeps the zero bytes, at which a plain C string would end: 8 of
    // signature, 4 of chunk length and 4 of chunk type make 16.
    const std::string pngHeader("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.svg", "this is no picture"},
        {"empty.svg", ""},
        {"sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"0\" height=\"0\"/></svg>"},
        {"cut.png", pngHeader + std::string("\0\0\0\x10\0\0", 6)},  // the header stops short
        // 20000 x 20000: a header that asks for gigabytes.
        {"huge.png", pngHeader + std::string("\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x06\x00\x00\x00\xe3\x70\x46\x39\x00\x00\x00"
                                             "\x00\x49\x44\x41\x54\x35\xaf\x06\x1e",
                                             29)},
        {"svg_inside.png", "<svg viewBox=\"0 0 10 10\"/>"},
    };
    for (const auto& c : cases) write(c.name, c.bytes);
    for (const auto& c : cases) {
        for (int i = 0; i < 2; ++i) {
            render::TextureRef t = render::imageTexture(c.name, 64, 64);
            EXPECT_TRUE(t.placeholder) << c.name;
            EXPECT_TRUE(t.texture) << c.name;
        }
        // The same file asked for through a frame's pending pictures.
        render::requestTexture(c.name, 32, 32);
        render::rasterisePending();
        int w = 0, h = 0;
        EXPECT_FALSE(render::imageNativeSize(c.name, w, h)) << c.name;
        // By now the file has been asked for four times: two direct calls, a queued request and a
        // size query. One line in total means the failure was remembered across all of them.
        EXPECT_EQ(errorsMentioning(c.name), 1) << c.name;
    }
    EXPECT_EQ(errorsMentioning("too large"), 1) << "huge.png was not refused by its size";
}

TEST_F(ImageFileErrors, AGoodFileBesideThemStillLoads) {
    write("bad.svg", "<svg");
    write(
        "good.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"#f00\"/></svg>");
    // The broken file is queued first, so its failure must not stop the rest of the batch.
    render::requestTexture("bad.svg", 40, 40);
    render::requestTexture("good.svg", 40, 40);
    render::rasterisePending();
    render::TextureRef good = render::imageTexture("good.svg", 40, 40);
    EXPECT_FALSE(good.placeholder);
    // The red rectangle fills the whole 10 x 10 view box, so no pixel is clear.
    EXPECT_TRUE(good.opaque);
    EXPECT_EQ(good.width, 40);
    EXPECT_TRUE(render::imageTexture("bad.svg", 40, 40).placeholder);
    EXPECT_EQ(errorsMentioning("bad.svg"), 1);
    EXPECT_EQ(errorsMentioning("good.svg"), 0);
}

}  // namespace
}  // namespace fr::test
