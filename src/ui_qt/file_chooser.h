#pragma once

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

// The suite's modal file dialog: Qt's own (not the desktop's), so that the default extension is
// added to a typed name.
namespace tobrine::ui_qt {

struct FileChoice {
    std::string title;             // empty: the toolkit's own
    std::string filter;            // "Description|pattern|" pairs; empty: every file
    std::string defaultExtension;  // without the dot; empty: none
    bool save = false;
    bool allFilesToo = false;  // offer "All Files (*)" after the filter's own entries
    // The dialog asks before a save replaces a file, for logic that does not ask itself.
    bool confirmOverwrite = false;
    std::filesystem::path folder{};  // where the dialog starts; empty: the toolkit's choice
};

// The chosen file; nothing when cancelled.
std::optional<std::filesystem::path> chooseFile(QWidget* parent, const FileChoice& choice);

}  // namespace tobrine::ui_qt
