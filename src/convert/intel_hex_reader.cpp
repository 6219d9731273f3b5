#include "convert/intel_hex_reader.h"

#include <cstdint>

#include "convert/hex_digits.h"
#include "convert/messages.h"

namespace tobrine::convert {

namespace {

// A fixed-width hex field. Characters that are not hex digits count as 0, as they always have;
// a line end or the end of the text inside a field means the record is cut short.
bool readField(ByteStream& in, int digits, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int c = in.get();
        if (c == ByteStream::kEnd || c == '\n' || c == '\r') return false;
        value = (value << 4) | hexValue(c);
    }
    return true;
}

enum RecordType : std::uint32_t { kData = 0x00, kEndOfFile = 0x01 };

}  // namespace

std::size_t readIntelHexBlocks(ByteStream& in, ImageWriter& out, common::MessageSink& sink) {
    auto fail = [&sink]() -> std::size_t {
        sink.error(text::kHexConvertFailed);
        return 0;
    };
    bool anyData = false;
    for (;;) {
        const int c = in.get();
        if (c == ByteStream::kEnd) break;
        if (c != ':') return fail();
        std::uint32_t count = 0, address = 0, type = 0;
        if (!readField(in, 2, count) || !readField(in, 4, address) || !readField(in, 2, type))
            return fail();
        if (type == kData && count > 0) {
            // A zero-length block would read as the end of the image, so empty records make none.
            out.beginBlock(address);
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint32_t byte = 0;
                if (!readField(in, 2, byte)) return fail();
                out.put(static_cast<std::uint8_t>(byte));
            }
            out.endBlock();
            anyData = true;
        } else if (type == kEndOfFile) {
            break;
        }
        in.skipLine();
    }
    if (!anyData) return 0;
    out.finish();
    return out.size();
}

}  // namespace tobrine::convert
