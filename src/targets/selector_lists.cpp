#include "targets/selector_lists.h"

#include "targets/exar.h"
#include "targets/microchip_tables.h"
#include "targets/silabs_c2_tables.h"
#include "targets/silabs_jtag_tables.h"
#include "targets/spi_flash_builtin.h"
#include "targets/ti_tables.h"

namespace tobrine::targets {

std::span<const DeviceGroup> deviceGroupsFor(TargetCodes codes) {
    switch (codes.family) {
        case family::kTi:
            return tiGroups();
        case family::kMicrochip:
            return microchipGroups();
        case family::kSiliconLabs:
            if (codes.device == device::kC2) return siliconLabsC2Groups();
            if (codes.device == device::kJtag) return siliconLabsJtagGroups();
            return {};
        default:
            return {};
    }
}

std::span<const std::string_view> deviceSelectorFor(TargetCodes codes) {
    if (codes.family == family::kFlashEeprom && codes.device == device::kSpi) {
        return spiFlashSelectorEntries();
    }
    if (codes.family == family::kExar && codes.device == device::kI2c) {
        return exarSelectorEntries();
    }
    return {};
}

}  // namespace tobrine::targets
