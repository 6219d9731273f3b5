#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/device_commands.h"

namespace tobrine::cli {

struct DiffOptions {
    std::vector<std::filesystem::path> files;
    std::vector<std::string> ports;  // resolved device paths; sides after the files
    bool json = false;
    DeviceOptions device;
};

// diff: compares two sides (project files, or what devices hold) project by project. Exit 0
// when they hold the same projects, 1 when they differ, 2 when a side cannot be read.
int runDiff(const DiffOptions& options);

}  // namespace tobrine::cli
