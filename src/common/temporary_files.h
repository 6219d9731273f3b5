#pragma once

#include <filesystem>

// The temporary files a program has open at this moment, so that a signal handler can remove
// them before the program ends (removeTemporaryFiles is async-signal-safe).
namespace tobrine::common {

// Registers a temporary file for its lifetime; the owner still removes or renames it itself.
class TemporaryFileGuard {
  public:
    explicit TemporaryFileGuard(const std::filesystem::path& path);
    ~TemporaryFileGuard();
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

  private:
    int slot_ = -1;  // -1 when every slot was taken (the file is then not removed by a signal)
};

// Unlinks every registered file; for a signal handler that ends the program.
void removeTemporaryFiles();

// Creates a new temporary file (mode 0600) beside target, named
// "<target>.tobrine-<process id>-XXXXXX" so that a later run knows it for ours and can tell
// whether the process that made it still runs; stale ones for the same target (a run ended by
// SIGKILL or a crash) are removed first. Returns the descriptor and sets name; -1 with errno.
int createTemporaryBeside(const std::filesystem::path& target, std::string& name);

// Removes our temporaries for target whose process is gone: regular files of this user only.
void removeStaleTemporaries(const std::filesystem::path& target);

}  // namespace tobrine::common
