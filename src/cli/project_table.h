#pragma once

#include <string>

#include "projects/project_list.h"

namespace tobrine::cli {

// The projects of a list as `show` prints them: the list's column heading over columns as wide
// as their longest value, each project's description indented below its line.
std::string projectTable(const projects::ProjectList& list);

}  // namespace tobrine::cli
