/*
 * Keeps the project records in area order, along with the selection, the bytes they use and the
 * geometry those bytes are measured by, and tells an optional observer whenever the lines, usage
 * or status change. Appending and removing adjust usedBytes_ by each record's sector-rounded size,
 * so the figure follows the records without a recount. layOut gives every record its offsets,
 * header version and last flag and builds its image, freeing all images at the first failure.
 * Reading back takes two calls: acceptHeader checks a header against nextReadOffset_ and parks it
 * in pending_, then appendReadBack attaches the image and appends the record.
 */
#include "projects/project_list.h"

#include "common/format.h"
#include "common/strings.h"
#include "common/translate.h"
#include "projects/project_image.h"

namespace tobrine::projects {
namespace {

// Whether a header read back can describe the project stored where it was read: it starts
// there, ends after that inside the largest flash, its size holds the header area and fits the
// allocation, and its data image and target block lie inside it. Anything else would make a
// reader allocate, read or copy by numbers nobody checked.
bool plausible(const ProjectRecord& r, std::uint32_t readOffset) {
    // An offset and length lie inside the project when the offset is not negative and offset +
    // length stays within size; the sum is formed in 64 bits, so a large length cannot wrap round
    // to a small value.
    const auto inside = [&](std::int64_t offset, std::uint64_t length) {
        return offset >= 0 && static_cast<std::uint64_t>(offset) + length <= r.size;
    };
    // Size may not exceed imageLength(), so the stored bytes fit the allocated span: start 0 and
    // end 4096 allow a size of up to 4096.
    return r.startOffset >= 0 && static_cast<std::uint32_t>(r.startOffset) == readOffset &&
           r.endOffset > r.startOffset && r.endOffset <= kLargestFlashSize &&
           r.size >= kHeaderAreaSize && r.size <= static_cast<std::uint64_t>(r.imageLength()) &&
           inside(r.dataOffset, r.dataLength) && inside(r.targetBlockOffset, r.targetBlockLength);
}

}  // namespace

void ProjectList::setGeometry(const AreaGeometry& geometry) {
    geometry_ = geometry;
    // The usage figures are measured against the geometry's flash size, so the observer receives
    // them again.
    notifyUsage();
}

std::vector<ListEntry> ProjectList::lines() const {
    std::vector<ListEntry> entries;
    entries.reserve(records_.size());
    // Each line rounds its record's size with the current sector mask, just as the used bytes are
    // counted.
    for (const auto& record : records_) entries.push_back(listEntry(record, geometry_.sectorMask));
    return entries;
}

bool ProjectList::fits(std::uint32_t projectSize) const {
    return projectFits(usedBytes_, projectSize, geometry_);
}

void ProjectList::select(std::optional<std::size_t> index) {
    // An index past the end clears the selection rather than keeping a position that names no
    // record.
    selection_ = index && *index < records_.size() ? index : std::nullopt;
}

void ProjectList::append(ProjectRecord record) {
    // With sector mask 0xFFF, a size of 300 adds 300 | 0xFFF = 4095, one byte short of a 4096-byte
    // sector.
    usedBytes_ += roundedSize(record.size, geometry_.sectorMask);
    records_.push_back(std::move(record));
    notifyLines();
    notifyUsage();
}

void ProjectList::appendAdded(ProjectRecord record) {
    // Only the former tail is cleared; append keeps the new record's last flag as it was given.
    if (!records_.empty()) records_.back().last = 0;
    append(std::move(record));
}

bool ProjectList::removeSelected(common::MessageSink& sink) {
    // An empty list returns before any status or message is shown.
    if (records_.empty()) return false;
    notifyStatus(common::translatedText(common::StringId::RemovingSelectedProject));
    if (!selection_) {
        sink.error(common::translate("ProjectList", "Please select project to remove!"));
        return false;
    }
    const std::size_t index = *selection_;
    // The selection is dropped before the erase, so it can never point at the record that moves
    // into the gap.
    selection_.reset();
    // The record is moved out first, so its number and size remain available for renumbering and
    // for the used-bytes update.
    const ProjectRecord removed = std::move(records_[index]);
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index));

    std::uint16_t number = removed.number;
    // Records behind the gap count up from the removed number: removing 2 from 1, 2, 3, 4 turns 3
    // and 4 into 2 and 3.
    for (std::size_t i = index; i < records_.size(); ++i) records_[i].number = number++;
    // Also when the removed project was the last one, so the new tail carries the flag.
    if (!records_.empty()) records_.back().last = 1;

    notifyLines();
    // A negative result is reported by setUsedBytes and taken as 0.
    setUsedBytes(usedBytes_ - roundedSize(removed.size, geometry_.sectorMask), sink);
    notifyStatus(common::translatedText(common::StringId::Ready));
    return true;
}

void ProjectList::clear() {
    records_.clear();
    pending_.reset();
    selection_.reset();
    // A following read back then expects its first header at area offset 0.
    nextReadOffset_ = 0;
    usedBytes_ = 0;
    notifyLines();
    notifyUsage();
}

void ProjectList::setUsedBytes(std::int64_t n, common::MessageSink& sink) {
    if (n < 0) {
        sink.error(common::translate("ProjectList", "Internal Error: flash size is negative"));
        n = 0;
    }
    usedBytes_ = n;
    notifyUsage();
}

