#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/device_commands.h"
#include "common/firmware_version.h"
#include "session/settings.h"

// The commands that work on files alone (or read the device only for its geometry).
namespace tobrine::cli {

struct ConvertOptions {
    std::filesystem::path dataFile;
    std::string family;
    std::string interface;
    int group = 0;
    std::filesystem::path output;
    session::Settings settings;
};

struct PackOptions {
    std::filesystem::path manifest;
    std::filesystem::path output;
    std::string flash;  // "4M", "8M", "16M"; empty with a port
    std::uint8_t firmware = common::kExpectedFirmwareVersion;
    DeviceOptions device;  // port set: take the geometry from the device
};

struct ShowOptions {
    std::filesystem::path projectFile;
    std::string flash;  // optional: figures against this flash size
    bool json = false;
};

int runConvert(const ConvertOptions& options);
int runPack(const PackOptions& options);
int runShow(const ShowOptions& options);
int runPorts(bool all, bool json, const session::Settings& settings);

}  // namespace tobrine::cli
