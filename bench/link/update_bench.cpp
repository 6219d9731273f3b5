// Update (erase, program, verify) of a whole project area against tobrine-emu pacing its line
// at 500000 baud. Reports the elapsed time against the wire-time bound of the bytes that
// crossed the line in the same run, and the CPU the benchmark process (the waiting worker and
// the idle owner) used meanwhile.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "common/message_sink.h"
#include "emu_process.h"
#include "link/device_link.h"
#include "link/serial_port.h"
#include "link/worker.h"

namespace {

using namespace tobrine;
using Clock = std::chrono::steady_clock;

// One rate shared by the emulator, the port and the wire bound below.
constexpr unsigned kBaud = 500000;

// Counts the bytes in both directions on their way through.
class CountingTransport final : public link::Transport {
  public:
    // Holds a reference, so the inner transport must outlive this wrapper.
    explicit CountingTransport(link::Transport& inner) : inner_(inner) {}
    // Counts the bytes handed over even when the inner write fails.
    bool write(std::span<const std::uint8_t> bytes) override {
        written += bytes.size();
        return inner_.write(bytes);
    }
    std::size_t queued() override { return inner_.queued(); }
    // Counts only the bytes the inner read actually returned.
    std::size_t readAvailable(std::span<std::uint8_t> buffer) override {
        const std::size_t n = inner_.readAvailable(buffer);
        read += n;
        return n;
    }
    // Waiting, queue queries and purges pass through uncounted.
    bool waitForInput(std::size_t count, std::chrono::milliseconds timeout) override {
        return inner_.waitForInput(count, timeout);
    }
    void purge() override { inner_.purge(); }

    std::uint64_t written = 0;
    std::uint64_t read = 0;

  private:
    link::Transport& inner_;
};

// User plus system time of the whole process, every thread included, in seconds.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void UpdateProjectArea(benchmark::State& state) {
    // The argument is in KiB: 4096 gives 4 194 304 bytes.
    const auto areaBytes = static_cast<std::uint32_t>(state.range(0)) * 1024;
    for (auto _ : state) {
        tobrine::testing::EmuProcess emu;
        std::string error;
        if (!emu.start(TOBRINE_EMU_PATH, {"--flash", "4M", "--baud", std::to_string(kBaud)},
                       error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        link::SerialPort port;
        if (port.open(emu.ptyPath(), kBaud) != result::kSuccess) {
            state.SkipWithError("cannot open the pty");
            return;
        }
        CountingTransport counting(port);
        link::DeviceLink device(counting);
        link::DeviceInfo info;
        device.getDeviceInfo(info);

        projects::ProjectList list;
        // The device's reply supplies the firmware version, flash size and sector mask that set
        // the list's geometry.
        list.setGeometry({info.firmwareVersion, info.flashSizeMinusOne, info.sectorMask});
        projects::ProjectRecord record;
        record.number = 1;
        record.codes = {targets::Family::Xilinx, targets::Device::Jtag};
        // The data image is the area less 297 bytes (256 + 40 + 1). For 256 KiB that is 262 144 −
        // 297 = 261 847 bytes.
        std::vector<std::uint8_t> data(areaBytes - 256 - 40 - 1);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31);
        record.assignImages(std::move(data), std::vector<std::uint8_t>(40, 0x5A));
        list.append(std::move(record));
        common::SilentSink sink;
        // Laid out only after the geometry is set and the record appended.
        list.layOut(sink);

        link::EventQueue events;
        link::CKtvUsbThread worker(device, info, list, sink, events);
        worker.launch();
        // Zeroed here, so the device-info exchange and anything before this point is left out of
        // the wire count.
        counting.written = counting.read = 0;

        const double cpu0 = cpuSeconds();
        const auto t0 = Clock::now();
        worker.start(link::Operation::Update);
        // Waits at most an hour; done() then decides between the success path and the error path.
        worker.waitUntilIdle(std::chrono::hours(1));
        const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = cpuSeconds() - cpu0;
        if (!worker.done()) {
            // The text of the last queued StatusEvent becomes the error, or this default when
            // there is none.
            std::string last = "the update failed";
            for (const auto& e : events.take())
                if (const auto* s = std::get_if<link::StatusEvent>(&e)) last = s->text;
            state.SkipWithError(last.c_str());
            return;
        }

        // Ten bit times per byte: 1 000 000 bytes at 500000 baud give a 20 s bound.
        const double bound = double(counting.written + counting.read) * 10.0 / kBaud;
        state.SetIterationTime(elapsed);
        state.counters["elapsed_s"] = elapsed;
        state.counters["wire_bound_s"] = bound;
        // An elapsed 22 s against a 20 s bound gives 10 %.
        state.counters["over_bound_pct"] = (elapsed / bound - 1.0) * 100.0;
        // Can exceed 100 when several threads of the process run at once.
        state.counters["cpu_pct"] = cpu / elapsed * 100.0;
        state.counters["wire_bytes"] = double(counting.written + counting.read);
    }
}

// The 4 MB area of the target figures; 256 KB for a quick look.
BENCHMARK(UpdateProjectArea)
    ->Arg(4096)
    ->Arg(256)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
