#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One command on several devices at once, as a production line runs it: one worker thread per
// device, each with its own connection, and a table of how each ended.
namespace tobrine::cli {

struct DeviceTarget {
    std::string port;
    std::string serialNumber;  // empty when the device has none
};

struct DeviceRun {
    DeviceTarget target;
    bool ok = false;
    double seconds = 0;
    std::string text;  // the failure, empty on success
};

// Runs job for every target at once, each on its own thread; the runs in target order. A single
// target runs on the calling thread.
std::vector<DeviceRun> runOnDevices(const std::vector<DeviceTarget>& targets,
                                    const std::function<DeviceRun(const DeviceTarget&)>& job);

// "port  serial number  result  time  failure", a row per device.
std::string resultTable(const std::vector<DeviceRun>& runs);

// 0 when every run succeeded, else 1.
int exitStatusOf(const std::vector<DeviceRun>& runs);

}  // namespace tobrine::cli
