/*
 * Fills a 98-byte TI block from the selected group and part and from the pane's check boxes. The
 * group's kind picks a memory map, which supplies the device ID and feature bytes, and the part
 * code picks the RAM and flash ranges within that map. The information segment bounds are the same
 * fixed values for every part. writeTargetBlockHeader is called twice: once on the whole block and
 * once on the 16-byte trailer at offset 82.
 */
#include "targets/ti_builder.h"

#include "common/byte_order.h"
#include "common/translate.h"
#include "targets/target_block_header.h"
#include "targets/ti_block_layout.h"
#include "targets/ti_tables.h"

namespace tobrine::targets {

std::optional<BuiltTarget> buildTiTarget(TargetCodes codes, const TiOptions& options,
                                         common::MessageSink& sink) {
    auto block = allocateBlock(
        ti_block::kSize,
        TOBRINE_TRANSLATE_NOOP("Targets", "Failed to allocate memory for TI target data"), sink);
    if (!block) return std::nullopt;

    const DeviceGroup* group = findGroup(tiGroups(), options.groupIndex);
    const PartRow* part = findPart(tiGroups(), options.groupIndex, options.partIndex);
    const TiMemoryMap* map = group ? findTiMemoryMap(group->kind) : nullptr;
    // The part is checked before anything is written, so a failure never hands back a partly
    // filled block.
    if (part == nullptr || map == nullptr) {
        sink.error(common::translate("Targets", "Unsupported TI MSP430 part number!"));
        return std::nullopt;
    }

    std::uint8_t* p = block->data();
    writeTargetBlockHeader(*block, ti_block::kVersion, ti_block::kSize, codes);
    writeTargetName(*block, part->name);
    common::putLe16(p + ti_block::kPartCode, part->code);
    p[ti_block::kMainMemory] = options.mainMemory ? 1 : 0;
    p[ti_block::kProtectedMemory] = options.protectedMemory ? 1 : 0;
    // One box enables Info B, C and D together; Info A has its own flag at kProtectedMemory.
    for (std::size_t i = 0; i < 3; ++i) p[ti_block::kInfoMemory + i] = options.infoMemory ? 1 : 0;
    p[ti_block::kBslMemory] = options.bslMemory ? 1 : 0;
    p[ti_block::kBlankCheck] = options.blankCheck ? 1 : 0;
    common::putLe16(p + ti_block::kDeviceId, map->deviceId);
    for (std::size_t i = 0; i < map->features.size(); ++i) {
        p[ti_block::kFeatures + i] = map->features[i];
    }
    // A part code its kind does not list keeps zero ranges.
    if (const TiPartMemory* memory = findTiPartMemory(*map, part->code)) {
        common::putLe16(p + ti_block::kRamStart, memory->ramStart);
        common::putLe16(p + ti_block::kRamEnd, memory->ramEnd);
        common::putLe32(p + ti_block::kFlashStart, memory->flashStart);
        // The flash end is the same kTiFlashEnd for every listed part. For part code 38, flash
        // runs from 0xFC00 to 0xFFFF and RAM from 0x0200 to 0x027F.
        common::putLe32(p + ti_block::kFlashEnd, kTiFlashEnd);
    }
    for (const auto& segment : ti_block::kInfoSegments) {
        common::putLe16(p + segment.offset, segment.start);
        common::putLe16(p + segment.offset + 2, segment.end);
    }
    // The trailer span starts at 82 and is 16 bytes long, so it ends exactly at the block's end at
    // 98.
    writeTargetBlockHeader(std::span(*block).subspan(ti_block::kTrailer), ti_block::kVersion,
                           ti_block::kTrailerLength, codes);

    BuiltTarget built;
    built.block = std::move(*block);
    built.deviceName = boundedName(part->name, kDeviceNameMaxLength);
    built.targetName = kBuiltInConfigName;
    return built;
}

}  // namespace tobrine::targets
