#pragma once

#include <string>

#include "common/message_sink.h"
#include "common/result_codes.h"
#include "targets/built_target.h"
#include "targets/custom_target_source.h"
#include "targets/exar.h"
#include "targets/microchip_builder.h"
#include "targets/silabs_c2_builder.h"
#include "targets/silabs_jtag_builder.h"
#include "targets/target_codes.h"
#include "targets/ti_builder.h"

// Which target block a project gets, by its family and device codes.
namespace tobrine::targets {

// A project's codes and the option pane values the builders read; only the part that
// belongs to the codes is looked at.
struct TargetRequest {
    TargetCodes codes;
    std::string configFile;  // FLASH family: the I2C or SPI configuration file, or empty
    int spiFlashIndex = 0;   // FLASH SPI: the device selector (0 "<Select device>", -1 none)
    TiOptions ti;
    SiliconLabsC2Options c2;
    SiliconLabsJtagOptions jtag;
    MicrochipOptions microchip;
    ExarOptions exar;
};

struct TargetSelection {
    result::Code status = result::kTargetNoBlock;
    BuiltTarget target;  // its block is empty when no block is needed or none was built
};

// Builds the block the codes call for: kSuccess with a block, or with an empty block for
// the targets that need none (Xilinx and Altera over JTAG, FpgaConfig with an EPCS device);
// kTargetNoBlock when no block came back (the builder's messages, then the family's
// "Failed to create ..." message, have been shown) or the codes name no known target.
// `custom` may be null; the FLASH paths that need it then fail.
TargetSelection buildTargetBlock(const TargetRequest& request, CustomTargetSource* custom,
                                 common::MessageSink& sink);

}  // namespace tobrine::targets
