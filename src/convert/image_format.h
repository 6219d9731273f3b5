#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/byte_order.h"

// The device binary image (".tbin"): blocks of marker 0x41, a 24-bit big-endian length, a
// 32-bit big-endian start address and the data; a block of length 0 ends the image.
namespace tobrine::convert {

inline constexpr std::uint8_t kBlockMarker = 0x41;
inline constexpr std::size_t kBlockHeaderSize = 8;
inline constexpr std::size_t kEndBlockSize = 8;
inline constexpr std::uint32_t kMaxBlockLength = 0xFFFFFF;

struct ImageBlock {
    std::size_t offset = 0;  // of the header within the image
    std::uint32_t length = 0;
    std::uint32_t address = 0;
};

// How a walk over an image stopped.
enum class ImageWalkEnd {
    EndBlock,     // a block of length 0
    EndOfBuffer,  // the bytes ran out exactly at a block boundary
    BadMarker,    // a header whose marker is not 0x41
    Truncated,    // a header or a block's data runs past the end of the bytes
};

struct ImageWalk {
    ImageWalkEnd end = ImageWalkEnd::EndOfBuffer;
    std::size_t offset = 0;  // where the walk stopped
};

// Calls visit(const ImageBlock&) for every data block in order; visit returns false to stop
// early (the walk then reports the block's offset with EndOfBuffer). Every header and every
// block's data is checked against the end of the bytes before use.
template <typename Visit>
ImageWalk walkImage(std::span<const std::uint8_t> image, Visit&& visit) {
    std::size_t offset = 0;
    while (offset < image.size()) {
        if (image[offset] != kBlockMarker) return {ImageWalkEnd::BadMarker, offset};
        if (image.size() - offset < kBlockHeaderSize) return {ImageWalkEnd::Truncated, offset};
        const std::uint8_t* h = image.data() + offset;
        ImageBlock block{offset, common::getBe24(h + 1), common::getBe32(h + 4)};
        if (block.length == 0) return {ImageWalkEnd::EndBlock, offset};
        if (image.size() - offset - kBlockHeaderSize < block.length)
            return {ImageWalkEnd::Truncated, offset};
        if (!visit(block)) return {ImageWalkEnd::EndOfBuffer, offset};
        offset += kBlockHeaderSize + block.length;
    }
    return {ImageWalkEnd::EndOfBuffer, offset};
}

}  // namespace tobrine::convert
