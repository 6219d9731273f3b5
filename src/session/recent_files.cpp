/*
 * Keeps the recent project list and the two dialog folders in memory, loads them once in the
 * constructor and writes them all back through save() after each change. An empty settings path
 * turns load, save and both update calls into no-ops. projects() drops vanished files before
 * returning a copy.
 */
#include "session/recent_files.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace tobrine::session {

namespace {

constexpr std::string_view kProjectFolderKey = "ProjectFolder";
constexpr std::string_view kDataFolderKey = "DataFolder";

std::string projectKey(std::size_t index) {
    // Keys are one-based: index 0 is stored as Project1 and index 9 as Project10.
    return "Project" + std::to_string(index + 1);
}

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// An absolute path, so that an entry still names the same file after the working folder
// changed.
std::filesystem::path absoluteOf(const std::filesystem::path& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    // On failure the path is kept as given; otherwise dot parts are folded away, so a/./b and a/b
    // give one entry.
    return ec ? path : absolute.lexically_normal();
}

}  // namespace

RecentFiles::RecentFiles(std::filesystem::path settingsFile)
    : settingsFile_(std::move(settingsFile)) {
    load();
}

void RecentFiles::load() {
    if (settingsFile_.empty()) return;
    common::SettingsStore store;
    // A missing or unreadable file leaves the list and both folders empty.
    if (store.load(settingsFile_) != common::SettingsStore::LoadResult::Loaded) return;
    for (std::size_t i = 0; i < kRecentProjectsKept; ++i) {
        const auto entry = store.text(kRecentFilesGroup, projectKey(i));
        // Empty slots are skipped, so a gap moves later entries forward.
        if (entry && !entry->empty()) projects_.emplace_back(*entry);
    }
    projectFolder_ = store.text(kRecentFilesGroup, kProjectFolderKey).value_or(std::string());
    dataFolder_ = store.text(kRecentFilesGroup, kDataFolderKey).value_or(std::string());
}

void RecentFiles::save() const {
    if (settingsFile_.empty()) return;
    // Read again just before writing: other parts of the suite write the same file.
    common::SettingsStore store;
    if (store.load(settingsFile_) == common::SettingsStore::LoadResult::Unreadable) return;
    // All ten keys are written each time; slots past the list get empty text, which load() skips,
    // so removed entries stay gone.
    for (std::size_t i = 0; i < kRecentProjectsKept; ++i)
        store.setText(kRecentFilesGroup, projectKey(i),
                      i < projects_.size() ? projects_[i].string() : std::string());
    store.setText(kRecentFilesGroup, kProjectFolderKey, projectFolder_.string());
    store.setText(kRecentFilesGroup, kDataFolderKey, dataFolder_.string());
    store.save(settingsFile_);  // a settings file that cannot be written only costs the list
}

std::vector<std::filesystem::path> RecentFiles::projects() {
    const auto gone = std::remove_if(projects_.begin(), projects_.end(),
                                     [](const auto& path) { return !isRegularFile(path); });
    // The file is rewritten only when something was dropped.
    if (gone != projects_.end()) {
        projects_.erase(gone, projects_.end());
        save();
    }
    return projects_;
}

void RecentFiles::projectUsed(const std::filesystem::path& file) {
    if (settingsFile_.empty()) return;
    const std::filesystem::path entry = absoluteOf(file);
    // Erasing an earlier copy first keeps each file once: reopening the third entry moves it to
    // the front.
    std::erase(projects_, entry);
    projects_.insert(projects_.begin(), entry);
    // An eleventh entry drops the oldest.
    if (projects_.size() > kRecentProjectsKept) projects_.resize(kRecentProjectsKept);
    projectFolder_ = entry.parent_path();
    save();
}

void RecentFiles::dataFileUsed(const std::filesystem::path& file) {
    if (settingsFile_.empty()) return;
    dataFolder_ = absoluteOf(file).parent_path();
    save();
}

}  // namespace tobrine::session
