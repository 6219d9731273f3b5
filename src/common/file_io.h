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
// The same, except that a regular file of this user at the name (one we kept from an earlier
// run) is replaced; anything else there (a link, a FIFO, another user's file) is left alone and
// gives -1 with errno EEXIST.
int createReplacingOwnFile(const std::filesystem::path& path);

// Empty when an output may be written at path: nothing there, a regular file, or a symbolic
// link (which is replaced, never followed); else why not, with the path. A device node, FIFO,
// socket or folder is never replaced by a file.
std::string replaceProblem(const std::filesystem::path& path);

// Opens a log for appending: an existing regular file, or a new one (0666 less the umask).
// A link at the name is not followed, and a FIFO or device is refused without waiting for a
// reader. nullptr with error (when given) saying why, the path included.
std::FILE* openLogFile(const std::filesystem::path& path, std::string* error = nullptr);

// Writes the bytes to a temporary file beside the target and renames it into place, so an
// existing file is never left half-written. A replaced regular file keeps its permission bits
// (never set-user-id, set-group-id or sticky); a new file, or one that replaces a link, gets
// 0666 less the umask, as any other program's new file. What replaceProblem refuses is not
// touched. On failure returns false and fills error (when given) with the reason; the old file
// is untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);

}  // namespace tobrine::common
