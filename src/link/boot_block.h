#pragma once

#include <cstdint>

#include "convert/boot_record.h"
#include "convert/microchip_hex_format.h"

// The blocks the device's boot loader takes while its firmware is replaced (their records are
// written in convert/boot_record.h, next to the map they come from). The transfer ends with the
// single byte 0x08; the loader acknowledges each record with 0x01.
namespace tobrine::link {

// The record geometry and command bytes are the Microchip map's; the transfer's own bytes are
// defined here.
using BootMap = convert::CHexMicrochipFormat;
inline constexpr std::uint8_t kBootProgramRow = convert::kBootProgramRow;
inline constexpr std::uint8_t kBootEepromRow = convert::kBootEepromRow;
inline constexpr std::uint8_t kBootFirstConfigWord = convert::kBootFirstConfigWord;
inline constexpr std::uint8_t kBootEnd = 0x08;
inline constexpr std::uint8_t kBootAck = 0x01;

inline constexpr std::uint32_t kEepromBase = BootMap::kEepromStart;
inline constexpr std::uint32_t kConfigBase = BootMap::kConfigStart;
inline constexpr unsigned kEepromRowBytes = BootMap::kEepromRowBytes;
inline constexpr unsigned kConfigWordCount = BootMap::kConfigWords;

// Instructions per program-memory row for a board variant byte.
inline constexpr unsigned rowInstructions(std::uint8_t variant) {
    return BootMap::rowInstructionsForBoardVariant(variant);
}
// Configuration words sent for a board variant (the 8th only when the variant is not 0).
inline constexpr unsigned configWordsSent(std::uint8_t variant) {
    return BootMap::bootConfigWords(rowInstructions(variant));
}

using convert::BootBlock;
using convert::bootBlockBytes;
using convert::BootBlockKind;

}  // namespace tobrine::link
