#pragma once

#include <string>
#include <utility>
#include <vector>

#include "projects/project_record.h"

namespace tobrine::dataview {

// The project's target as the list names it, with its codes: "FLASH SPI (family 2, device 2)".
std::string targetText(const projects::ProjectRecord& record);

// A project's header fields and its target block's head, decoded for the view above the
// bytes: (label, value) pairs in reading order.
std::vector<std::pair<std::string, std::string>> headerSummary(
    const projects::ProjectRecord& record);

}  // namespace tobrine::dataview
