#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "common/message_sink.h"
#include "common/result_codes.h"
#include "common/strings.h"
#include "link/device_link.h"
#include "link/firmware_update.h"
#include "link/worker_events.h"
#include "projects/project_list.h"

// The workers of the device links: one thread that runs the long device operations (Erase
// all, Update, Verify, Get Data, firmware update) as state machines, one small step per turn.
// The USB and the parallel-port worker share this skeleton and its owner interface.
//
// Thread-safety rules:
// - The owner (dialog or CLI) calls launch, start, stop, state, idle, done and waitUntilIdle
//   from one thread. The control block fields are atomics; start() only takes effect while the
//   worker is idle, and the idle hand-over goes through a mutex, so everything the worker wrote
//   (the project list during Get Data, the device link) is visible to the owner once it sees the
//   idle state, and the other way round for start(). The end events go out just before the
//   worker turns idle; start() and idle() wait out that moment, so an owner that saw the end
//   event finds the worker idle.
// - While an operation runs the owner must not use the device link, the transport or the
//   project list. Between operations it may (open, device information, close, list edits).
// - WorkerEvents and the MessageSink are called on the worker thread (see worker_events.h).
//   They must not wait for the owner's thread, which may be waiting in start().
// - stop() abandons a running operation at the end of its current step (a long wait inside the
//   step is cut short when the transport honours the cancel flag), ends and joins the thread.
//   It never closes the port: the owner closes it after stop() returns.
namespace tobrine::link {

enum class ThreadState : std::uint8_t {
    Running = 2,
    StartRequested = 3,
    Finished = 4,
    Idle = 5,
    ExitRequested = 6,
};

// The block the owner and the worker share.
struct ControlBlock {
    std::atomic<std::uint8_t> threadState{static_cast<std::uint8_t>(ThreadState::Idle)};
    std::atomic<std::int32_t> operation{0};
    std::atomic<std::int32_t> done{0};
};

struct WorkerSettings {
    int verbose = 0;  // the "Verbose" setting: 1 or 2 add message boxes
    // How the firmware update waits its five seconds for the restart; tests pass a fake.
    // Defaults to a sleep that a stop request cuts short.
    std::function<void(std::chrono::milliseconds)> sleep;
    // Turns the firmware file's HEX text into boot-loader records for a board variant.
    BootRecordSource bootRecords = microchipBootRecords;
};

// What the flash operations need of a link. The USB link sends frames; the parallel link
// drives the flash's SPI lines.
class WorkerFlash {
  public:
    virtual ~WorkerFlash() = default;
    // The bytes one read, program or compare step handles.
    virtual std::uint32_t chunkSize() const = 0;
    virtual const std::vector<Sector>& sectors() const = 0;
    virtual result::Code read(std::uint32_t address, std::span<std::uint8_t> data) = 0;
    virtual result::Code program(std::uint32_t address, std::span<const std::uint8_t> data) = 0;
    // Erases the sector that starts at address and waits for it.
    virtual result::Code eraseSector(std::uint32_t address) = 0;
    virtual result::Code eraseAll() = 0;
};

// The status line a failure leaves; the text takes the result code when withCode is set.
struct FailureStatus {
    common::StringId id;
    bool withCode;
};

// How a link's worker reports failures.
struct WorkerTexts {
    FailureStatus update;        // any failure of Update
    FailureStatus eraseCommand;  // Erase all: the erase itself
    FailureStatus eraseVerify;   // Erase all: the check that every byte reads 0xFF
    // The Verbose = 1 texts of a failed read or program also name the bytes asked for
    // ("off:..,len:..,total:..", with the bytes done as len).
    bool transferTotals;
};

// The worker skeleton both links share: the thread, its loop, the owner interface and the
// flash operations (Erase all, Update, Verify, Get Data) as state machines over WorkerFlash. A
// link's worker adds its firmware update and, if it needs one, a check before each operation.
class DeviceWorker {
  public:
    virtual ~DeviceWorker();
    DeviceWorker(const DeviceWorker&) = delete;
    DeviceWorker& operator=(const DeviceWorker&) = delete;

