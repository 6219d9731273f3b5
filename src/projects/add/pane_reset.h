#pragma once

#include <cstdint>

#include "projects/add/add_request.h"

namespace tobrine::projects {

// What a successful Add leaves for the next project: description and configuration file
// cleared, the data file cleared (the AT17 pane keeps it), and the check boxes the pane resets
// set back to their defaults; every other choice stays.
void resetAfterAdd(targets::Family family, targets::Device device, AddProjectRequest& request);

}  // namespace tobrine::projects
