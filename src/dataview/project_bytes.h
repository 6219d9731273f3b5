#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "projects/project_record.h"

// A project's bytes as the device holds them (its image without the sector fill), the part of
// the project each byte belongs to, and a checksum of them.
namespace tobrine::dataview {

// Header area, data image and target block: size bytes. Empty when the record cannot be built
// (its header version is unknown).
std::vector<std::uint8_t> projectBytes(const projects::ProjectRecord& record);

enum class Region { Header, Data, TargetBlock, Fill };

// The part of the record's image that offset lies in; Fill past the target block.
Region regionAt(const projects::ProjectRecord& record, std::uint64_t offset);
std::string_view regionName(Region region);
// Where the record's regions start: data, target block and the end of its bytes (ascending).
std::vector<std::uint64_t> regionStarts(const projects::ProjectRecord& record);

}  // namespace tobrine::dataview
