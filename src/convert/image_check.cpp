/*
 * Checks a finished image block by block against the target family's placement rule. checkImage
 * drives walkImage with a visitor that records the first failure in status and stops the walk, so
 * a rule failure is reported ahead of any format fault further on. Range access is tracked on a
 * copy and stored back only when the whole image passed.
 */
#include "convert/image_check.h"

#include <string_view>

#include "common/format.h"
#include "common/translate.h"
#include "convert/image_format.h"
#include "convert/messages.h"
#include "targets/target_codes.h"

namespace tobrine::convert {

namespace {

// The EXAR rule: where its blocks may go depends on whether the non-volatile memory is written.
const char* exarViolation(const ImageBlock& block, bool nonVolatile) {
    // end is one past the last byte: a block at 0xAF10 of length 0x10 ends at 0xAF20.
    const std::uint32_t start = block.address;
    const std::uint32_t end = start + block.length;
    // With nonVolatile set, a block ending at or below 0xFF, or starting below 0xAF00 and ending
    // by 0xAFFF, is refused; without it, a block lying within 0xAF00-0xAFFF is refused.
    if (nonVolatile) {
        if (end <= 0xFF) return text::kExarVolatile;
        if (start < 0xAF00 && end <= 0xAFFF) return text::kExarAddress;
        return nullptr;
    }
    if (start >= 0xAF00 && end <= 0xAFFF) return text::kExarNonVolatile;
    return nullptr;
}

}  // namespace

result::Code checkImage(targets::Family family, ImageCheckInputs& inputs,
                        std::span<const std::uint8_t> image, common::MessageSink& sink) {
    const bool ti = family == targets::Family::Ti;
    const bool exar = family == targets::Family::Exar;
    // With a zero limit the walk is skipped, so the image format is not checked for these
    // families.
    if (!ti && !exar && inputs.maxDataSize == 0) return result::kSuccess;

    auto tiRanges = inputs.tiRanges;  // written back only when the whole image passed
    result::Code status = result::kSuccess;
    const ImageWalk walk = walkImage(image, [&](const ImageBlock& block) {
        if (ti) {
            for (std::size_t r = 0; r < targets::kTiRangeCount; ++r) {
                targets::TiAccessRange& range = tiRanges[r];
                // Bounds are inclusive and only the block's start address is tested; one block may
                // hit several ranges.
                if (block.address < range.first || block.address > range.last) continue;
                if (range.access == 0) {
                    sink.error(targets::tiNotEnabledText(static_cast<targets::TiRange>(r)),
                               common::translate("Convert", text::kTiErrorTitle));
                    status = result::kConvertTiRangeNotEnabled;
                    return false;
                }
                // Marks the range as hit; the decrement after the walk turns 2 into 1 and an unhit
                // 1 into 0.
                range.access = 2;
            }
        } else if (exar) {
            if (const char* violation = exarViolation(block, inputs.exarNonVolatile)) {
                sink.error(common::translatePattern("Convert", violation)
                               .fill(block.address, static_cast<int>(block.length)));
                status = result::kConvertImageCheckFailed;
                return false;
            }
        } else if (inputs.maxDataSize != ImageCheckInputs::kNoSizeLimit &&
                   block.length > inputs.maxDataSize) {
            sink.error(common::translate("Convert", text::kDataFileTooBig));
            status = result::kConvertImageCheckFailed;
            return false;
        }
        return true;
    });
    // A rule failure stopped the walk with EndOfBuffer, so its status must be returned before the
    // walk end is examined.
    if (status != result::kSuccess) return status;
    if (walk.end == ImageWalkEnd::BadMarker || walk.end == ImageWalkEnd::Truncated) {
        sink.error(common::translate("Convert", text::kInvalidInternalData),
                   common::translate("Convert", text::kInternalErrorTitle));
        return result::kConvertBadBlockMarker;
    }
    if (ti) {
        for (auto& range : tiRanges)
            if (range.access != 0) --range.access;
        inputs.tiRanges = tiRanges;
    }
    return result::kSuccess;
}

}  // namespace tobrine::convert
