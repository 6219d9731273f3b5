#pragma once

#include <cstdint>
#include <vector>

// The blocks the device's boot loader takes while its firmware is replaced, and their bytes on
// the wire (raw, no frame header).
//
//   program-memory row:  0x03, address low/middle/high, 4 bytes per instruction
//   data-EEPROM row:     0x05, address low/middle/high, 32 bytes
//   first config word:   0x07, empty flag, data byte 0, data byte 1
//   further config word:       empty flag, data byte 0, data byte 1
// The transfer ends with the single byte 0x08.
namespace tobrine::link {

inline constexpr std::uint8_t kBootProgramRow = 0x03;
inline constexpr std::uint8_t kBootEepromRow = 0x05;
inline constexpr std::uint8_t kBootFirstConfigWord = 0x07;
inline constexpr std::uint8_t kBootEnd = 0x08;
inline constexpr std::uint8_t kBootAck = 0x01;

inline constexpr std::uint32_t kEepromBase = 0x7FF000;
inline constexpr std::uint32_t kConfigBase = 0xF80000;
inline constexpr unsigned kEepromRowBytes = 32;
inline constexpr unsigned kConfigWordCount = 8;

// Instructions per program-memory row for a board variant byte.
inline constexpr unsigned rowInstructions(std::uint8_t variant) {
    return variant == 0 ? 32 : 512;
}
// Configuration words sent for a board variant (the 8th only when the variant is not 0).
inline constexpr unsigned configWordsSent(std::uint8_t variant) {
    return variant == 0 ? kConfigWordCount - 1 : kConfigWordCount;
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
