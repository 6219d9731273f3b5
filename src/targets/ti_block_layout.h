#pragma once

#include <cstddef>
#include <cstdint>

// Byte offsets of the TI block (Family::Ti; little-endian, header version 1), shared by the
// builder and by the image check that reads the ranges and access flags back.
namespace tobrine::targets::ti_block {

inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kSize = 98;

inline constexpr std::size_t kPartName = 16;         // 20 bytes
inline constexpr std::size_t kPartCode = 36;         // u16
inline constexpr std::size_t kMainMemory = 38;       // u8, access flag of the main flash
inline constexpr std::size_t kProtectedMemory = 39;  // u8, access flag of Info A
inline constexpr std::size_t kInfoMemory = 40;       // u8 three times: Info B, C, D
inline constexpr std::size_t kBslMemory = 43;
inline constexpr std::size_t kBlankCheck = 44;
inline constexpr std::size_t kDeviceId = 45;    // u16
inline constexpr std::size_t kFeatures = 47;    // 7 bytes
inline constexpr std::size_t kRamStart = 54;    // u16
inline constexpr std::size_t kRamEnd = 56;      // u16
inline constexpr std::size_t kFlashStart = 58;  // u32
inline constexpr std::size_t kFlashEnd = 62;    // u32
inline constexpr std::size_t kInfoA = 66;       // u16 start, u16 end
inline constexpr std::size_t kInfoB = 70;
inline constexpr std::size_t kInfoC = 74;
inline constexpr std::size_t kInfoD = 78;
inline constexpr std::size_t kTrailer = 82;  // 8-byte head, then 8 zero bytes
inline constexpr std::uint16_t kTrailerLength = 16;

struct InfoSegment {
    std::size_t offset;
    std::uint16_t start;
    std::uint16_t end;
};
inline constexpr InfoSegment kInfoSegments[] = {
    {kInfoA, 0x10C0, 0x10FF},
    {kInfoB, 0x1080, 0x10BF},
    {kInfoC, 0x1040, 0x107F},
    {kInfoD, 0x1000, 0x103F},
};

}  // namespace tobrine::targets::ti_block
