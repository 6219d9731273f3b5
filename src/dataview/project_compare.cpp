/*
 * Compares two lists of projects, paired by project number. For a pair, the header field texts are
 * compared and the differing byte runs are cut at both sides' region starts and tagged with their
 * region, and each side's bytes get a CRC32. A project present in one list only gets just its
 * presence and that side's checksum. totals sums the unequal comparisons, counting only the ranges
 * outside the header.
 */
#include "dataview/project_compare.h"

#include <algorithm>
#include <functional>
#include <map>

#include "common/format.h"
#include "dataview/header_summary.h"
#include "records/crc32.h"

namespace tobrine::dataview {

namespace {

using projects::ProjectRecord;

// These helpers use untranslated patterns, unlike the header summary.
std::string flagsText(const ProjectRecord& r) {
    return common::format("option %u, verify %u, protect %u, svf %u", r.option1, r.verify,
                          r.protect, r.svf);
}

std::string targetBlockText(const ProjectRecord& r) {
    return common::format("%s, %u bytes", r.targetBlockName.text().c_str(), r.targetBlockLength);
}

std::string layoutText(const ProjectRecord& r) {
    return common::format("0x%08X-0x%08X%s", static_cast<unsigned>(r.startOffset),
                          static_cast<unsigned>(r.endOffset), r.last != 0 ? ", last" : "");
}

// A field's name and the function that turns a record into its compared text.
struct FieldRow {
    const char* name;
    std::function<std::string(const ProjectRecord&)> text;
};

// Every field a header carries, so that header bytes never differ without a field saying why.
const std::vector<FieldRow>& fieldRows() {
    // Built once, on the first call.
    static const std::vector<FieldRow> rows{
        {"description", [](const ProjectRecord& r) { return r.description.text(); }},
        {"target", targetText},
        {"flags", flagsText},
        {"file list", [](const ProjectRecord& r) { return r.fileListText.text(); }},
        {"data file name", [](const ProjectRecord& r) { return r.dataFileName.text(); }},
        {"target block", targetBlockText},
        {"size", [](const ProjectRecord& r) { return std::to_string(r.size); }},
        {"data length", [](const ProjectRecord& r) { return std::to_string(r.dataLength); }},
        {"layout", layoutText},
        {"header version", [](const ProjectRecord& r) { return std::to_string(r.headerVersion); }},
        {"reserved word",
         [](const ProjectRecord& r) { return common::format("0x%08X", r.reservedWord); }},
    };
    return rows;
}

// Text fields keep bytes behind their NUL; a difference there shows in the header bytes
// only, so it is named by the field even though the texts read the same.
bool textBytesDiffer(const ProjectRecord& a, const ProjectRecord& b, const std::string& field) {
    // The stored fields are compared with their own operator!=, not through text().
    if (field == "description") return a.description != b.description;
    if (field == "file list") return a.fileListText != b.fileListText;
    if (field == "data file name") return a.dataFileName != b.dataFileName;
    return false;
}

}  // namespace

// Header ranges are left out; the field list stands for them.
std::vector<RangeDifference> ProjectComparison::bodyRanges() const {
    std::vector<RangeDifference> body;
    std::copy_if(ranges.begin(), ranges.end(), std::back_inserter(body),
                 [](const RangeDifference& r) { return r.region != Region::Header; });
    return body;
}

std::vector<FieldDifference> differingFields(const ProjectRecord& a, const ProjectRecord& b) {
    std::vector<FieldDifference> fields;
    for (const FieldRow& row : fieldRows()) {
        std::string textA = row.text(a);
        std::string textB = row.text(b);
        // A field is listed when its texts differ, or, for the three text fields, when the stored
        // fields differ while the texts agree.
        if (textA != textB || textBytesDiffer(a, b, row.name))
            fields.push_back({row.name, std::move(textA), std::move(textB)});
    }
    return fields;
}

ProjectComparison compareProject(const ProjectRecord& a, std::span<const std::uint8_t> bytesA,
                                 const ProjectRecord& b, std::span<const std::uint8_t> bytesB) {
    ProjectComparison result;
    // The number comes from a; callers pair records by number.
    result.number = a.number;
    result.fields = differingFields(a, b);
    // Cut at both sides' region starts, so each run belongs to one part on both sides.
    std::vector<std::uint64_t> cuts = regionStarts(a);
    const auto startsB = regionStarts(b);
    cuts.insert(cuts.end(), startsB.begin(), startsB.end());
    std::sort(cuts.begin(), cuts.end());
    for (const ByteRange& range : splitAt(differingRanges(bytesA, bytesB), cuts)) {
        RangeDifference diff;
        diff.range = range;
        // The region comes from a where a reaches the run, else from b, whose tail is the run.
        diff.region =
            range.offset < bytesA.size() ? regionAt(a, range.offset) : regionAt(b, range.offset);
        // Only the run's first byte is kept, and only for a side that reaches the offset.
        if (range.offset < bytesA.size()) diff.a = bytesA[range.offset];
        if (range.offset < bytesB.size()) diff.b = bytesB[range.offset];
        result.ranges.push_back(diff);
    }
    return result;
}

std::vector<ProjectComparison> compareLists(std::span<const ProjectRecord> a,
                                            std::span<const ProjectRecord> b) {
    // The map orders the comparisons by number; when one list holds a number twice, its later
    // record replaces the earlier one.
    std::map<int, std::pair<const ProjectRecord*, const ProjectRecord*>> byNumber;
    for (const auto& record : a) byNumber[record.number].first = &record;
    for (const auto& record : b) byNumber[record.number].second = &record;
    std::vector<ProjectComparison> comparisons;
    for (const auto& [number, pair] : byNumber) {
        const auto& [left, right] = pair;
        if (left && right) {
            // Both sides are rebuilt here, one pair at a time.
            const auto bytesA = projectBytes(*left);
            const auto bytesB = projectBytes(*right);
            auto comparison = compareProject(*left, bytesA, *right, bytesB);
            comparison.checksumA = records::crc32(bytesA);
            comparison.checksumB = records::crc32(bytesB);
            comparisons.push_back(std::move(comparison));
            continue;
        }
        ProjectComparison one;
        one.number = number;
        // Only the present side's checksum is filled.
        one.presence = left ? Presence::OnlyA : Presence::OnlyB;
        (left ? one.checksumA : one.checksumB) =
            records::crc32(projectBytes(left ? *left : *right));
        comparisons.push_back(std::move(one));
    }
    return comparisons;
}

ComparisonTotals totals(const std::vector<ProjectComparison>& comparisons) {
    ComparisonTotals sum;
    for (const auto& c : comparisons) {
        if (c.equal()) continue;
        ++sum.differentProjects;
        sum.fields += c.fields.size();
        // Fields count every differing field, while ranges and bytes count only the body ranges.
        for (const auto& r : c.bodyRanges()) {
            ++sum.ranges;
            sum.bytes += r.range.length;
        }
    }
    return sum;
}

}  // namespace tobrine::dataview
