#pragma once

#include <csignal>
#include <string>

#include "emu/virtual_device.h"

// Serves a virtual device on a pseudo-terminal. The host opens the slave side like any serial
// port; bytes are paced at the configured baud rate in both directions so the wire time of a
// real link is reproduced.
namespace tobrine::emu {

class PtyServer {
  public:
    explicit PtyServer(VirtualDevice& device) : device_(device) {}
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the pseudo-terminal; false with error set when that fails.
    bool open(std::string& error);
    const std::string& path() const { return path_; }

    // Serves until stop becomes non-zero or the device disconnects (a disconnect fault).
    void serve(const volatile std::sig_atomic_t& stop);

  private:
    VirtualDevice& device_;
    int master_ = -1;
    int slave_ = -1;  // held open so the master never sees a hang-up between host sessions
    std::string path_;
};

}  // namespace tobrine::emu
