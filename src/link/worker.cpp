/*
 * Implements the worker thread's lifecycle and the reporting helpers its steps use. The owner
 * hands over an operation by setting StartRequested under the mutex, but only while the worker is
 * idle. run() loops on the atomic state: beginOperation resets the per-operation state and moves
 * to Running, and step() is called once per turn until it returns Completed or Failed. The
 * Finished state then sends the end events before turning Idle under the mutex. stop() sets
 * ExitRequested and the cancel flag, then joins the thread.
 */
#include "link/worker.h"

#include <algorithm>
#include <new>

#include "common/format.h"
#include "common/strings.h"
#include "common/translate.h"

namespace tobrine::link {

namespace {

constexpr std::uint8_t raw(ThreadState s) {
    return static_cast<std::uint8_t>(s);
}

// The chunk buffer: chunk size + 1 bytes are cleared before each read; 4097 in all.
constexpr std::size_t kDataBufferSize = 4097;

}  // namespace

DeviceWorker::DeviceWorker(WorkerFlash& flash, WorkerTexts texts, std::size_t bufferSize,
                           DeviceInfo& deviceInfo, projects::ProjectList& projects,
                           common::MessageSink& sink, WorkerEvents& events, WorkerSettings settings)
    : deviceInfo_(deviceInfo),
      sink_(sink),
      events_(events),
      settings_(std::move(settings)),
      flash_(flash),
      texts_(texts),
      bufferSize_(bufferSize),
      projects_(projects) {}

// If a derived destructor has already stopped the thread, it is no longer joinable and this call
// returns at once.
DeviceWorker::~DeviceWorker() {
    stop();
}

// Passes itself as the WorkerFlash, so the base's flash_ reaches the private overrides that
// forward to link_. The base constructor only stores that reference. All three failure texts carry
// the result code, and transferTotals is off.
CKtvUsbThread::CKtvUsbThread(DeviceLink& link, DeviceInfo& deviceInfo,
                             projects::ProjectList& projects, common::MessageSink& sink,
                             WorkerEvents& events, WorkerSettings settings)
    : DeviceWorker(*this,
                   {{common::StringId::UpdateCommandFailed, true},
                    {common::StringId::EraseCommandFailed, true},
                    {common::StringId::EraseVerifyFailed, true},
                    false},
                   kDataBufferSize, deviceInfo, projects, sink, events, std::move(settings)),
      link_(link) {}

// Stops here, while link_ and the overrides are still intact, so the thread never steps into a
// half-destroyed object.
CKtvUsbThread::~CKtvUsbThread() {
    stop();
}

bool DeviceWorker::launch() {
    // A second launch while the thread exists does nothing and reports success.
    if (thread_.joinable()) return true;
    try {
        data_.assign(bufferSize_, 0);
    } catch (const std::bad_alloc&) {
        sink_.error(common::translate("Worker", "Failed to allocate temp memory!"));
        return false;
    }
    // Reset so that a launch after stop() does not begin with the cancel flag still set.
    cancel_ = false;
    control_.threadState = raw(ThreadState::Idle);
    thread_ = std::thread([this] { run(); });
    return true;
}

bool DeviceWorker::idleLocked(std::unique_lock<std::mutex>& lock) {
    if (!thread_.joinable()) return false;
    // Waits out only Finished, while the end events go out. Every other state returns at once, and
    // only Idle gives true.
    wake_.wait(lock, [this] { return control_.threadState.load() != raw(ThreadState::Finished); });
    return control_.threadState.load() == raw(ThreadState::Idle);
}

void DeviceWorker::requestLocked(Operation operation) {
    control_.operation = static_cast<std::int32_t>(operation);
    // done is cleared before the state changes, so the new operation never shows the previous
    // one's done flag.
    control_.done = 0;
    control_.threadState = raw(ThreadState::StartRequested);
    wake_.notify_all();
}

bool DeviceWorker::idle() {
    std::unique_lock lock(mutex_);
    return idleLocked(lock);
}

bool DeviceWorker::start(Operation operation) {
    std::unique_lock lock(mutex_);
    if (!idleLocked(lock)) return false;
    requestLocked(operation);
    return true;
}

bool DeviceWorker::startFirmwareUpdate(const FirmwareJob& job) {
    std::unique_lock lock(mutex_);
    if (!idleLocked(lock)) return false;
    firmwareJob_ = job;
    requestLocked(Operation::FirmwareUpdate);
    return true;
}

void DeviceWorker::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        cancel_ = true;
        control_.threadState = raw(ThreadState::ExitRequested);
        wake_.notify_all();
    }
    thread_.join();
}

