#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "session/session_event.h"

// Carries a session's events to its owner's thread for front ends without an event loop of
// their own (the CLI, tests): the observer's post() hands them to post(); the owner's thread
// takes them in order and gives each to DeviceSession::deliver().
//
// Thread rules: post() from any thread; take() on the owner's thread.
namespace tobrine::session {

class EventPump {
  public:
    void post(SessionEvent event);
    // Every event waiting, after waiting up to `wait` for the first.
    std::deque<SessionEvent> take(std::chrono::milliseconds wait = {});

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<SessionEvent> events_;
};

}  // namespace tobrine::session
