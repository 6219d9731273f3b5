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

}  // namespace tobrine::common
