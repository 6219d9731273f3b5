/*
 * Builds the configuration block for the listed Exar parts from the user's selector choices.
 * buildExarTarget allocates the block, checks the device and chip-enable indices and the slave
 * address text, and then writes the header, the device name, three option bytes and a shared I2C
 * parameter block. The addressing in that parameter block follows the NVM choice. exarLoadsToNvm
 * reads one of those option bytes back from a finished block.
 */
#include "targets/exar.h"

#include <array>

#include "common/format.h"
#include "common/translate.h"
#include "targets/i2c_parameter_block.h"
#include "targets/pane_text.h"
#include "targets/target_block_header.h"

namespace tobrine::targets {
namespace {

// Index 0 is the prompt entry, not a part. The chosen index both names the device and is checked
// against this table's size.
constexpr std::string_view kSelectorEntries[] = {"<Select device>", "XRP7704", "XRP7708",
                                                 "XRP7740",         "XRP7713", "XRP7714"};
// The chosen index is stored directly as the chip enable byte, so N/A is 0.
constexpr std::string_view kChipEnableEntries[] = {"N/A", "CE1", "CE2", "CE3", "CE4", "CE5"};

constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kLoadToNvm = 36;
constexpr std::size_t kSlaveAddress = 37;
constexpr std::size_t kChipEnable = 38;

// The parameter block every Exar part shares. Its counts are stored as they stand; they are
// not derived from the times.
I2cParameters exarParameters(bool loadToNvm, std::uint8_t slaveAddress) {
    I2cParameters s;
    s.memorySize = kExarMemorySize;
    // Loading to NVM switches to 16-bit, two-byte addressing; otherwise addressing is 8-bit with
    // one byte.
    s.addressBits = loadToNvm ? 16 : 8;
    s.addressBytes = loadToNvm ? 2 : 1;
    s.pageSize = 8;
    s.controlCodeShift = 4;
    // The same parsed slave address byte that is stored at offset 37 also goes in as chip select.
    s.chipSelect = slaveAddress;
    s.chipSelectMask = 0xFE;
    s.fsckKhz = 400;
    s.highCount = 7;
    s.tHigh = 600;
    s.lowCount = 10;
    s.tLow = 1300;
    s.startHoldCount = 7;
    s.tHdSta = 600;
    s.startSetupCount = 3;
    s.tSuSta = 600;
    s.stopSetupCount = 7;
    s.tSuSto = 600;
    s.busFreeCount = 10;
    s.tBuf = 1300;
    s.writeCycleTime = 5;
    s.writeCycleTimeCopy = 0;
    return s;
}

bool inList(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace

std::span<const std::string_view> exarSelectorEntries() {
    return kSelectorEntries;
}

std::span<const std::string_view> exarChipEnableEntries() {
    return kChipEnableEntries;
}

std::optional<BuiltTarget> buildExarTarget(TargetCodes codes, const ExarOptions& options,
                                           common::MessageSink& sink) {
    auto block = allocateBlock(
        kExarBlockSize,
        TOBRINE_TRANSLATE_NOOP("Targets",
                               "Failed to allocate memory for custom target configuration V2!"),
        sink);
    if (!block) return std::nullopt;
    // Index 0 is refused along with out-of-range indices, and these refusals add no message. The
    // block allocated above is simply dropped.
    if (options.selectorIndex < 1 || !inList(options.selectorIndex, std::size(kSelectorEntries)) ||
        !inList(options.chipEnableIndex, std::size(kChipEnableEntries))) {
        return std::nullopt;
    }
    // Asks for two hex digits. On failure, the entered text is echoed back in the error.
    const auto slaveAddress = parseHexText(options.slaveAddress, 2);
    if (!slaveAddress) {
        sink.error(common::translatePattern(
                       "Targets", "Invalid Slave Address \"%s\": two hex digits expected!")
                       .fill(options.slaveAddress.c_str()));
        return std::nullopt;
    }
    const std::string_view name = kSelectorEntries[static_cast<std::size_t>(options.selectorIndex)];

    std::uint8_t* p = block->data();
    writeTargetBlockHeader(*block, kVersion, kExarBlockSize, codes);
    writeTargetName(*block, name);
    // Stored as exactly 0 or 1, which is the value exarLoadsToNvm tests for.
    p[kLoadToNvm] = options.loadToNvm ? 1 : 0;
    p[kSlaveAddress] = *slaveAddress;
    p[kChipEnable] = static_cast<std::uint8_t>(options.chipEnableIndex);
    writeI2cParameterBlock(std::span(*block).subspan(kExarParameterBlock), codes,
                           exarParameters(options.loadToNvm, *slaveAddress));

    BuiltTarget built;
    built.block = std::move(*block);
    // The device name is cut to kDeviceNameMaxLength, while the target name is the fixed built-in
    // configuration name.
    built.deviceName = boundedName(name, kDeviceNameMaxLength);
    built.targetName = kBuiltInConfigName;
    built.dataSizeLimit = static_cast<std::int32_t>(kExarMemorySize);
    return built;
}

bool exarLoadsToNvm(std::span<const std::uint8_t> block) {
    // A block shorter than the Exar block size gives false rather than reading past its end.
    return block.size() >= kExarBlockSize && block[kLoadToNvm] == 1;
}

}  // namespace tobrine::targets
