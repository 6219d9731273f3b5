#pragma once

#include <chrono>
#include <filesystem>

#include "cli/device_commands.h"
#include "cli/device_runs.h"
#include "cli/operation_facts.h"

// One station cycle on one device: wait until the port may be opened, then write (erase,
// program, verify) or only verify the project file. The one call the station makes per
// device, so the way a device is driven can change below it without the station changing.
namespace tobrine::cli {

// How long a port that answers "permission denied" right after it appears is tried again:
// udev applies its rule a moment after the device node is created.
inline constexpr std::chrono::milliseconds kPermissionGrace{2000};

struct CycleRequest {
    DeviceTarget device;
    std::filesystem::path projectFile;
    bool verifyOnly = false;
    DeviceOptions options;  // settings, report channel, --yes; port and facts are set here
};

struct CycleOutcome {
    bool ok = false;
    std::string text;  // why it failed; empty on success
    OperationFacts facts;
};

CycleOutcome runStationCycle(const CycleRequest& request);

// Waits while the port answers "permission denied", up to grace; true once it may be opened
// (or fails for another reason, which the connection then names).
bool waitForPermission(const std::string& port, std::chrono::milliseconds grace);

}  // namespace tobrine::cli
