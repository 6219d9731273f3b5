#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "targets/device_group.h"

// Silicon Labs parts programmed over C2 (Family::SiliconLabs over Device::C2). A part's code is its
// position in the combined Silicon Labs list, 1 to 209 here; the JTAG parts continue from 210.
namespace tobrine::targets {

struct C2RegisterWrite {
    std::uint8_t sfrPage;  // 0 or 0x0F
    std::uint8_t address;
    std::uint8_t value;
};

// The per-line values; the interface bytes and the write-count byte belong to the device
// firmware and are passed through unchanged.
struct C2Line {
    std::uint16_t firstCode;
    std::uint16_t lastCode;
    std::uint8_t deviceId;
    std::array<std::uint8_t, 5> interfaceBytes;
    std::uint8_t writeCount;
    std::array<C2RegisterWrite, 4> writes;  // unused entries zero
};

struct C2CodeRange {
    std::uint16_t first;
    std::uint16_t last;
};

// Flash geometry. For the one-time-programmable lines the same fields hold the last code
// address (page size), 1 (pages) and the top of the address space (last lock byte).
struct C2Geometry {
    std::span<const C2CodeRange> codes;
    std::uint32_t flashSize;
    std::uint16_t pageSize;
    std::uint16_t pageCount;
    std::uint32_t firstLockByte;
    std::uint32_t lastLockByte;
};

inline constexpr std::uint16_t kC2FirstCode = 1;
inline constexpr std::uint16_t kC2LastCode = 209;

// The 28 C2 groups in selector order.
std::span<const DeviceGroup> siliconLabsC2Groups();
std::span<const C2Line> c2Lines();
std::span<const C2Geometry> c2FlashGeometry();
std::span<const C2Geometry> c2OtpGeometry();

// The rows for a part code, or nullptr when no row lists it.
const C2Line* findC2Line(std::uint16_t code);
const C2Geometry* findC2Geometry(std::uint16_t code);  // flash and one-time-programmable rows

}  // namespace tobrine::targets
