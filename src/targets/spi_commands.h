#pragma once

#include <cstdint>

// The command set of M25P-style serial flashes: the device's own storage flash and the built-in
// SPI flash targets speak it.
namespace tobrine::targets::spi {

inline constexpr std::uint8_t kRelease = 0xAB;
inline constexpr std::uint8_t kDeepPowerDown = 0xB9;
inline constexpr std::uint8_t kWriteEnable = 0x06;
inline constexpr std::uint8_t kWriteDisable = 0x04;
inline constexpr std::uint8_t kReadStatus = 0x05;
inline constexpr std::uint8_t kWriteStatus = 0x01;
inline constexpr std::uint8_t kRead = 0x03;
inline constexpr std::uint8_t kPageProgram = 0x02;
inline constexpr std::uint8_t kSectorErase = 0xD8;
inline constexpr std::uint8_t kBulkErase = 0xC7;
inline constexpr std::uint8_t kReadId = 0x9F;

// Status register bits.
inline constexpr std::uint8_t kWip = 0x01;
inline constexpr std::uint8_t kWel = 0x02;
inline constexpr std::uint8_t kBlockProtect = 0x1C;  // BP0-BP2
inline constexpr std::uint8_t kSrwd = 0x80;

inline constexpr std::uint32_t kPageSize = 256;

}  // namespace tobrine::targets::spi
