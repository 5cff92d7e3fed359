// A program that ends while its HTTP thread is still loading libcurl and the
// TLS library under it ends at once and cleanly: exit handlers must not tear
// that library down under the thread (it spun for ever on a freed lock, or
// crashed). Each child is this test program, started afresh, ending at a
// different moment of the first fetch.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProgramRun.hpp"
#include "engine/platform/Http.hpp"

extern char** environ;

namespace {

constexpr const char* kChildDelay = "FENNRIG_HTTP_EXIT_CHILD_US";

pid_t spawnChild(const std::string& self, int delayUs) {
    return benchprog::startQuiet({self, "--gtest_filter=HttpAtExit.ProgramEndingDuringTheFirstFetchEndsCleanly"},
                                 {std::string(kChildDelay) + "=" + std::to_string(delayUs)});
}

// "exit 0", or how the child ended otherwise; a child still running after
// `limit` is killed and reported as hung.
std::string await(pid_t pid, std::chrono::seconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return "hung at exit";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

TEST(HttpAtExit, ProgramEndingDuringTheFirstFetchEndsCleanly) {
    if (const char* delay = std::getenv(kChildDelay)) {
        // The child: a fetch from this machine (nothing answers there), then
        // the program's end a moment later, as a test's end comes.
        fr::http::get(fr::http::Request("http://127.0.0.1:9/"));
        std::this_thread::sleep_for(std::chrono::microseconds(std::atoi(delay)));
        std::exit(0);
    }
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    ASSERT_FALSE(self.empty());
    // Ends spread over the first 24 ms (loading and starting the libraries),
    // eight children at a time.
    constexpr int kChildren = 48, kAtOnce = 8;
    for (int first = 0; first < kChildren; first += kAtOnce) {
        std::vector<pid_t> pids;
        for (int i = first; i < first + kAtOnce; ++i) {
            pid_t pid = spawnChild(self, i * 500);
            if (pid > 0) pids.push_back(pid);
            else ADD_FAILURE() << "cannot start " << self;
        }
        for (size_t k = 0; k < pids.size(); ++k)
            EXPECT_EQ(await(pids[k], std::chrono::seconds(30)), "exit 0")
                << "child ending " << (first + int(k)) * 0.5 << " ms after its fetch";
    }
}

}  // namespace
