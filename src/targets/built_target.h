#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_sink.h"

// What a target block builder hands back: the block and the project record fields it fills.
namespace tobrine::targets {

inline constexpr std::string_view kBuiltInConfigName = "Built-in Config";
inline constexpr std::int32_t kNoDataSizeLimit = -1;
// The record's 20-byte device name field holds at most 19 characters.
inline constexpr std::size_t kDeviceNameMaxLength = 19;

struct BuiltTarget {
    std::vector<std::uint8_t> block;  // empty when the target needs no block
    std::string targetName;           // the record's target block name; empty when not set
    std::string deviceName;           // families 3, 7 and 8: the name the project list shows
    std::int32_t dataSizeLimit = kNoDataSizeLimit;
    std::uint8_t optionByte1 = 0;  // Silicon Labs JTAG: the scale digit
    std::uint8_t optionByte3 = 0;  // Silicon Labs JTAG: 1 when a lock register value locks
};

// A zeroed block of `size` bytes; when memory runs out shows `failure` and gives nothing.
std::optional<std::vector<std::uint8_t>> allocateBlock(std::size_t size, std::string_view failure,
                                                       common::MessageSink& sink);

// The first `maxLength` characters of a name.
std::string boundedName(std::string_view name, std::size_t maxLength);

}  // namespace tobrine::targets
