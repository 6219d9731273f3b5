// How long the main window's event loop stalls while an Update runs: the real window on the
// dialog logic writes a 1 MB project into tobrine-emu paced as a 500000 baud link, while a 1 ms
// timer on the GUI thread records the gaps between its ticks. The reference is the same timer
// with the window connected and idle, measured in the same run.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/file_io.h"
#include "emu_process.h"
#include "window_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace tobrine::app::qt;
using tobrine::app::qt::testing::Answer;

// The gaps between the ticks of a 1 ms timer while `work` runs, in milliseconds.
class StallMeter {
  public:
    // A precise 1 ms timer on the thread that builds the meter; Qt delivers its ticks through that
    // thread's event loop, so any time the loop is blocked shows up as a gap longer than 1 ms.
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    // Clears earlier gaps and restarts the clock with last_ at zero, so the first gap runs from
    // start() to the first tick.
    void start() {
        gaps_.clear();
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void stop() { timer_.stop(); }
    // 0 when no tick arrived.
    double longest() const {
        return gaps_.empty() ? 0 : *std::max_element(gaps_.begin(), gaps_.end());
    }
    // Index p × (n − 1), truncated: with 1000 gaps, p = 0.99 picks index 989. Returns 0 when
    // empty. It sorts a copy, so gaps_ keeps tick order.
    double percentile(double p) const {
        if (gaps_.empty()) return 0;
        std::vector<double> sorted = gaps_;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(p * double(sorted.size() - 1))];
    }

  private:
    // Nanoseconds become milliseconds, e.g. 1 250 000 ns gives 1.25 ms.
    void tick() {
        const qint64 now = clock_.nsecsElapsed();
        gaps_.push_back(double(now - last_) / 1e6);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    std::vector<double> gaps_;
};

// The destructor body closes the window, stops the emulator and removes dir before the members are
// destroyed; it also runs when open() gives up part way.
struct Session {
    fs::path dir;
    tobrine::testing::EmuProcess emu;
    testing::WindowHarness ui;
    testing::ModalAnswerer answers;

    bool open(benchmark::State& state) {
        // One folder per process id holds the settings, the records, the flash state and the
        // image.
        dir = fs::temp_directory_path() / ("tobrine_stall_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ::setenv("TOBRINE_SETTINGS", (dir / "settings.conf").c_str(), 1);
        ::setenv("TOBRINE_RECORDS", (dir / "records.sqlite").c_str(), 1);
        std::string error;
        // The emulator keeps its flash in flash.bin inside that folder and paces its line at
        // 500000 baud.
        if (!emu.start(TOBRINE_EMU_PATH,
                       {"--flash", "4M", "--baud", "500000", "--erase-ms", "1", "--state",
                        (dir / "flash.bin").string()},
                       error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        if (!ui.open() || !ui.choosePort(emu.ptyPath())) {
            state.SkipWithError("the emulator is not in the port list");
            return false;
        }
        // Queued before the click, so the answer is ready if the connect raises a modal question.
        answers.expect(Answer::no());
        ui.click(Control::ConnectButton);
        // A 1 MB image for a built-in SPI flash part.
        std::vector<std::uint8_t> image(1 << 20);
        // Each byte is i·7 plus the index of its 512-byte block. For example, i = 512 gives 3585,
        // stored as 1, so neighbouring blocks differ.
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = std::uint8_t(i * 7 + (i >> 9));
        tobrine::common::writeFileAtomically(dir / "image.bin", image);
        ui.selectTarget(tobrine::targets::Family::FlashEeprom, tobrine::targets::Device::Spi);
        ui.choosePaneText(ControlId::Device, QStringLiteral("M25P16"));
        ui.typePane(ControlId::DataFile, (dir / "image.bin").string());
        ui.click(Control::Add);
        // An enabled Update button is taken as the sign that Add accepted the project.
        if (!ui.button(Control::Update)->isEnabled()) {
            state.SkipWithError("the 1 MB project was not added");
            return false;
        }
        return true;
    }
    ~Session() {
        ui.close();
        emu.stop();
        fs::remove_all(dir);
    }
};

// Both counters come from the last iteration's gaps, since start() clears them.
void report(benchmark::State& state, const StallMeter& meter) {
    state.counters["longest_stall_ms"] = meter.longest();
    state.counters["p99_gap_ms"] = meter.percentile(0.99);
}

// The meter covers the same kind of window as the update run, with no operation asked of the
// window.
void IdleWindow(benchmark::State& state) {
    Session session;
    if (!session.open(state)) return;
    StallMeter meter;
    for (auto _ : state) {
        meter.start();
        testing::waitUntil([] { return false; }, 3000);
        meter.stop();
    }
    report(state, meter);
}

void UpdateOneMegabyte(benchmark::State& state) {
    Session session;
    if (!session.open(state)) return;
    StallMeter meter;
    for (auto _ : state) {
        meter.start();
        QApplication::processEvents();
        const bool ended = session.ui.runOperation(Control::Update);
        meter.stop();
        // An unfinished operation, or any status other than this exact text, ends the benchmark
        // without counters.
        if (!ended || session.ui.status() != "Programming succeeded") {
            state.SkipWithError(("Update failed: " + session.ui.status().toStdString()).c_str());
            return;
        }
    }
    report(state, meter);
}

// Real time is used because the meter measures wall-clock gaps of an event loop while the work
// runs partly in another process. The idle run is registered first.
BENCHMARK(IdleWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(UpdateOneMegabyte)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const auto runtime = testing::useOwnRuntimeDir("stall_bench");
    // QApplication removes its own options from argc/argv before benchmark::Initialize reads the
    // rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removed only after every benchmark has finished.
    fs::remove_all(runtime);
    return 0;
}
