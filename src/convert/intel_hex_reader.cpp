#include "convert/intel_hex_reader.h"

#include <cstdint>

#include "common/translate.h"
#include "convert/hex_fields.h"
#include "convert/messages.h"

namespace tobrine::convert {

namespace {
enum RecordType : std::uint8_t { kData = 0x00, kEndOfFile = 0x01 };
}  // namespace

std::size_t readIntelHexBlocks(ByteStream& in, ImageWriter& out, common::MessageSink& sink) {
    auto fail = [&sink]() -> std::size_t {
        sink.error(common::translate("Convert", text::kHexConvertFailed));
        return 0;
    };
    bool anyData = false;
    for (;;) {
        const int c = in.get();
        if (c == ByteStream::kEnd) break;
        if (c != ':') return fail();
        // Byte count, address (2 bytes) and record type.
        std::uint8_t head[4];
        if (!readHexBytes(in, 4, head)) return fail();
        const std::uint8_t count = head[0];
        const std::uint8_t type = head[3];
        // Every record is read whole, data and checksum, and must end its line: text left
        // behind it would otherwise hide the records that follow (a file with lone CR line
        // ends read as one line).
        std::uint8_t data[255];
        std::uint8_t checksum = 0;
        if (!readHexBytes(in, count, data) || !readHexBytes(in, 1, &checksum) || !in.takeLineEnd())
            return fail();
        if (type == kData && count > 0) {
            // A zero-length block would read as the end of the image, so empty records make none.
            out.beginBlock(static_cast<std::uint32_t>(head[1] << 8 | head[2]));
            out.put(std::span<const std::uint8_t>(data, count));
            out.endBlock();
            anyData = true;
        } else if (type == kEndOfFile) {
            break;
        }
    }
    if (!anyData) return 0;
    out.finish();
    return out.size();
}

}  // namespace tobrine::convert
