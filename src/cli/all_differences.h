#pragma once

#include <filesystem>

#include "cli/device_commands.h"

namespace tobrine::cli {

// verify --all-differences: Verify as usual; when it fails, the device's projects are read
// back and compared with the file's on this side, and every run of differing bytes is told
// (text lines, or difference events with --json), then a summary of runs and bytes.
int runVerifyAllDifferences(const DeviceOptions& options, const std::filesystem::path& projectFile);

}  // namespace tobrine::cli
