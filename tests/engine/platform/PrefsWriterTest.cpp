// Preferences written off the calling thread: reads see a change at once,
// the changes of a moment make one write, and every way out (close, save,
// pause, reset) leaves them on disk; quitting is the program's shutdown,
// which drops the store as a reset does (tests/checks/cli_level.sh).
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/data/Json.hpp"
#include "engine/platform/Prefs.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
using namespace frtest;

namespace {

// The stored file, or a discarded value when there is none or it is not whole.
Json stored(const std::string& dir) {
    std::ifstream in(dir + "/prefs.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
}

int storedInt(const std::string& dir, const std::string& key) {
    Json doc = stored(dir);
    if (doc.is_discarded() || !doc.contains("ints") || !doc["ints"].contains(key)) return -1;
    return doc["ints"][key].get<int>();
}

// Counts the times the file is replaced (a rename onto prefs.json).
class Replacements {
public:
    explicit Replacements(const std::string& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO) < 0) ADD_FAILURE() << "inotify";
    }
    ~Replacements() { ::close(fd_); }
    int count() {
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;)
            for (ssize_t at = 0; at < n;) {
                auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->len && std::string(e->name) == "prefs.json") ++seen_;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        return seen_;
    }

private:
    int fd_;
    int seen_ = 0;
};

class PrefsWrites : public ::testing::Test {
protected:
    void SetUp() override { Prefs::open(dir.path()); }
    void TearDown() override { Prefs::close(); }
    TempDir dir;
};

TEST_F(PrefsWrites, ReadsSeeASetAtOnceAndTheFileFollowsUnasked) {
    Prefs::SetInt("CurrentLevelKey", 7);
    Prefs::SetString("Note", "seven");
    EXPECT_EQ(Prefs::GetInt("CurrentLevelKey"), 7);
    EXPECT_EQ(Prefs::GetString("Note"), "seven");
    EXPECT_TRUE(Prefs::HasKey("Note"));
    // Nobody flushes: the writer puts it on disk by itself, soon.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (storedInt(dir.path(), "CurrentLevelKey") != 7 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(storedInt(dir.path(), "CurrentLevelKey"), 7);
    EXPECT_EQ(stored(dir.path())["strings"]["Note"], "seven");
}

TEST_F(PrefsWrites, ManySetsInARowMakeFewWrites) {
    Replacements replaced(dir.path());
    const int sets = 200;
    for (int i = 1; i <= sets; ++i) {
        Prefs::SetInt("Counter", i);
        Prefs::SetString("Note", "value " + std::to_string(i));
    }
    Prefs::Save();
    EXPECT_EQ(storedInt(dir.path(), "Counter"), sets);
    EXPECT_EQ(stored(dir.path())["strings"]["Note"], "value 200");
    int writes = replaced.count();
    EXPECT_GE(writes, 1);
    EXPECT_LE(writes, 5) << "the " << 2 * sets << " changes were not gathered";
}

TEST_F(PrefsWrites, ASaveWithNothingChangedWritesNothing) {
    Prefs::SetInt("Counter", 1);
    Prefs::Save();
    Replacements replaced(dir.path());
    Prefs::Save();
    Prefs::SetInt("Counter", 1);  // the same value: no change
    Prefs::Save();
    EXPECT_EQ(replaced.count(), 0);
}

// Each way out, taken by a child that ends at once after it (no destructors,
// no later close): whatever reaches the file was written by that way.
struct WayOut {
    const char* name;
    std::function<void()> take;
};

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, LeaveTheLastSetOnDisk) {
    TempDir dir;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        log::setSink([](const std::string&) {});
        Prefs::open(dir.path());
        Prefs::SetInt("CurrentLevelKey", 1);
        Prefs::SetInt("CurrentLevelKey", 12);
        Prefs::SetString("adsInfor0", "kept");
        GetParam().take();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(storedInt(dir.path(), "CurrentLevelKey"), 12);
    EXPECT_EQ(stored(dir.path())["strings"]["adsInfor0"], "kept");
    EXPECT_FALSE(std::filesystem::exists(dir.file("prefs.json.tmp")));
}

INSTANTIATE_TEST_SUITE_P(Prefs, WaysOut,
                         ::testing::Values(WayOut{"Close", [] { Prefs::close(); }}, WayOut{"Save", [] { Prefs::Save(); }},
                                           WayOut{"Pause", [] { World::get().pause(true); }},
                                           WayOut{"Reset", [] { Engine::reset(); }},
                                           WayOut{"Reopen", [] { Prefs::open(Prefs::filePath() + ".d"); }}),
                         [](const auto& c) { return std::string(c.param.name); });

// A file that cannot be replaced (a directory in the way of the temporary
// file): the error is logged, the game goes on with its values in memory,
// and the earlier file is kept whole.
TEST_F(PrefsWrites, AFailedWriteLogsAndKeepsTheEarlierFile) {
    Prefs::SetInt("LastLevelKey", 3);
    Prefs::Save();
    std::filesystem::create_directories(dir.file("prefs.json.tmp/in-the-way"));
    LogCapture log;
    Prefs::SetInt("LastLevelKey", 4);
    Prefs::Save();
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("preferences: cannot write"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(Prefs::GetInt("LastLevelKey"), 4);
    EXPECT_EQ(storedInt(dir.path(), "LastLevelKey"), 3);
    // Out of the way again: the next change writes them all.
    std::filesystem::remove_all(dir.file("prefs.json.tmp"));
    Prefs::SetInt("Other", 1);
    Prefs::close();
    EXPECT_EQ(storedInt(dir.path(), "LastLevelKey"), 4);
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
