#pragma once

#include <span>

#include "targets/device_group.h"

// Microchip dsPIC30, dsPIC33 and PIC24 parts (Family::Microchip). A part's code is the chip's
// 16-bit device ID; a group's kind is its group number (1 dsPIC30, 2 dsPIC33, 3 PIC24).
namespace tobrine::targets {

std::span<const DeviceGroup> microchipGroups();

}  // namespace tobrine::targets
