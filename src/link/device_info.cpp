/*
 * Converts between DeviceInfo and the 47-byte little-endian information record, and derives the
 * flash layout from it. One field table gives each field's offset and size, and withField maps
 * each field to its DeviceInfo member, so readLeFields and writeLeFields share a single layout.
 * Decoding then checks the JEDEC id and replaces the size with the one tied to the capacity code.
 * The geometry helpers search kFlashGeometries and expand a row into its sectors.
 */
#include "link/device_info.h"

#include <type_traits>

#include "common/field_layout.h"

namespace tobrine::link {
namespace {

enum class InfoField : std::uint8_t {
    FirmwareVersion,
    Build,
    Unnamed,  // written as 0, ignored when read
    SecondVersion,
    FlashSizeMinusOne,  // written; read back from the capacity code instead
    FlashManufacturer,
    FlashMemoryType,
    FlashCapacity,
    Word0,
    Word1,
    Word2,
    Word3,
    Word4,
    BoardTargetId,
    BoardVariant,
};

using F = InfoField;
using Place = common::LeFieldPlace<InfoField>;

// Numbers are little-endian.
constexpr Place kInfoFields[] = {
    {F::FirmwareVersion, 0, 1},
    {F::Build, 1, 4},
    {F::Unnamed, 5, 11},
    {F::SecondVersion, 16, 1},
    {F::FlashSizeMinusOne, 17, 4},
    {F::FlashManufacturer, 21, 1},
    {F::FlashMemoryType, 22, 1},
    {F::FlashCapacity, 23, 1},
    {F::Word0, 24, 4},
    {F::Word1, 28, 4},
    {F::Word2, 32, 4},
    {F::Word3, 36, 4},
    {F::Word4, 40, 4},
    {F::BoardTargetId, 44, 2},
    {F::BoardVariant, 46, 1},
};
// The build fails unless coversExactly accepts the table for the 47-byte record; the last field
// ends at 46 + 1 = 47.
static_assert(common::coversExactly<InfoField>(kInfoFields, kDeviceInfoBytes));

// The member behind a field, handed to use; const-ness follows the record, so encoding and
// decoding share this one accessor. Fields without a member are passed over.
template <typename Info, typename Use>
void withField(Info& info, InfoField field, Use use) {
    switch (field) {
        case F::FirmwareVersion:
            return use(info.firmwareVersion);
        case F::Build:
            return use(info.build);
        case F::SecondVersion:
            return use(info.secondVersion);
        case F::FlashSizeMinusOne:
            // Only encoding, where info is const, writes the flash size; decoding skips it and
            // decodeDeviceInfo fills it from the capacity row.
            if constexpr (std::is_const_v<Info>) use(info.flashSizeMinusOne);
            return;
        case F::FlashManufacturer:
            return use(info.flashId[0]);
        case F::FlashMemoryType:
            return use(info.flashId[1]);
        case F::FlashCapacity:
            return use(info.flashId[2]);
        case F::Word0:
        case F::Word1:
        case F::Word2:
        case F::Word3:
        case F::Word4:
            // The word fields are consecutive in the enum, so Word3 maps to words[3].
            return use(
                info.words[static_cast<std::size_t>(field) - static_cast<std::size_t>(F::Word0)]);
        case F::BoardTargetId:
            return use(info.boardTargetId);
        case F::BoardVariant:
            return use(info.boardVariant);
        case F::Unnamed:
            return;
    }
}

}  // namespace

const FlashGeometry* geometryForCapacity(std::uint8_t capacityCode) {
    // Linear search; the first row with the code wins, and the table's codes are distinct.
    for (const auto& row : kFlashGeometries)
        if (row.capacityCode == capacityCode) return &row;
    return nullptr;
}

const FlashGeometry* geometryForSize(std::uint32_t size) {
    for (const auto& row : kFlashGeometries)
        if (row.flashSizeMinusOne + 1 == size) return &row;
    return nullptr;
}

std::vector<Sector> sectorTable(const FlashGeometry& geometry) {
    std::vector<Sector> sectors;
    sectors.reserve(geometry.sectorCount);
    for (std::uint32_t i = 0; i < geometry.sectorCount; ++i) {
        // Sector i runs from i times the sector size through the sector mask above it: in the 0x18
        // row sector 1 spans 0x40000 to 0x7FFFF.
        const std::uint32_t first = i * geometry.sectorSize;
        sectors.push_back({i, first, first + geometry.sectorMask});
    }
    return sectors;
}

result::Code decodeDeviceInfo(std::span<const std::uint8_t, kDeviceInfoBytes> bytes,
                              DeviceInfo& info, const FlashGeometry** geometry) {
    common::readLeFields<InfoField>(kInfoFields, bytes, info,
                                    [](auto& i, InfoField f, auto use) { withField(i, f, use); });
    // valid is set before the checks, so after an error info still holds every decoded field.
    info.valid = true;

    if (info.flashId[0] != kFlashManufacturerId || info.flashId[1] != kFlashMemoryTypeId)
        return result::kDeviceFlashIdUnknown;
    const FlashGeometry* row = geometryForCapacity(info.flashId[2]);
    if (row == nullptr) return result::kDeviceFlashCapacityUnknown;
    // The size and sector mask come from the table row, not from the record's size field.
    info.flashSizeMinusOne = row->flashSizeMinusOne;
    info.sectorMask = row->sectorMask;
    if (geometry != nullptr) *geometry = row;
    return result::kSuccess;
}

std::array<std::uint8_t, kDeviceInfoBytes> encodeDeviceInfo(const DeviceInfo& info) {
    // Zero-initialised, so the Unnamed bytes, which no member writes, go out as 0.
    std::array<std::uint8_t, kDeviceInfoBytes> bytes{};
    common::writeLeFields<InfoField>(kInfoFields, info, bytes,
                                     [](auto& i, InfoField f, auto use) { withField(i, f, use); });
    return bytes;
}

}  // namespace tobrine::link
