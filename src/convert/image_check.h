#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/message_sink.h"
#include "common/result_codes.h"
#include "targets/target_codes.h"
#include "targets/ti_access_ranges.h"

namespace tobrine::convert {

// What the image check needs to know about the target; the add-project logic fills it from the
// target block and the option pane.
struct ImageCheckInputs {
    static constexpr std::uint32_t kNoSizeLimit = 0xFFFFFFFF;

    // Largest block length allowed. kNoSizeLimit: none; 0: the check is off (families 7 and 8
    // are checked regardless).
    std::uint32_t maxDataSize = kNoSizeLimit;
    targets::TiAccessRanges tiRanges{};  // Family::Ti
    bool exarNonVolatile = false;        // Family::Exar: "Load to NVM" ticked

    targets::TiAccessRange& ti(targets::TiRange r) { return tiRanges[static_cast<std::size_t>(r)]; }
    const targets::TiAccessRange& ti(targets::TiRange r) const {
        return tiRanges[static_cast<std::size_t>(r)];
    }
};

// Walks the image blocks and applies the family's rule to each: TI (Family::Ti) refuses a block
// starting in a range whose access is off (0x1010000A) and, once the walk passed, leaves access
// on only for the ranges that received data; EXAR (Family::Exar) refuses addresses on the wrong
// side of the non-volatile memory (0x10100005); other families refuse a block longer than the limit
// (0x10100005). A block marker other than 0x41, or a block that runs past the end, is
// 0x10100009. Each failure shows its message once.
result::Code checkImage(targets::Family family, ImageCheckInputs& inputs,
                        std::span<const std::uint8_t> image, common::MessageSink& sink);

}  // namespace tobrine::convert
