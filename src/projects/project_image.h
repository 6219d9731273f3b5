#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "common/message_sink.h"
#include "projects/project_record.h"

// One project image: building it from a record, reading its header back into a record,
// comparing a listed record with one read back, and taking the buffers out of an image.
namespace tobrine::projects {

// Builds the record's project image into record.imageBuffer: end - start bytes, the header area
// cleared to 0 and the rest 0xFF, the header of record.headerVersion, the data image at the
// data offset and the target block right behind it. Start and end offsets and the header
// version must already be set (the area layout does this). Sets the data offset (68 for
// version 0, 256 for version 1) and the data end. On failure shows the reason, leaves no image
// buffer and returns false.
bool buildProjectImage(ProjectRecord& record, common::MessageSink& sink);

enum class ParseStatus {
    Project,    // a header of a project in use
    NoProject,  // in-use byte not 1: the list ends here (no message)
    Failed,     // the reason was shown
};

struct ParsedHeader {
    ParseStatus status = ParseStatus::Failed;
    std::optional<ProjectRecord> record;  // only with ParseStatus::Project
};

// Reads a header read back from the device or a file. A version 0 header must carry the
// expected project number. header should hold the 256-byte header area; fewer bytes than the
// header's layout needs are refused as an invalid header.
ParsedHeader parseProjectHeader(std::span<const std::uint8_t> header, std::uint16_t expectedNumber,
                                common::MessageSink& sink);

// Whether a header read back matches the listed record, for Verify. Both must have the same
// header version; the caller checks that.
bool headersMatch(const ProjectRecord& listed, const ProjectRecord& readBack);

// Copies the data image and the target block out of record.imageBuffer into the record's own
// buffers. False, with the record's buffers untouched, when either range lies outside the
// image or memory runs out. For families whose list shows a device name, the name is taken
// from the target block's name field, since the header does not carry it.
bool extractImages(ProjectRecord& record);

}  // namespace tobrine::projects
