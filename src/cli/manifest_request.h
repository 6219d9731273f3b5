#pragma once

#include <string>
#include <variant>

#include "cli/manifest.h"
#include "projects/add/add_request.h"

// A manifest's project as the add-project request the dialog would hand over: the family and
// interface as selector positions, the part by name, the pane options by name.
namespace tobrine::cli {

std::variant<projects::AddProjectRequest, ManifestError> requestFromManifest(
    const Manifest& manifest, const ManifestProject& project, const std::filesystem::path& path);

}  // namespace tobrine::cli
