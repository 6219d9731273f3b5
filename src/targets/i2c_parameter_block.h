#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "targets/target_codes.h"

// The I2C parameter block (96 bytes, little-endian, its own head of version 3): bytes 36 to
// 131 of the I2C memory block, and bytes 39 to 134 of the Exar block. Offsets are relative to
// the parameter block's start.
namespace tobrine::targets {

namespace i2c_parameter_block {
inline constexpr std::uint16_t kVersion = 3;
inline constexpr std::size_t kSize = 96;
inline constexpr std::size_t kMemorySize = 16;    // 02_MEM_SIZE, u32
inline constexpr std::size_t kAddressBits = 20;   // 03_ADDR_SIZE
inline constexpr std::size_t kAddressBytes = 21;  // 04_ADDR_WORD_SIZE
inline constexpr std::size_t kPageSize = 22;      // 05_PAGE_SIZE, u16
inline constexpr std::size_t kByteFields = 24;    // 06_CONTROL_CODE to 15_NOTUSED_VALUE
inline constexpr std::size_t kFsck = 34;          // 16_FSCK, u32 kHz
inline constexpr std::size_t kHighCount = 38;     // u32 each from here
inline constexpr std::size_t kHigh = 42;          // 17_tHIGH
inline constexpr std::size_t kLowCount = 46;
inline constexpr std::size_t kLow = 50;  // 18_tLOW
inline constexpr std::size_t kStartHoldCount = 54;
inline constexpr std::size_t kStartHold = 58;  // 19_tHD_STA
inline constexpr std::size_t kStartSetupCount = 62;
inline constexpr std::size_t kStartSetup = 66;  // 20_tSU_STA
inline constexpr std::size_t kDataHold = 70;    // 21_tHD_DAT
inline constexpr std::size_t kDataSetup = 74;   // 22_tSU_DAT
inline constexpr std::size_t kStopSetupCount = 78;
inline constexpr std::size_t kStopSetup = 82;  // 23_tSU_STO
inline constexpr std::size_t kBusFreeCount = 86;
inline constexpr std::size_t kBusFree = 90;  // 24_tBUF
inline constexpr std::size_t kWriteCycleTime = 94;
inline constexpr std::size_t kWriteCycleTimeCopy = 95;  // 25_tWC
}  // namespace i2c_parameter_block

struct I2cParameters {
    std::uint32_t memorySize = 0;
    std::uint8_t addressBits = 0;
    std::uint8_t addressBytes = 0;
    std::uint16_t pageSize = 0;
    std::uint8_t controlCode = 0;
    std::uint8_t controlCodeMask = 0;
    std::uint8_t controlCodeShift = 0;
    std::uint8_t chipSelect = 0;
    std::uint8_t chipSelectMask = 0;
    std::uint8_t chipSelectShift = 0;
    std::uint8_t blockAddressMask = 0;
    std::uint8_t blockAddressShift = 0;
    std::uint8_t ioNoActive = 0;
    std::uint8_t notUsedValue = 0;
    std::uint32_t fsckKhz = 0;
    std::uint32_t highCount = 0;
    std::uint32_t tHigh = 0;
    std::uint32_t lowCount = 0;
    std::uint32_t tLow = 0;
    std::uint32_t startHoldCount = 0;
    std::uint32_t tHdSta = 0;
    std::uint32_t startSetupCount = 0;
    std::uint32_t tSuSta = 0;
    std::uint32_t tHdDat = 0;
    std::uint32_t tSuDat = 0;
    std::uint32_t stopSetupCount = 0;
    std::uint32_t tSuSto = 0;
    std::uint32_t busFreeCount = 0;
    std::uint32_t tBuf = 0;
    std::uint8_t writeCycleTime = 0;
    std::uint8_t writeCycleTimeCopy = 0;

    bool operator==(const I2cParameters&) const = default;
};

// Writes the 96 bytes (head with the given codes included) at the start of `at`.
void writeI2cParameterBlock(std::span<std::uint8_t> at, TargetCodes codes,
                            const I2cParameters& parameters);
// The fields of a parameter block starting at `at`; nothing when fewer than 96 bytes remain.
std::optional<I2cParameters> readI2cParameterBlock(std::span<const std::uint8_t> at);

}  // namespace tobrine::targets
