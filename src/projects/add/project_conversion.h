#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "common/result_codes.h"
#include "projects/add/add_project.h"

// The data file's conversion for a project being added, with the checks its target asks for.
namespace tobrine::projects {

struct ProjectConversion {
    result::Code status = result::kSuccess;
    std::vector<std::uint8_t> image;  // the device image (or the file's bytes for XSVF, JBC)
    std::string dataFileName;         // the bare file name, at most 29 characters
    bool isSvf = false;               // the data file was SVF (translated to byte code)
};

// Converts request.dataFile for the record's family and device. The TI check updates the
// access flags inside targetBlock, so the block is passed for writing. A data file larger than
// flashSize (bytes; 0: the largest flash) is refused before it is read.
ProjectConversion convertProjectData(const AddProjectRequest& request, const ProjectRecord& record,
                                     std::vector<std::uint8_t>& targetBlock,
                                     const AddProjectEnvironment& environment,
                                     common::MessageSink& sink, std::uint64_t flashSize = 0);

}  // namespace tobrine::projects
