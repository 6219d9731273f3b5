/*
 * Runs Verify for the command line and, when it finds a difference, reads the device's projects
 * back and compares them here, so that every differing run is told and not only the first.
 * runVerifyAllDifferences connects, opens the project file and runs the session's Verify. When
 * Verify fails, it copies the session's laid-out records and clears their image buffers, then
 * fetches the held list through projectsOnDevice. reportDifferences pairs the two lists by project
 * number and warns about projects found on one side only and about differing header fields. It
 * then hands each differing body range to the reporter as a difference event. The command ends in
 * failure whenever a difference was found, even after a full report.
 */
#include "cli/all_differences.h"

#include <map>

#include "cli/device_connection.h"
#include "cli/project_sources.h"
#include "common/format.h"
#include "dataview/project_compare.h"
#include "projects/image_address.h"

namespace tobrine::cli {

namespace {

using projects::ProjectRecord;

// Renders one side of a differing range: two hex digits such as 0x0A, or the word nothing where
// the comparison gives no byte for that side.
std::string byteText(std::optional<std::uint8_t> byte) {
    return byte ? common::format("0x%02X", *byte) : std::string("nothing");
}

// Tells every difference of the expected projects (laid out for this device) against those
// the device holds; returns the summary line.
std::string reportDifferences(DeviceConnection& device, const std::vector<ProjectRecord>& expected,
                              const std::vector<ProjectRecord>& held) {
    // The map holds a record for every number in either list, so the at() below finds each
    // comparison's project. Expected records go in first and try_emplace leaves them in place, so
    // a project on both sides is labelled and addressed from the file's record.
    std::map<int, const ProjectRecord*> byNumber;
    for (const auto& record : expected) byNumber[record.number] = &record;
    for (const auto& record : held) byNumber.try_emplace(record.number, &record);
    const auto comparisons = dataview::compareLists(expected, held);
    for (const auto& c : comparisons) {
        const ProjectRecord& record = *byNumber.at(c.number);
        const std::string label = projectLabel(record);
        // compareLists was given expected as A and held as B, so OnlyA is a project the file has
        // and the device lacks; nothing further is told for a one-sided project.
        if (c.presence != dataview::Presence::Both) {
            device.sink().warning(label + (c.presence == dataview::Presence::OnlyA
                                               ? ": not on the device"
                                               : ": on the device but not in the file"));
            continue;
        }
        for (const auto& f : c.fields)
            device.sink().warning(
                common::format("%s: header field %s differs: expected \"%s\", "
                               "found \"%s\"",
                               label.c_str(), f.field.c_str(), f.a.c_str(), f.b.c_str()));
        for (const auto& r : c.bodyRanges()) {
            OperationEvent::Range range;
            range.region = std::string(dataview::regionName(r.region));
            // The area address is the project's start offset plus the range's offset within the
            // project: start 0x10000 and offset 0x24 give 0x00010024, both cut to 32 bits.
            range.areaAddress = static_cast<std::uint32_t>(record.startOffset) +
                                static_cast<std::uint32_t>(r.range.offset);
            range.fileAddress =
                projects::dataFileAddress(record, static_cast<std::uint32_t>(r.range.offset));
            range.length = r.range.length;
            range.expected = r.a;
            range.found = r.b;
            // With a data file address the message gives it; without one it names the region
            // instead, except for the Data region, which gets no suffix.
            const std::string where =
                range.fileAddress
                    ? common::format(" (data file address 0x%08X)", *range.fileAddress)
                : r.region == dataview::Region::Data ? std::string()
                                                     : " (" + range.region + ")";
            device.reporter().difference(
                c.number, range,
                common::format("%s differs at 0x%08X of the project area%s, %llu byte%s: "
                               "expected %s, found %s",
                               label.c_str(), range.areaAddress, where.c_str(),
                               static_cast<unsigned long long>(range.length),
                               range.length == 1 ? "" : "s", byteText(r.a).c_str(),
                               byteText(r.b).c_str()));
        }
    }
    // The summary counts over all comparisons: totals of 3 ranges and 21 bytes give "3 differing
    // ranges, 21 bytes". The header-field part is added only when a field differs.
    const auto sum = dataview::totals(comparisons);
    std::string summary =
        common::format("%zu differing range%s, %llu byte%s", sum.ranges, sum.ranges == 1 ? "" : "s",
                       static_cast<unsigned long long>(sum.bytes), sum.bytes == 1 ? "" : "s");
    if (sum.fields != 0)
        summary += common::format(", %zu header field%s", sum.fields, sum.fields == 1 ? "" : "s");
    return summary;
}

}  // namespace

int runVerifyAllDifferences(const DeviceOptions& options,
                            const std::filesystem::path& projectFile) {
    DeviceConnection device(options, "verify");
    if (!device.connect()) return device.finish(false);
    if (!device.session().openProjectFile(projectFile)) return device.finish(false);
    if (device.session().projects().empty()) {
        device.sink().error("Project list is empty!");
        return device.finish(false);
    }
    const auto verified = device.run(device.session().verify());
    // With no outcome recorded by the session there is no failed compare to explain, so the
    // command ends here.
    if (!device.session().lastOutcome()) return device.finish(false);
    // A done Verify found no difference; the line is written in the same form as a counted
    // summary.
    if (verified && verified->done) {
        device.sink().information("0 differing ranges, 0 bytes");
        return device.finish(true);
    }
    // The first difference is reported as usual before the read-back; an interrupt during Verify
    // ends the command without it.
    device.reportFailure();
    if (interruptSignal() != 0) return device.finish(false);
    device.keepOutcome();
    // Verify laid the file's projects out for this device: these are the bytes it expects.
    const auto listed = device.session().projects().records();
    std::vector<ProjectRecord> expected(listed.begin(), listed.end());
    // Only the copies lose their image buffers; the session's own list is left as it is.
    for (auto& record : expected) record.imageBuffer = {};
    device.sink().information("Reading the device's projects back to find every difference...");
    const auto held = projectsOnDevice(device);
    // Without the read-back only Verify's first difference is known, and the command fails.
    if (!held) {
        device.sink().error(
            "The device could not be read back: only the first difference is known.");
        return device.finish(false);
    }
    device.sink().information(reportDifferences(device, expected, *held));
    // The command fails after a full report too, since the device does not match the file.
    return device.finish(false);
}

}  // namespace tobrine::cli
