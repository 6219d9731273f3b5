/*
 * Opens, reads and writes files through POSIX descriptors, checking the file type on the
 * descriptor that was opened rather than on the name. Readers go through openRegularFile. Creators
 * use O_EXCL and O_NOFOLLOW, so an existing name or symbolic link is not written through.
 * writeFileAtomically writes a temporary beside the target and renames it over the target. Error
 * text is built by fail from errno, so each caller calls it before close or unlink can change
 * errno.
 */
#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/temporary_files.h"

namespace tobrine::common {

namespace {

// Always returns false, so a caller can return fail(...) directly; error may be null.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// The process's umask. Linux reports it in /proc, which leaves it untouched for other threads;
// elsewhere it is read by setting and restoring it.
mode_t currentUmask() {
    // Scans for the "Umask:" line, whose value is octal.
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    // Setting and restoring changes the umask for the whole process for a moment.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

int openRegularFile(const std::filesystem::path& path, std::string* error) {
    // O_NONBLOCK keeps the open from waiting on a FIFO or device, and O_NOCTTY stops a terminal
    // becoming the controlling one. The type check below uses this descriptor, so the file checked
    // is the file read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        fail(error, path.string());
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        fail(error, path.string());
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        if (error) *error = path.string() + ": not a regular file";
        ::close(fd);
        // Sets errno so a caller that looks only at errno still sees a reason for the failure.
        errno = EINVAL;
        return -1;
    }
    // Reads of a regular file never wait anyway; clear the flag so stdio sees a plain file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::FILE* openRegularFileStream(const std::filesystem::path& path, std::string* error) {
    const int fd = openRegularFile(path, error);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor, and fclose closes it.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        fail(error, path.string());
        ::close(fd);
    }
    return file;
}

bool isRegularFile(const std::filesystem::path& path, std::string* error) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as a regular file.
    if (::stat(path.c_str(), &info) != 0) return fail(error, path.string());
    if (S_ISREG(info.st_mode)) return true;
    if (error) *error = path.string() + ": not a regular file";
    return false;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                                  std::string* error, std::uint64_t maxSize) {
    const int fd = openRegularFile(path, error);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    ::fstat(fd, &info);
    // Rejects by the reported size before reserving, so an oversized file allocates nothing.
    if (static_cast<std::uint64_t>(info.st_size) > maxSize) {
        if (error) *error = path.string() + ": file too large";
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    } catch (const std::exception&) {
        if (error) *error = path.string() + ": file too large";
        ::close(fd);
        return std::nullopt;
    }
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail(error, path.string());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // A file that grows while it is read still stops at the limit.
        if (bytes.size() + static_cast<std::size_t>(n) > maxSize) {
            if (error) *error = path.string() + ": file too large";
            ::close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

int createNewFile(const std::filesystem::path& path, unsigned mode) {
    // O_EXCL with O_NOFOLLOW makes the call fail with EEXIST for any existing name, a symbolic
    // link included, so nothing already there is opened.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode));
}

int createReplacingOwnFile(const std::filesystem::path& path) {
    const int fd = createNewFile(path);
    if (fd >= 0 || errno != EEXIST) return fd;
    struct stat info {};
    // Replaces only a regular file owned by the effective user, and lstat looks at a link itself.
    // Anything else reports EEXIST as if the first create had failed. If another process creates
    // the name between the unlink and the second create, that create fails with EEXIST.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        errno = EEXIST;
        return -1;
    }
    ::unlink(path.c_str());
    return createNewFile(path);
}

std::string replaceProblem(const std::filesystem::path& path) {
    struct stat info {};
    // Empty means writing may go ahead: the name is missing, is a regular file, or is a symbolic
    // link, which rename replaces as a link without touching its target.
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode)) return path.string() + ": is a folder";
    return path.string() + ": not a regular file; it is not replaced";
}

std::FILE* openLogFile(const std::filesystem::path& path, std::string* error) {
    // O_APPEND keeps every write at the end. O_NOFOLLOW makes a symbolic link fail with ELOOP,
    // which is reported separately below.
    const int fd = ::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP) {
            if (error) *error = path.string() + ": is a symbolic link; it is not followed";
        } else {
            fail(error, path.string());
        }
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error) *error = path.string() + ": not a regular file";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        fail(error, path.string());
        ::close(fd);
    }
    return file;
}

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error) {
    if (const std::string problem = replaceProblem(path); !problem.empty()) {
        if (error) *error = problem;
        return false;
    }
    std::string temporary;
    // The temporary sits beside the target so the rename stays on one file system.
    const int fd = createTemporaryBeside(path, temporary);
    if (fd < 0) return fail(error, "cannot create a temporary file beside " + path.string());
    const TemporaryFileGuard guard(temporary);

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(error, "cannot write " + temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp creates 0600: keep a replaced regular file's permission bits (no special bits: a
    // set-user-id file is not made again by writing data), or give a new file, and one that
    // replaces a link, what open() with 0666 would have given under the current umask.
    struct stat old {};
    const bool replacesFile = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    ::fchmod(fd, replacesFile ? (old.st_mode & 0777) : (0666 & ~currentUmask()));
    // fsync runs before rename so the data is on disk before the name points to it.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        fail(error, "cannot write " + temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    // rename swaps the name in one step, so readers see either the old file or the new one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        fail(error, "cannot replace " + path.string());
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace tobrine::common
