#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "common/settings_store.h"

// The project files and folders the main window remembers between runs: the last ten project
// files (most recent first, each once), the folder of the last project file and the folder of
// the last data file. They live in the settings file under a group of their own, so the values
// other parts of the suite keep there are never rewritten.
//
// Thread rules: one thread, the owner's.
namespace tobrine::session {

inline constexpr std::string_view kRecentFilesGroup = "Tobrine/RecentFiles";
inline constexpr std::size_t kRecentProjectsKept = 10;

class RecentFiles {
  public:
    // Reads what `settingsFile` keeps. An empty path remembers nothing, in memory or on disk
    // (tests and tools that must not touch a user's settings).
    explicit RecentFiles(std::filesystem::path settingsFile);

    // The remembered project files whose file is still there, most recent first; those that are
    // gone are forgotten (and the file is rewritten) as they are found.
    std::vector<std::filesystem::path> projects();
    // A project file was opened or saved: it goes to the front, its folder is the project
    // folder. Written at once, so a crash later loses nothing.
    void projectUsed(const std::filesystem::path& file);
    // A data file was chosen: its folder is where the next data file is looked for.
    void dataFileUsed(const std::filesystem::path& file);

    // Where file dialogs start; empty when nothing is remembered.
    const std::filesystem::path& projectFolder() const { return projectFolder_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

  private:
    void load();
    void save() const;

    std::filesystem::path settingsFile_;
    std::vector<std::filesystem::path> projects_;
    std::filesystem::path projectFolder_;
    std::filesystem::path dataFolder_;
};

}  // namespace tobrine::session
