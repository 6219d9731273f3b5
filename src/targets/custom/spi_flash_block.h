#pragma once

#include <cstddef>
#include <cstdint>

// The SPI flash block (version 1, 98 bytes, little-endian): custom configuration files, the
// stored SPI target and the built-in SPI parts all share it. Offsets from the block's start.
namespace tobrine::targets {

inline constexpr std::uint16_t kSpiBlockVersion = 1;
inline constexpr std::size_t kSpiBlockSize = 98;

namespace spi_block {
inline constexpr std::size_t kName = 16;          // 20 bytes, 01_Name
inline constexpr std::size_t kId = 36;            // u32 03_ID
inline constexpr std::size_t kIdSize = 40;        // u8  04_IDSIZE
inline constexpr std::size_t kFlashSize = 41;     // u32 02_FLASH_SIZE
inline constexpr std::size_t kPpSize = 45;        // u16 05_PP_SIZE
inline constexpr std::size_t kSeSize = 47;        // u32 06_SE_SIZE
inline constexpr std::size_t kSpiMode = 51;       // u8  07_SPI_MODE
inline constexpr std::size_t kClkFreq = 52;       // u8  08_SPI_CLK_FREQ
inline constexpr std::size_t kWrenCmd = 53;       // u8  09_WREN_CMD
inline constexpr std::size_t kRdidCmd = 54;       // u8  10_RDID_CMD
inline constexpr std::size_t kRdsrCmd = 55;       // u8  11_RDSR_CMD
inline constexpr std::size_t kReadyByte = 56;     // u8  12_READY_BYTE
inline constexpr std::size_t kReadCmd = 57;       // u8  13_READ_CMD
inline constexpr std::size_t kPpCmd = 58;         // u8  14_PP_CMD
inline constexpr std::size_t kSeCmd = 59;         // u8  15_SE_CMD
inline constexpr std::size_t kBeCmd = 60;         // u8  16_BE_CMD
inline constexpr std::size_t kPpTimeout = 61;     // u8  17_PP_timeout, ms
inline constexpr std::size_t kBeTimeout = 62;     // u8  18_BE_timeout, s
inline constexpr std::size_t kSeTimeout = 63;     // u8  19_SE_timeout, s
inline constexpr std::size_t kUseBulkErase = 64;  // u8  20_USE_BULK_ERASE
inline constexpr std::size_t kSeNum = 65;         // u8  21_SE_NUM
inline constexpr std::size_t kSeBitMask = 66;     // 32 bytes 22_SE_BIT_MASK, one bit per sector
inline constexpr std::size_t kSeBitMaskSize = 32;
}  // namespace spi_block

}  // namespace tobrine::targets
