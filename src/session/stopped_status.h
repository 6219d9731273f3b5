#pragma once

#include <string>

#include "link/worker_events.h"

// The status line after Disconnect or Close stopped a running operation: which operation it was
// and what the device may now hold, so a partly written device is not taken for a finished one.
namespace tobrine::session {

// `lastTransfer` is the last position the worker reported (project 0: none yet); `projects` the
// number of projects the operation was given.
std::string stoppedStatus(link::Operation operation, const link::TransferProgress& lastTransfer,
                          int projects);

}  // namespace tobrine::session
