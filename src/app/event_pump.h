#pragma once

#include <chrono>
#include <cstddef>

#include "app/main_dialog.h"
#include "app/main_dialog_view.h"
#include "session/event_pump.h"

// Carries worker events to the dialog's thread for views without an event loop of their own
// (tests): the view's postWorkerEvent() hands them to post(); the dialog's thread delivers
// them in order.
//
// Thread rules: post() from any thread; deliver() and runUntilIdle() on the dialog's thread.
namespace tobrine::app {

class EventPump {
  public:
    void post(DialogEvent event) { pump_.post(std::move(event)); }
    // Delivers every event waiting, after waiting up to `wait` for the first; the count.
    std::size_t deliver(MainDialog& dialog, std::chrono::milliseconds wait = {});
    // Delivers events until no operation runs (a repeated Update included).
    void runUntilIdle(MainDialog& dialog);

  private:
    session::EventPump pump_;
};

}  // namespace tobrine::app
