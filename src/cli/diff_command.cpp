/*
 * Compares the project lists of exactly two sides, each a project file or a device port, and
 * prints the per-project result as text or as one JSON document. readSide takes files before
 * ports, so side A is the first file when there is one. compareLists gives a comparison per
 * project, totals sums them, and the exit status is success only when no project differs. A side
 * that cannot be read yields the usage exit code.
 */
#include "cli/diff_command.h"

#include <cstdio>

#include "cli/console_sink.h"
#include "cli/device_connection.h"
#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/project_sources.h"
#include "common/format.h"
#include "common/text_safety.h"
#include "dataview/project_compare.h"

namespace tobrine::cli {

namespace {

using projects::ProjectRecord;

// name is what the output calls the side: the file path, or "device" and its port.
struct Side {
    std::string name;
    std::vector<ProjectRecord> records;
};

// Indexes count files first: with one file and one port, index 0 is the file and index 1 is port 0
// (1 minus one file).
std::optional<Side> readSide(const DiffOptions& options, std::size_t index) {
    if (index < options.files.size()) {
        ConsoleSink sink(false);
        const auto& path = options.files[index];
        auto records = projectsOfFile(path, sink);
        if (!records) return std::nullopt;
        return Side{path.string(), std::move(*records)};
    }
    // A copy, so forcing the port, the text style and the channel leaves the caller's options as
    // they were.
    DeviceOptions device = options.device;
    device.port = options.ports.at(index - options.files.size());
    // stdout keeps the comparison alone; the reading's progress goes to stderr.
    device.json = false;
    device.channel = nullptr;
    DeviceConnection connection(device, "diff");
    if (!connection.connect()) return std::nullopt;
    auto records = projectsOnDevice(connection);
    if (!records) return std::nullopt;
    return Side{"device " + device.port, std::move(*records)};
}

// Linear search by project number; the first match, or null when the side lacks that project.
const ProjectRecord* find(const Side& side, int number) {
    for (const auto& record : side.records)
        if (record.number == number) return &record;
    return nullptr;
}

// Eight upper-case hex digits; for example, 0x1A2B gives "00001A2B".
std::string checksumText(std::uint32_t crc) {
    return common::format("%08X", crc);
}

// JSON null stands for a byte that a side does not have in that range.
nlohmann::json byteOrNull(std::optional<std::uint8_t> byte) {
    return byte ? nlohmann::json(*byte) : nlohmann::json();
}

nlohmann::json comparisonJson(const dataview::ProjectComparison& c, const Side& a, const Side& b) {
    const ProjectRecord* left = find(a, c.number);
    const ProjectRecord* right = find(b, c.number);
    nlohmann::json fields = nlohmann::json::array();
    for (const auto& f : c.fields) fields.push_back({{"field", f.field}, {"a", f.a}, {"b", f.b}});
    nlohmann::json ranges = nlohmann::json::array();
    for (const auto& r : c.bodyRanges()) {
        // An area address is the project's start offset plus the range offset; startOffset 0x1000
        // and offset 0x20 give 0x1020. It is null on a side without the project.
        const auto area = [&](const ProjectRecord* record) {
            return record ? nlohmann::json(static_cast<std::uint32_t>(record->startOffset) +
                                           r.range.offset)
                          : nlohmann::json();
        };
        ranges.push_back({{"region", dataview::regionName(r.region)},
                          {"offset", r.range.offset},
                          {"length", r.range.length},
                          {"area_address_a", area(left)},
                          {"area_address_b", area(right)},
                          {"a", byteOrNull(r.a)},
                          {"b", byteOrNull(r.b)}});
    }
    // Any presence other than Both or OnlyA is reported as "b".
    const auto* const presence = c.presence == dataview::Presence::Both    ? "both"
                                 : c.presence == dataview::Presence::OnlyA ? "a"
                                                                           : "b";
    // A checksum is null on a side that lacks the project.
    return {{"project", c.number},
            {"presence", presence},
            {"equal", c.equal()},
            {"checksum_a", left ? nlohmann::json(checksumText(c.checksumA)) : nlohmann::json()},
            {"checksum_b", right ? nlohmann::json(checksumText(c.checksumB)) : nlohmann::json()},
            {"fields", fields},
            {"ranges", ranges}};
}

void printComparison(const dataview::ProjectComparison& c, const Side& a, const Side& b) {
    const ProjectRecord* left = find(a, c.number);
    const ProjectRecord* right = find(b, c.number);
    // The label comes from side A's record when it has one, else from side B's.
    const std::string label = common::escapeControls(projectLabel(left ? *left : *right));
    if (c.presence == dataview::Presence::OnlyA) {
        std::printf("%s: only in A (CRC-32 %s)\n", label.c_str(),
                    checksumText(c.checksumA).c_str());
        return;
    }
    if (c.presence == dataview::Presence::OnlyB) {
        std::printf("%s: only in B (CRC-32 %s)\n", label.c_str(),
                    checksumText(c.checksumB).c_str());
        return;
    }
    if (c.equal()) {
        std::printf("%s: equal (CRC-32 %s)\n", label.c_str(), checksumText(c.checksumA).c_str());
        return;
    }
    std::printf("%s: differs (CRC-32 A %s, B %s)\n", label.c_str(),
                checksumText(c.checksumA).c_str(), checksumText(c.checksumB).c_str());
    for (const auto& f : c.fields)
        std::printf("  %s: \"%s\" -> \"%s\"\n", f.field.c_str(),
                    common::escapeControls(f.a).c_str(), common::escapeControls(f.b).c_str());
    // A byte missing on one side prints as "--".
    const auto byteText = [](std::optional<std::uint8_t> byte) {
        return byte ? common::format("%02X", *byte) : std::string("--");
    };
    for (const auto& r : c.bodyRanges())
        std::printf("  %s at project offset 0x%08llX, %llu byte%s: %s -> %s\n",
                    std::string(dataview::regionName(r.region)).c_str(),
                    static_cast<unsigned long long>(r.range.offset),
                    static_cast<unsigned long long>(r.range.length), r.range.length == 1 ? "" : "s",
                    byteText(r.a).c_str(), byteText(r.b).c_str());
}

}  // namespace

int runDiff(const DiffOptions& options) {
    // Anything but two sides in total is a usage error, for example three files, or one file and
    // no port.
    if (options.files.size() + options.ports.size() != 2) {
        std::fprintf(stderr,
                     "error: diff compares two sides: two project files, a file and "
                     "--port PORT, or two ports\n");
        return kExitUsage;
    }
    const auto a = readSide(options, 0);
    if (!a) return kExitUsage;
    const auto b = readSide(options, 1);
    if (!b) return kExitUsage;
    const auto comparisons = dataview::compareLists(a->records, b->records);
    const auto sum = dataview::totals(comparisons);
    // Equality is judged only by the count of differing projects.
    const bool equal = sum.differentProjects == 0;
    if (options.json) {
        nlohmann::json projects = nlohmann::json::array();
        for (const auto& c : comparisons) projects.push_back(comparisonJson(c, *a, *b));
        const nlohmann::json out{
            {"schema", 1},          {"a", a->name},
            {"b", b->name},         {"equal", equal},
            {"projects", projects}, {"differing_projects", sum.differentProjects},
            {"fields", sum.fields}, {"ranges", sum.ranges},
            {"bytes", sum.bytes}};
        std::printf("%s\n", jsonText(out, 2).c_str());
    } else {
        std::printf("A: %s (%zu projects)\nB: %s (%zu projects)\n", a->name.c_str(),
                    a->records.size(), b->name.c_str(), b->records.size());
        for (const auto& c : comparisons) printComparison(c, *a, *b);
        // For example, "2 projects differ: 3 header fields, 1 range, 16 bytes"; with one project
        // it reads "1 project differs: ...".
        if (equal)
            std::printf("equal\n");
        else
            std::printf("%zu project%s: %zu header field%s, %zu range%s, %llu byte%s\n",
                        sum.differentProjects, sum.differentProjects == 1 ? " differs" : "s differ",
                        sum.fields, sum.fields == 1 ? "" : "s", sum.ranges,
                        sum.ranges == 1 ? "" : "s", static_cast<unsigned long long>(sum.bytes),
                        sum.bytes == 1 ? "" : "s");
    }
    // A difference gives kExitFailed, the same status a failed device command returns.
    return equal ? kExitSuccess : kExitFailed;
}

}  // namespace tobrine::cli
