#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "targets/target_codes.h"

// The I2C memory block (version 3, 132 bytes, little-endian): the common head, the device name
// and, at offset 36, the 96-byte I2C parameter block (targets/i2c_parameter_block.h).
namespace tobrine::targets {

inline constexpr std::uint16_t kI2cBlockVersion = 3;
inline constexpr std::size_t kI2cBlockSize = 132;
inline constexpr std::size_t kI2cParamOffset = 36;

// Older file versions and their sizes.
inline constexpr std::size_t kI2cV1Size = 146;
inline constexpr std::size_t kI2cV2Size = 91;

// Builds a version 3 block from a version 1 or 2 file whose size was already checked
// (146 or 91 bytes). The counts hold copies of their times until the derivation runs.
std::vector<std::uint8_t> convertI2cToV3(std::span<const std::uint8_t> file, std::uint16_t version,
                                         TargetCodes codes);

// Derives the bus timing counts from FSCK and the times, in place on a parameter block.
void deriveI2cTimingCounts(std::span<std::uint8_t> block);

}  // namespace tobrine::targets
