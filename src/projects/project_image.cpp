/*
 * Moves a project between its record and its flat image. buildProjectImage picks the written
 * header layout from the record's header version, checks the record's lengths against its buffers,
 * and writes header, data image and target block into one buffer. parseProjectHeader picks the
 * read layout from the first byte and turns a header area back into a record. headersMatch
 * compares a listed record with one read back. extractImages cuts the two buffers out of an image
 * using the offsets a parsed header put in the record, and rangeInside guards each such offset.
 */
#include "projects/project_image.h"

#include <algorithm>
#include <new>

#include "common/format.h"
#include "common/translate.h"
#include "projects/header_layout.h"
#include "targets/target_block_header.h"

namespace tobrine::projects {
namespace {

// True when [offset, offset + length) lies inside a buffer of the given size.
bool rangeInside(std::int64_t offset, std::uint64_t length, std::size_t size) {
    // Compares offset with size before subtracting, so size - offset cannot wrap. Offset 10 with
    // size 8 fails at once; offset 4, length 4, size 8 passes because 4 <= 4.
    return offset >= 0 && static_cast<std::uint64_t>(offset) <= size &&
           length <= size - static_cast<std::uint64_t>(offset);
}

}  // namespace

// Puts the data image at the end of the header area and the target block right behind it. For
// example, 1000 data bytes and a 64-byte block give data at 256..1256, the block at 1256..1320,
// and size 1320.
void ProjectRecord::assignImages(std::vector<std::uint8_t> data, std::vector<std::uint8_t> block) {
    dataImage = std::move(data);
    targetBlock = std::move(block);
    dataLength = static_cast<std::uint32_t>(dataImage.size());
    dataOffset = static_cast<std::int32_t>(kHeaderAreaSize);
    dataEnd = static_cast<std::int32_t>(std::int64_t{dataOffset} + dataLength);
    targetBlockLength = static_cast<std::uint32_t>(targetBlock.size());
    targetBlockOffset = static_cast<std::uint32_t>(kHeaderAreaSize) + dataLength;
    targetBlockEnd = targetBlockOffset + targetBlockLength;
    size = targetBlockEnd;
}

std::uint8_t headerVersionForFirmware(std::uint8_t firmwareVersion) {
    // The high nibble of the firmware version decides: 0x15 gives 1, so header version 0; 0x21
    // gives 2, so version 1.
    return (firmwareVersion >> 4) < 2 ? 0 : 1;
}

bool buildProjectImage(ProjectRecord& record, common::MessageSink& sink) {
    // Cleared first, so any failure below leaves no image buffer.
    record.imageBuffer = {};
    const HeaderLayout* layout = nullptr;
    switch (record.headerVersion) {
        case 0:
            layout = &version0BuiltLayout();
            // Early firmware expects the data right behind its short header.
            record.dataOffset = static_cast<std::int32_t>(layout->length);
            break;
        case 1:
            layout = &version1Layout();
            record.dataOffset = static_cast<std::int32_t>(kHeaderAreaSize);
            break;
        default:
            sink.error(
                common::translatePattern("ProjectImage", "Invalid firmware header version %d\n")
                    .fill(record.headerVersion));
            return false;
    }
    record.dataEnd = static_cast<std::int32_t>(std::int64_t{record.dataOffset} + record.dataLength);

    const std::int64_t length = record.imageLength();
    // Zero, negative or larger-than-flash lengths are refused before anything is allocated, and
    // reported like a failed allocation.
    if (length <= 0 || length > kLargestFlashSize) {
        sink.error(common::translate("ProjectImage", "Can't allocate memory for project buffer"));
        return false;
    }
    // The buffers must agree with the lengths the header announces and the project must fit
    // its allocation; otherwise the header would lie about the bytes behind it. (Every header
    // layout fits the header area by construction, so the image never overflows there.)
    const auto imageSize = static_cast<std::size_t>(length);
    const bool consistent =
        record.dataImage.size() == record.dataLength &&
        record.targetBlock.size() == record.targetBlockLength && imageSize >= kHeaderAreaSize &&
        record.size <= imageSize &&
        rangeInside(record.dataOffset, std::uint64_t{record.dataLength} + record.targetBlockLength,
                    imageSize);
    if (!consistent) {
        sink.error(common::translatePattern("ProjectImage",
                                            "Internal Error: project %d does not fit its area!")
                       .fill(record.number));
        return false;
    }

    std::vector<std::uint8_t> image;
    try {
        image.assign(imageSize, 0xFF);
    } catch (const std::bad_alloc&) {
        sink.error(common::translate("ProjectImage", "Can't allocate memory for project buffer"));
        return false;
    }
    // Only the header area is zeroed, so header bytes no field names read 0, while bytes past the
    // data and target block keep 0xFF.
    std::fill_n(image.begin(), kHeaderAreaSize, 0);
    writeHeader(*layout, record, image);
    // dataOffset was checked above against imageSize together with data plus target block, so both
    // copies stay inside the buffer.
    auto at = image.begin() + record.dataOffset;
    at = std::copy(record.dataImage.begin(), record.dataImage.end(), at);
    std::copy(record.targetBlock.begin(), record.targetBlock.end(), at);
    record.imageBuffer = std::move(image);
    return true;
}

ParsedHeader parseProjectHeader(std::span<const std::uint8_t> header, std::uint16_t expectedNumber,
                                common::MessageSink& sink) {
    // result starts as Failed, so each early return below reports failure without setting status.
    ParsedHeader result;
    if (header.empty()) {
        sink.error(common::translate("ProjectImage", "Invalid project Header format!"));
        return result;
    }
    const std::uint8_t version = header[0];
    // The first byte selects the layout; version 0 uses the read-back layout, not the one
    // buildProjectImage writes.
    const HeaderLayout* layout = version == 0   ? &version0ParsedLayout()
                                 : version == 1 ? &version1Layout()
                                                : nullptr;
    if (!layout) {
        sink.error(
            common::translatePattern("ProjectImage", "Unsupported project header version (0x%02X)!")
                .fill(version));
        return result;
    }
    if (header.size() < layout->length) {
        sink.error(common::translate("ProjectImage", "Invalid project Header format!"));
        return result;
    }

    ProjectRecord record;
    // Fields a layout does not carry read as 0.
    record.dataOffset = record.dataEnd = 0;
    record.targetBlockOffset = record.targetBlockEnd = 0;
    readHeader(*layout, header, record);
    record.headerVersion = version;
    // Checked before the number, so an unused slot with any number still reads as NoProject.
    if (record.inUse != 1) {
        result.status = ParseStatus::NoProject;
        return result;
    }
    // Version 1 headers are not checked against expectedNumber.
    if (version == 0 && record.number != expectedNumber) {
        sink.error(common::translate("ProjectImage", "Invalid project Header format!"));
        return result;
    }
    result.status = ParseStatus::Project;
    result.record = std::move(record);
    return result;
}

// Number, codes, reservedWord, endOffset and size are compared for every version. Version 1
// accepts any nonzero in-use byte read back, while version 0 needs it to be equal.
bool headersMatch(const ProjectRecord& listed, const ProjectRecord& readBack) {
    const bool shared = listed.number == readBack.number && listed.codes == readBack.codes &&
                        listed.reservedWord == readBack.reservedWord &&
                        listed.endOffset == readBack.endOffset && listed.size == readBack.size;
    if (listed.headerVersion == 0) {
        // Version 0 is written with one layout and read with another; only the fields both
        // carry at the same place (up to offset 18) can be compared.
        return shared && listed.inUse == readBack.inUse;
    }
    // Description and file list text are not compared: they do not affect the target.
    return shared && readBack.inUse != 0 && listed.last == readBack.last &&
           listed.startOffset == readBack.startOffset && listed.dataOffset == readBack.dataOffset &&
           listed.dataEnd == readBack.dataEnd && listed.dataLength == readBack.dataLength &&
           listed.dataFileName == readBack.dataFileName &&
           listed.targetBlockOffset == readBack.targetBlockOffset &&
           listed.targetBlockEnd == readBack.targetBlockEnd &&
           listed.targetBlockLength == readBack.targetBlockLength &&
           listed.option1 == readBack.option1 && listed.verify == readBack.verify &&
           listed.protect == readBack.protect && listed.svf == readBack.svf;
}

bool extractImages(ProjectRecord& record) {
    const auto& image = record.imageBuffer;
    // Both ranges are checked against the image before anything is allocated.
    if (!rangeInside(record.dataOffset, record.dataLength, image.size()) ||
        !rangeInside(record.targetBlockOffset, record.targetBlockLength, image.size())) {
        return false;
    }
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> block;
    try {
        const auto dataAt = image.begin() + record.dataOffset;
        data.assign(dataAt, dataAt + record.dataLength);
        const auto blockAt = image.begin() + record.targetBlockOffset;
        block.assign(blockAt, blockAt + record.targetBlockLength);
    } catch (const std::bad_alloc&) {
        return false;
    }
    record.dataImage = std::move(data);
    record.targetBlock = std::move(block);

    constexpr std::size_t nameEnd = targets::kTargetNameOffset + targets::kTargetNameSize;
    // The size check skips a target block too short to hold the whole name field, which leaves
    // deviceName as it was.
    if (targets::familyShowsDeviceName(record.codes.family) &&
        record.targetBlock.size() >= nameEnd) {
        record.deviceName.set(common::getTextField(
            std::span(record.targetBlock)
                .subspan(targets::kTargetNameOffset, targets::kTargetNameSize)));
    }
    return true;
}

}  // namespace tobrine::projects
