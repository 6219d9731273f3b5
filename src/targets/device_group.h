#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The rows behind a pair of selectors: the first lists the group names, the second the part
// names of the chosen group. Both selections are indices that start at 0; a selector with no
// selection reports -1.
namespace tobrine::targets {

struct PartRow {
    std::string_view name;
    std::uint16_t code;  // per family: TI part code, Silicon Labs list position, Microchip ID
};

struct DeviceGroup {
    std::string_view name;
    std::uint32_t kind;  // per family: the TI memory map kind, the Microchip group number
    std::span<const PartRow> parts;
};

// The group at `groupIndex`, or nullptr when the index is outside the table.
const DeviceGroup* findGroup(std::span<const DeviceGroup> groups, int groupIndex);
// The part at (groupIndex, partIndex), or nullptr when either index is outside the table.
const PartRow* findPart(std::span<const DeviceGroup> groups, int groupIndex, int partIndex);

}  // namespace tobrine::targets
