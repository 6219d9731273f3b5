#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "targets/target_codes.h"

// The SPI flash block (Family::FlashEeprom over Device::Spi; header version 1, 98 bytes,
// little-endian): one layout for the built-in parts, configuration files and the stored SPI
// targets.
namespace tobrine::targets {

namespace spi_flash_block {
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kSize = 98;
inline constexpr std::size_t kName = 16;                // 01_Name, 20 bytes
inline constexpr std::size_t kId = 36;                  // 03_ID, u32
inline constexpr std::size_t kIdSize = 40;              // 04_IDSIZE
inline constexpr std::size_t kFlashSize = 41;           // 02_FLASH_SIZE, u32
inline constexpr std::size_t kPageProgramSize = 45;     // 05_PP_SIZE, u16
inline constexpr std::size_t kSectorEraseSize = 47;     // 06_SE_SIZE, u32
inline constexpr std::size_t kSpiMode = 51;             // 07_SPI_MODE
inline constexpr std::size_t kClockSelector = 52;       // 08_SPI_CLK_FREQ
inline constexpr std::size_t kWriteEnable = 53;         // 09_WREN_CMD
inline constexpr std::size_t kReadId = 54;              // 10_RDID_CMD
inline constexpr std::size_t kReadStatus = 55;          // 11_RDSR_CMD
inline constexpr std::size_t kReadyMask = 56;           // 12_READY_BYTE
inline constexpr std::size_t kRead = 57;                // 13_READ_CMD
inline constexpr std::size_t kPageProgram = 58;         // 14_PP_CMD
inline constexpr std::size_t kSectorErase = 59;         // 15_SE_CMD
inline constexpr std::size_t kBulkErase = 60;           // 16_BE_CMD
inline constexpr std::size_t kPageProgramTimeout = 61;  // 17_PP_timeout, ms
inline constexpr std::size_t kBulkEraseTimeout = 62;    // 18_BE_timeout, s
inline constexpr std::size_t kSectorEraseTimeout = 63;  // 19_SE_timeout, s
inline constexpr std::size_t kUseBulkErase = 64;        // 20_USE_BULK_ERASE
inline constexpr std::size_t kSectorCount = 65;         // 21_SE_NUM
inline constexpr std::size_t kSectorMask = 66;          // 22_SE_BIT_MASK, 32 bytes
inline constexpr std::size_t kSectorMaskSize = 32;
}  // namespace spi_flash_block

struct SpiFlashParameters {
    std::string name;
    std::uint32_t id = 0;
    std::uint8_t idSize = 0;
    std::uint32_t flashSize = 0;
    std::uint16_t pageProgramSize = 0;
    std::uint32_t sectorEraseSize = 0;
    std::uint8_t spiMode = 0;
    std::uint8_t clockSelector = 0;
    std::uint8_t writeEnableCommand = 0;
    std::uint8_t readIdCommand = 0;
    std::uint8_t readStatusCommand = 0;
    std::uint8_t readyMask = 0;
    std::uint8_t readCommand = 0;
    std::uint8_t pageProgramCommand = 0;
    std::uint8_t sectorEraseCommand = 0;
    std::uint8_t bulkEraseCommand = 0;
    std::uint8_t pageProgramTimeout = 0;
    std::uint8_t bulkEraseTimeout = 0;
    std::uint8_t sectorEraseTimeout = 0;
    std::uint8_t useBulkErase = 0;
    std::uint8_t sectorCount = 0;
    std::array<std::uint8_t, spi_flash_block::kSectorMaskSize> sectorMask{};

    bool operator==(const SpiFlashParameters&) const = default;
};

// Writes the whole block (head included) into `block`, which must hold 98 bytes.
void writeSpiFlashBlock(std::span<std::uint8_t> block, TargetCodes codes,
                        const SpiFlashParameters& parameters);
// The fields of a block; nothing when it is shorter than 98 bytes.
std::optional<SpiFlashParameters> readSpiFlashBlock(std::span<const std::uint8_t> block);

}  // namespace tobrine::targets