bool DeviceWorker::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // ExitRequested also ends the wait, so a stop does not hold the owner until the time-out.
    return wake_.wait_for(lock, timeout, [this] {
        const auto s = control_.threadState.load();
        return s == raw(ThreadState::Idle) || s == raw(ThreadState::ExitRequested);
    });
}

void DeviceWorker::run() {
    for (;;) {
        // The state is read afresh each turn, so an ExitRequested stored by stop() is seen after
        // the current step or event.
        switch (static_cast<ThreadState>(control_.threadState.load())) {
            case ThreadState::ExitRequested:
                return;
            case ThreadState::StartRequested:
                beginOperation();
                break;
            case ThreadState::Finished: {
                // A progress never set (-1) is sent as 0.
                events_.progressChanged(position_ < 0 ? 0 : position_);
                events_.operationFinished(outcome());
                std::unique_lock lock(mutex_);
                std::uint8_t expected = raw(ThreadState::Finished);
                // The exchange succeeds only from Finished, so an ExitRequested stored meanwhile
                // is kept. Taking the mutex makes the Idle state visible to an owner waiting in
                // idleLocked.
                control_.threadState.compare_exchange_strong(expected, raw(ThreadState::Idle));
                wake_.notify_all();
                break;
            }
            case ThreadState::Idle: {
                // Suspended until the owner starts an operation or asks the thread to end.
                std::unique_lock lock(mutex_);
                wake_.wait(
                    lock, [this] { return control_.threadState.load() != raw(ThreadState::Idle); });
                break;
            }
            case ThreadState::Running: {
                // An exception (out of memory in a step) fails the operation; it must never
                // end the program from this thread.
                StepResult r = StepResult::Failed;
                try {
                    r = step();
                } catch (const std::exception& error) {
                    events_.statusChanged(common::translate("Worker", "Operation failed: ") +
                                          error.what());
                }
                if (r == StepResult::Continue) break;
                // Only Completed sets done. Failed leaves the 0 stored by requestLocked, and
                // outcome() then reports failure_.
                if (r == StepResult::Completed) control_.done = 1;
                // A stop request that came during the step wins over the end of the operation.
                std::uint8_t expected = raw(ThreadState::Running);
                control_.threadState.compare_exchange_strong(expected, raw(ThreadState::Finished));
                break;
            }
        }
    }
}

void DeviceWorker::beginOperation() {
    std::uint8_t expected = raw(ThreadState::StartRequested);
    // A failed exchange means stop() stored ExitRequested first; the operation is then not begun.
    if (!control_.threadState.compare_exchange_strong(expected, raw(ThreadState::Running))) return;
    position_ = -1;
    progressTotal_ = progressDone_ = 0;
    status(common::StringId::ConnectingToDevice);
    current_ = 0;
    counter_ = 0;
    operation_ = static_cast<Operation>(control_.operation.load());
    chunk_ = flash_.chunkSize();
    steps_ = {};
    restartFirmwareUpdate();
    retry_ = 0;
    prepared_ = false;
    failure_ = result::kSuccess;
    unusedHeader_ = false;
    beginTransfer();
}

bool DeviceWorker::perProjectOperation() const {
    return operation_ == Operation::Update || operation_ == Operation::Verify ||
           operation_ == Operation::GetData;
}

