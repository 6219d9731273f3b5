#pragma once

#include <functional>
#include <memory>
#include <string>

#include "link/link_session.h"
#include "link/pin_layer.h"

// The parallel-port link as a LinkSession, for the port entries COM1 to COM3.
namespace tobrine::link {

// Gives the pin backend behind a port entry, or nullptr with the reason in error.
using ParallelBackendFactory =
    std::function<std::unique_ptr<PinBackend>(const SSerInfo& port, std::string& error)>;

// The real ports: COM1 to COM3 open /dev/parport0 to 2 through ppdev.
ParallelBackendFactory ppdevBackends();

// The session over the backend the factory gives. A port that can't be had fails to open with
// 0x10020001; openError() then names its path and the system's reason.
std::unique_ptr<LinkSession> makeParallelLinkSession(const SessionContext& context,
                                                     ParallelBackendFactory backends);

}  // namespace tobrine::link
