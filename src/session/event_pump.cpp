/*
 * A mutex-guarded queue: post() appends and wakes any waiter, and take() swaps out the whole queue
 * at once.
 */
#include "session/event_pump.h"

#include <utility>

namespace tobrine::session {

void EventPump::post(SessionEvent event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    arrived_.notify_all();
}

std::deque<SessionEvent> EventPump::take(std::chrono::milliseconds wait) {
    std::deque<SessionEvent> batch;
    std::unique_lock lock(mutex_);
    // take() returns as soon as anything is queued; after a timeout the batch may be empty.
    arrived_.wait_for(lock, wait, [this] { return !events_.empty(); });
    batch.swap(events_);
    return batch;
}

}  // namespace tobrine::session
