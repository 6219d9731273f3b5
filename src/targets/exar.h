#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/message_sink.h"
#include "targets/built_target.h"
#include "targets/target_codes.h"

// Exar XRP77xx power controllers over I2C (Family::Exar over Device::I2c).
namespace tobrine::targets {

struct ExarOptions {
    int selectorIndex = 0;            // 0 is "<Select device>"
    std::string slaveAddress = "00";  // two hex digits, as typed
    bool loadToNvm = false;           // write the one-time-writable non-volatile memory
    int chipEnableIndex = 0;          // "N/A", "CE1" ... "CE5"
};

inline constexpr std::size_t kExarBlockSize = 135;
inline constexpr std::size_t kExarParameterBlock = 39;  // the embedded I2C parameter block
inline constexpr std::uint32_t kExarMemorySize = 0xAFFF;

// The address rules of the image check: data for the non-volatile memory lies from 0xAF00 to
// 0xAFFF; data ending at or below 0xFF is volatile-only.
inline constexpr std::uint32_t kExarNvmStart = 0xAF00;
inline constexpr std::uint32_t kExarNvmEnd = 0xAFFF;
inline constexpr std::uint32_t kExarVolatileOnlyEnd = 0xFF;

// "<Select device>" and the five parts, in selector order.
std::span<const std::string_view> exarSelectorEntries();
// "N/A", "CE1" to "CE5".
std::span<const std::string_view> exarChipEnableEntries();

// The 135-byte block, the device name, the target name "Built-in Config" and the data size
// limit 0xAFFF. Index 0 or outside the list, or a chip enable outside its list, gives
// nothing; a slave address that is not two hex digits shows why and gives nothing.
std::optional<BuiltTarget> buildExarTarget(TargetCodes codes, const ExarOptions& options,
                                           common::MessageSink& sink);

// True when a built Exar block asks for the non-volatile memory; false for a shorter block.
bool exarLoadsToNvm(std::span<const std::uint8_t> block);

}  // namespace tobrine::targets
