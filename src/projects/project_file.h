#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string_view>
#include <vector>

#include "common/message_sink.h"
#include "common/translate.h"
#include "projects/project_list.h"

// Project files (.pprj): a 20-byte little-endian file header, then each project's image as
// laid out for the connected device, cut to the project's size (no sector fill).
namespace tobrine::projects {

// The description is translated where the file dialog shows it.
inline constexpr std::string_view kProjectFileFilter =
    TOBRINE_TRANSLATE_NOOP("FileFilters", "Marrowpine Project (*.pprj)") "|*.pprj|";
inline constexpr std::string_view kProjectFileExtension = "pprj";
inline constexpr std::size_t kProjectFileHeaderSize = 20;
inline constexpr std::uint16_t kProjectFileMark = 0x8901;

// The question before an existing project file is replaced.
inline constexpr const char* kOverwriteQuestion = TOBRINE_TRANSLATE_NOOP(
    "ProjectFile",
    "Marrowpine Project file is already exists.\nDo you want to overwrite the file?");

enum class SaveResult {
    Saved,
    Declined,  // the user kept the existing file
    Failed,    // the reason was shown
};

// Saves the list to path (chosen by the caller's file dialog). An existing file is replaced
// only after the user agrees, and only once the new file is complete: it is written beside it
// and renamed into place, so a failure leaves the old file as it was. Lays out the area, and
// frees every image again before returning.
SaveResult saveProjectFile(const std::filesystem::path& path, ProjectList& list,
                           common::MessageSink& sink);

// Save without the question: lays out the area, replaces any file at path atomically and frees
// the images again; false when the reason was shown.
bool writeProjectFile(const std::filesystem::path& path, ProjectList& list,
                      common::MessageSink& sink);

// The file's bytes for a list whose images are built (layOut() succeeded).
std::vector<std::uint8_t> projectFileBytes(const ProjectList& list);

// Replaces the list with the projects of the file. A file of 275 bytes or less is refused and
// leaves the list as it was; otherwise the list is cleared first, and a failure part-way keeps
// the projects read so far. Nothing in the file is trusted: every size and offset is checked
// against the file and the project before anything is allocated for it.
bool openProjectFile(const std::filesystem::path& path, ProjectList& list,
                     common::MessageSink& sink);
bool readProjectFile(std::istream& in, ProjectList& list, common::MessageSink& sink);
// The same, also giving the bytes the projects were read from (for their checksums); none
// when the file could not be read or parsed (the reason was shown).
std::optional<std::vector<std::uint8_t>> openProjectFileBytes(const std::filesystem::path& path,
                                                              ProjectList& list,
                                                              common::MessageSink& sink);

}  // namespace tobrine::projects
