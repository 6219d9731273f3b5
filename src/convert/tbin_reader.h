#pragma once

#include <cstddef>
#include <string_view>

#include "common/message_sink.h"
#include "convert/byte_stream.h"
#include "convert/image_writer.h"

namespace tobrine::convert {

// A ".tbin" file already holds a device image; it is taken unchanged once its blocks check out:
// every block opens with 0x41, every length stays inside the file, at least one block holds
// data, and the file ends exactly with the end block (0x41 and seven zeros). Anything else shows
// "Invalid TARVELON binary file <name> (<what> at offset 0x..)!" and gives 0.
std::size_t readTbinImage(ByteStream& in, ImageWriter& out, common::MessageSink& sink,
                          std::string_view shownName);

}  // namespace tobrine::convert
