/*
 * Computes CRC-32 and SHA-256 digests of each project's data image, of each project's stored bytes
 * and of a whole project file, and formats them as aligned text lines. Stored bytes come either
 * from slicing the file one project after another behind its header, or from rebuilding a copy of
 * a record's image, excluding the sector fill in both cases.
 */
#include "records/checksums.h"

#include <algorithm>

#include "common/format.h"
#include "common/message_sink.h"
#include "projects/project_file.h"
#include "projects/project_image.h"
#include "records/crc32.h"
#include "records/sha256.h"

namespace tobrine::records {

Digest digestOf(std::span<const std::uint8_t> bytes) {
    return {crc32(bytes), sha256Hex(bytes)};
}

std::string crcText(std::uint32_t crc) {
    return common::format("%08x", crc);
}

ProjectFileChecksums projectFileChecksums(std::span<const std::uint8_t> fileBytes,
                                          std::span<const projects::ProjectRecord> records) {
    ProjectFileChecksums sums;
    sums.file = digestOf(fileBytes);
    // Projects follow the file header back to back, each taking exactly size bytes: with sizes 300
    // and 500, the second slice starts 300 bytes after the header.
    std::size_t at = projects::kProjectFileHeaderSize;
    for (const auto& record : records) {
        ProjectChecksums p;
        p.number = record.number;
        p.data = digestOf(record.dataImage);
        // The reader checked every size against the file; a short file still gets no digest
        // of bytes it does not hold.
        if (at <= fileBytes.size() && record.size <= fileBytes.size() - at) {
            p.stored = digestOf(fileBytes.subspan(at, record.size));
            at += record.size;
        }
        sums.projects.push_back(std::move(p));
    }
    return sums;
}

std::optional<ProjectFileChecksums> checksumsOfProjectFile(const std::filesystem::path& path,
                                                           std::string& error) {
    // A local list receives the parsed records; only those records and the file bytes are used.
    projects::ProjectList list;
    common::LastMessageSink sink;
    const auto bytes = projects::openProjectFileBytes(path, list, sink);
    if (!bytes) {
        error = path.string() + ": " + sink.last("not a project file");
        return std::nullopt;
    }
    return projectFileChecksums(*bytes, list.records());
}

ProjectChecksums recordChecksums(const projects::ProjectRecord& record) {
    ProjectChecksums p;
    p.number = record.number;
    p.data = digestOf(record.dataImage);
    // The image is built on a copy, so whatever the build sets lands there and not on the caller's
    // record.
    projects::ProjectRecord copy = record;
    common::SilentSink sink;
    // A stored digest exists only when the build succeeds and yields at least size bytes; the
    // silent sink keeps a failed build from showing messages.
    if (projects::buildProjectImage(copy, sink) && copy.imageBuffer.size() >= copy.size)
        p.stored = digestOf(std::span(copy.imageBuffer).first(copy.size));
    return p;
}

namespace {

std::string digestLine(const char* what, const Digest& d) {
    // "%-7s" pads each label to seven characters, so the crc32 columns line up across the data,
    // stored and file lines.
    return common::format("%-7s crc32 %s  sha256 %s", what, crcText(d.crc32).c_str(),
                          d.sha256.c_str());
}

}  // namespace

std::string projectChecksumText(const ProjectChecksums& project) {
    std::string text = digestLine("data", project.data);
    if (project.stored) text += "\n" + digestLine("stored", *project.stored);
    return text;
}

std::string checksumText(const ProjectFileChecksums& checksums) {
    std::string text;
    for (const auto& p : checksums.projects) {
        std::string lines = projectChecksumText(p);
        std::string indented;
        // Every line of a project's text gets its own "project N" prefix; find returns npos after
        // the last line, and min turns that into the text's end.
        for (std::size_t at = 0; at < lines.size();) {
            const std::size_t end = std::min(lines.find('\n', at), lines.size());
            indented +=
                common::format("project %-3d ", p.number) + lines.substr(at, end - at) + "\n";
            at = end + 1;
        }
        text += indented;
    }
    // The file's line comes last and carries no project prefix.
    text += digestLine("file", checksums.file) + "\n";
    return text;
}

}  // namespace tobrine::records
