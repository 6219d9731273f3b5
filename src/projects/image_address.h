#pragma once

#include <cstdint>
#include <optional>

#include "projects/project_record.h"

namespace tobrine::projects {

// The address in the user's data file of one byte of a project image (offset from the
// project's start): a data byte of an image block maps to the block's start address plus its
// place in the block. nullopt for the header, block headers, the target block and the fill,
// and for SVF projects, whose data is translated byte code.
std::optional<std::uint32_t> dataFileAddress(const ProjectRecord& record,
                                             std::uint32_t projectOffset);

}  // namespace tobrine::projects
