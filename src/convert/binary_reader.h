#pragma once

#include <cstddef>

#include "convert/byte_stream.h"
#include "convert/image_writer.h"

namespace tobrine::convert {

// How many 0xFF bytes a raw programming data file keeps at its end.
inline constexpr std::size_t kRpdKeptTrailingFf = 48;

// The binary reader (".bin", ".rbf"): the file's bytes as one block at address 0, then the end
// block. With cutTrailingFf (".rpd") a run of more than 48 0xFF bytes at the end is cut to 48.
// Data longer than a block's 24-bit length continues in further blocks at the following
// addresses. Returns the image size (0 only for an empty input).
std::size_t readBinaryImage(ByteStream& in, ImageWriter& out, bool cutTrailingFf);

}  // namespace tobrine::convert
