/*
 * Runs a production station. runStation reads the project file once and checks its SHA-256 against
 * the expected one. It then opens the records database and keeps an unnamed private copy of the
 * file. Station::run polls for USB devices every 250 ms until a stop is requested. Each new port
 * and serial number pair gets a Slot whose thread runs one write or verify cycle, appends its
 * record and reports the verdict. reap forgets a slot once its device has left and its thread has
 * ended. The exit status is 128 plus the stop value.
 */
#include "cli/station.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "cli/device_watch.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/json_output.h"
#include "cli/operation_event.h"
#include "cli/operation_reporter.h"
#include "cli/record_keeping.h"
#include "cli/station_cycle.h"
#include "common/file_io.h"
#include "common/format.h"
#include "common/text.h"
#include "common/text_safety.h"
#include "projects/project_file.h"
#include "records/record_store.h"

namespace tobrine::cli {

namespace {

using Clock = std::chrono::steady_clock;

// The project file as checked, kept where nobody else writes: every device gets these bytes
// even if the file is replaced while the station runs. The copy has no name (it is unlinked at
// once and read through this process's descriptor), so nothing is left behind, not even after
// kill -9.
class PrivateCopy {
  public:
    bool make(std::span<const std::uint8_t> bytes, std::string& error) {
        std::string name =
            (std::filesystem::temp_directory_path() / "tobrine-station-XXXXXX").string();
        // mkstemp replaces the XXXXXX in place, which is why the name is a writable string.
        fd_ = ::mkstemp(name.data());
        if (fd_ < 0) {
            error = name + ": " + std::strerror(errno);
            return false;
        }
        ::unlink(name.c_str());
        std::size_t done = 0;
        // The loop carries on after partial writes. A write that returns zero or less ends the
        // copy with an error.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                error =
                    std::string("cannot keep a copy of the project file: ") + std::strerror(errno);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        // Through /proc/self/fd the unnamed copy can still be opened by path. The path is valid
        // only while this object keeps the descriptor open.
        path_ = "/proc/self/fd/" + std::to_string(fd_);
        return true;
    }
    ~PrivateCopy() {
        if (fd_ >= 0) ::close(fd_);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    int fd_ = -1;
    std::filesystem::path path_;
};

// finished is set by the cycle thread and read by the polling loop. gone is only touched by the
// polling loop.
struct Slot {
    std::thread thread;
    std::atomic<bool> finished{false};
    bool gone = false;  // unplugged while its cycle ran: plugged in again, it is a new cycle
};

class Station {
  public:
    Station(const StationOptions& options, records::RecordStore& store,
            const records::ProjectFileChecksums& checksums, std::filesystem::path copy)
        : options_(options), store_(store), checksums_(checksums), copy_(std::move(copy)) {}

    int run();

  private:
    void startCycle(const link::SSerInfo& port, Clock::time_point seen);
    void cycle(const DeviceTarget& device, Clock::time_point seen);
    void report(const DeviceTarget& device, const CycleOutcome& outcome, double toFirstFrame);
    nlohmann::json stationEvent(bool final);
    void printTally();
    void reap(const std::vector<link::SSerInfo>& present);

