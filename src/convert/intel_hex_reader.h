#pragma once

#include <cstddef>

#include "common/message_sink.h"
#include "convert/byte_stream.h"
#include "convert/image_writer.h"

namespace tobrine::convert {

// The HEX block reader (".hex" and ".a43", every family but the Microchip one). Each data record
// becomes its own image block at the record's 16-bit address: extended address records (02, 03,
// 04) are skipped and change nothing. Reading stops after the end-of-file record or at the end
// of the text; checksums are not verified.
//
// Returns the image size including the end block, or 0: after "Failed to convert HEX file!" for
// a line that does not start with ":" or a record cut short by its line end, and silently when
// the text holds no data at all.
std::size_t readIntelHexBlocks(ByteStream& in, ImageWriter& out, common::MessageSink& sink);

}  // namespace tobrine::convert
