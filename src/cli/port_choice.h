#pragma once

#include <string>
#include <vector>

#include "link/discovery.h"

// Which devices a device command talks to: the ports named with --port (a path, a port name or
// a USB serial number), every port found (--all), or, with neither, the only device found.
namespace tobrine::cli {

struct PortChoice {
    std::vector<std::string> paths;  // device paths to open, in the order asked for
    // When paths is empty: the exit status (1 nothing found, 2 the user must choose) and why.
    int exitStatus = 0;
    std::string message;
};

// found is what discovery listed (it is not needed when every request is a path).
PortChoice choosePorts(const std::vector<std::string>& requested, bool all,
                       const std::vector<link::SSerInfo>& found);

// True when choosePorts needs the discovered ports for these arguments.
bool needsDiscovery(const std::vector<std::string>& requested, bool all);

// One line per port: path, serial number, by-id link, description.
std::string portTable(const std::vector<link::SSerInfo>& ports);

}  // namespace tobrine::cli