    // Starts the thread, idle. False (with "Failed to allocate temp memory!") when its buffer
    // can't be had.
    bool launch();
    // Begins an operation; false when the worker is not idle (or not launched).
    bool start(Operation operation);
    // Operation::FirmwareUpdate with the firmware file whose header was checked
    // (checkFirmwareFile).
    bool startFirmwareUpdate(const FirmwareJob& job);
    // Ends the thread; a running operation is abandoned after its current step. Idempotent.
    void stop();

    ThreadState state() const { return static_cast<ThreadState>(control_.threadState.load()); }
    bool done() const { return control_.done.load() != 0; }
    // Whether the worker is idle; a finished operation counts once its end events are out.
    bool idle();
    bool running() const { return thread_.joinable(); }
    // Waits until the worker is idle again; false on time-out.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

    // Set by stop(); a link that takes a cancel flag cuts its waits short on it.
    const std::atomic<bool>& cancelFlag() const { return cancel_; }

  protected:
    enum class StepResult { Continue, Completed, Failed };

    // bufferSize: the chunk buffer's size, allocated by launch(). A derived worker calls stop()
    // in its own destructor, before its part is gone.
    DeviceWorker(WorkerFlash& flash, WorkerTexts texts, std::size_t bufferSize,
                 DeviceInfo& deviceInfo, projects::ProjectList& projects, common::MessageSink& sink,
                 WorkerEvents& events, WorkerSettings settings);

    // Runs once before the first step of each operation; anything but Continue ends it.
    virtual StepResult prepare() { return StepResult::Continue; }
    // Each link's worker walks its own firmware-update steps: set back to the first whenever an
    // operation begins, then one per call.
    virtual void restartFirmwareUpdate() = 0;
    virtual StepResult stepFirmwareUpdate() = 0;

    void status(common::StringId id);
    void statusNumber(common::StringId id, int number);
    // Also keeps the code as the operation's failure.
    void statusCode(common::StringId id, result::Code code);
    void setTotal(std::uint32_t total);
    void advance(std::uint32_t count);
    // The transfer figures: a new phase of the current project (each sends a TransferProgress),
    // bytes moved (sent when a tenth of a percent, or without a total 64 KByte, has passed).
    void transferPhase(TransferPhase phase);
    // For a transfer whose size is known only once it has started (the firmware's records).
    void transferTotal(std::uint64_t total);
    void transferred(std::uint32_t count);
    void verbose(int level, const std::string& text);
    void waitMs(std::chrono::milliseconds ms);

    DeviceInfo& deviceInfo_;
    common::MessageSink& sink_;
    WorkerEvents& events_;
    WorkerSettings settings_;
    std::atomic<bool> cancel_{false};

    // Worker-only state, touched by the worker thread while it runs an operation and by the
    // owner only through start() while the worker is idle.
    FirmwareJob firmwareJob_;
    Operation operation_ = Operation::EraseAll;
    result::Code failure_ = result::kSuccess;

  private:
    // Each flash operation's steps, in the order they run.
    enum class EraseAllStep : std::uint8_t { Start, Erase, PrepareCheck, Check };
    enum class UpdateStep : std::uint8_t {
        Start,
        NextProject,
        Erase,
        Erased,
        Program,
        Programmed,
        Verify,
    };
    enum class VerifyStep : std::uint8_t { Start, NextProject, Compare };
    enum class GetDataStep : std::uint8_t { Start, Header, Image };
    // Where each flash operation stands; all back at Start when an operation begins.
    struct StepCursors {
        EraseAllStep eraseAll = EraseAllStep::Start;
        UpdateStep update = UpdateStep::Start;
        VerifyStep verify = VerifyStep::Start;
        GetDataStep getData = GetDataStep::Start;
    };

