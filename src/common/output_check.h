#pragma once

#include <filesystem>
#include <string>

namespace tobrine::common {

// Empty when a file can be written at path the way writeFileAtomically writes it (a new file
// beside it, renamed into place); else why not, with the path and the system's reason. Checks
// by creating and removing a probe file, so it holds for this user on this file system now.
std::string outputProblem(const std::filesystem::path& path);

}  // namespace tobrine::common
