#pragma once

#include <optional>

#include "common/message_sink.h"
#include "targets/built_target.h"
#include "targets/target_codes.h"

// The TI block (Family::Ti) from the Spy-Bi-Wire tables and the pane's erase boxes.
namespace tobrine::targets {

struct TiOptions {
    int groupIndex = 0;
    int partIndex = 0;
    bool mainMemory = true;
    bool infoMemory = false;
    bool protectedMemory = false;
    bool bslMemory = false;
    bool blankCheck = false;
};

// The 98-byte block; also the device name (the part name) and the target name
// "Built-in Config". A group or part outside the tables, or a kind without a memory map,
// shows "Unsupported TI MSP430 part number!" and gives nothing.
std::optional<BuiltTarget> buildTiTarget(TargetCodes codes, const TiOptions& options,
                                         common::MessageSink& sink);

}  // namespace tobrine::targets
