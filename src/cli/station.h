#pragma once

#include <filesystem>
#include <string>

#include "cli/device_commands.h"
#include "cli/record_keeping.h"

// tobrine-cli station: waits for devices and writes (or verifies) one project file into each
// that appears, several side by side, with a PASS or FAIL per device and a running tally kept
// in the records database.
namespace tobrine::cli {

struct StationOptions {
    std::filesystem::path projectFile;
    bool verifyOnly = false;
    std::string expectSha256;        // empty: any project file
    std::filesystem::path database;  // empty: the default place
    RecordIdentity identity;
    bool acceptGenericBridge = false;
    DeviceOptions device;  // settings, report channel, --json
};

int runStation(const StationOptions& options);

}  // namespace tobrine::cli
