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

// The worker of the USB serial link: one thread that runs the long device operations (Erase
// all, Update, Verify, Get Data, firmware update) as state machines, one small step per turn.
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

class CKtvUsbThread {
  public:
    static constexpr std::uint32_t kChunkSize = 1024;

    CKtvUsbThread(DeviceLink& link, DeviceInfo& deviceInfo, projects::ProjectList& projects,
                  common::MessageSink& sink, WorkerEvents& events, WorkerSettings settings = {});
    ~CKtvUsbThread();
    CKtvUsbThread(const CKtvUsbThread&) = delete;
    CKtvUsbThread& operator=(const CKtvUsbThread&) = delete;

    // Starts the thread, idle. False (with "Failed to allocate temp memory!") when its buffer
    // can't be had.
    bool launch();
    // Begins an operation; false when the worker is not idle (or not launched).
    bool start(Operation operation);
    // Operation 5 with the firmware file whose header was checked (checkFirmwareFile).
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

    // Set by stop(); a transport that takes a cancel flag cuts its waits short on it.
    const std::atomic<bool>& cancelFlag() const { return cancel_; }

  private:
    enum class StepResult { Continue, Completed, Failed };

    void run();
    void beginOperation();
    StepResult step();
    StepResult stepEraseAll();
    StepResult stepUpdate();
    StepResult stepVerify();
    StepResult stepGetData();
    StepResult stepFirmwareUpdate();
    result::Code firmwareTransfer();

    result::Code eraseArea(std::uint32_t first, std::uint32_t last);
    result::Code readChunk(std::uint32_t length);
    result::Code compareChunk();
    StepResult compareStep(common::StringId failedStatus, bool withCode, int nextProjectStep);
    // With the mutex held: waits out the end of a finished operation; true when idle.
    bool idleLocked(std::unique_lock<std::mutex>& lock);
    void requestLocked(Operation operation);

    OperationOutcome outcome() const;
    // Update, Verify and Get Data go project by project.
    bool perProjectOperation() const;
    void status(common::StringId id);
    void statusNumber(common::StringId id, int number);
    // Also keeps the code as the operation's failure.
    void statusCode(common::StringId id, result::Code code);
    void setTotal(std::uint32_t total);
    void advance(std::uint32_t count);
    // The transfer figures: the whole operation's bytes, set up when it begins; a new phase of
    // the current project; bytes moved. Each sends a TransferProgress when it changes what a
    // view shows (the phase, the project or a tenth of a percent).
    void beginTransfer();
    void transferPhase(TransferPhase phase);
    void transferred(std::uint32_t count);
    void reportTransfer(bool always);
    void verbose(int level, const std::string& text);
    void waitMs(std::chrono::milliseconds ms);

    DeviceLink& link_;
    DeviceInfo& deviceInfo_;
    projects::ProjectList& projects_;
    common::MessageSink& sink_;
    WorkerEvents& events_;
    WorkerSettings settings_;

    ControlBlock control_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;

    // Worker-only state, touched by the worker thread while it runs an operation and by the
    // owner only through start() while the worker is idle.
    FirmwareJob firmwareJob_;
    Operation operation_ = Operation::EraseAll;
    int step_ = 0;
    int counter_ = 0;
    std::size_t current_ = 0;  // index into the project list
    std::uint32_t base_ = 0;
    std::uint32_t offset_ = 0;
    std::uint32_t length_ = 0;
    std::span<const std::uint8_t> source_;
    std::vector<std::uint8_t> data_;   // the chunk buffer
    std::vector<std::uint8_t> image_;  // Get Data: the project image being read
    int retry_ = 0;
    // How the operation ends: the code of its failure, and whether Get Data stopped on a header
    // not in use.
    result::Code failure_ = result::kSuccess;
    bool unusedHeader_ = false;
    bool moreFollow_ = false;  // Get Data: the project being read is not the area's last
    TransferProgress transfer_;
    int transferPermille_ = -1;
    // The compare's last mismatch; sent when the compare gives up.
    CompareDifference difference_;
    std::uint32_t progressTotal_ = 0;
    std::uint32_t progressDone_ = 0;
    int position_ = -1;
};

}  // namespace tobrine::link
