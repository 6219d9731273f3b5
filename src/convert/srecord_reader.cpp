#include "convert/srecord_reader.h"

#include <cstdint>

#include "common/line_ends.h"
#include "common/translate.h"
#include "convert/hex_fields.h"
#include "convert/messages.h"

namespace tobrine::convert {

std::size_t readSRecordBlocks(ByteStream& in, ImageWriter& out, common::MessageSink& sink) {
    auto fail = [&sink]() -> std::size_t {
        sink.error(common::translate("Convert", text::kHexConvertFailed));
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
            // Other records carry nothing for the image. An "S" that ends its line must not
            // take the next line with it.
            if (common::isLineEndChar(type)) {
                if (type == '\r' && in.peek() == '\n') in.get();
            } else {
                in.skipLine();
            }
            continue;
        }
        const std::uint32_t addressBytes = static_cast<std::uint32_t>(type - '1') + 2;
        // Byte count, then the address, most significant byte first.
        std::uint8_t head[5];
        if (!readHexBytes(in, 1 + addressBytes, head)) return fail();
        const std::uint32_t count = head[0];
        std::uint32_t address = 0;
        for (std::uint32_t i = 1; i <= addressBytes; ++i) address = (address << 8) | head[i];
        // A count too small for address and checksum carries no data; it must not open a
        // zero-length block, which would read as the end of the image.
        if (count <= addressBytes + 1) {
            in.skipLine();
            continue;
        }
        // A data record is read whole and must end its line, so that nothing behind it (the
        // next records of a file with lone CR line ends) is silently passed over.
        const std::uint32_t dataBytes = count - addressBytes - 1;
        std::uint8_t data[255];
        std::uint8_t checksum = 0;
        if (!readHexBytes(in, dataBytes, data) || !readHexBytes(in, 1, &checksum) ||
            !in.takeLineEnd())
            return fail();
        if (address == 0 || address != nextAddress || !out.blockOpen() ||
            out.blockLength() + dataBytes > kMaxBlockLength)
            out.beginBlock(address);
        out.put(std::span<const std::uint8_t>(data, dataBytes));
        nextAddress = address + dataBytes;
        anyData = true;
    }
    if (!anyData) return 0;
    out.finish();
    return out.size();
}

}  // namespace tobrine::convert
