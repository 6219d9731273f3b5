#include "link/device_info.h"

#include "common/byte_order.h"

namespace tobrine::link {

const FlashGeometry* geometryForCapacity(std::uint8_t capacityCode) {
    for (const auto& row : kFlashGeometries)
        if (row.capacityCode == capacityCode) return &row;
    return nullptr;
}

std::vector<Sector> sectorTable(const FlashGeometry& geometry) {
    std::vector<Sector> sectors;
    sectors.reserve(geometry.sectorCount);
    for (std::uint32_t i = 0; i < geometry.sectorCount; ++i) {
        const std::uint32_t first = i * geometry.sectorSize;
        sectors.push_back({i, first, first + geometry.sectorMask});
    }
    return sectors;
}

result::Code decodeDeviceInfo(std::span<const std::uint8_t, kDeviceInfoBytes> bytes,
                              DeviceInfo& info, const FlashGeometry** geometry) {
    using namespace info_offset;
    info.firmwareVersion = bytes[kFirmwareVersion];
    info.build = common::getLe32(&bytes[kBuild]);
    info.secondVersion = bytes[kSecondVersion];
    for (std::size_t i = 0; i < info.words.size(); ++i)
        info.words[i] = common::getLe32(&bytes[kWords + 4 * i]);
    info.boardTargetId = common::getLe16(&bytes[kBoardTargetId]);
    info.boardVariant = bytes[kBoardVariant];
    info.flashId = {bytes[kFlashManufacturer], bytes[kFlashMemoryType], bytes[kFlashCapacity]};
    info.valid = true;

    if (info.flashId[0] != kFlashManufacturerId || info.flashId[1] != kFlashMemoryTypeId)
        return result::kDeviceFlashIdUnknown;
    const FlashGeometry* row = geometryForCapacity(info.flashId[2]);
    if (row == nullptr) return result::kDeviceFlashCapacityUnknown;
    info.flashSizeMinusOne = row->flashSizeMinusOne;
    info.sectorMask = row->sectorMask;
    if (geometry != nullptr) *geometry = row;
    return result::kSuccess;
}

std::array<std::uint8_t, kDeviceInfoBytes> encodeDeviceInfo(const DeviceInfo& info) {
    using namespace info_offset;
    std::array<std::uint8_t, kDeviceInfoBytes> bytes{};
    bytes[kFirmwareVersion] = info.firmwareVersion;
    common::putLe32(&bytes[kBuild], info.build);
    bytes[kSecondVersion] = info.secondVersion;
    common::putLe32(&bytes[17], info.flashSizeMinusOne);
    bytes[kFlashManufacturer] = info.flashId[0];
    bytes[kFlashMemoryType] = info.flashId[1];
    bytes[kFlashCapacity] = info.flashId[2];
    for (std::size_t i = 0; i < info.words.size(); ++i)
        common::putLe32(&bytes[kWords + 4 * i], info.words[i]);
    common::putLe16(&bytes[kBoardTargetId], info.boardTargetId);
    bytes[kBoardVariant] = info.boardVariant;
    return bytes;
}

}  // namespace tobrine::link
