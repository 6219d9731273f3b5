#pragma once

#include <cstdint>
#include <vector>

#include "convert/microchip_hex_format.h"

// The blocks the device's boot loader takes while its firmware is replaced, and their bytes on
// the wire (raw, no frame header).
//
//   program-memory row:  0x03, address low/middle/high, 4 bytes per instruction
//   data-EEPROM row:     0x05, address low/middle/high, 32 bytes
//   first config word:   0x07, empty flag, data byte 0, data byte 1
//   further config word:       empty flag, data byte 0, data byte 1
// The transfer ends with the single byte 0x08.
namespace tobrine::link {

// The record geometry and command bytes are the Microchip map's; the transfer's own bytes are
// defined here.
using BootMap = convert::CHexMicrochipFormat;
inline constexpr std::uint8_t kBootProgramRow = BootMap::kBootProgramRowCommand;
inline constexpr std::uint8_t kBootEepromRow = BootMap::kBootEepromRowCommand;
inline constexpr std::uint8_t kBootFirstConfigWord = BootMap::kBootFirstConfigCommand;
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

enum class BootBlockKind { ProgramRow, EepromRow, ConfigWord };

struct BootBlock {
    BootBlockKind kind = BootBlockKind::ProgramRow;
    std::uint32_t address = 0;       // program-counter address
    std::vector<std::uint8_t> data;  // the bytes sent, in HEX-file order
    bool empty = true;               // no data in the file for this block

    bool operator==(const BootBlock&) const = default;
};

// The bytes one block puts on the wire.
std::vector<std::uint8_t> bootBlockBytes(const BootBlock& block);

}  // namespace tobrine::link
