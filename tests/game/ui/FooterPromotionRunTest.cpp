// The game itself, run twice on one save directory against a local server:
// the first run downloads two promotion videos, the second goes back to the
// level list, scrolls it to its end and shows a cached video in the footer.
// Set FENNRIG_SHOT_DIR to keep the screenshot.
#include <gtest/gtest.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/Pixels.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/platform/HttpTestServer.hpp"
#include "tests/engine/video/TestVideo.hpp"

extern char** environ;

namespace {

constexpr int kVideoFrames = 4;

// Runs the game with `args`; its log goes to `logFile`. The exit status.
int runGame(std::vector<std::string> args, const std::string& logFile) {
    args.insert(args.begin(), FENNRIG_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

int countOf(const std::vector<std::string>& log, const std::string& line) {
    return int(std::count(log.begin(), log.end(), line));
}

// Pixels of the picture that show one of the test video's flat frames.
int videoPixels(const fr::render::Pixels& png) {
    int n = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const std::uint8_t* p = png.at(x, y);
            for (int i = 0; i < kVideoFrames; ++i) {
                frtest::Rgb c = frtest::testFrameColor(i);
                if (std::abs(p[0] - c.r) <= 12 && std::abs(p[1] - c.g) <= 12 && std::abs(p[2] - c.b) <= 12) {
                    ++n;
                    break;
                }
            }
        }
    return n;
}

TEST(FooterPromotionRun, ListScrolledToItsEndShowsACachedVideo) {
    frtest::TempDir dir;
    frtest::HttpTestServer server;
    const std::string video = frtest::testVideoBytes(dir.file("gen.mp4"), 180, 320, kVideoFrames);
    ASSERT_FALSE(video.empty());
    server.set("/v1.mp4", {200, video});
    server.set("/v2.mp4", {200, video});
    server.set("/config.json", {200, R"({"adduration": "15", "ad_inhouse": "11-)" + server.url("/v1.mp4") +
                                         "-https://fennrig.games/cats-Cat Puzzles;12-" + server.url("/v2.mp4") +
                                         R"(-https://fennrig.games/dogs-Dog Escape"})"});
    const std::string save = dir.file("save");
    const std::string input = dir.file("list.json");
    std::ofstream(input) << R"({"events": [{"at": 1.0, "tap": [70, 75]},
        {"at": 2.5, "drag": [[360, 1000], [360, 300]], "duration": 0.3}]})";
    auto common = [&](std::vector<std::string> more) {
        std::vector<std::string> a{"--headless",
                                   "--save-dir",
                                   save,
                                   "--data-dir",
                                   std::string(FENNRIG_SOURCE_DIR) + "/assets",
                                   "--ads",
                                   "off",
                                   "--remote-config",
                                   server.url("/config.json"),
                                   "--level",
                                   "97"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };

    // The first run ends after a number of frames, not of seconds, and a
    // headless frame that changes nothing costs next to nothing: 20 s of game
    // time may pass in a fraction of a real second, so a busy machine may
    // need further runs to finish the downloads.
    int saved = 0;
    for (int run = 0; run < 6 && saved < 2; ++run) {
        ASSERT_EQ(runGame(common({"--frames", "1200"}), dir.file("first.log")), 0);
        saved += countOf(lines(dir.file("first.log")), "File Saved!");
    }
    EXPECT_EQ(saved, 2);
    EXPECT_TRUE(std::filesystem::exists(save + "/cache11.mp4"));
    EXPECT_TRUE(std::filesystem::exists(save + "/cache12.mp4"));

    const std::string shot = dir.file("footer.png");
    ASSERT_EQ(runGame(common({"--input", input, "--frames", "301", "--screenshot", "300:" + shot}), dir.file("second.log")), 0);
    auto second = lines(dir.file("second.log"));
    EXPECT_EQ(std::count_if(second.begin(), second.end(), [](auto& l) { return l.rfind("Downloading!", 0) == 0; }), 0)
        << "both videos were cached by the first run";
    auto back = std::find(second.begin(), second.end(), "BackButtonClick");
    ASSERT_NE(back, second.end());
    EXPECT_EQ(std::count(back, second.end(), "ShowCrossAds"), 1) << "the footer asks for the video once";

    fr::render::Pixels png;
    ASSERT_TRUE(fr::render::ReadPng(shot, png));
    if (const char* keep = std::getenv("FENNRIG_SHOT_DIR"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / "footer_promotion.png",
                                   std::filesystem::copy_options::overwrite_existing);
    // The footer's screen is about 90 x 160 reference pixels of video.
    EXPECT_GT(videoPixels(png), 8000);
}

}  // namespace
