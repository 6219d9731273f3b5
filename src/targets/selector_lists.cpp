/*
 * Chooses which built-in table the option panes show for a target, from its family and device
 * codes. It gives either a chip group table or a single device selector, and an empty span when
 * the target has neither.
 */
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
        case Family::Ti:
            return tiGroups();
        case Family::Microchip:
            return microchipGroups();
        case Family::SiliconLabs:
            // Silicon Labs has tables only for C2 and JTAG; any other device of that family gets
            // an empty list.
            if (codes.device == Device::C2) return siliconLabsC2Groups();
            if (codes.device == Device::Jtag) return siliconLabsJtagGroups();
            return {};
        case Family::Xilinx:
        case Family::FlashEeprom:
        case Family::FpgaConfig:
        case Family::Altera:
        case Family::Exar:
            return {};
    }
    // Reached only for a family value outside the named cases, since every case returns.
    return {};
}

std::span<const std::string_view> deviceSelectorFor(TargetCodes codes) {
    // Both family and device must match; SPI flash and Exar each have one selector list.
    if (codes.family == Family::FlashEeprom && codes.device == Device::Spi) {
        return spiFlashSelectorEntries();
    }
    if (codes.family == Family::Exar && codes.device == Device::I2c) {
        return exarSelectorEntries();
    }
    return {};
}

}  // namespace tobrine::targets
