#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/message_sink.h"
#include "common/translate.h"
#include "targets/built_target.h"
#include "targets/target_codes.h"

// The built-in SPI flash list (Family::FlashEeprom over Device::Spi). The device selector lists
// "<Select device>" at index 0 and the parts from index 1.
namespace tobrine::targets {

struct SpiFlashPart {
    std::string_view name;
    std::uint32_t id;  // 03_ID
    std::uint32_t flashSize;
};

inline constexpr std::string_view kSelectDevice =
    TOBRINE_TRANSLATE_NOOP("PaneLayout", "<Select device>");

// The built-in parts; selector index i (1 to 11) is part i - 1.
std::span<const SpiFlashPart> spiFlashParts();
// The selector's entries in order: "<Select device>" and the part names.
std::span<const std::string_view> spiFlashSelectorEntries();
// True for the selector indices that name a built-in part.
bool isBuiltInSpiFlashIndex(int selectorIndex);

// The 98-byte SPI flash block of a built-in part; nothing for index 0 or any index outside
// the list. The target name is not set here: the caller records "Built-in Config".
std::optional<BuiltTarget> buildBuiltInSpiFlashTarget(TargetCodes codes, int selectorIndex,
                                                      common::MessageSink& sink);

}  // namespace tobrine::targets
