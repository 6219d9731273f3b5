/*
 * Picks the flash geometry for flashSize and the JEDEC id the device reports.
 */
#include "emu/device_options.h"

namespace tobrine::emu {

const link::FlashGeometry& DeviceOptions::geometry() const {
    const link::FlashGeometry* row = &link::kFlashGeometries[0];
    // The last row whose flashSizeMinusOne lies below flashSize wins; if none does, the first row
    // is used.
    for (const auto& g : link::kFlashGeometries)
        if (flashSize > g.flashSizeMinusOne) row = &g;
    return *row;
}

std::array<std::uint8_t, 3> DeviceOptions::reportedFlashId() const {
    if (flashId) return *flashId;
    return {link::kFlashManufacturerId, link::kFlashMemoryTypeId, geometry().capacityCode};
}

}  // namespace tobrine::emu
