#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "common/message_sink.h"
#include "link/worker_events.h"

// How a session's worker reaches its front end: each event, tagged with the connection it
// belongs to, is posted from the worker thread and handed back to DeviceSession::deliver() on
// the owner's thread, where events of a connection closed meanwhile are dropped.
namespace tobrine::session {

struct SessionEvent {
    std::uint64_t connection = 0;
    std::variant<link::StatusEvent, link::ProgressEvent, link::FinishedEvent, common::Message,
                 link::TransferEvent, link::DifferenceEvent>
        what;
};

class SessionObserver {
  public:
    virtual ~SessionObserver() = default;
    // Owner's thread: the status line of the session's own steps (connecting, a firmware
    // file loaded); worker statuses come as posted events.
    virtual void statusChanged(std::string_view text) = 0;
    // Worker thread: must not block on the owner's thread or call into the session. Carry the
    // event to the owner's thread, in order, and call DeviceSession::deliver() there.
    virtual void post(SessionEvent event) = 0;
};

}  // namespace tobrine::session
