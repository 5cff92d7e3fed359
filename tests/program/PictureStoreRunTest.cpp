// A start whose first screen was kept shows the same pixels as one that
// rasterised it, and a picture whose source changed is made again, not
// shown as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/core/CoreTest.hpp"
#include "tests/program/GameRun.hpp"

using namespace frtest;

namespace {

// The first frame and a later one of a start from `save` with `data`.
std::string shots(const std::string& data, const std::string& save, const std::string& out) {
    GameStart start;
    start.args = {"--headless",          "--seed", "1",          "--ads", "off",          "--frames",           "31",
                  "--data-dir",          data,     "--save-dir", save,    "--screenshot", "0:" + out + "0.png", "--screenshot",
                  "30:" + out + "30.png"};
    GameRun r = runGame(start);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.log.find("error:"), std::string::npos) << r.log;
    return readFile(out + "0.png") + readFile(out + "30.png");
}

size_t storedPictures(const std::string& save) {
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(save + "/cache/pictures")) n += e.path().extension() == ".pic";
    return n;
}

}  // namespace

TEST(PictureStoreRun, KeptFirstScreenLooksTheSameAndFollowsItsSources) {
    TempDir dir;
    const std::string data = dir.file("assets"), save = dir.file("save");
    std::filesystem::copy(std::string(FENNRIG_SOURCE_DIR) + "/assets", data, std::filesystem::copy_options::recursive);

    const std::string made = shots(data, save, dir.file("made"));
    ASSERT_GT(storedPictures(save), 10u);
    EXPECT_TRUE(shots(data, save, dir.file("kept")) == made) << "the kept pictures differ from the rasterised ones";

    // The background changes colour: the kept one must not be shown.
    const std::string bg = data + "/art/ui/bg_gameplay.svg";
    std::string svg = readFile(bg);
    const std::string from = "<svg", to = "<svg opacity=\"0.5\"";
    ASSERT_NE(svg.find(from), std::string::npos);
    std::ofstream(bg, std::ios::trunc) << svg.replace(svg.find(from), from.size(), to);
    const std::string changed = shots(data, save, dir.file("changed"));
    EXPECT_FALSE(changed == made) << "the kept picture of a changed source was shown";
    EXPECT_TRUE(shots(data, dir.file("fresh"), dir.file("fresh")) == changed) << "a changed source was not made again";
}
