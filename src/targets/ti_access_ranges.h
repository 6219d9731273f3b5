#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// What the image check of a TI project needs from its block: the main flash range and the
// four information segments, each with the block byte that holds its access flag (0 off,
// 1 on; the check marks a used range 2 and then decreases every non-zero flag by one).
namespace tobrine::targets {

struct TiAccessRange {
    std::uint32_t start;
    std::uint32_t end;  // inclusive
    std::size_t flagOffset;
    std::string_view deniedMessage;  // shown when data starts in the range while its flag is 0
};

// Main flash, then Info A, B, C, D, read from a TI block; nothing when the block is shorter
// than a TI block.
std::optional<std::array<TiAccessRange, 5>> tiAccessRanges(std::span<const std::uint8_t> block);

}  // namespace tobrine::targets