void DeviceWorker::transferPhase(TransferPhase phase) {
    transfer_.phase = phase;
    // Project numbers are 1-based for per-project operations, e.g. counter_ 0 reports project 1;
    // other operations report 0.
    transfer_.project = perProjectOperation() ? counter_ + 1 : 0;
    reportTransfer(true);
}

void DeviceWorker::transferTotal(std::uint64_t total) {
    transfer_.total = total;
    reportTransfer(true);
}

void DeviceWorker::transferred(std::uint32_t count) {
    transfer_.done += count;
    reportTransfer(false);
}

void DeviceWorker::reportTransfer(bool always) {
    // Without a total, a step is every 64 KByte.
    const auto step = static_cast<int>(
        transfer_.total == 0 ? transfer_.done >> 16 : transfer_.done * 1000 / transfer_.total);
    if (!always && step == transferPermille_) return;
    transferPermille_ = step;
    events_.transferProgressed(transfer_);
}

OperationOutcome DeviceWorker::outcome() const {
    OperationOutcome o;
    o.operation = operation_;
    o.done = control_.done.load() != 0;
    o.endedOnUnusedHeader = unusedHeader_;
    // Stopping on an unused header counts as success even though done is 0.
    o.code = o.done || unusedHeader_ ? result::kSuccess : failure_;
    o.project = perProjectOperation() ? counter_ + 1 : 0;
    return o;
}

DeviceWorker::StepResult DeviceWorker::step() {
    // prepare() runs on the first turn only; when it returns Continue, the first real step runs in
    // that same turn.
    if (!prepared_) {
        prepared_ = true;
        const StepResult r = prepare();
        if (r != StepResult::Continue) return r;
    }
    switch (operation_) {
        case Operation::EraseAll:
            return stepEraseAll();
        case Operation::Update:
            return stepUpdate();
        case Operation::Verify:
            return stepVerify();
        case Operation::GetData:
            return stepGetData();
        case Operation::FirmwareUpdate:
            return stepFirmwareUpdate();
    }
    return StepResult::Completed;  // an unknown operation code ends at once
}

void DeviceWorker::status(common::StringId id) {
    events_.statusChanged(common::translatedText(id));
}

void DeviceWorker::statusNumber(common::StringId id, int number) {
    events_.statusChanged(common::translatedPattern(id).fill(number));
}

void DeviceWorker::statusCode(common::StringId id, result::Code code) {
    failure_ = code;
    events_.statusChanged(common::translatedPattern(id).fill(code));
}

void DeviceWorker::setTotal(std::uint32_t total) {
    progressTotal_ = total;
    progressDone_ = 0;
    // Sends 0 only when the bar is not already there, which also covers the initial -1.
    if (position_ != 0) events_.progressChanged(position_ = 0);
}

void DeviceWorker::advance(std::uint32_t count) {
    // Clamped at the total and computed in 64 bits, so the position stops at 100 and done * 100
    // cannot overflow; e.g. 3000 of 4096 gives 73.
    progressDone_ = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{progressDone_} + count, progressTotal_));
    const int position =
        progressTotal_ == 0 ? 0
                            : static_cast<int>(std::uint64_t{progressDone_} * 100 / progressTotal_);
    if (position != position_) events_.progressChanged(position_ = position);
}

void DeviceWorker::verbose(int level, const std::string& text) {
    // Only messages of exactly the configured level go out, so level-1 texts are not shown at
    // Verbose = 2.
    if (settings_.verbose == level) sink_.error(text);
}

void DeviceWorker::waitMs(std::chrono::milliseconds ms) {
    // An injected sleep replaces the wait, so honouring the cancel flag is left to it.
    if (settings_.sleep) {
        settings_.sleep(ms);
        return;
    }
    std::unique_lock lock(mutex_);
    // Returns early when stop() sets cancel_ and notifies, since the predicate is checked under
    // the same mutex.
    wake_.wait_for(lock, ms, [this] { return cancel_.load(); });
}

}  // namespace tobrine::link
