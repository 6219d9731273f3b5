#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "targets/target_codes.h"

// The I2C memory block (version 3, 132 bytes, little-endian) and the 96-byte I2C parameter
// block inside it at offset 36, which the Exar block embeds as well. Offsets in namespace
// i2c_param are relative to the parameter block's start.
namespace tobrine::targets {

inline constexpr std::uint16_t kI2cBlockVersion = 3;
inline constexpr std::size_t kI2cBlockSize = 132;
inline constexpr std::size_t kI2cParamOffset = 36;
inline constexpr std::uint16_t kI2cParamVersion = 3;
inline constexpr std::size_t kI2cParamSize = 96;

// Older file versions and their sizes.
inline constexpr std::size_t kI2cV1Size = 146;
inline constexpr std::size_t kI2cV2Size = 91;

namespace i2c_param {
inline constexpr std::size_t kMemSize = 16;     // u32 02_MEM_SIZE
inline constexpr std::size_t kAddrBits = 20;    // u8  03_ADDR_SIZE
inline constexpr std::size_t kAddrBytes = 21;   // u8  04_ADDR_WORD_SIZE
inline constexpr std::size_t kPageSize = 22;    // u16 05_PAGE_SIZE
inline constexpr std::size_t kByteFields = 24;  // 10 x u8, 06_CONTROL_CODE..15_NOTUSED_VALUE
inline constexpr std::size_t kByteFieldCount = 10;
inline constexpr std::size_t kFsck = 34;            // u32 16_FSCK, kHz
inline constexpr std::size_t kHighCount = 38;       // u32 derived
inline constexpr std::size_t kTHigh = 42;           // u32 17_tHIGH, ns
inline constexpr std::size_t kLowCount = 46;        // u32 derived
inline constexpr std::size_t kTLow = 50;            // u32 18_tLOW
inline constexpr std::size_t kStartHoldCount = 54;  // u32 derived
inline constexpr std::size_t kTHdSta = 58;          // u32 19_tHD_STA
inline constexpr std::size_t kStartSetupCount = 62;
inline constexpr std::size_t kTSuSta = 66;  // u32 20_tSU_STA
inline constexpr std::size_t kTHdDat = 70;  // u32 21_tHD_DAT
inline constexpr std::size_t kTSuDat = 74;  // u32 22_tSU_DAT
inline constexpr std::size_t kStopSetupCount = 78;
inline constexpr std::size_t kTSuSto = 82;  // u32 23_tSU_STO
inline constexpr std::size_t kBusFreeCount = 86;
inline constexpr std::size_t kTBuf = 90;  // u32 24_tBUF
inline constexpr std::size_t kTWr = 94;   // u8 write cycle time, the one the configurator edits
inline constexpr std::size_t kTWc = 95;   // u8 25_tWC, second copy
}  // namespace i2c_param

// Writes the parameter block's own 16-byte head (version 3, magic, length 96, codes).
void writeI2cParamHead(std::span<std::uint8_t> param, TargetCodes codes);

// Builds a version 3 block from a version 1 or 2 file whose size was already checked
// (146 or 91 bytes). The counts hold copies of their times until the derivation runs.
std::vector<std::uint8_t> convertI2cToV3(std::span<const std::uint8_t> file, std::uint16_t version,
                                         TargetCodes codes);

// Derives the bus timing counts from FSCK and the times, in place on a parameter block.
void deriveI2cTimingCounts(std::span<std::uint8_t> param);

}  // namespace tobrine::targets
