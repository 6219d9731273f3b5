/*
 * Bounds-checked lookups into the group and part tables behind the selectors.
 */
#include "targets/device_group.h"

namespace tobrine::targets {

const DeviceGroup* findGroup(std::span<const DeviceGroup> groups, int groupIndex) {
    // A negative index, such as -1 for no selection, returns nullptr just like one past the end.
    if (groupIndex < 0 || static_cast<std::size_t>(groupIndex) >= groups.size()) return nullptr;
    return &groups[static_cast<std::size_t>(groupIndex)];
}

const PartRow* findPart(std::span<const DeviceGroup> groups, int groupIndex, int partIndex) {
    // Reuses the group check, so a bad group index stops the lookup before the part index is
    // examined.
    const DeviceGroup* group = findGroup(groups, groupIndex);
    if (group == nullptr || partIndex < 0 ||
        static_cast<std::size_t>(partIndex) >= group->parts.size()) {
        return nullptr;
    }
    return &group->parts[static_cast<std::size_t>(partIndex)];
}

}  // namespace tobrine::targets
