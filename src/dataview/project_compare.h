#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dataview/byte_ranges.h"
#include "dataview/project_bytes.h"
#include "projects/project_record.h"

// Comparing the projects of two sides (two project files, a file and what a device holds):
// projects matched by number, the header fields that differ, and the runs of differing bytes.
namespace tobrine::dataview {

struct FieldDifference {
    std::string field;  // description, file list, target, flags, ...
    std::string a;
    std::string b;

    bool operator==(const FieldDifference&) const = default;
};

struct RangeDifference {
    ByteRange range;  // offsets in the project's image
    Region region = Region::Data;
    // The first byte of the run on each side; none where that side ends before it.
    std::optional<std::uint8_t> a;
    std::optional<std::uint8_t> b;

    bool operator==(const RangeDifference&) const = default;
};

enum class Presence { Both, OnlyA, OnlyB };

struct ProjectComparison {
    int number = 0;
    Presence presence = Presence::Both;
    std::vector<FieldDifference> fields;
    // Every run over the whole image, the header area's included (a view marks those); each
    // lies within one region.
    std::vector<RangeDifference> ranges;
    std::uint32_t checksumA = 0;  // CRC-32 of each side's bytes; 0 on a missing side
    std::uint32_t checksumB = 0;

    bool equal() const { return presence == Presence::Both && fields.empty() && ranges.empty(); }
    // The runs behind the header: the header's own differences are told by fields.
    std::vector<RangeDifference> bodyRanges() const;
};

// The header fields of two records that differ, by name, with each side's value as text.
std::vector<FieldDifference> differingFields(const projects::ProjectRecord& a,
                                             const projects::ProjectRecord& b);

// Compares two projects whose bytes the caller already holds (projectBytes of each). The
// checksums are left 0: a view has no use for them, and they cost more than the comparison.
ProjectComparison compareProject(const projects::ProjectRecord& a,
                                 std::span<const std::uint8_t> bytesA,
                                 const projects::ProjectRecord& b,
                                 std::span<const std::uint8_t> bytesB);

// Compares two lists, project by project in order of number; a number on one side only gives
// a comparison with that presence and the checksum of the side that has it.
std::vector<ProjectComparison> compareLists(std::span<const projects::ProjectRecord> a,
                                            std::span<const projects::ProjectRecord> b);

struct ComparisonTotals {
    std::size_t differentProjects = 0;
    std::size_t ranges = 0;  // body ranges
    std::uint64_t bytes = 0;
    std::size_t fields = 0;
};
ComparisonTotals totals(const std::vector<ProjectComparison>& comparisons);

}  // namespace tobrine::dataview
