/*
 * Asks fstat about an already opened file and gives its size only for a regular file.
 */
#include "convert/input_file.h"

#include <sys/stat.h>

namespace tobrine::convert {

std::optional<std::size_t> regularFileSize(std::FILE* file) {
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::size_t>(info.st_size);
}

}  // namespace tobrine::convert
