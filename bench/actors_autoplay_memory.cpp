// Peak memory (maximum resident set) of `fennrig --headless --autoplay A-B`
// from an empty save directory, measured by running the program built next
// to this benchmark, one case per range. Budgets: 1-10 within 45 MiB, 1-101
// within 57 MiB (60 MB). Counters in MiB.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ProgramRun.hpp"

namespace {

struct Range {
    const char* levels;
    double budgetMib;
};
constexpr Range kRanges[] = {{"1-10", 45}, {"1-101", 57}};

void BM_AutoplayPeakMemory(benchmark::State& state) {
    const Range& range = kRanges[state.range(0)];
    state.SetLabel(std::string("--autoplay ") + range.levels);
    std::error_code ec;
    const std::string bin = benchprog::besideMe().string();
    if (!std::filesystem::exists(bin)) {
        state.SkipWithError(("no program at " + bin).c_str());
        return;
    }
    char dir[] = "/tmp/fennrig-bench-memory-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temp dir");
        return;
    }
    std::string data = std::string(FENNRIG_SOURCE_DIR) + "/assets";
    // A local address that answers nothing: the run reaches no outside host.
    const std::vector<std::string> args = {bin, "--headless", "--autoplay", range.levels,      "--save-dir",
                                           dir, "--data-dir", data,         "--remote-config", "http://127.0.0.1:9/none"};
    double peakMb = 0;
    for (auto _ : state) {
        pid_t pid = benchprog::startQuiet(args);
        if (pid < 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        struct rusage use {};
        wait4(pid, &status, 0, &use);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the autoplay failed");
            break;
        }
        peakMb = std::max(peakMb, double(use.ru_maxrss) / 1024.0);  // kilobytes on Linux
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directory(dir, ec);
    }
    std::filesystem::remove_all(dir, ec);
    state.counters["peak_rss_mib"] = peakMb;
    state.counters["budget_mib"] = range.budgetMib;
}
BENCHMARK(BM_AutoplayPeakMemory)->DenseRange(0, int(std::size(kRanges)) - 1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
