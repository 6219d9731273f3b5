#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "targets/device_group.h"

// TI MSP430 parts reached over Spy-Bi-Wire (Family::Ti): the selector groups, whose kind picks
// the memory map, and the memory maps by kind and part code.
namespace tobrine::targets {

struct TiPartMemory {
    std::uint16_t partCode;
    std::uint16_t ramStart;
    std::uint16_t ramEnd;  // inclusive
    std::uint32_t flashStart;
};

struct TiMemoryMap {
    std::span<const std::uint32_t> kinds;
    std::uint16_t deviceId;
    std::array<std::uint8_t, 7> features;  // passed to the device firmware unchanged
    std::span<const TiPartMemory> parts;
};

inline constexpr std::uint32_t kTiFlashEnd = 0xFFFF;

// The 15 Spy-Bi-Wire groups in selector order.
std::span<const DeviceGroup> tiGroups();
std::span<const TiMemoryMap> tiMemoryMaps();

// The memory map of a group kind, or nullptr for a kind the table does not hold.
const TiMemoryMap* findTiMemoryMap(std::uint32_t kind);
// The RAM and flash ranges of a part code within its kind's map, or nullptr.
const TiPartMemory* findTiPartMemory(const TiMemoryMap& map, std::uint16_t partCode);

}  // namespace tobrine::targets
