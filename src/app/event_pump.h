#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "app/main_dialog.h"
#include "app/main_dialog_view.h"

// Carries worker events to the dialog's thread for views without an event loop of their own
// (the CLI, tests): the view's postWorkerEvent() hands them to post(); the dialog's thread
// delivers them in order.
//
// Thread rules: post() from any thread; deliver() and runUntilIdle() on the dialog's thread.
namespace tobrine::app {

class EventPump {
  public:
    void post(DialogEvent event);
    // Delivers every event waiting, after waiting up to `wait` for the first; the count.
    std::size_t deliver(MainDialog& dialog, std::chrono::milliseconds wait = {});
    // Delivers events until no operation runs (a repeated Update included).
    void runUntilIdle(MainDialog& dialog);

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<DialogEvent> events_;
};

}  // namespace tobrine::app