    const StationOptions& options_;
    records::RecordStore& store_;
    const records::ProjectFileChecksums& checksums_;
    std::filesystem::path copy_;
    // The Slots are held by pointer so each thread's raw pointer stays valid while the map
    // changes. Only the polling thread touches the map.
    std::map<std::string, std::unique_ptr<Slot>> slots_;  // by port and serial number
    std::mutex outputMutex_;
    std::vector<double> toFirstFrame_;
};

std::string keyOf(const std::string& port, const std::string& serial) {
    // The key joins port and serial with a newline. The same serial number on another port is a
    // different slot.
    return port + "\n" + serial;
}

int Station::run() {
    const bool json = options_.device.json;
    if (!json)
        std::fprintf(stderr,
                     "station %s: waiting for devices (Ctrl+C ends after the devices in "
                     "progress, a second Ctrl+C at once)\n",
                     options_.identity.station.c_str());
    if (!json) printTally();
    link::DiscoveryOptions discovery;
    discovery.acceptGenericBridge = options_.acceptGenericBridge;
    DeviceWatch watch(discovery);
    while (stopRequested() == 0) {
        const auto present = watch.present();
        const auto now = Clock::now();
        for (const auto& port : present) {
            if (!port.usbLink) continue;  // the parallel link has no devices to come and go
            // A key already present starts nothing, whether its cycle is running or finished and
            // the device is still plugged in. This gives one cycle per plugging.
            if (!slots_.contains(keyOf(port.devicePath, port.serialNumber))) startCycle(port, now);
        }
        reap(present);
        watch.wait(std::chrono::milliseconds(250));
    }
    if (!json) std::fprintf(stderr, "station: stopping after the devices in progress\n");
    // Every slot's thread is joined, both running ones and finished ones whose device is still
    // present.
    for (auto& [key, slot] : slots_)
        if (slot->thread.joinable()) slot->thread.join();
    if (json)
        options_.device.channel->json(jsonText(stationEvent(true)));
    else
        printTally();
    // The status follows the shell's 128-plus-signal convention for the stop value.
    return 128 + stopRequested();
}

void Station::startCycle(const link::SSerInfo& port, Clock::time_point seen) {
    auto slot = std::make_unique<Slot>();
    Slot* raw = slot.get();
    const DeviceTarget device{port.devicePath, port.serialNumber};
    // The slot is in the map before its thread starts, so the next poll already sees the key.
    slots_[keyOf(port.devicePath, port.serialNumber)] = std::move(slot);
    // The device and the time it was seen are copied into the thread. raw stays valid because reap
    // erases a slot only after its thread has finished and been joined.
    raw->thread = std::thread([this, raw, device, seen] {
        cycle(device, seen);
        raw->finished.store(true);
    });
}

// A device that went away is forgotten once its cycle has ended, so plugging it in again starts
// a new cycle; one that stays is never written twice.
void Station::reap(const std::vector<link::SSerInfo>& present) {
    for (auto it = slots_.begin(); it != slots_.end();) {
        const bool there = std::any_of(present.begin(), present.end(), [&](const auto& p) {
            return keyOf(p.devicePath, p.serialNumber) == it->first;
        });
        // Once set, gone stays set. A device that comes back before its cycle ends is still
        // forgotten after that cycle, and its next poll starts a new cycle.
        if (!there) it->second->gone = true;
        if (it->second->gone && it->second->finished.load()) {
            // finished is the thread's last step, so this join only waits for the thread to
            // return.
            it->second->thread.join();
            it = slots_.erase(it);
        } else {
            ++it;
        }
    }
}

void Station::cycle(const DeviceTarget& device, Clock::time_point seen) {
    RecordContext context;
    context.store = &store_;
    context.identity = options_.identity;
    context.operation = options_.verifyOnly ? "verify" : "write";
    context.stationCycle = true;
    context.file = options_.projectFile;
    context.fileDigest = checksums_.file;
    context.checksums = checksums_;

    CycleRequest request{device, copy_, options_.verifyOnly, options_.device};
    const std::string started = records::utcNow();
    // This is the time from the poll that saw the device to the start of its cycle on this thread.
    const double toStart = std::chrono::duration<double>(Clock::now() - seen).count();
    const CycleOutcome outcome = runStationCycle(request);
    records::OperationRecord record = recordOf(context, device, started, outcome.facts);
    // The cycle's verdict replaces facts.ok in the record.
    record.ok = outcome.ok;
    // The record is appended before the report, so the tally printed after this device already
    // counts it.
    appendRecord(store_, record);
    report(device, outcome, toStart);
}

void Station::report(const DeviceTarget& device, const CycleOutcome& outcome, double toFirstFrame) {
    // The lock keeps reports from several cycle threads from interleaving and guards
    // toFirstFrame_.
    std::lock_guard lock(outputMutex_);
    toFirstFrame_.push_back(toFirstFrame);
    if (options_.device.json) {
        nlohmann::json event = stationEvent(false);
        event["port"] = device.port;
        event["serial_number"] = textOrNull(device.serialNumber);
        event["verdict"] = outcome.ok ? "PASS" : "FAIL";
        event["text"] = textOrNull(outcome.text);
        event["seconds"] = outcome.facts.seconds;
        event["seconds_to_first_frame"] = toFirstFrame;
        options_.device.channel->json(jsonText(std::move(event)));
        return;
    }
    const std::string serial = device.serialNumber.empty() ? "-" : device.serialNumber;
    // A passing device is framed by '=' rules and a failing one by '#' rules, 64 characters each.
    const std::string rule(64, outcome.ok ? '=' : '#');
    std::string line = common::format(
        "  %s   %s   serial %s   %.1f s", outcome.ok ? "PASS" : "FAIL", device.port.c_str(),
        common::escapeControls(serial).c_str(), outcome.facts.seconds);
    if (!outcome.ok && !outcome.text.empty()) line += "\n  " + common::escapeControls(outcome.text);
    options_.device.channel->text(rule + "\n" + line + "\n" + rule);
    printTally();
}

// A station event: the device's verdict (null in the final one) and the tally after it.
nlohmann::json Station::stationEvent(bool final) {
    // The tally is read from the database for this station's name, so it counts earlier runs too.
    // The first-frame mean and the device count cover only this run.
    const records::Tally t = store_.stationTally(options_.identity.station);
    double meanFirst = 0;
    for (const double s : toFirstFrame_) meanFirst += s;
    if (!toFirstFrame_.empty()) meanFirst /= static_cast<double>(toFirstFrame_.size());
    // Every per-device field is null here. report fills them in for a device's event.
    return {{"schema", kEventSchemaVersion},
            {"type", "station"},
            {"operation", options_.verifyOnly ? "verify" : "write"},
            {"port", nullptr},
            {"serial_number", nullptr},
            {"project", nullptr},
            {"projects", nullptr},
            {"phase", nullptr},
            {"final", final},
            {"verdict", nullptr},
            {"text", nullptr},
            {"seconds", nullptr},
            {"seconds_to_first_frame", nullptr},
            {"station", options_.identity.station},
            {"passed", t.passed},
            {"failed", t.failed},
            {"yield_percent", t.yieldPercent},
            {"mean_seconds", t.meanSeconds},
            {"p95_seconds", t.p95Seconds},
            {"devices_this_run", toFirstFrame_.size()},
            {"mean_seconds_to_first_frame", meanFirst}};
}

void Station::printTally() {
    const records::Tally t = store_.stationTally(options_.identity.station);
    options_.device.channel->text(
        common::format("tally: %lld passed, %lld failed, yield %.1f %%, mean %.2f s, p95 %.2f s",
                       static_cast<long long>(t.passed), static_cast<long long>(t.failed),
                       t.yieldPercent, t.meanSeconds, t.p95Seconds));
}

}  // namespace

int runStation(const StationOptions& options) {
    // The file is read once; its checksums, the check against the expected one and every
    // device's bytes all come from that reading.
    projects::ProjectList list;
    common::LastMessageSink sink;
    // One reading gives both the bytes and the parsed list. The checksums, the expected-digest
    // check and the private copy all use these same bytes.
    const auto bytes = projects::openProjectFileBytes(options.projectFile, list, sink);
    if (!bytes) {
        std::fprintf(stderr, "error: %s: %s\n", options.projectFile.c_str(),
                     sink.last("not a project file").c_str());
        return kExitFailed;
    }
    if (list.empty()) {
        std::fprintf(stderr, "error: %s holds no project\n", options.projectFile.c_str());
        return kExitFailed;
    }
    const auto checksums = records::projectFileChecksums(*bytes, list.records());
    // An empty option skips the check. The expected text is lowered before it is compared.
    if (!options.expectSha256.empty() &&
        common::asciiLowered(options.expectSha256) != checksums.file.sha256) {
        std::fprintf(stderr,
                     "error: %s is not the expected project file: its SHA-256 is %s, the "
                     "station expects %s; nothing was written\n",
                     options.projectFile.c_str(), checksums.file.sha256.c_str(),
                     options.expectSha256.c_str());
        return kExitFailed;
    }
    // The database is opened and the copy made only after the file has passed its checks, so a
    // wrong file stops the station before any device is handled.
    const auto store = openRecordsOrSay(options.database);
    if (!store) return kExitFailed;
    PrivateCopy copy;
    std::string error;
    if (!copy.make(*bytes, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return kExitFailed;
    }
    if (!options.device.json)
        std::fprintf(stderr, "%s%s", options.projectFile.c_str(),
                     ("\n" + records::checksumText(checksums)).c_str());
    // The stop handling is set up before any cycle starts, so Ctrl+C lets the cycles in progress
    // finish.
    useGracefulStop();
    // copy outlives station.run(), which joins every cycle thread before it returns, so the copy's
    // path stays valid for every cycle.
    Station station(options, *store, checksums, copy.path());
    return station.run();
}

}  // namespace tobrine::cli
