#pragma once

#include <string>
#include <utility>
#include <vector>

#include "projects/project_record.h"

namespace tobrine::dataview {

// A project's header fields and its target block's head, decoded for the view above the
// bytes: (label, value) pairs in reading order.
std::vector<std::pair<std::string, std::string>> headerSummary(
    const projects::ProjectRecord& record);

}  // namespace tobrine::dataview
