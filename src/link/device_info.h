#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/result_codes.h"

// What the device reports about itself (the 47 bytes behind the reply header of Get device
// information) and the storage flash geometry derived from it.
namespace tobrine::link {

// The layout of the 47 information bytes is one field table in device_info.cpp.
inline constexpr std::size_t kDeviceInfoBytes = 47;

// The JEDEC identification bytes the storage flash must report.
inline constexpr std::uint8_t kFlashManufacturerId = 0x20;
inline constexpr std::uint8_t kFlashMemoryTypeId = 0x20;

struct FlashGeometry {
    std::uint8_t capacityCode;
    std::uint32_t flashSizeMinusOne;
    std::uint32_t sectorSize;
    std::uint32_t sectorMask;
    std::uint32_t sectorCount;
};

inline constexpr FlashGeometry kFlashGeometries[] = {
    {0x16, 0x3FFFFF, 0x10000, 0xFFFF, 64},
    {0x17, 0x7FFFFF, 0x10000, 0xFFFF, 128},
    {0x18, 0xFFFFFF, 0x40000, 0x3FFFF, 64},
};

// The row for a capacity code, or nullptr for an unknown code.
const FlashGeometry* geometryForCapacity(std::uint8_t capacityCode);
// The row of a flash of `size` bytes; nullptr for a size no row has.
const FlashGeometry* geometryForSize(std::uint32_t size);

struct Sector {
    std::uint32_t index;
    std::uint32_t first;
    std::uint32_t last;
};

std::vector<Sector> sectorTable(const FlashGeometry& geometry);

struct DeviceInfo {
    bool valid = false;
    std::uint8_t firmwareVersion = 0;  // high nibble major, low nibble minor
    std::uint32_t build = 0;
    std::uint8_t secondVersion = 0;
    std::uint32_t flashSizeMinusOne = 0;
    std::uint32_t sectorMask = 0;
    std::array<std::uint32_t, 5> words{};
    std::uint16_t boardTargetId = 0;
    std::uint8_t boardVariant = 0;
    std::array<std::uint8_t, 3> flashId{};  // manufacturer, memory type, capacity code
    std::string portPath;
    unsigned baud = 0;
    // The device did not answer Get device information but its boot loader answered: it waits
    // for a firmware update (one was cut short) and none of the other fields is known.
    bool inLoader = false;

    int majorVersion() const { return firmwareVersion >> 4; }
    int minorVersion() const { return firmwareVersion & 0x0F; }
};

// Fills info from the 47 information bytes (valid flag set), then checks the flash id and
// derives the geometry: 0x10010008 for a foreign flash id, 0x10010009 for an unknown capacity.
// geometry is set only on success.
result::Code decodeDeviceInfo(std::span<const std::uint8_t, kDeviceInfoBytes> bytes,
                              DeviceInfo& info, const FlashGeometry** geometry = nullptr);

// The inverse, used by the virtual device to answer.
std::array<std::uint8_t, kDeviceInfoBytes> encodeDeviceInfo(const DeviceInfo& info);

}  // namespace tobrine::link
