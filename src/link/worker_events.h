#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "common/result_codes.h"

// How the worker tells its view what happens: status texts, progress positions and the end of
// an operation, in the order they happen.
//
// The calls come from the worker thread. A GUI view posts them to its own thread (Qt: queued
// calls) and never touches a widget from the worker; the CLI and tests may use EventQueue.
namespace tobrine::link {

// What an operation is doing with the flash just now.
enum class TransferPhase : std::uint8_t { None, Erase, Program, Verify, Read, Check, Firmware };

// The phase's name in records, events and summaries; empty for None.
constexpr std::string_view phaseName(TransferPhase phase) {
    switch (phase) {
        case TransferPhase::None:
            return "";
        case TransferPhase::Erase:
            return "erase";
        case TransferPhase::Program:
            return "program";
        case TransferPhase::Verify:
            return "verify";
        case TransferPhase::Read:
            return "read";
        case TransferPhase::Check:
            return "check";
        case TransferPhase::Firmware:
            return "firmware";
    }
    return "";
}

// Where a running operation stands: its project and phase, and the bytes it has moved of all it
// will move (programmed and read back). total is 0 when it is not known beforehand (Get Data,
// the firmware update).
struct TransferProgress {
    int project = 0;  // 1-based; 0 outside projects
    int projects = 0;
    TransferPhase phase = TransferPhase::None;
    std::uint64_t done = 0;
    std::uint64_t total = 0;

    bool operator==(const TransferProgress&) const = default;
};

// The first byte in which the device differed from a project image, when a compare gave up.
struct CompareDifference {
    int project = 0;                  // the project's number
    std::uint32_t areaAddress = 0;    // in the device's project area
    std::uint32_t projectOffset = 0;  // from the start of the project's image
    std::uint8_t expected = 0;
    std::uint8_t found = 0;

    bool operator==(const CompareDifference&) const = default;
};

enum class Operation : std::int32_t {
    EraseAll = 1,
    Update = 2,
    Verify = 3,
    GetData = 4,
    FirmwareUpdate = 5,
};

// How an operation ended; owners branch on these fields, never on a status text.
struct OperationOutcome {
    Operation operation = Operation::EraseAll;
    bool done = false;  // the done flag: the operation succeeded
    // The first failure's code; kSuccess when done, and when Get Data ended on a header not in
    // use (an erased area included), which is the end of the list, not a fault.
    result::Code code = result::kSuccess;
    bool endedOnUnusedHeader = false;  // Get Data: the list ended on a header not in use
    int project = 0;                   // the project number it was on; 0 before the first

    bool operator==(const OperationOutcome&) const = default;
};

class WorkerEvents {
  public:
    virtual ~WorkerEvents() = default;
    // The facts behind the status texts, for views that show more than the dialog does; a view
    // that has no use for them ignores them.
    virtual void transferProgressed(const TransferProgress&) {}
    virtual void compareFailed(const CompareDifference&) {}
    virtual void statusChanged(const std::string& text) = 0;
    // The operation progress bar, 0 to 100.
    virtual void progressChanged(int position) = 0;
    // The operation ended, with how it ended. Sent once per operation, after its last progress
    // position and just before the worker turns idle.
    virtual void operationFinished(const OperationOutcome& outcome) = 0;
};

struct StatusEvent {
    std::string text;
    bool operator==(const StatusEvent&) const = default;
};
struct ProgressEvent {
    int position;
    bool operator==(const ProgressEvent&) const = default;
};
struct FinishedEvent {
    OperationOutcome outcome;
    bool done() const { return outcome.done; }
    bool operator==(const FinishedEvent&) const = default;
};
struct TransferEvent {
    TransferProgress progress;
    bool operator==(const TransferEvent&) const = default;
};
struct DifferenceEvent {
    CompareDifference difference;
    bool operator==(const DifferenceEvent&) const = default;
};
using WorkerEvent =
    std::variant<StatusEvent, ProgressEvent, FinishedEvent, TransferEvent, DifferenceEvent>;

// Keeps the events in order until the owner's thread takes them.
class EventQueue final : public WorkerEvents {
  public:
    void statusChanged(const std::string& text) override { push(StatusEvent{text}); }
    void progressChanged(int position) override { push(ProgressEvent{position}); }
    void operationFinished(const OperationOutcome& outcome) override {
        push(FinishedEvent{outcome});
    }
    void transferProgressed(const TransferProgress& progress) override {
        push(TransferEvent{progress});
    }
    void compareFailed(const CompareDifference& difference) override {
        push(DifferenceEvent{difference});
    }

    std::deque<WorkerEvent> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(events_, {});
    }

  private:
    void push(WorkerEvent e) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(e));
    }
    std::mutex mutex_;
    std::deque<WorkerEvent> events_;
};

}  // namespace tobrine::link
