#pragma once
// Runs the game program as a player would start it: its own process, its
// log (standard error and output) captured, a watchdog that kills a run
// that hangs, and a phone-sized limit on open files. A run can be made
// without root's right to pass over file permissions, so that a file's
// permissions hold even when the tests run as root.
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace frtest {

struct GameRun {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;
    bool hung = false;
    std::string log;
};

struct GameStart {
    std::vector<std::string> args;
    bool unprivileged = false;  // file permissions hold for this run, even as root
    int seconds = 240;          // the watchdog: far beyond any run that does not hang
    rlim_t openFiles = 256;
};

// Drops the capabilities that let root read or write any file, keeping the
// user: the run still owns the test's private folders (a clone in a 0700
// temporary folder stays reachable), but a file with no permission bits
// cannot be read. They leave the bounding set, or root's exec would give
// them back.
inline bool dropFileOverride() {
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
    return true;
}

inline GameRun runGame(const GameStart& start) {
    GameRun out;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return out;
    std::vector<std::string> argv = {FENNRIG_BINARY};
    argv.insert(argv.end(), start.args.begin(), start.args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        rlimit files{start.openFiles, start.openFiles};
        ::setrlimit(RLIMIT_NOFILE, &files);
        if (start.unprivileged && ::geteuid() == 0 && !dropFileOverride()) ::_exit(126);
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(start.seconds);
    char buf[8192];
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            out.hung = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, int(std::min<long long>(left.count(), 1000))) <= 0) continue;
        ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.log.append(buf, size_t(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
    return out;
}

}  // namespace frtest
