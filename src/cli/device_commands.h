#pragma once

#include <filesystem>
#include <string>

#include "session/settings.h"

// The commands that talk to a device: info, write, verify, read, erase, firmware.
namespace tobrine::cli {

class ReportChannel;
struct OperationFacts;

struct DeviceOptions {
    std::string port;
    unsigned baud = 0;  // 0: the "Baud" setting
    bool json = false;
    bool yes = false;
    bool quiet = false;
    std::string serialNumber;            // of the device at port, when known
    ReportChannel* channel = nullptr;    // where the events go; none: stdout/stderr by --json
    std::string* failureText = nullptr;  // when given, a failed command leaves why in it
    OperationFacts* facts = nullptr;     // records: when given, filled as the command ends
    session::Settings settings;
};

int runInfo(const DeviceOptions& options);
int runWrite(const DeviceOptions& options, const std::filesystem::path& projectFile);
int runVerify(const DeviceOptions& options, const std::filesystem::path& projectFile);
int runRead(const DeviceOptions& options, const std::filesystem::path& output);
int runErase(const DeviceOptions& options);
int runFirmware(const DeviceOptions& options, const std::filesystem::path& firmwareFile);

}  // namespace tobrine::cli
