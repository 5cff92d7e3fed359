// The first screen's picture store: what it gives back, and what it refuses
// (another version of the source, a damaged file) without serving it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "engine/render/PictureStore.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace frtest;
namespace store = fr::render::pictureStore;

namespace {

// Saves small made-up pictures into a temporary folder, then checks by loading and by listing
// files what the store gives back, refuses and deletes. A Pattern hands over its pixels row by
// row, and boxOf says where they sit in a larger picture. save is told its folder on each call,
// while load uses the one given to setFolder, so the fixture points both at the same place. Key
// and source number must both match for a load to succeed.
struct Pattern : store::Rows {
    int w, h;
    std::vector<std::uint32_t> px;
    Pattern(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height)) {
        // The multiplier is odd, so the product cut to 32 bits still differs for each index, and a
        // shifted or swapped row shows up when compared.
        for (size_t i = 0; i < px.size(); ++i) px[i] = std::uint32_t(i * 2654435761u);
    }
    const void* row(int y) const override { return px.data() + size_t(y) * size_t(w); }
};

// A 17 x 9 pattern covers columns 3 to 19 and rows 5 to 13 of the 40 x 30 picture. opaque is set
// whatever the pattern's alpha is.
store::Stored boxOf(const Pattern& p) {
    store::Stored s;
    s.fullW = 40;
    s.fullH = 30;
    s.x0 = 3;
    s.y0 = 5;
    s.w = p.w;
    s.h = p.h;
    s.opaque = true;
    return s;
}

std::vector<std::filesystem::path> filesIn(const std::string& dir) {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path());
    return out;
}

class PictureStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store::setFolder(dir.path()); }
    void TearDown() override { store::setFolder(""); }
    TempDir dir;
};

}  // namespace

TEST_F(PictureStoreTest, GivesBackThePixelsOfTheSameSourceOnly) {
    Pattern p(17, 9);
    ASSERT_TRUE(store::save(dir.path(), "art/a.svg|40x30", 77, boxOf(p), p));
    store::Stored got;
    ASSERT_TRUE(store::load("art/a.svg|40x30", 77, got));
    EXPECT_EQ(std::make_tuple(got.fullW, got.fullH, got.x0, got.y0, got.w, got.h, got.opaque),
              std::make_tuple(40, 30, 3, 5, 17, 9, true));
    // One compare over 17 * 9 * 4 = 612 bytes also requires the loaded rows to lie back to back.
    EXPECT_EQ(std::memcmp(got.pixels, p.px.data(), p.px.size() * 4), 0);
    // Another version of the source, or another size of it: not served, and the file stays.
    EXPECT_FALSE(store::load("art/a.svg|40x30", 78, got));
    EXPECT_FALSE(store::load("art/a.svg|41x30", 77, got));
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
}

TEST_F(PictureStoreTest, DamagedFilesAreRemovedWithALogLine) {
    Pattern p(8, 8);
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) - 5); }},
        {"grown", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::app) << "x"; }},
        {"empty", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 0); }},
        {"not a picture", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << std::string(400, 'z'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of one below needs an empty folder here, which holds because the previous
        // round's load deleted its damaged file.
        ASSERT_TRUE(store::save(dir.path(), "k", 1, boxOf(p), p));
        auto files = filesIn(dir.path());
        ASSERT_EQ(files.size(), 1u);
        c.damage(files[0]);
        // Made after the save and the damage, so it counts only what load logs.
        LogCapture log;
        store::Stored got;
        EXPECT_FALSE(store::load("k", 1, got));
        EXPECT_TRUE(filesIn(dir.path()).empty());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("is damaged"), std::string::npos) << log.lines[0];
    }
}

TEST_F(PictureStoreTest, KeepsOnlyTheLatestFirstScreen) {
    Pattern p(4, 4);
    for (const char* k : {"a", "b", "c"}) ASSERT_TRUE(store::save(dir.path(), k, 1, boxOf(p), p));
    std::ofstream(dir.file("left.part")) << "half";
    store::keepOnly(dir.path(), {"b"});
    store::Stored got;
    EXPECT_TRUE(store::load("b", 1, got));
    EXPECT_FALSE(store::load("a", 1, got));
    // The one file left is b's: a, c and left.part are all gone.
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
}

TEST_F(PictureStoreTest, NothingIsKeptWithoutAFolder) {
    store::setFolder("");
    Pattern p(4, 4);
    EXPECT_FALSE(store::save("", "a", 1, boxOf(p), p));
    store::Stored got;
    EXPECT_FALSE(store::load("a", 1, got));
}
