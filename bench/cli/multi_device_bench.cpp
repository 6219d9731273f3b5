// One project file written by tobrine-cli into 1, 4 and 8 virtual devices at once, each pacing
// its line at 500000 baud as a real link would. The devices run in parallel, so the time for
// several should stay close to the time for one; vs_one is that ratio, against the one-device
// run of the same program run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench_line.h"
#include "emu_process.h"

namespace {

namespace fs = std::filesystem;
using tobrine::bench::run;
using Clock = std::chrono::steady_clock;

double gOneDeviceSeconds = 0;

void WriteToDevicesAtOnce(benchmark::State& state) {
    const auto devices = static_cast<int>(state.range(0));
    const fs::path dir =
        fs::temp_directory_path() / ("tobrine-cli-bench-" + std::to_string(::getpid()));
    const fs::path project = tobrine::bench::prepareLine(dir);
    if (project.empty()) {
        state.SkipWithError("pack failed");
        return;
    }

    for (auto _ : state) {
        std::vector<std::unique_ptr<tobrine::testing::EmuProcess>> emus;
        std::vector<std::string> args{TOBRINE_CLI_PATH, "write", project.string()};
        for (int i = 0; i < devices; ++i) {
            emus.push_back(std::make_unique<tobrine::testing::EmuProcess>());
            std::string error;
            if (!emus.back()->start(
                    TOBRINE_EMU_PATH,
                    {"--flash", "4M", "--baud", "500000", "--serial", "BENCH" + std::to_string(i)},
                    error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            args.insert(args.end(), {"--port", emus.back()->ptyPath()});
        }
        const auto t0 = Clock::now();
        const int status = run(args);
        const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
        if (status != 0) {
            state.SkipWithError("write failed");
            return;
        }
        state.SetIterationTime(elapsed);
        if (devices == 1) gOneDeviceSeconds = elapsed;
        state.counters["elapsed_s"] = elapsed;
        if (gOneDeviceSeconds > 0) state.counters["vs_one"] = elapsed / gOneDeviceSeconds;
    }
    fs::remove_all(dir);
}

// The one-device run comes first: it is the reference of the others.
BENCHMARK(WriteToDevicesAtOnce)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
