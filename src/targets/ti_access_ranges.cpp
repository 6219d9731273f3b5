/*
 * Reads a TI block's five guarded address ranges with their access flags, and writes the flags
 * back after the image check has changed them. tiAccessRanges and storeTiAccess share
 * kFlagOffsets, so each flag is stored to the same byte it was read from. Both functions leave a
 * block shorter than ti_block::kSize untouched.
 */
#include "targets/ti_access_ranges.h"

#include "common/byte_order.h"
#include "common/translate.h"
#include "targets/ti_block_layout.h"

namespace tobrine::targets {

namespace {

// Where each range's access flag lives in the block, in TiRange order.
constexpr std::array<std::size_t, kTiRangeCount> kFlagOffsets = {
    ti_block::kMainMemory, ti_block::kProtectedMemory, ti_block::kInfoMemory,
    ti_block::kInfoMemory + 1, ti_block::kInfoMemory + 2};

// This table is indexed by TiRange, like kFlagOffsets, so tiNotEnabledText(TiRange::InfoB) gives
// the Info B text.
constexpr std::array<std::string_view, kTiRangeCount> kNotEnabledTexts = {
    TOBRINE_TRANSLATE_NOOP("Targets", "Access to Flash Memory is not enabled!"),
    TOBRINE_TRANSLATE_NOOP("Targets", "Access to Info A segment is not enabled!"),
    TOBRINE_TRANSLATE_NOOP("Targets", "Access to Info B segment is not enabled!"),
    TOBRINE_TRANSLATE_NOOP("Targets", "Access to Info C segment is not enabled!"),
    TOBRINE_TRANSLATE_NOOP("Targets", "Access to Info D segment is not enabled!")};

}  // namespace

std::string tiNotEnabledText(TiRange range) {
    return common::translate(
        "Targets", std::string(kNotEnabledTexts[static_cast<std::size_t>(range)]).c_str());
}

std::optional<TiAccessRanges> tiAccessRanges(std::span<const std::uint8_t> block) {
    if (block.size() < ti_block::kSize) return std::nullopt;
    const std::uint8_t* p = block.data();
    const auto flag = [p](TiRange r) { return p[kFlagOffsets[static_cast<std::size_t>(r)]]; };
    // Each information segment holds a 16-bit start and then a 16-bit end. For Info A at offset 66
    // these are bytes 66-67 and 68-69, and its flag is read from byte 39.
    const auto segment = [&](std::size_t offset, TiRange r) {
        return TiAccessRange{common::getLe16(p + offset), common::getLe16(p + offset + 2), flag(r)};
    };
    return TiAccessRanges{{
        {common::getLe32(p + ti_block::kFlashStart), common::getLe32(p + ti_block::kFlashEnd),
         flag(TiRange::Flash)},
        segment(ti_block::kInfoA, TiRange::InfoA),
        segment(ti_block::kInfoB, TiRange::InfoB),
        segment(ti_block::kInfoC, TiRange::InfoC),
        segment(ti_block::kInfoD, TiRange::InfoD),
    }};
}

void storeTiAccess(const TiAccessRanges& ranges, std::span<std::uint8_t> block) {
    if (block.size() < ti_block::kSize) return;
    // Only the flags are stored. The range bounds in ranges are ignored, so changing first or last
    // has no effect on the block.
    for (std::size_t r = 0; r < kTiRangeCount; ++r) block[kFlagOffsets[r]] = ranges[r].access;
}

}  // namespace tobrine::targets
