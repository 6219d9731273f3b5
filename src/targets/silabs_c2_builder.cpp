/*
 * Builds the 93-byte Silicon Labs C2 block for a chosen part. The part's code must lie in the C2
 * range and must have both a line row and a geometry row before anything is written. The line row
 * gives the device ID, interface bytes and register writes, and the geometry row gives the flash
 * size, paging and lock bytes.
 */
#include "targets/silabs_c2_builder.h"

#include "common/byte_order.h"
#include "common/translate.h"
#include "targets/silabs_c2_tables.h"
#include "targets/target_block_header.h"

namespace tobrine::targets {
namespace {

// Offsets within the C2 block.
constexpr std::size_t kDeviceId = 36;
// Fields are packed without alignment: the one-byte ID at 36 puts this first u32 at 37.
constexpr std::size_t kFlashSize = 37;      // u32
constexpr std::size_t kPageSize = 41;       // u16
constexpr std::size_t kPageCount = 43;      // u16
constexpr std::size_t kFlashStart = 45;     // u32, always 0
constexpr std::size_t kFirstLockByte = 49;  // u32
constexpr std::size_t kLastLockByte = 53;   // u32
constexpr std::size_t kInterfaceBytes = 57;
constexpr std::size_t kWriteCount = 62;
// Four three-byte triples take 63 to 74; with the 18 zero bytes after them the block ends at 92,
// its 93rd byte.
constexpr std::size_t kRegisterWrites = 63;  // 4 x (page, address, value), then 18 zero bytes

}  // namespace

std::optional<BuiltTarget> buildSiliconLabsC2Target(TargetCodes codes,
                                                    const SiliconLabsC2Options& options,
                                                    common::MessageSink& sink) {
    auto block = allocateBlock(
        kC2BlockSize,
        TOBRINE_TRANSLATE_NOOP("Targets", "Failed to allocate memory for Silbas target data"),
        sink);
    if (!block) return std::nullopt;
    const PartRow* part = findPart(siliconLabsC2Groups(), options.groupIndex, options.partIndex);
    // The code range is checked before the lookups; this and the next failure return nothing
    // without a message, because sink is only handed to allocateBlock.
    if (part == nullptr || part->code < kC2FirstCode || part->code > kC2LastCode) {
        return std::nullopt;
    }
    const C2Line* line = findC2Line(part->code);
    const C2Geometry* geometry = findC2Geometry(part->code);
    // A code inside the range still fails if either table has no row for it.
    if (line == nullptr || geometry == nullptr) return std::nullopt;

    std::uint8_t* p = block->data();
    writeTargetBlockHeader(*block, kC2BlockVersion, kC2BlockSize, codes);
    writeTargetName(*block, part->name);
    p[kDeviceId] = line->deviceId;
    common::putLe32(p + kFlashSize, geometry->flashSize);
    common::putLe16(p + kPageSize, geometry->pageSize);
    common::putLe16(p + kPageCount, geometry->pageCount);
    common::putLe32(p + kFlashStart, 0);
    common::putLe32(p + kFirstLockByte, geometry->firstLockByte);
    common::putLe32(p + kLastLockByte, geometry->lastLockByte);
    for (std::size_t i = 0; i < line->interfaceBytes.size(); ++i) {
        p[kInterfaceBytes + i] = line->interfaceBytes[i];
    }
    p[kWriteCount] = line->writeCount;
    // Every entry of the line's writes is copied, three bytes each; entries the table leaves unset
    // are zero and are written as zeros.
    for (std::size_t i = 0; i < line->writes.size(); ++i) {
        p[kRegisterWrites + 3 * i] = line->writes[i].sfrPage;
        p[kRegisterWrites + 3 * i + 1] = line->writes[i].address;
        p[kRegisterWrites + 3 * i + 2] = line->writes[i].value;
    }

    // Unlike the Microchip builder, this one sets no device name.
    BuiltTarget built;
    built.block = std::move(*block);
    return built;
}

}  // namespace tobrine::targets
