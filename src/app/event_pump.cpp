#include "app/event_pump.h"

namespace tobrine::app {

std::size_t EventPump::deliver(MainDialog& dialog, std::chrono::milliseconds wait) {
    // Delivered without the pump's lock: a handler may start an operation whose events come next.
    const auto batch = pump_.take(wait);
    for (const DialogEvent& event : batch) dialog.deliverWorkerEvent(event);
    return batch.size();
}

void EventPump::runUntilIdle(MainDialog& dialog) {
    while (dialog.operationRunning()) deliver(dialog, std::chrono::milliseconds(100));
}

}  // namespace tobrine::app
