#include "common/output_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tobrine::common {

std::string outputProblem(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return path.string() + ": is a folder";
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string probe = (folder / (path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return path.string() + ": cannot create a file in " + folder.string() + ": " +
               std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace tobrine::common
