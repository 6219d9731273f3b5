#pragma once

#include <span>
#include <string_view>

#include "targets/device_group.h"
#include "targets/target_codes.h"

// What the option panes and the command line list for a target, from the built-in tables.
namespace tobrine::targets {

// The chip family / device ID groups: TI (8, any device), Silicon Labs C2 (5, 21) and JTAG
// (5, 1), Microchip (3, any device); empty for every other target.
std::span<const DeviceGroup> deviceGroupsFor(TargetCodes codes);

// The single device selector: the SPI flash list (2, 2) and the Exar list (7, 3), each with
// "<Select device>" at index 0; empty for every other target.
std::span<const std::string_view> deviceSelectorFor(TargetCodes codes);

}  // namespace tobrine::targets