bool ProjectList::layOut(common::MessageSink& sink) {
    const std::uint8_t version = headerVersionForFirmware(geometry_.firmwareVersion);
    // This check runs before any record is touched, so nothing is laid out or built for an area no
    // device can hold.
    if (const auto beyond =
            firstProjectBeyond(records_, geometry_.sectorMask, kLargestFlashSize - 1)) {
        sink.error(doesNotFitText(*beyond));
        releaseImages();
        return false;
    }
    std::int64_t running = 0;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        ProjectRecord& record = records_[i];
        // Each end lies one byte past the rounded size, so projects stay sector-aligned: with mask
        // 0xFFF and sizes 300 and 5000, the first spans 0 to 4096 and the second 4096 to 12288
        // (4096 + 8191 + 1).
        const std::int64_t end = running + roundedSize(record.size, geometry_.sectorMask) + 1;
        record.startOffset = static_cast<std::int32_t>(running);
        record.headerVersion = version;
        record.endOffset = static_cast<std::int32_t>(end);
        // Every record but the final one has its flag cleared, whatever it held before.
        record.last = i + 1 == records_.size() ? 1 : 0;
        running = end;
        // A failure frees the images of records already built as well as this one.
        if (!buildProjectImage(record, sink)) {
            releaseImages();
            return false;
        }
    }
    return true;
}

void ProjectList::releaseImages() {
    for (auto& record : records_) record.imageBuffer = {};
}

AcceptResult ProjectList::acceptHeader(std::span<const std::uint8_t> header,
                                       common::MessageSink& sink) {
    AcceptResult result;
    // Dropping pending_ first means a failed or empty header leaves no record waiting.
    pending_.reset();
    ParsedHeader parsed =
        parseProjectHeader(header, static_cast<std::uint16_t>(nextProjectNumber()), sink);
    // Only a parsed project is checked; its start must equal the offset where the previous project
    // ended.
    if (parsed.status == ParseStatus::Project && !plausible(*parsed.record, nextReadOffset_)) {
        sink.error(common::translate("ProjectList", "Invalid project Header format!"));
        // An implausible header then takes the failed path, so the caller gets the default Failed
        // result and nothing is kept.
        parsed.status = ParseStatus::Failed;
    }
    if (parsed.status == ParseStatus::Failed) {
        if (verbose_ == 1)
            sink.error(common::translate("ProjectList", "Error: Failed to parse project info!"));
        return result;
    }
    if (parsed.status == ParseStatus::NoProject) {
        result.status = AcceptStatus::NoProject;
        return result;
    }
    const ProjectRecord& record = *parsed.record;
    // The offset moves on at accept, before the image is read; abandonReadBack does not move it
    // back.
    nextReadOffset_ = static_cast<std::uint32_t>(record.endOffset);
    result.status = AcceptStatus::Accepted;
    result.moreFollow = record.last != 1;
    result.startOffset = static_cast<std::uint32_t>(record.startOffset);
    // plausible() keeps start at 0 or above and end within 16 MiB, so these casts keep their
    // values.
    result.imageLength = static_cast<std::uint32_t>(record.imageLength());
    result.size = record.size;
    pending_ = std::move(parsed.record);
    return result;
}

bool ProjectList::appendReadBack(std::vector<std::uint8_t> image) {
    if (!pending_) return false;
    ProjectRecord record = std::move(*pending_);
    // pending_ is cleared before extraction, so a failed extraction drops the project too.
    pending_.reset();
    record.imageBuffer = std::move(image);
    if (!extractImages(record)) return false;
    // A listed record keeps only its data image and target block, not the read-back image.
    record.imageBuffer = {};
    append(std::move(record));
    return true;
}

bool ProjectList::verifyHeader(std::span<const std::uint8_t> header, int number,
                               common::MessageSink& sink) const {
    // Both position and stored number must agree: number 3 needs at least three records and
    // records_[2].number == 3, which also guards the index.
    const bool listed = number >= 1 && static_cast<std::size_t>(number) <= records_.size() &&
                        records_[static_cast<std::size_t>(number) - 1].number == number;
    if (!listed) {
        sink.error(common::translate("ProjectList", "Internal Error: Failed to verify projects!"));
        return false;
    }
    const ProjectRecord& record = records_[static_cast<std::size_t>(number) - 1];
    const ParsedHeader parsed =
        parseProjectHeader(header, static_cast<std::uint16_t>(number), sink);
    if (parsed.status == ParseStatus::NoProject) {
        sink.error(common::translate("ProjectList", "Error: Failed to read project info!"));
        return false;
    }
    if (parsed.status == ParseStatus::Failed) return false;
    // A different header version counts as a mismatch and adds no message.
    if (parsed.record->headerVersion != record.headerVersion) return false;
    return headersMatch(record, *parsed.record);
}

void ProjectList::refreshObserver() const {
    notifyLines();
    notifyUsage();
}

void ProjectList::notifyLines() const {
    // With no observer nothing is built; otherwise lines() builds a full copy for every
    // notification.
    if (observer_) observer_->linesChanged(lines());
}
void ProjectList::notifyUsage() const {
    if (observer_) observer_->usageChanged(usage());
}
void ProjectList::notifyStatus(std::string_view text) const {
    if (observer_) observer_->statusChanged(text);
}

}  // namespace tobrine::projects
