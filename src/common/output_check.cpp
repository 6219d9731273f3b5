/*
 * Checks an output path with replaceProblem first, then proves the folder takes a new file by
 * creating and removing a probe.
 */
#include "common/output_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/file_io.h"
#include "common/temporary_files.h"

namespace tobrine::common {

std::string outputProblem(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    if (std::string problem = replaceProblem(path); !problem.empty()) return problem;
    // A bare file name is in the current folder, which the message names as ".".
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string probe;
    const int fd = createTemporaryBeside(path, probe);
    if (fd < 0) {
        return path.string() + ": cannot create a file in " + folder.string() + ": " +
               std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace tobrine::common
