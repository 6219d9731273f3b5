/*
 * Holds the built-in SPI flash parts and turns a selector index into a complete 98-byte SPI flash
 * block. Each part contributes only its name, ID and size. Every other field comes from one shared
 * set of M25P command values. The selector's entries are derived at compile time from the same
 * part table, so the list and the parts cannot drift apart.
 */
#include "targets/spi_flash_builtin.h"

#include <array>

#include "common/translate.h"
#include "targets/spi_commands.h"
#include "targets/spi_flash_block.h"

namespace tobrine::targets {
namespace {

// Row order is selector order from index 1, so inserting a row renumbers every later part.
constexpr SpiFlashPart kParts[] = {
    {"M25P05A", 0x202010, 0x10000},    {"M25P10A", 0x202011, 0x20000},
    {"M25P128", 0x202018, 0x1000000},  {"M25P16", 0x202015, 0x200000},
    {"M25P20", 0x202012, 0x40000},     {"M25P32", 0x202016, 0x400000},
    {"M25P40", 0x202013, 0x80000},     {"M25P64", 0x202017, 0x800000},
    {"M25P80", 0x202014, 0x100000},    {"S25FL128P", 0x012018, 0x1000000},
    {"S25FL032P", 0x010215, 0x400000},
};

// "<Select device>" and the part names, derived from the one table.
constexpr auto kSelectorEntries = [] {
    // One extra slot holds the prompt at index 0, which shifts each part name up by one.
    std::array<std::string_view, std::size(kParts) + 1> entries{};
    entries[0] = kSelectDevice;
    for (std::size_t i = 0; i < std::size(kParts); ++i) entries[i + 1] = kParts[i].name;
    return entries;
}();

// Every built-in part shares these fields.
SpiFlashParameters commonParameters() {
    SpiFlashParameters s;
    s.idSize = 3;
    s.pageProgramSize = spi::kPageSize;
    // The erase size, sector count and timeouts are the same for every part, whatever its flash
    // size.
    s.sectorEraseSize = 0x200000;
    s.spiMode = 5;
    s.clockSelector = 0;
    s.writeEnableCommand = spi::kWriteEnable;
    s.readIdCommand = spi::kReadId;
    s.readStatusCommand = spi::kReadStatus;
    s.readyMask = 0;
    s.readCommand = spi::kRead;
    s.pageProgramCommand = spi::kPageProgram;
    s.sectorEraseCommand = spi::kSectorErase;
    s.bulkEraseCommand = spi::kBulkErase;
    s.pageProgramTimeout = 7;
    s.bulkEraseTimeout = 250;
    s.sectorEraseTimeout = 6;
    s.useBulkErase = 1;
    s.sectorCount = 64;
    return s;
}

}  // namespace

std::span<const SpiFlashPart> spiFlashParts() {
    return kParts;
}

std::span<const std::string_view> spiFlashSelectorEntries() {
    return kSelectorEntries;
}

bool isBuiltInSpiFlashIndex(int selectorIndex) {
    // Index 0 is the prompt; with 11 parts the accepted range is 1 to 11.
    return selectorIndex >= 1 && static_cast<std::size_t>(selectorIndex) <= std::size(kParts);
}

std::optional<BuiltTarget> buildBuiltInSpiFlashTarget(TargetCodes codes, int selectorIndex,
                                                      common::MessageSink& sink) {
    // The index is checked before allocating, so a bad index gives nothing without any message.
    if (!isBuiltInSpiFlashIndex(selectorIndex)) return std::nullopt;
    auto block = allocateBlock(
        spi_flash_block::kSize,
        TOBRINE_TRANSLATE_NOOP("Targets",
                               "Failed to allocate memory for SPI custom target configuration V2!"),
        sink);
    if (!block) return std::nullopt;
    // Selector index 1 maps to kParts[0] (M25P05A), and 11 to kParts[10] (S25FL032P).
    const SpiFlashPart& part = kParts[static_cast<std::size_t>(selectorIndex - 1)];
    SpiFlashParameters parameters = commonParameters();
    parameters.name = std::string(part.name);
    parameters.id = part.id;
    parameters.flashSize = part.flashSize;
    writeSpiFlashBlock(*block, codes, parameters);

    BuiltTarget built;
    built.block = std::move(*block);
    return built;
}

}  // namespace tobrine::targets
