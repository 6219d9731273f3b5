#pragma once

#include <string>
#include <vector>

#include "cli/device_runs.h"
#include "link/discovery.h"

// Which devices a device command talks to: the ports named with --port (a path, a port name or
// a USB serial number), every port found (--all), or, with neither, the only device found.
namespace tobrine::cli {

struct PortChoice {
    std::vector<DeviceTarget> devices;  // in the order asked for
    // When devices is empty: the exit status (1 nothing found, 2 the user must choose) and why.
    int exitStatus = 0;
    std::string message;

    std::vector<std::string> paths() const;
};

// found is what discovery listed (it is not needed when every request is a path).
PortChoice choosePorts(const std::vector<std::string>& requested, bool all,
                       const std::vector<link::SSerInfo>& found);

// choosePorts on what discovery finds now (EA60 bridges too when acceptGenericBridge).
PortChoice resolvePorts(const std::vector<std::string>& requested, bool all,
                        bool acceptGenericBridge);

// One line per port: path, serial number, by-id link, description.
std::string portTable(const std::vector<link::SSerInfo>& ports);

}  // namespace tobrine::cli
