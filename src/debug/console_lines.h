#pragma once

#include <memory>
#include <string>

#include "debug/debug_console.h"
#include "link/parallel_link.h"
#include "link/parallel_session.h"

// Which lines the debug console drives while its window is open: those of the connected
// parallel link, or else a port of its own (the entry COM1: /dev/parport0, or the simulated
// board the settings put there), held only while the window is open.
namespace tobrine::debug {

class ConsoleLines {
  public:
    explicit ConsoleLines(link::ParallelBackendFactory backends) : backends_(std::move(backends)) {}

    // Gives the console its flash before the window opens; connected is the parallel link's
    // flash (LinkSession::debugFlash), or nullptr.
    void attach(DebugConsole& console, link::SpiFlash* connected);
    // After the window closed: lets an own port go.
    void detach(DebugConsole& console);

  private:
    link::ParallelBackendFactory backends_;
    std::unique_ptr<link::PinBackend> backend_;
    std::unique_ptr<link::ParallelLink> link_;
};

}  // namespace tobrine::debug
