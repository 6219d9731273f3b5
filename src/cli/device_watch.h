#pragma once

#include <chrono>
#include <vector>

#include "link/discovery.h"

struct udev;
struct udev_monitor;

// Waits for devices to come and go: the system's device manager announces USB serial bridges
// (a libudev monitor on the tty subsystem), running virtual devices write or remove their
// announce files (inotify on that folder). Each wake-up is followed by a fresh discovery, so
// the list is always the system's own, whatever woke the wait.
namespace tobrine::cli {

class DeviceWatch {
  public:
    explicit DeviceWatch(link::DiscoveryOptions options);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // The ports present now.
    std::vector<link::SSerInfo> present();
    // Returns when something may have changed, or after at most timeout (a folder created
    // after the start, or a missed event, is found by the next discovery anyway).
    void wait(std::chrono::milliseconds timeout);

  private:
    void watchAnnounceDir();

    link::DiscoveryOptions options_;
    ::udev* udev_ = nullptr;
    ::udev_monitor* monitor_ = nullptr;
    int inotify_ = -1;
    int watch_ = -1;
};

}  // namespace tobrine::cli
