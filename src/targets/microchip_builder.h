#pragma once

#include <cstddef>
#include <optional>

#include "common/message_sink.h"
#include "targets/built_target.h"
#include "targets/target_codes.h"

// The Microchip block (Family::Microchip).
namespace tobrine::targets {

struct MicrochipOptions {
    int groupIndex = 0;  // 0 dsPIC30, 1 dsPIC33, 2 PIC24
    int partIndex = 0;
    int voltageIndex = 0;  // the "Voltage:" selector; used for dsPIC30 only
};

inline constexpr std::size_t kMicrochipBlockSize = 41;

// The 41-byte block and the device name. A group or part outside the tables, or (for
// dsPIC30) a voltage selector without a selection, gives nothing.
std::optional<BuiltTarget> buildMicrochipTarget(TargetCodes codes, const MicrochipOptions& options,
                                                common::MessageSink& sink);

}  // namespace tobrine::targets
