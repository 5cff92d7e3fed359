// Wall time of `fennrig --headless --frames 1`, start to exit, measured by
// running the program built next to this benchmark. Budget: 60 ms.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string programPath() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "fennrig").string();
}

void BM_StartupOneFrame(benchmark::State& state) {
    const std::string bin = programPath();
    if (!std::filesystem::exists(bin)) { state.SkipWithError(("no program at " + bin).c_str()); return; }
    std::string save = (std::filesystem::temp_directory_path() / "fennrig-bench-startup").string();
    std::string data = std::string(FENNRIG_SOURCE_DIR) + "/assets";
    // A local address that answers nothing: the run reaches no outside host.
    std::vector<std::string> args = {bin, "--headless", "--frames", "1", "--save-dir", save, "--data-dir", data,
                                     "--remote-config", "http://127.0.0.1:9/none", "--ads", "off"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        pid_t pid;
        if (posix_spawn(&pid, bin.c_str(), &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) { state.SkipWithError("the program failed"); break; }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
}
BENCHMARK(BM_StartupOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
