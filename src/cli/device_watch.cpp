/*
 * Waits for device changes from two optional sources: a udev netlink monitor filtered to the tty
 * subsystem, and an inotify watch on the announce folder. Either may be missing. wait then polls
 * only the ones there are, or just sleeps for the timeout when there are none. present simply
 * reruns discovery, so a wake-up only means "look again".
 */
#include "cli/device_watch.h"

#include <libudev.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace tobrine::cli {

DeviceWatch::DeviceWatch(link::DiscoveryOptions options) : options_(std::move(options)) {
    // Without a device manager (a container, a test tree) the wait falls back to its timeout.
    if (options_.sysfsRoot.empty()) {
        udev_ = udev_new();
        if (udev_ != nullptr) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (monitor_ != nullptr &&
            (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0 ||
             udev_monitor_enable_receiving(monitor_) < 0)) {
            udev_monitor_unref(monitor_);
            monitor_ = nullptr;
        }
    }
    // On failure inotify_ stays negative, and watchAnnounceDir and wait then skip it.
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    watchAnnounceDir();
}

DeviceWatch::~DeviceWatch() {
    if (inotify_ >= 0) ::close(inotify_);
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    if (udev_ != nullptr) udev_unref(udev_);
}

void DeviceWatch::watchAnnounceDir() {
    // The watch is added at most once. A folder that does not exist yet leaves watch_ at -1, so a
    // later wait tries again.
    if (inotify_ < 0 || watch_ >= 0 || options_.announceDir.empty()) return;
    watch_ = ::inotify_add_watch(
        inotify_, options_.announceDir.c_str(),
        IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR);
}

std::vector<link::SSerInfo> DeviceWatch::present() {
    std::vector<link::SSerInfo> ports;
    link::discoverPorts(ports, options_);
    return ports;
}

void DeviceWatch::wait(std::chrono::milliseconds timeout) {
    watchAnnounceDir();  // the folder may have appeared since
    std::array<pollfd, 2> fds{};
    nfds_t count = 0;
    if (monitor_ != nullptr) fds[count++] = {udev_monitor_get_fd(monitor_), POLLIN, 0};
    if (watch_ >= 0) fds[count++] = {inotify_, POLLIN, 0};
    // A timeout (0) or a poll error (negative) returns without draining anything.
    if (::poll(fds.data(), count, static_cast<int>(timeout.count())) <= 0) return;
    // Drain what woke us: the next discovery reads the state itself.
    if (monitor_ != nullptr)
        while (udev_device* device = udev_monitor_receive_device(monitor_))
            udev_device_unref(device);
    if (watch_ >= 0) {
        std::array<char, 4096> events{};
        // inotify_ is non-blocking, so this loop ends once the queue is empty rather than
        // blocking.
        while (::read(inotify_, events.data(), events.size()) > 0) {
        }
    }
}

}  // namespace tobrine::cli
