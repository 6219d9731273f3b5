/*
 * Rebuilds a project's bytes by running projects::buildProjectImage on a copy of the record, with
 * its messages dropped, then keeping the first size bytes. The region helpers split those bytes
 * into header, data, target block and fill using dataOffset and the sizes of the record's data
 * image and target block.
 */
#include "dataview/project_bytes.h"

#include <algorithm>

#include "common/message_sink.h"
#include "projects/project_image.h"

namespace tobrine::dataview {

std::vector<std::uint8_t> projectBytes(const projects::ProjectRecord& record) {
    // Working on a copy keeps the caller's record untouched, and clearing the buffer makes the
    // build start empty.
    projects::ProjectRecord copy = record;
    copy.imageBuffer.clear();
    // A project that was never laid out has no room yet; the header still shows its offsets.
    if (copy.imageLength() < std::int64_t{copy.size})
        copy.endOffset = copy.startOffset + static_cast<std::int32_t>(copy.size);
    common::SilentSink quiet;
    // A failed build gives an empty vector; SilentSink discards its messages.
    if (!projects::buildProjectImage(copy, quiet)) return {};
    // Anything the build put past size is dropped.
    copy.imageBuffer.resize(copy.size);
    return std::move(copy.imageBuffer);
}

Region regionAt(const projects::ProjectRecord& record, std::uint64_t offset) {
    const auto starts = regionStarts(record);
    // Each start is checked in ascending order, so the first one beyond offset names its region.
    if (offset < starts[0]) return Region::Header;
    if (offset < starts[1]) return Region::Data;
    if (offset < starts[2]) return Region::TargetBlock;
    return Region::Fill;
}

std::string_view regionName(Region region) {
    switch (region) {
        case Region::Header:
            return "header";
        case Region::Data:
            return "data";
        case Region::TargetBlock:
            return "target block";
        case Region::Fill:
            return "fill";
    }
    // Reached only for a value outside the enumerators.
    return "fill";
}

std::vector<std::uint64_t> regionStarts(const projects::ProjectRecord& record) {
    // A negative dataOffset is taken as 0, so the starts never wrap.
    const std::uint64_t data = static_cast<std::uint64_t>(std::max(record.dataOffset, 0));
    const std::uint64_t block = data + record.dataImage.size();
    const std::uint64_t end = block + record.targetBlock.size();
    return {data, block, end};
}

}  // namespace tobrine::dataview
