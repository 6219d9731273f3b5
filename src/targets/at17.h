#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/message_sink.h"
#include "targets/built_target.h"
#include "targets/target_codes.h"

// Atmel AT17 FPGA configuration memories (Family::FpgaConfig, Device::At17Lv65 to Device::At17F32).
namespace tobrine::targets {

struct At17Row {
    Device deviceCode;
    std::uint8_t settings[5];  // block bytes 36 to 40
    std::uint32_t pageCount;
    std::uint32_t pageSize;
};

inline constexpr std::size_t kAt17BlockSize = 101;

// The row for a device code, or nullptr outside 10 to 20.
const At17Row* findAt17Row(Device deviceCode);

// The 101-byte block for the device code in `codes`; nothing for any other code.
std::optional<BuiltTarget> buildAt17Target(TargetCodes codes, common::MessageSink& sink);

}  // namespace tobrine::targets
