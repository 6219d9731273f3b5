// One project file written by tobrine-cli into 1, 4 and 8 virtual devices at once, each pacing
// its line at 500000 baud as a real link would. The devices run in parallel, so the time for
// several should stay close to the time for one; vs_one is that ratio, against the one-device
// run of the same program run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/file_io.h"
#include "emu_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double gOneDeviceSeconds = 0;

// Runs a program with its output thrown away; its exit status, -1 when it could not run.
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        ::waitpid(pid, &status, 0);
        status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

void WriteToDevicesAtOnce(benchmark::State& state) {
    const auto devices = static_cast<int>(state.range(0));
    const fs::path dir =
        fs::temp_directory_path() / ("tobrine-cli-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);  // only these devices are found
    ::setenv("TOBRINE_RECORDS", (dir / "records.sqlite").c_str(), 1);

    // A 256 KiB SPI flash image as the one project.
    std::vector<std::uint8_t> image(256 * 1024);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7);
    tobrine::common::writeFileAtomically(dir / "image.bin", image);
    std::ofstream(dir / "line.toml") << "[[project]]\ndescription = \"bench\"\nfamily = \"FLASH\"\n"
                                        "interface = \"SPI\"\npart = \"M25P16\"\n"
                                        "data = \"image.bin\"\n";
    if (run({TOBRINE_CLI_PATH, "pack", (dir / "line.toml").string(), "-o",
             (dir / "line.pprj").string(), "--flash", "4M"}) != 0) {
        state.SkipWithError("pack failed");
        return;
    }

    for (auto _ : state) {
        std::vector<std::unique_ptr<tobrine::testing::EmuProcess>> emus;
        std::vector<std::string> args{TOBRINE_CLI_PATH, "write", (dir / "line.pprj").string()};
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
