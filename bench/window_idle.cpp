// The program in a real window on an X server at 720x1280 (Xvfb, started
// here unless DISPLAY is set), as a player starts it:
//   - exec to the first frame shown (SDL_RenderPresent or a software
//     window's surface update, timed by a preloaded probe), median of 7;
//   - resident memory 5 s after start, then CPU over 10 s at the first
//     screen with no input (from /proc), then the peak resident memory;
//   - libraries mapped;
//   - CPU over 10 s in a pulling level (level 5) with no input.
// Budgets: first frame <= 112 ms; idle <= 3 % of one core; peak RSS <= 50 MiB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProgramRun.hpp"

namespace {

namespace fs = std::filesystem;

// The game and the probe library are both looked up in this directory.
fs::path here() { return benchprog::besideMe("").parent_path(); }

// The probe stamps its frame with the same clock, which is shared by all processes on the machine,
// so the two readings can be subtracted.
long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Asks with SIGTERM, waits up to 100 * 20 ms = 2 s, then kills. Once the loop has reaped the
// child, the second waitpid() returns -1 rather than 0, so no signal goes to a pid that is already
// free. The guard matters because kill() treats 0 and negative pids as groups of processes.
void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

// An X server of our own on a free display, or the one in DISPLAY.
struct Display {
    // Stays -1 when DISPLAY names a server, so the destructor leaves that one running.
    pid_t server = -1;
    std::string name;
    ~Display() { stop(server); }
    bool open() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            name = d;
            return true;
        }
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::string xvfb;
        // The loop does not stop at a match, so /usr/local/bin wins when both have the server.
        for (const char* dir : {"/usr/bin", "/usr/local/bin"})
            if (fs::exists(fs::path(dir) / "Xvfb")) xvfb = (fs::path(dir) / "Xvfb").string();
        if (xvfb.empty()) return false;
        // With -displayfd the server picks a free display itself and writes its number to the pipe
        // once it is ready, so one read both waits for it and names it.
        server = benchprog::startQuiet(
            {xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "720x1280x24", "-nolisten", "tcp"}, {});
        // With our write end closed, a server that dies early ends the pipe and the read returns
        // 0, instead of the poll running its full 10 s.
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        char buf[16] = {};
        if (poll(&p, 1, 10000) <= 0 || read(fds[0], buf, sizeof buf - 1) <= 0) {
            close(fds[0]);
            return false;
        }
        close(fds[0]);
        name = ":" + std::to_string(std::atoi(buf));
        return true;
    }
};

struct Run {
    pid_t pid = -1;
    // In milliseconds; stays negative when no frame was reported.
    double firstMs = -1;
};

// Starts the game in a window; waits for its first shown frame.
Run start(const Display& d, const std::vector<std::string>& extra, const fs::path& save) {
    Run r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    // Only the read end is closed on exec; the probe inside the game needs the write end under the
    // same number.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> args = {(here() / "fennrig").string(),
                                     "--save-dir",
                                     save.string(),
                                     "--data-dir",
                                     std::string(FENNRIG_SOURCE_DIR) + "/assets",
                                     "--ads",
                                     "off",
                                     "--remote-config",
                                     "http://127.0.0.1:9/none"};
    args.insert(args.end(), extra.begin(), extra.end());
    // Taken before the process is created, so the figure includes fork, exec and library loading.
    const long long t0 = nowNs();
    r.pid =
        benchprog::startQuiet(args, {"DISPLAY=" + d.name, "SDL_AUDIODRIVER=dummy", "FENNRIG_PRESENT_FD=" + std::to_string(fds[1]),
                                     "LD_PRELOAD=" + (here() / "fennrig_present_probe.so").string()});
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char buf[32] = {};
    if (r.pid > 0 && poll(&p, 1, 20000) > 0 && read(fds[0], buf, sizeof buf - 1) > 0)
        r.firstMs = double(std::atoll(buf) - t0) / 1e6;
    close(fds[0]);
    return r;
}

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or a ')', so fields are
    // counted from the last one. Skipping ") " leads to field 3; fields 14 and 15 are user and
    // system time in clock ticks. At 100 ticks a second, 30 ticks give 0.3 s.
    auto close = s.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(s.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The kernel gives these values in kB, so 51200 becomes 50 MiB. A missing key or a process that
// has gone gives 0.
double statusMiB(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0;
}

int librariesMapped(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    // A library has one line per mapped segment; the set counts each path once.
    std::set<std::string> libs;
    for (std::string line; std::getline(in, line);) {
        auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos) libs.insert(path);
    }
    return int(libs.size());
}

// mkdtemp() fills in the X's in place, hence the writable array. An empty path means it failed.
fs::path freshSave() {
    char dir[] = "/tmp/fennrig-bench-window-XXXXXX";
    return mkdtemp(dir) ? fs::path(dir) : fs::path();
}

// CPU share of one core over the next `seconds`.
double idleCpu(pid_t pid, double seconds) {
    double c0 = cpuSeconds(pid);
    auto w0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // Divides by the time that really passed, as a sleep may overrun: 0.3 s of CPU over 10 s is 3
    // %.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    return 100.0 * (cpuSeconds(pid) - c0) / wall;
}

void BM_WindowStartAndIdle(benchmark::State& state) {
    Display display;
    if (!display.open()) {
        state.SkipWithError("no X server: set DISPLAY or install Xvfb");
        return;
    }
    if (!fs::exists(here() / "fennrig_present_probe.so")) {
        state.SkipWithError("no present probe");
        return;
    }
    std::error_code ec;
    for (auto _ : state) {
        std::vector<double> firsts;
        for (int i = 0; i < 7; ++i) {
            fs::path save = freshSave();
            Run r = start(display, {}, save);
            // Stopped before its save directory is removed, and before the check, so a failed
            // start leaves neither behind.
            stop(r.pid);
            fs::remove_all(save, ec);
            if (r.firstMs < 0) {
                state.SkipWithError("the window showed no frame");
                return;
            }
            firsts.push_back(r.firstMs);
        }
        std::sort(firsts.begin(), firsts.end());
        state.counters["first_frame_ms"] = firsts[firsts.size() / 2];

        fs::path save = freshSave();
        auto t0 = std::chrono::steady_clock::now();
        Run r = start(display, {}, save);
        if (r.firstMs < 0) {
            stop(r.pid);
            state.SkipWithError("the window showed no frame");
            return;
        }
        // Counted from before the start, so the 5 s include the launch itself.
        std::this_thread::sleep_until(t0 + std::chrono::seconds(5));
        state.counters["rss_5s_mib"] = statusMiB(r.pid, "VmRSS");
        state.counters["idle_cpu_pct"] = idleCpu(r.pid, 10);
        // The high-water mark since the start, read last so that it covers the idle period too.
        state.counters["peak_rss_mib"] = statusMiB(r.pid, "VmHWM");
        state.counters["libraries"] = librariesMapped(r.pid);
        stop(r.pid);
        fs::remove_all(save, ec);

        save = freshSave();
        r = start(display, {"--level", "5"}, save);
        std::this_thread::sleep_for(std::chrono::seconds(2));  // the level's opening tweens
        // A level that shows no frame reports -1 here and keeps the counters already gathered.
        state.counters["level_idle_cpu_pct"] = r.firstMs < 0 ? -1 : idleCpu(r.pid, 10);
        stop(r.pid);
        fs::remove_all(save, ec);
    }
}
// One iteration already makes nine starts and waits about 27 s.
BENCHMARK(BM_WindowStartAndIdle)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
