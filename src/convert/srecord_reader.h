#pragma once

#include <cstddef>

#include "common/message_sink.h"
#include "convert/byte_stream.h"
#include "convert/image_writer.h"

namespace tobrine::convert {

// The S-record block reader (".shex"). S1, S2 and S3 records carry data; a record that starts at
// the address just after the previous one extends the current block, any other address (and
// address 0 always) opens a new block. Every other record and line is skipped; checksums are
// not verified. A block is also closed before it would outgrow the 24-bit length field.
//
// Returns the image size including the end block, or 0: after "Failed to convert HEX file!" for
// a data record cut short by its line end, and silently when the text holds no data at all.
std::size_t readSRecordBlocks(ByteStream& in, ImageWriter& out, common::MessageSink& sink);

}  // namespace tobrine::convert
