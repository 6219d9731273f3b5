#pragma once

#include <cstdint>
#include <vector>

// The records the device's boot loader takes while its firmware is replaced: the Microchip map's
// blocks as they go on the wire (raw, no frame header).
//
//   program-memory row:  0x03, address low/middle/high, 4 bytes per instruction
//   data-EEPROM row:     0x05, address low/middle/high, 32 bytes
//   first config word:   0x07, empty flag, data byte 0, data byte 1
//   further config word:       empty flag, data byte 0, data byte 1
namespace tobrine::convert {

inline constexpr std::uint8_t kBootProgramRow = 0x03;
inline constexpr std::uint8_t kBootEepromRow = 0x05;
inline constexpr std::uint8_t kBootFirstConfigWord = 0x07;

enum class BootBlockKind { ProgramRow, EepromRow, ConfigWord };

struct BootBlock {
    BootBlockKind kind = BootBlockKind::ProgramRow;
    std::uint32_t address = 0;       // program-counter address
    std::vector<std::uint8_t> data;  // the bytes sent, in HEX-file order
    bool empty = true;               // no data in the file for this block

    bool operator==(const BootBlock&) const = default;
};

// The bytes one block puts on the wire. The configuration word at the start of the
// configuration space is the first (0x07); a word short of data bytes sends 0xFF for them.
std::vector<std::uint8_t> bootBlockBytes(const BootBlock& block);

}  // namespace tobrine::convert
