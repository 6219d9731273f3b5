#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>

namespace tobrine::convert {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The size of an open file when it is a regular file, else nothing: a device or a pipe may never
// end (or hand two passes different data), so the converters read regular files only.
std::optional<std::size_t> regularFileSize(std::FILE* file);

}  // namespace tobrine::convert
