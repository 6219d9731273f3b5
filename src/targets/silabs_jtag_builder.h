#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "common/message_sink.h"
#include "targets/built_target.h"
#include "targets/target_codes.h"

// The Silicon Labs JTAG block (Family::SiliconLabs over Device::Jtag): 76 bytes without the common
// head.
namespace tobrine::targets {

// The pane's texts as typed, with the pane's defaults.
struct SiliconLabsJtagOptions {
    int groupIndex = 0;
    int partIndex = 0;
    bool blankCheck = true;
    std::string readLock = "FF";        // two hex digits
    std::string writeEraseLock = "FF";  // two hex digits
    std::string systemClockMhz = "02";  // decimal, integer part
    std::string scale = "0";            // one hex digit
};

inline constexpr std::size_t kJtagBlockSize = 76;

// The block, option byte 1 (the scale digit) and option byte 3 (1 unless both lock values
// read as unlocked). A group or part outside the tables gives nothing; a lock, scale or clock
// text that is not a valid number, or a negative clock, shows why and gives nothing.
std::optional<BuiltTarget> buildSiliconLabsJtagTarget(TargetCodes codes,
                                                      const SiliconLabsJtagOptions& options,
                                                      common::MessageSink& sink);

// The clock class written at byte 31: 1 for 0 MHz, then one class per power of two up to
// 10 for 256 to 511 MHz; nothing outside 0 to 511.
std::optional<std::uint8_t> jtagClockClass(int megahertz);

}  // namespace tobrine::targets
