#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <variant>

// How the worker tells its view what happens: status texts, progress positions and the end of
// an operation, in the order they happen.
//
// The calls come from the worker thread. A GUI view posts them to its own thread (Qt: queued
// calls) and never touches a widget from the worker; the CLI and tests may use EventQueue.
namespace tobrine::link {

class WorkerEvents {
  public:
    virtual ~WorkerEvents() = default;
    virtual void statusChanged(const std::string& text) = 0;
    // The operation progress bar, 0 to 100.
    virtual void progressChanged(int position) = 0;
    // The operation ended (the Update button takes its "&Update" caption again); done is the
    // done flag: true only when the operation succeeded.
    virtual void operationFinished(bool done) = 0;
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
    bool done;
    bool operator==(const FinishedEvent&) const = default;
};
using WorkerEvent = std::variant<StatusEvent, ProgressEvent, FinishedEvent>;

// Keeps the events in order until the owner's thread takes them.
class EventQueue final : public WorkerEvents {
  public:
    void statusChanged(const std::string& text) override { push(StatusEvent{text}); }
    void progressChanged(int position) override { push(ProgressEvent{position}); }
    void operationFinished(bool done) override { push(FinishedEvent{done}); }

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
