#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/firmware_version.h"
#include "projects/project_record.h"

// The texts and numbers the project list shows: its lines, its heading and the memory figures.
namespace tobrine::projects {

// What the list needs to know of the connected device.
struct AreaGeometry {
    std::uint8_t firmwareVersion = common::kExpectedFirmwareVersion;
    std::uint32_t flashSizeMinusOne = 0;  // 0: no flash (simulation)
    std::uint32_t sectorMask = 0xFFFF;    // erase-sector size - 1
};

// Whether a new project of this size still fits behind usedBytes: used bytes + (size OR sector
// mask) must not exceed the flash size minus one.
inline bool projectFits(std::int64_t usedBytes, std::uint32_t projectSize,
                        const AreaGeometry& geometry) {
    return usedBytes + roundedSize(projectSize, geometry.sectorMask) <=
           std::int64_t{geometry.flashSizeMinusOne};
}

// The layout rule: projects follow each other from the area's start in whole sectors, and each
// must end inside the flash whose last byte is lastByte. The number of the first project that
// does not, or nothing.
std::optional<int> firstProjectBeyond(std::span<const ProjectRecord> records,
                                      std::uint32_t sectorMask, std::int64_t lastByte);
// What is said of that project.
std::string doesNotFitText(int project);

// The two lines of one project, as UTF-8; childLine is empty when the project has no description.
struct ListEntry {
    std::string line;
    std::string childLine;

    bool operator==(const ListEntry&) const = default;
};

// The values of a project's line, column by column; texts as UTF-8.
struct ListColumns {
    int number = 0;
    std::string family;  // the family's list label
    std::string device;  // the device name for the families that show one, else the label
    int kib = 0;         // the sector-rounded size
    std::string fileList;
};

ListColumns listColumns(const ProjectRecord& record, std::uint32_t sectorMask);
ListEntry listEntry(const ProjectRecord& record, std::uint32_t sectorMask);

// The column heading while the given family is chosen in the dialog.
std::string listHeading(targets::Family chosenFamily);

struct UsageFigures {
    std::int64_t usedBytes = 0;
    int percent = 0;
    std::string percentText;  // "%d%%"
    std::uint32_t barMaximum = 0;
    std::uint32_t barPosition = 0;
    std::string totalLabel;  // "(total %ld MByte)"

    bool operator==(const UsageFigures&) const = default;
};

// Without flash (size 0) the figures read 0% and an empty bar instead of dividing by zero.
UsageFigures usageFigures(std::int64_t usedBytes, std::uint32_t flashSizeMinusOne);

}  // namespace tobrine::projects
