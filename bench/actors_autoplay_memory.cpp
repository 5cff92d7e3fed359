// Peak memory (maximum resident set) of `fennrig --headless --autoplay 1-10`
// from an empty save directory, measured by running the program built next
// to this benchmark. Budget: 45 MiB (the counter says "mb": MiB).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_AutoplayLevels1To10PeakMemory(benchmark::State& state) {
    std::error_code ec;
    const std::string bin = (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "fennrig").string();
    if (!std::filesystem::exists(bin)) { state.SkipWithError(("no program at " + bin).c_str()); return; }
    char dir[] = "/tmp/fennrig-bench-memory-XXXXXX";
    if (!mkdtemp(dir)) { state.SkipWithError("no temp dir"); return; }
    std::string data = std::string(FENNRIG_SOURCE_DIR) + "/assets";
    // A local address that answers nothing: the run reaches no outside host.
    std::vector<std::string> args = {bin, "--headless", "--autoplay", "1-10", "--save-dir", dir, "--data-dir", data,
                                     "--remote-config", "http://127.0.0.1:9/none"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    double peakMb = 0;
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawn(&pid, bin.c_str(), &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        struct rusage use {};
        wait4(pid, &status, 0, &use);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) { state.SkipWithError("the autoplay failed"); break; }
        peakMb = std::max(peakMb, double(use.ru_maxrss) / 1024.0);  // kilobytes on Linux
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directory(dir, ec);
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::filesystem::remove_all(dir, ec);
    state.counters["peak_rss_mb"] = peakMb;
}
BENCHMARK(BM_AutoplayLevels1To10PeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
