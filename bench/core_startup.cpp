// Wall time of `fennrig --headless --frames 1`, start to exit, measured by
// running the program built next to this benchmark. Budget: 60 ms.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ProgramRun.hpp"

namespace {

// Times the whole life of the child process, from just before the spawn until it has been reaped,
// so process creation and shutdown count as well as the one frame.
void BM_StartupOneFrame(benchmark::State& state) {
    const std::string bin = benchprog::besideMe().string();
    if (!std::filesystem::exists(bin)) {
        state.SkipWithError(("no program at " + bin).c_str());
        return;
    }
    // All iterations share this folder; it is removed only after the last one, so later runs can
    // find what earlier ones saved.
    std::string save = (std::filesystem::temp_directory_path() / "fennrig-bench-startup").string();
    std::string data = std::string(FENNRIG_SOURCE_DIR) + "/assets";
    // A local address that answers nothing: the run reaches no outside host.
    const std::vector<std::string> args = {bin,
                                           "--headless",
                                           "--frames",
                                           "1",
                                           "--save-dir",
                                           save,
                                           "--data-dir",
                                           data,
                                           "--remote-config",
                                           "http://127.0.0.1:9/none",
                                           "--ads",
                                           "off"};
    // SDL's dummy drivers need no display or sound device. startQuiet puts these entries ahead of
    // the inherited environment.
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        pid_t pid = benchprog::startQuiet(args, env);
        if (pid < 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Taken as soon as the wait returns, before the status is examined.
        auto end = std::chrono::steady_clock::now();
        // Death by a signal counts as failure just like a nonzero exit code, and a failed run
        // records no time.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        // UseManualTime below makes this value, in seconds, the reported one.
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    std::error_code ec;
    // Also reached after a failed run; the error code keeps a removal problem from throwing.
    std::filesystem::remove_all(save, ec);
}
BENCHMARK(BM_StartupOneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
