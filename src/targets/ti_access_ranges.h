#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The ranges of a TI project the image check guards: the main flash range and the four
// information segments, each with an access flag kept in the TI block (0 off, 1 on; the check
// marks a used range 2 and then decreases every non-zero flag by one).
namespace tobrine::targets {

enum class TiRange : std::size_t { Flash = 0, InfoA, InfoB, InfoC, InfoD };
inline constexpr std::size_t kTiRangeCount = 5;

struct TiAccessRange {
    std::uint32_t first = 0;  // inclusive
    std::uint32_t last = 0;   // inclusive
    std::uint8_t access = 0;  // 0 off, 1 on; after a passed check 1 only where data landed
};
using TiAccessRanges = std::array<TiAccessRange, kTiRangeCount>;

// Shown when data starts in a range whose access is off: "Access to Flash Memory is not
// enabled!", "Access to Info A segment is not enabled!", ...
std::string tiNotEnabledText(TiRange range);

// The ranges and flags of a TI block, in TiRange order; nothing when the block is shorter than
// a TI block.
std::optional<TiAccessRanges> tiAccessRanges(std::span<const std::uint8_t> block);
// Writes the ranges' access flags back into a TI block; leaves a shorter block alone.
void storeTiAccess(const TiAccessRanges& ranges, std::span<std::uint8_t> block);

}  // namespace tobrine::targets