    void run();
    void beginOperation();
    StepResult step();
    StepResult stepEraseAll();
    StepResult stepUpdate();
    StepResult stepVerify();
    StepResult stepGetData();
    // Why a project header read back cannot stand where it does; empty when it can.
    std::string placementProblem(const projects::AcceptResult& accepted) const;

    result::Code eraseArea(std::uint32_t first, std::uint32_t last);
    result::Code readChunk(std::uint32_t length);
    result::Code compareChunk();
    // One compare turn of Update's read-back and of Verify; moves cursor to nextProject once
    // the project's last chunk matched.
    template <typename Step>
    StepResult compareStep(FailureStatus failed, Step& cursor, Step nextProject);
    void fail(FailureStatus failed, result::Code code);
    std::string transferText(const char* what, std::uint32_t address, std::uint32_t length) const;
    OperationOutcome outcome() const;
    // Update, Verify and Get Data go project by project.
    bool perProjectOperation() const;
    // The whole operation's bytes, set up when it begins.
    void beginTransfer();
    void reportTransfer(bool always);
    // With the mutex held: waits out the end of a finished operation; true when idle.
    bool idleLocked(std::unique_lock<std::mutex>& lock);
    void requestLocked(Operation operation);

    WorkerFlash& flash_;
    WorkerTexts texts_;
    std::size_t bufferSize_;
    projects::ProjectList& projects_;

    ControlBlock control_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;

    StepCursors steps_;
    bool prepared_ = false;
    int counter_ = 0;
    std::size_t current_ = 0;  // index into the project list
    std::uint32_t chunk_ = 0;
    std::uint32_t base_ = 0;
    std::uint32_t offset_ = 0;
    std::uint32_t length_ = 0;
    std::span<const std::uint8_t> source_;
    std::vector<std::uint8_t> data_;   // the chunk buffer
    std::vector<std::uint8_t> image_;  // Get Data: the project image being read
    int retry_ = 0;
    // Whether Get Data stopped on a header not in use.
    bool unusedHeader_ = false;
    bool moreFollow_ = false;  // Get Data: the project being read is not the area's last
    // Get Data: where the sectors of the projects read so far end; a later header must not
    // start before.
    std::uint64_t allocatedUpTo_ = 0;
    std::uint32_t progressTotal_ = 0;
    std::uint32_t progressDone_ = 0;
    int position_ = -1;
    TransferProgress transfer_;
    int transferPermille_ = -1;
    // The compare's last mismatch; sent when the compare gives up.
    CompareDifference difference_;
};

// The worker of the USB serial link.
class CKtvUsbThread final : public DeviceWorker, private WorkerFlash {
  public:
    static constexpr std::uint32_t kChunkSize = 1024;

    CKtvUsbThread(DeviceLink& link, DeviceInfo& deviceInfo, projects::ProjectList& projects,
                  common::MessageSink& sink, WorkerEvents& events, WorkerSettings settings = {});
    ~CKtvUsbThread() override;

  private:
    // WorkerFlash over the frame commands.
    std::uint32_t chunkSize() const override { return kChunkSize; }
    const std::vector<Sector>& sectors() const override { return link_.sectors(); }
    result::Code read(std::uint32_t address, std::span<std::uint8_t> data) override {
        return link_.read(address, data);
    }
    result::Code program(std::uint32_t address, std::span<const std::uint8_t> data) override {
        return link_.program(address, data);
    }
    result::Code eraseSector(std::uint32_t address) override { return link_.eraseSector(address); }
    result::Code eraseAll() override { return link_.eraseAll(); }

    enum class FirmwareStep : std::uint8_t { Announce, Transfer, SetVersion };

    void restartFirmwareUpdate() override { firmwareStep_ = FirmwareStep::Announce; }
    StepResult stepFirmwareUpdate() override;
    result::Code firmwareTransfer();

    DeviceLink& link_;
    FirmwareStep firmwareStep_ = FirmwareStep::Announce;
};

}  // namespace tobrine::link
