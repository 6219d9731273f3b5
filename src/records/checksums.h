#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "projects/project_record.h"

// The checksums an engineer compares with a release: CRC-32 (IEEE) and SHA-256 of each
// project's data image, of each project's stored bytes (header area, data image, target
// block: the bytes a project file and the device hold, without the sector fill) and of the
// whole project file.
namespace tobrine::records {

struct Digest {
    std::uint32_t crc32 = 0;
    std::string sha256;  // 64 lowercase hex digits

    bool operator==(const Digest&) const = default;
};

Digest digestOf(std::span<const std::uint8_t> bytes);
// "%08x", as the crc32 tool prints it.
std::string crcText(std::uint32_t crc);

struct ProjectChecksums {
    int number = 0;
    Digest data;
    std::optional<Digest> stored;  // none while a project has no place in an area yet
};

struct ProjectFileChecksums {
    Digest file;
    std::vector<ProjectChecksums> projects;
};

// The checksums of a project file's bytes, whose projects were read into records (in file
// order). Each project's stored bytes are its own slice of the file.
ProjectFileChecksums projectFileChecksums(std::span<const std::uint8_t> fileBytes,
                                          std::span<const projects::ProjectRecord> records);

// Reads and parses a project file for its checksums; none with error set when it can't.
std::optional<ProjectFileChecksums> checksumsOfProjectFile(const std::filesystem::path& path,
                                                           std::string& error);

// A project of a list in memory: its stored bytes are rebuilt from the record as this program
// writes them, which needs the record's place in the area (set by a layout or read from a
// file or a device).
ProjectChecksums recordChecksums(const projects::ProjectRecord& record);

// "project N  data crc32 X sha256 Y" and "stored" lines, then the file's line.
std::string checksumText(const ProjectFileChecksums& checksums);
// The same of one project, for a tooltip.
std::string projectChecksumText(const ProjectChecksums& project);

}  // namespace tobrine::records
