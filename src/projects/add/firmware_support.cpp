#include "projects/add/firmware_support.h"

namespace tobrine::projects {

bool firmwareSupportsTarget(targets::TargetCodes codes, std::uint8_t firmwareVersion,
                            bool simulate) {
    if (simulate || (firmwareVersion >> 4) >= 2) return true;
    // The device code is the one of the chosen family's own entry, not of another family's.
    return codes.family == targets::Family::Xilinx && codes.device == targets::Device::Jtag;
}

bool checkFirmwareSupport(targets::TargetCodes codes, std::uint8_t firmwareVersion, bool simulate,
                          common::MessageSink& sink) {
    if (firmwareSupportsTarget(codes, firmwareVersion, simulate)) return true;
    sink.error(
        "Current Tobrine firmware doesn't support this Target Device!\nPlease contact TARVELON "
        "Corp. for more information!");
    return false;
}

std::optional<targets::TargetCodes> selectedTargetCodes(int familyIndex, int deviceIndex) {
    const auto families = targets::familiesInSelectorOrder();
    if (familyIndex < 0 || static_cast<std::size_t>(familyIndex) >= families.size())
        return std::nullopt;
    const targets::Family family = families[static_cast<std::size_t>(familyIndex)];
    if (family == targets::Family::Microchip) return targets::TargetCodes{family, {}};
    if (family == targets::Family::Exar) return targets::TargetCodes{family, targets::Device::I2c};
    const auto devices = targets::devicesOffered(family);
    if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= devices.size())
        return std::nullopt;
    return targets::TargetCodes{family, devices[static_cast<std::size_t>(deviceIndex)]};
}

}  // namespace tobrine::projects
