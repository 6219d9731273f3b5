#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/message_sink.h"
#include "common/result_codes.h"
#include "convert/converter.h"
#include "projects/add/add_request.h"
#include "projects/list_figures.h"
#include "projects/project_list.h"
#include "projects/project_record.h"

// Add: an add-project request in, a finished ProjectRecord (or a failure, shown once through
// the sink) out. The dialog and the CLI both build projects through here.
namespace tobrine::projects {

struct AddProjectEnvironment {
    bool simulate = false;               // "Simulate" bit 0: skips the firmware check
    std::uint32_t debug = 0;             // "Debug": bit 4 also writes the image as .tbin
    std::uint32_t verbose = 0;           // the verbosity word; the HEX handling reads bit 16
    std::filesystem::path settingsPath;  // where the stored SPI target lives
    // Turns an SVF file into the player's byte code; empty: the SVF layer's own translation.
    convert::SvfTranslator svfTranslator;
};

// The list's state that Add reads.
struct AddProjectContext {
    int nextProjectNumber = 1;  // 0 or less: none
    std::int64_t usedBytes = 0;
    AreaGeometry geometry;  // firmware version, flash size - 1, sector mask
};

enum class AddStatus {
    Added,
    Invalid,       // validation refused the request (its message was shown)
    Cancelled,     // the "Load to NVM" confirmation was not answered Yes
    Unsupported,   // the firmware does not support the target
    TargetFailed,  // no target block; code is 0x10100006
    DataFailed,    // the conversion failed; code is its result
    NoRoom,        // the project does not fit the free flash
};

struct AddProjectResult {
    AddStatus status = AddStatus::Invalid;
    result::Code code = result::kSuccess;
    std::optional<ProjectRecord> record;  // the finished project, only when Added

    bool added() const { return status == AddStatus::Added; }
};

// Builds the project Add would append, numbered context.nextProjectNumber; nothing is
// appended. Every failure shows its message and leaves nothing behind. The same as
// validateProject, then buildValidatedProject when it passed.
AddProjectResult buildProject(const AddProjectRequest& request, const AddProjectContext& context,
                              const AddProjectEnvironment& environment, common::MessageSink& sink);

// The checks Add makes before it builds anything: project number, file names (length and
// characters the project can store), the firmware check and the "Load to NVM" question.
// added() when they all passed; a front end shows its busy state only after this.
AddProjectResult validateProject(const AddProjectRequest& request, const AddProjectContext& context,
                                 const AddProjectEnvironment& environment,
                                 common::MessageSink& sink);

// Builds a request that validateProject has passed, without asking again.
AddProjectResult buildValidatedProject(const AddProjectRequest& request,
                                       const AddProjectContext& context,
                                       const AddProjectEnvironment& environment,
                                       common::MessageSink& sink);

// Add as the dialog runs it: builds the project against the list's state, appends it, and
// resets the request for the next project (description, file names and the pane's reset boxes).
// On failure the list and the request are left as they were.
AddProjectResult addProject(AddProjectRequest& request, ProjectList& list,
                            const AddProjectEnvironment& environment, common::MessageSink& sink);

}  // namespace tobrine::projects
