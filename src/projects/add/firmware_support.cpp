#include "projects/add/firmware_support.h"
#include "common/translate.h"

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
    sink.error(common::translate(
        "AddProject",
        "Current Tobrine firmware doesn't support this Target Device!\nPlease contact TARVELON "
        "Corp. for more information!"));
    return false;
}

}  // namespace tobrine::projects
