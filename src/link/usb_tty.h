#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result_codes.h"

// What port discovery needs to know of one tty device on a USB bridge, whichever reader found
// it: the system's device manager (libudev) or a sysfs-shaped tree (the test backend).
namespace tobrine::link {

struct UsbTty {
    std::string name;     // ttyUSB0
    std::string devNode;  // /dev/ttyUSB0
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    // Empty when the device has no such string; nullopt when it has one that can't be read.
    std::optional<std::string> productName = std::string();
    std::optional<std::string> interfaceName = std::string();
    std::string serialNumber;  // the USB serial number, empty when the device has none
    std::string byIdPath;      // the stable /dev/serial/by-id link, empty when there is none
};

// Every tty with a USB parent that has vendor and product ids, in the order of the tty names.
// 0x10040001 when the device list can't be read at all.
result::Code readUdevTtys(std::vector<UsbTty>& out);

// The link under <devRoot>/serial/by-id that leads to devNode; empty when there is none.
std::string byIdLinkFor(const std::filesystem::path& devRoot, const std::string& devNode);

}  // namespace tobrine::link
