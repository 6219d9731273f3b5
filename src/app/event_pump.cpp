#include "app/event_pump.h"

#include <utility>

namespace tobrine::app {

void EventPump::post(DialogEvent event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    arrived_.notify_all();
}

std::size_t EventPump::deliver(MainDialog& dialog, std::chrono::milliseconds wait) {
    std::deque<DialogEvent> batch;
    {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, wait, [this] { return !events_.empty(); });
        batch.swap(events_);
    }
    // Delivered without the lock: a handler may start an operation whose events come next.
    for (const DialogEvent& event : batch) dialog.deliverWorkerEvent(event);
    return batch.size();
}

void EventPump::runUntilIdle(MainDialog& dialog) {
    while (dialog.operationRunning()) deliver(dialog, std::chrono::milliseconds(100));
}

}  // namespace tobrine::app
