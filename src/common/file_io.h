#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tobrine::common {

// Opens a file for reading only when it is a regular file. A FIFO, a device or a folder is
// refused without blocking (a pipe's open would wait for a writer, /dev/zero never ends).
// Returns the descriptor, or -1 with error (when given) saying why, the path included.
int openRegularFile(const std::filesystem::path& path, std::string* error = nullptr);
// The same as a stdio stream ("rb"); nullptr when refused.
std::FILE* openRegularFileStream(const std::filesystem::path& path, std::string* error = nullptr);
// True when the path names a regular file (links followed); else false with error filled.
bool isRegularFile(const std::filesystem::path& path, std::string* error = nullptr);

// The whole file, or nothing when it cannot be opened or read, is no regular file, or is larger
// than maxSize bytes (checked from its size before reading). error (when given) says why.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                                  std::string* error = nullptr,
                                                  std::uint64_t maxSize = UINT64_MAX);

// Creates a new file (open for reading and writing) that did not exist, never following a link
// at its name; the mode is reduced by the umask as usual. -1 with errno set when the name is
// taken.
int createNewFile(const std::filesystem::path& path, unsigned mode = 0666);

// Writes the bytes to a temporary file beside the target and renames it into place, so an
// existing file is never left half-written. A replaced file keeps its mode; a new one gets
// 0666 less the umask, as any other program's new file. On failure returns false and fills
// error (when given) with the reason; the old file is untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);

}  // namespace tobrine::common
