/*
 * Turns project records and device geometry into what the project list shows. That covers each
 * project's columns and formatted lines, the heading, the used-memory figures, and the check that
 * projects laid end to end in whole sectors stay inside the flash. Sizes are sector-rounded
 * throughout, so the list agrees with the layout.
 */
#include "projects/list_figures.h"

#include <algorithm>

#include "common/format.h"
#include "common/strings.h"

namespace tobrine::projects {

std::optional<int> firstProjectBeyond(std::span<const ProjectRecord> records,
                                      std::uint32_t sectorMask, std::int64_t lastByte) {
    // end is one past the last byte of the projects so far, and each project adds its rounded size
    // plus one. For example, a rounded size of 0x1FFFF moves end from 0 to 0x20000, so its last
    // byte, 0x1FFFF, is compared with lastByte.
    std::int64_t end = 0;
    for (const ProjectRecord& record : records) {
        end += std::int64_t{roundedSize(record.size, sectorMask)} + 1;
        if (end - 1 > lastByte) return record.number;
    }
    return std::nullopt;
}

std::string doesNotFitText(int project) {
    return common::translatePattern("ListFigures", "Project %d does not fit into the flash!")
        .fill(project);
}

ListColumns listColumns(const ProjectRecord& record, std::uint32_t sectorMask) {
    const targets::Family family = record.codes.family;
    ListColumns c;
    c.number = record.number;
    c.family = targets::familyListLabel(family);
    c.device = targets::familyShowsDeviceName(family)
                   ? record.deviceName.shown()
                   : std::string(targets::deviceListLabel(record.codes.device));
    // The size column is always the sector-rounded size, so a project shows the same figure
    // whether its line was just added or rewritten after a removal.
    c.kib = static_cast<int>(roundedSize(record.size, sectorMask) >> 10);
    c.fileList = record.fileListText.shown();
    return c;
}

ListEntry listEntry(const ProjectRecord& record, std::uint32_t sectorMask) {
    const ListColumns c = listColumns(record, sectorMask);
    ListEntry entry;
    entry.line = common::format("%3d      %10s    %5s      %4d     %s", c.number, c.family.c_str(),
                                c.device.c_str(), c.kib, c.fileList.c_str());
    if (!record.description.empty()) {
        entry.childLine = record.description.shown();
    }
    return entry;
}

std::string listHeading(targets::Family chosenFamily) {
    // Only Microchip gets the device-name heading; every other family gets the interface heading.
    return common::translatedText(chosenFamily == targets::Family::Microchip
                                      ? common::StringId::ListHeadingDeviceName
                                      : common::StringId::ListHeadingInterface);
}

UsageFigures usageFigures(std::int64_t usedBytes, std::uint32_t flashSizeMinusOne) {
    UsageFigures figures;
    figures.usedBytes = usedBytes;
    // A flash size minus one of 0x3FFFFFF gives 0x3FFFFFF / 0xFFFFF = 64 MByte, and a bar maximum
    // of 65600 in units of 1023 bytes.
    figures.totalLabel = common::translatePattern("ListFigures", "(total %ld MByte)")
                             .fill(static_cast<long>(flashSizeMinusOne / 0xFFFFF));
    figures.barMaximum = flashSizeMinusOne / 1023;
    // For example, 0x2000000 used bytes of 0x3FFFFFF give 50 percent and a bar position of 32800,
    // clamped so it never passes the maximum.
    if (flashSizeMinusOne != 0) {
        figures.percent = static_cast<int>(usedBytes * 100 / flashSizeMinusOne);
        figures.barPosition = static_cast<std::uint32_t>(
            std::min<std::int64_t>(usedBytes / 1023, figures.barMaximum));
    }
    figures.percentText = common::format("%d%%", figures.percent);
    return figures;
}

}  // namespace tobrine::projects
