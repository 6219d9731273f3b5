/*
 * Fills the 41-byte Microchip block for a chosen group and part. After allocation and the table
 * lookups, it writes the head, target name, 16-bit device ID, group number and voltage byte, and
 * it bounds the part name into the device name.
 */
#include "targets/microchip_builder.h"

#include "common/byte_order.h"
#include "common/translate.h"
#include "targets/microchip_tables.h"
#include "targets/target_block_header.h"

namespace tobrine::targets {
namespace {

constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kDeviceId = 36;     // u16
constexpr std::size_t kGroupNumber = 38;  // byte 39 stays zero
constexpr std::size_t kVoltage = 40;
constexpr std::uint32_t kDsPic30 = 1;

}  // namespace

std::optional<BuiltTarget> buildMicrochipTarget(TargetCodes codes, const MicrochipOptions& options,
                                                common::MessageSink& sink) {
    // Allocation comes before any check, so a failed allocation returns nothing even for valid
    // options.
    auto block = allocateBlock(
        kMicrochipBlockSize,
        TOBRINE_TRANSLATE_NOOP("Targets", "Failed to allocate memory for MicroChip target data"),
        sink);
    if (!block) return std::nullopt;
    const DeviceGroup* group = findGroup(microchipGroups(), options.groupIndex);
    const PartRow* part = findPart(microchipGroups(), options.groupIndex, options.partIndex);
    if (part == nullptr) return std::nullopt;
    const bool usesVoltage = group->kind == kDsPic30;
    // Only a group of kind 1 uses the voltage selector, and for it the index must lie from 0 to
    // 254.
    if (usesVoltage && (options.voltageIndex < 0 || options.voltageIndex > 254)) {
        return std::nullopt;
    }

    std::uint8_t* p = block->data();
    writeTargetBlockHeader(*block, kVersion, kMicrochipBlockSize, codes);
    writeTargetName(*block, part->name);
    common::putLe16(p + kDeviceId, part->code);
    p[kGroupNumber] = static_cast<std::uint8_t>(group->kind);
    // The index is stored plus one, giving 1 to 255, so that 0 can stand for no voltage: index 3
    // writes 4, and other groups write 0.
    p[kVoltage] = usesVoltage ? static_cast<std::uint8_t>(options.voltageIndex + 1) : 0;

    BuiltTarget built;
    built.block = std::move(*block);
    built.deviceName = boundedName(part->name, kDeviceNameMaxLength);
    return built;
}

}  // namespace tobrine::targets
