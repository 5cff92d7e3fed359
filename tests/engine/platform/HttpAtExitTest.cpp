// A program that ends while a fetch runs ends at once and cleanly, and no
// fetch helper outlives it. Each child is this test program, started
// afresh, ending at a different moment of a fetch that this test's server
// is slow to answer; this test adopts whatever the children leave running.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProgramRun.hpp"
#include "engine/platform/Http.hpp"
#include "tests/engine/platform/HttpTestServer.hpp"

namespace {

constexpr const char* kChildDelay = "FENNRIG_HTTP_EXIT_CHILD_US";
constexpr const char* kChildUrl = "FENNRIG_HTTP_EXIT_URL";

pid_t spawnChild(const std::string& self, const std::string& url, int delayUs) {
    return benchprog::startQuiet({self, "--gtest_filter=HttpAtExit.ProgramEndingDuringAFetchEndsCleanly"},
                                 {std::string(kChildDelay) + "=" + std::to_string(delayUs), std::string(kChildUrl) + "=" + url});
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

// This process's children (the helpers it adopted) that still run.
std::vector<pid_t> runningChildren() {
    std::vector<pid_t> out;
    const std::string me = std::to_string(::getpid());
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string pid, name, state, ppid;
        if (stat >> pid >> name >> state >> ppid && ppid == me && state != "Z") out.push_back(::atoi(pid.c_str()));
    }
    return out;
}

// Reaps the helpers the children left behind and counts those still
// running after `grace`; they are killed.
size_t helpersStillRunning(std::chrono::milliseconds grace) {
    auto until = std::chrono::steady_clock::now() + grace;
    while (true) {
        pid_t reaped;
        while ((reaped = ::waitpid(-1, nullptr, WNOHANG)) > 0) {}
        if (reaped < 0 || runningChildren().empty() || std::chrono::steady_clock::now() > until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto left = runningChildren();
    for (pid_t pid : left) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return left.size();
}

TEST(HttpAtExit, ProgramEndingDuringAFetchEndsCleanly) {
    if (const char* delay = std::getenv(kChildDelay)) {
        // The child: a fetch answered only after 20 s, then the program's end
        // a moment later, as a test's end comes.
        fr::http::get(fr::http::Request(std::getenv(kChildUrl)));
        std::this_thread::sleep_for(std::chrono::microseconds(std::atoi(delay)));
        std::exit(0);
    }
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    ASSERT_FALSE(self.empty());
    frtest::HttpTestServer server;
    server.set("/slow", {200, "late", {}, 20000});
    // Helpers whose program has gone are handed to this process.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // Ends spread over the first 24 ms (starting the helper, connecting,
    // waiting), eight children at a time.
    constexpr int kChildren = 48, kAtOnce = 8;
    for (int first = 0; first < kChildren; first += kAtOnce) {
        std::vector<pid_t> pids;
        for (int i = first; i < first + kAtOnce; ++i) {
            pid_t pid = spawnChild(self, server.url("/slow"), i * 500);
            if (pid > 0) pids.push_back(pid);
            else ADD_FAILURE() << "cannot start " << self;
        }
        for (size_t k = 0; k < pids.size(); ++k)
            EXPECT_EQ(await(pids[k], std::chrono::seconds(30)), "exit 0")
                << "child ending " << (first + int(k)) * 0.5 << " ms after its fetch";
        EXPECT_EQ(helpersStillRunning(std::chrono::milliseconds(2000)), 0u) << "a fetch helper outlived its program";
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
