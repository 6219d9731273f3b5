#pragma once

#include <cstdint>

#include "common/message_sink.h"
#include "targets/target_codes.h"

namespace tobrine::projects {

// Firmware before major version 2 only programs FPGAs and CPLDs over JTAG (Family::Xilinx over
// Device::Jtag). Simulation mode lets every target through.
bool firmwareSupportsTarget(targets::TargetCodes codes, std::uint8_t firmwareVersion,
                            bool simulate);

// The same, showing "Current Tobrine firmware doesn't support this Target Device!..." when the
// target is refused. The dialog then puts its Interface selector (for FLASH also its target
// selector) back on entry 0.
bool checkFirmwareSupport(targets::TargetCodes codes, std::uint8_t firmwareVersion, bool simulate,
                          common::MessageSink& sink);

}  // namespace tobrine::projects
