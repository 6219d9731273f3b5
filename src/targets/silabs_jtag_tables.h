#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "targets/device_group.h"

// Silicon Labs parts programmed over JTAG (Family::SiliconLabs over Device::Jtag): 8 groups whose
// part codes continue the C2 list from 210, and one 52-byte parameter record per part.
namespace tobrine::targets {

// Record bytes 6 to 51; nine patterns cover all parts.
using JtagPattern = std::array<std::uint8_t, 46>;

struct JtagRecord {
    std::string_view name;    // record bytes 0 to 3 hold the name in the device's own table
    std::uint8_t line;        // record byte 4
    std::uint8_t partNumber;  // record byte 5
    const JtagPattern& tail;  // record bytes 6 to 51
};

inline constexpr std::size_t kJtagRecordSize = 52;
inline constexpr std::uint16_t kJtagFirstCode = 210;
// Record byte 48: 8 for parts whose lock registers are whole bytes, 4 for the others.
inline constexpr std::size_t kJtagRecordTypeByte = 48;

std::span<const DeviceGroup> siliconLabsJtagGroups();
std::span<const JtagRecord> jtagRecords();

// The first record whose name equals `name`, or nullptr.
const JtagRecord* findJtagRecord(std::string_view name);

// Byte `index` (0 to 51) of a record, as the device's table lays it out; bytes 0 to 3 are 0.
std::uint8_t jtagRecordByte(const JtagRecord& record, std::size_t index);

}  // namespace tobrine::targets
