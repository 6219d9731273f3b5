#include "targets/selector_lists.h"

#include "targets/exar.h"
#include "targets/microchip_tables.h"
#include "targets/silabs_c2_tables.h"
#include "targets/silabs_jtag_tables.h"
#include "targets/spi_flash_builtin.h"
#include "targets/ti_tables.h"

namespace tobrine::targets {

std::span<const DeviceGroup> deviceGroupsFor(TargetCodes codes) {
    const auto f = familyOf(codes.family);
    if (!f) return {};
    switch (*f) {
        case Family::Ti:
            return tiGroups();
        case Family::Microchip:
            return microchipGroups();
        case Family::SiliconLabs:
            if (codes.device == device::kC2) return siliconLabsC2Groups();
            if (codes.device == device::kJtag) return siliconLabsJtagGroups();
            return {};
        case Family::Xilinx:
        case Family::FlashEeprom:
        case Family::FpgaConfig:
        case Family::Altera:
        case Family::Exar:
            return {};
    }
    return {};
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
