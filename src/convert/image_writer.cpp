/*
 * Writes image blocks into an optional buffer while counting the size. Every store goes through
 * writeAt or the bounds test in put, both clipping at the buffer end, so a writer with an empty
 * span only counts. beginBlock leaves a zero length in the header for endBlock to patch.
 */
#include "convert/image_writer.h"

#include <cstring>

#include "common/byte_order.h"

namespace tobrine::convert {

void ImageWriter::writeHeaderAt(std::size_t offset, std::uint32_t length, std::uint32_t address) {
    // Marker first; the remaining header bytes start at zero.
    std::uint8_t header[kBlockHeaderSize] = {kBlockMarker};
    common::putBe24(header + 1, length);
    common::putBe32(header + 4, address);
    writeAt(offset, header);
}

void ImageWriter::writeAt(std::size_t offset, std::span<const std::uint8_t> bytes) {
    // An offset past the buffer stores nothing, and bytes running past its end are cut to fit.
    if (offset >= out_.size() || bytes.empty()) return;
    const std::size_t room = out_.size() - offset;
    std::memcpy(out_.data() + offset, bytes.data(), bytes.size() < room ? bytes.size() : room);
}

void ImageWriter::beginBlock(std::uint32_t address) {
    if (blockOpen_) endBlock();
    blockHeader_ = position_;
    writeHeaderAt(position_, 0, address);
    position_ += kBlockHeaderSize;
    blockLength_ = 0;
    blockOpen_ = true;
}

void ImageWriter::put(std::span<const std::uint8_t> bytes) {
    writeAt(position_, bytes);
    position_ += bytes.size();
    blockLength_ += bytes.size();
}

void ImageWriter::endBlock() {
    if (!blockOpen_) return;
    std::uint8_t length[3];
    common::putBe24(length, static_cast<std::uint32_t>(blockLength_));
    writeAt(blockHeader_ + 1, length);
    blockOpen_ = false;
}

void ImageWriter::finish() {
    endBlock();
    writeHeaderAt(position_, 0, 0);
    position_ += kEndBlockSize;
}

}  // namespace tobrine::convert
