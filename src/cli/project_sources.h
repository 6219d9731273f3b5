#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "projects/project_record.h"

// The projects of one side of a comparison: a project file, or what a device holds.
namespace tobrine::cli {

class DeviceConnection;

// The projects of a project file; nullopt after the sink was told why.
std::optional<std::vector<projects::ProjectRecord>> projectsOfFile(
    const std::filesystem::path& path, common::MessageSink& sink);

// Get Data on a connected device: the projects it holds (none on an erased area); nullopt
// after telling why. Replaces the dialog's list, as Get Data does.
std::optional<std::vector<projects::ProjectRecord>> projectsOnDevice(DeviceConnection& device);

// "project N" and the description in brackets where it has one.
std::string projectLabel(const projects::ProjectRecord& record);

}  // namespace tobrine::cli
