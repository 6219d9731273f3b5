#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/firmware_version.h"
#include "emu/fault.h"
#include "link/device_info.h"

// Who the virtual device pretends to be, and how it misbehaves.
namespace tobrine::emu {

struct DeviceOptions {
    std::uint32_t flashSize = 4u << 20;  // 4, 8 or 16 MByte
    std::uint8_t firmwareVersion = common::kExpectedFirmwareVersion;
    std::uint32_t build = 1000;
    std::uint8_t secondVersion = 0x10;
    std::uint16_t boardTargetId = 0x0001;
    std::uint8_t boardVariant = 0;
    // JEDEC id reported; empty: the one that matches flashSize.
    std::optional<std::array<std::uint8_t, 3>> flashId;
    unsigned baud = 0;  // 0: no pacing
    std::chrono::milliseconds sectorEraseTime{5};
    std::chrono::milliseconds eraseAllTime{50};
    std::string stateFile;
    std::string announceDir;   // empty: the user's runtime directory
    std::string serialNumber;  // announced for discovery; empty: one made from the process id
    std::vector<Fault> faults;

    // The storage flash the device has: the largest known one that fits in flashSize.
    const link::FlashGeometry& geometry() const;
    std::array<std::uint8_t, 3> reportedFlashId() const;
    std::uint32_t sectorSize() const { return geometry().sectorSize; }
    // The wire time of one byte at baud (8N1: ten bits); zero without pacing.
    std::chrono::nanoseconds byteTime() const {
        return std::chrono::nanoseconds(baud == 0 ? 0 : 10'000'000'000LL / baud);
    }
};

}  // namespace tobrine::emu
