#pragma once

// Reads arbitrary text with a block reader the way the dispatcher does: a sizing pass, then a
// filling pass into a buffer of exactly that size. The two must agree and the image must walk
// cleanly to its end block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "common/message_sink.h"
#include "convert/byte_stream.h"
#include "convert/image_format.h"
#include "convert/image_writer.h"

template <typename Reader>
int fuzzBlockReader(const std::uint8_t* data, std::size_t size, Reader read) {
    using namespace tobrine::convert;
    const std::span<const std::uint8_t> text(data, size);
    tobrine::common::SilentSink sink;
    ByteStream sizing(text);
    ImageWriter counter;
    const std::size_t imageSize = read(sizing, counter, sink);
    if (imageSize == 0) return 0;
    std::vector<std::uint8_t> image(imageSize);
    ByteStream filling(text);
    ImageWriter writer(image);
    if (read(filling, writer, sink) != imageSize) std::abort();
    const auto walk = walkImage(image, [](const ImageBlock&) { return true; });
    if (walk.end != ImageWalkEnd::EndBlock || walk.offset + kEndBlockSize != image.size()) {
        std::abort();
    }
    return 0;
}
