#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// How one device command ended, as the records database keeps it: the device it met, the time
// of each phase, the result code and text, and a failed compare's first difference.
namespace tobrine::cli {

class DeviceConnection;

struct OperationFacts {
    bool ok = false;
    std::optional<std::uint32_t> code;
    std::string text;             // the last status line (it carries the code) or the failure
    std::string firmwareVersion;  // "3.6"; empty when the device never answered
    std::uint64_t flashSize = 0;  // 0 when unknown
    std::vector<std::pair<std::string, double>> phaseSeconds;
    double seconds = 0;
    std::string difference;  // a failed compare's first difference, as shown
};

// The facts of the command the connection ran, taken when it finishes.
OperationFacts operationFacts(DeviceConnection& device, bool ok);

}  // namespace tobrine::cli
