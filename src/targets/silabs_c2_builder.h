#pragma once

#include <optional>

#include "common/message_sink.h"
#include "targets/built_target.h"
#include "targets/target_codes.h"

// The Silicon Labs C2 block (Family::SiliconLabs over Device::C2).
namespace tobrine::targets {

struct SiliconLabsC2Options {
    int groupIndex = 0;
    int partIndex = 0;
};

inline constexpr std::uint16_t kC2BlockVersion = 2;
inline constexpr std::size_t kC2BlockSize = 93;

// The 93-byte block; nothing (and no message of its own) for a group or part outside the
// tables or a part code without rows.
std::optional<BuiltTarget> buildSiliconLabsC2Target(TargetCodes codes,
                                                    const SiliconLabsC2Options& options,
                                                    common::MessageSink& sink);

}  // namespace tobrine::targets
