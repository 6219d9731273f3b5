// A running station against paced virtual devices (500000 baud, as a real link): the time from
// a device appearing (its announce file written) to the station's first event for it (the
// connection starting: the port is opened and the first frame sent), and the cycle time, from
// the devices appearing to the last verdict, of 8 devices at once against one, in one run.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "bench_line.h"
#include "emu_process.h"

namespace {

namespace fs = std::filesystem;
using tobrine::bench::spawn;
using SystemClock = std::chrono::system_clock;

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
        ++n;
    return n;
}

// When the device announced itself: its announce file's modification time.
SystemClock::time_point appeared(const fs::path& runtime, pid_t emu) {
    struct stat info {};
    const fs::path file = runtime / "tobrine" / ("emu-" + std::to_string(emu) + ".txt");
    if (::stat(file.c_str(), &info) != 0) return SystemClock::now();
    return SystemClock::time_point(std::chrono::duration_cast<SystemClock::duration>(
        std::chrono::seconds(info.st_mtim.tv_sec) +
        std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

struct Batch {
    double cycleSeconds = 0;     // from the first device appearing to the last verdict
    double worstFirstFrame = 0;  // the longest time from appearing to the first event
    double sumFirstFrame = 0;
};

// Starts `devices` paced devices at once and waits for the station's verdicts on them.
bool runBatch(int devices, int& serial, const fs::path& dir, const fs::path& out,
              std::vector<std::unique_ptr<tobrine::testing::EmuProcess>>& emus, Batch& batch) {
    const std::size_t before = count(slurp(out), "\"verdict\":\"PASS\"");
    std::vector<std::pair<std::string, SystemClock::time_point>> started;
    for (int i = 0; i < devices; ++i) {
        emus.push_back(std::make_unique<tobrine::testing::EmuProcess>());
        std::string error;
        if (!emus.back()->start(TOBRINE_EMU_PATH,
                                {"--flash", "4M", "--baud", "500000", "--serial",
                                 "BENCH" + std::to_string(serial++)},
                                error))
            return false;
        started.emplace_back(emus.back()->ptyPath(), appeared(dir, emus.back()->pid()));
    }
    std::vector<bool> seen(started.size(), false);
    const auto deadline = SystemClock::now() + std::chrono::minutes(5);
    while (SystemClock::now() < deadline) {
        const std::string text = slurp(out);
        const auto now = SystemClock::now();
        for (std::size_t i = 0; i < started.size(); ++i) {
            if (seen[i] || text.find("\"port\":\"" + started[i].first + "\"") == std::string::npos)
                continue;
            seen[i] = true;
            const double s = std::chrono::duration<double>(now - started[i].second).count();
            batch.worstFirstFrame = std::max(batch.worstFirstFrame, s);
            batch.sumFirstFrame += s;
        }
        if (count(text, "\"verdict\":\"PASS\"") >= before + static_cast<std::size_t>(devices)) {
            batch.cycleSeconds =
                std::chrono::duration<double>(now - started.front().second).count();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void StationCycles(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("tobrine-station-bench-" + std::to_string(::getpid()));
    const fs::path project = tobrine::bench::prepareLine(dir);
    if (project.empty()) {
        state.SkipWithError("pack failed");
        return;
    }
    for (auto _ : state) {
        const fs::path out = dir / "station.out";
        const pid_t station = spawn({TOBRINE_CLI_PATH, "station", project.string(), "--json"}, out);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the station is waiting
        std::vector<std::unique_ptr<tobrine::testing::EmuProcess>> emus;
        int serial = 0;
        Batch one, eight;
        const bool ok =
            runBatch(1, serial, dir, out, emus, one) && runBatch(8, serial, dir, out, emus, eight);
        ::kill(station, SIGINT);
        ::waitpid(station, nullptr, 0);
        if (!ok) {
            state.SkipWithError("the station did not pass every device");
            return;
        }
        state.SetIterationTime(one.cycleSeconds + eight.cycleSeconds);
        state.counters["first_frame_mean_s"] = (one.sumFirstFrame + eight.sumFirstFrame) / 9;
        state.counters["first_frame_max_s"] = std::max(one.worstFirstFrame, eight.worstFirstFrame);
        state.counters["one_device_s"] = one.cycleSeconds;
        state.counters["eight_devices_s"] = eight.cycleSeconds;
        state.counters["vs_one"] = eight.cycleSeconds / one.cycleSeconds;
    }
    fs::remove_all(dir);
}

BENCHMARK(StationCycles)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
