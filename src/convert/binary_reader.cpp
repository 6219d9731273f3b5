#include "convert/binary_reader.h"

#include <algorithm>
#include <cstdint>

namespace tobrine::convert {

namespace {

// Where data byte i lands: every block of kMaxBlockLength bytes has its own header before it.
std::uint64_t dataOffset(std::uint64_t index) {
    return index + kBlockHeaderSize * (index / kMaxBlockLength + 1);
}

}  // namespace

std::size_t readBinaryImage(ByteStream& in, ImageWriter& out, bool cutTrailingFf) {
    // The bytes are copied where they belong as they stream past; how many are kept is known
    // only at the end, so headers and the end block are written last. Bytes beyond the kept
    // length land where the end block goes, or past the buffer, where the writer drops them.
    std::uint64_t total = 0;
    std::uint64_t trailingFf = 0;
    for (auto chunk = in.chunk(); !chunk.empty(); chunk = in.chunk()) {
        for (std::size_t done = 0; done < chunk.size();) {
            const std::uint64_t index = total + done;
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(
                chunk.size() - done, kMaxBlockLength - index % kMaxBlockLength));
            out.writeAt(static_cast<std::size_t>(dataOffset(index)), chunk.subspan(done, n));
            done += n;
        }
        const auto lastOther =
            std::find_if(chunk.rbegin(), chunk.rend(), [](std::uint8_t b) { return b != 0xFF; });
        const auto run = static_cast<std::uint64_t>(lastOther - chunk.rbegin());
        trailingFf = run == chunk.size() ? trailingFf + run : run;
        total += chunk.size();
    }
    if (total == 0) return 0;

    std::uint64_t kept = total;
    if (cutTrailingFf && trailingFf > kRpdKeptTrailingFf) kept -= trailingFf - kRpdKeptTrailingFf;

    std::uint64_t offset = 0;
    for (std::uint64_t start = 0; start < kept; start += kMaxBlockLength) {
        const auto length =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(kMaxBlockLength, kept - start));
        out.writeHeaderAt(static_cast<std::size_t>(offset), length,
                          static_cast<std::uint32_t>(start));
        offset += kBlockHeaderSize + length;
    }
    out.writeHeaderAt(static_cast<std::size_t>(offset), 0, 0);
    out.setSize(static_cast<std::size_t>(offset + kEndBlockSize));
    return out.size();
}

}  // namespace tobrine::convert
