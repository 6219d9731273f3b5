#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "convert/image_format.h"

namespace tobrine::convert {

// Builds image blocks for the two-pass protocol: without a buffer it only counts (the sizing
// pass); with one it fills it. Nothing is ever written past the buffer: a filling pass that
// would overrun it (the file grew since it was sized) keeps counting instead, so the caller
// sees the two sizes differ.
class ImageWriter {
  public:
    ImageWriter() = default;
    explicit ImageWriter(std::span<std::uint8_t> out) : out_(out) {}

    std::size_t size() const { return position_; }

    // Opens a block at the current position; its length is patched by endBlock().
    void beginBlock(std::uint32_t address);
    void put(std::uint8_t byte) {
        if (position_ < out_.size()) out_[position_] = byte;
        ++position_;
        ++blockLength_;
    }
    void put(std::span<const std::uint8_t> bytes);
    // Writes the open block's length into its header and closes it.
    void endBlock();
    bool blockOpen() const { return blockOpen_; }
    std::uint32_t blockLength() const { return static_cast<std::uint32_t>(blockLength_); }

    // The end block: the marker and seven zeros.
    void finish();

    // For readers that lay the image out themselves: a header or data at a fixed offset, and
    // the final size.
    void writeHeaderAt(std::size_t offset, std::uint32_t length, std::uint32_t address);
    void writeAt(std::size_t offset, std::span<const std::uint8_t> bytes);
    void setSize(std::size_t size) { position_ = size; }

  private:
    std::span<std::uint8_t> out_;
    std::size_t position_ = 0;
    std::size_t blockHeader_ = 0;
    std::size_t blockLength_ = 0;
    bool blockOpen_ = false;
};

}  // namespace tobrine::convert
