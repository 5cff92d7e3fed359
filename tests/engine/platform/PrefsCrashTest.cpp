// Crash safety of the preference store: a writer killed at random moments
// always leaves a whole file holding every value it had reported saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/platform/Prefs.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
using namespace frtest;

namespace {

// Child: continues the counter from the stored value and reports each value
// on the pipe only after Save has returned.
[[noreturn]] void writer(const std::string& dir, int out) {
    log::setSink([](const std::string&) {});
    Prefs::open(dir);
    for (int v = Prefs::GetInt("Counter") + 1;; ++v) {
        Prefs::SetInt("Counter", v);
        Prefs::SetString("Note", "value " + std::to_string(v));
        Prefs::Save();
        if (::write(out, &v, sizeof v) != sizeof v) ::_exit(3);
    }
}

// The last whole value reported on the pipe (0 when none).
int drain(int fd, int last) {
    int v;
    while (::read(fd, &v, sizeof v) == sizeof v) last = v;
    return last;
}

TEST(PrefsCrash, KilledWriterNeverLosesReportedProgress) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(500, 40000);
    int lastReported = 0;  // highest value the writers reported written
    int lastStored = 0;    // what the store held after the previous round

    for (int round = 0; round < 12; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writer(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        lastReported = drain(fds[0], lastReported);
        ::close(fds[0]);

        LogCapture log;
        Prefs::open(dir.path());
        EXPECT_TRUE(log.errors().empty()) << "round " << round << ": " << log.errors().front();
        int stored = Prefs::GetInt("Counter");
        EXPECT_GE(stored, lastReported) << "round " << round << " lost reported progress";
        // A writer killed between SetInt and its report leaves one unreported value.
        EXPECT_LE(stored, std::max(lastReported, lastStored) + 1) << "round " << round;
        // The note is written after the counter, and reported with it.
        if (lastReported > 0) {
            std::string note = Prefs::GetString("Note");
            long n = note.rfind("value ", 0) == 0 ? std::atol(note.c_str() + 6) : -1;
            EXPECT_TRUE(n >= lastReported && n <= stored) << note << " with Counter " << stored;
        }
        Prefs::close();
        lastStored = stored;
    }
    EXPECT_GT(lastReported, 0) << "the writer never got to write";
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

}  // namespace
