#include "targets/ti_access_ranges.h"

#include "common/byte_order.h"
#include "targets/ti_block_layout.h"

namespace tobrine::targets {

std::optional<std::array<TiAccessRange, 5>> tiAccessRanges(std::span<const std::uint8_t> block) {
    if (block.size() < ti_block::kSize) return std::nullopt;
    const std::uint8_t* p = block.data();
    auto segment = [p](std::size_t offset, std::size_t flag, std::string_view message) {
        return TiAccessRange{common::getLe16(p + offset), common::getLe16(p + offset + 2), flag,
                             message};
    };
    return std::array<TiAccessRange, 5>{{
        {common::getLe32(p + ti_block::kFlashStart), common::getLe32(p + ti_block::kFlashEnd),
         ti_block::kMainMemory, "Access to Flash Memory is not enabled!"},
        segment(ti_block::kInfoA, ti_block::kProtectedMemory,
                "Access to Info A segment is not enabled!"),
        segment(ti_block::kInfoB, ti_block::kInfoMemory,
                "Access to Info B segment is not enabled!"),
        segment(ti_block::kInfoC, ti_block::kInfoMemory + 1,
                "Access to Info C segment is not enabled!"),
        segment(ti_block::kInfoD, ti_block::kInfoMemory + 2,
                "Access to Info D segment is not enabled!"),
    }};
}

}  // namespace tobrine::targets
