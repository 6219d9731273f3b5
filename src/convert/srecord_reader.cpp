#include "convert/srecord_reader.h"

#include <cstdint>

#include "convert/hex_digits.h"
#include "convert/messages.h"

namespace tobrine::convert {

namespace {

bool readByte(ByteStream& in, std::uint32_t& value) {
    const int high = in.get();
    if (high == ByteStream::kEnd || high == '\n' || high == '\r') return false;
    const int low = in.get();
    if (low == ByteStream::kEnd || low == '\n' || low == '\r') return false;
    value = (std::uint32_t{hexValue(high)} << 4) | hexValue(low);
    return true;
}

}  // namespace

std::size_t readSRecordBlocks(ByteStream& in, ImageWriter& out, common::MessageSink& sink) {
    auto fail = [&sink]() -> std::size_t {
        sink.error(text::kHexConvertFailed);
        return 0;
    };
    std::uint32_t nextAddress = 0;
    bool anyData = false;
    for (;;) {
        const int c = in.get();
        if (c == ByteStream::kEnd) break;
        if (c != 'S') continue;
        const int type = in.get();
        if (type < '1' || type > '3') {
            if (type != '\n') in.skipLine();
            continue;
        }
        const std::uint32_t addressBytes = static_cast<std::uint32_t>(type - '1') + 2;
        std::uint32_t count = 0, address = 0;
        if (!readByte(in, count)) return fail();
        for (std::uint32_t i = 0; i < addressBytes; ++i) {
            std::uint32_t byte = 0;
            if (!readByte(in, byte)) return fail();
            address = (address << 8) | byte;
        }
        // A count too small for address and checksum carries no data; it must not open a
        // zero-length block, which would read as the end of the image.
        if (count > addressBytes + 1) {
            const std::uint32_t dataBytes = count - addressBytes - 1;
            if (address == 0 || address != nextAddress || !out.blockOpen() ||
                out.blockLength() + dataBytes > kMaxBlockLength)
                out.beginBlock(address);
            for (std::uint32_t i = 0; i < dataBytes; ++i) {
                std::uint32_t byte = 0;
                if (!readByte(in, byte)) return fail();
                out.put(static_cast<std::uint8_t>(byte));
            }
            nextAddress = address + dataBytes;
            anyData = true;
        }
        in.skipLine();
    }
    if (!anyData) return 0;
    out.finish();
    return out.size();
}

}  // namespace tobrine::convert
