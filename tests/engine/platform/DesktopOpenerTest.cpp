// The desktop's opener for shared snapshots: a desktop without one keeps the
// file and says so without an error line; one that has one gets the file as
// a single argument. The opener here is a recording stand-in, never the
// desktop's own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/core/App.hpp"
#include "engine/platform/DesktopOpener.hpp"
#include "engine/platform/ShareSheet.hpp"
#include "tests/engine/core/CoreTest.hpp"

namespace {

// Gives each test its own scratch directory and puts the opener setting back afterwards, because
// that setting lives outside the fixture and would otherwise carry over into later tests of the
// same process.
class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("fennrig-opener-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        fr::app::setHeadless(false);  // the desktop sheet, not the headless log
    }
    void TearDown() override {
        fr::platform::setOpenerProgram("");
        fr::app::setHeadless(false);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(DesktopOpenerTest, NoOpenerKeepsTheFileAndLogsNoError) {
    fr::platform::setOpenerProgram("fennrig-no-such-opener");
    // Installed before the first call, so the checks below cover the lines of both runOpener and
    // share::open.
    frtest::LogCapture log;
    std::string why;
    EXPECT_EQ(fr::platform::runOpener("/tmp/shared img.png", &why), fr::platform::OpenResult::NoOpener);
    EXPECT_NE(why.find("fennrig-no-such-opener"), std::string::npos);
    EXPECT_FALSE(fr::share::open({"/tmp/shared img.png", "s", "t", "T"}));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    bool told = false;
    for (auto& l : log.lines) told = told || l.find("the snapshot stays at \"/tmp/shared img.png\"") != std::string::npos;
    EXPECT_TRUE(told);
}

TEST_F(DesktopOpenerTest, AnOpenerGetsTheFileAsOneArgument) {
    const auto record = dir / "opened.txt";
    const auto opener = dir / "opener.sh";
    {
        // The inner block closes the stream before the script is started; an open writer could
        // leave it unflushed or make the system refuse to execute it.
        std::ofstream s(opener);
        // The script writes the argument count and the first argument to a ".part" file and then
        // renames it, so once the record exists it is complete.
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".part' && mv '" << record.string() << ".part' '"
          << record.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    fr::platform::setOpenerProgram(opener.string());
    frtest::LogCapture log;
    // Read by a shell, this name would split at the space and the semicolon and create a file "x"
    // in the working directory.
    const std::string file = (dir / "shared img; $(touch x).png").string();
    EXPECT_TRUE(fr::share::open({file, "s", "t", "T"}));
    // Polls for at most 200 * 10 ms = 2 s, as the opener may still be running when open returns.
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "1|" + file) << "one argument, passed as it is";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "x")) << "no shell read the name";
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
