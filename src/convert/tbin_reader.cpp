#include "convert/tbin_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/format.h"
#include "convert/image_format.h"
#include "convert/messages.h"

namespace tobrine::convert {

std::size_t readTbinImage(ByteStream& in, ImageWriter& out, common::MessageSink& sink,
                          std::string_view shownName) {
    std::vector<std::uint8_t> bytes;
    for (auto chunk = in.chunk(); !chunk.empty(); chunk = in.chunk())
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());

    std::size_t dataBlocks = 0;
    const ImageWalk walk = walkImage(bytes, [&](const ImageBlock&) {
        ++dataBlocks;
        return true;
    });
    const char* problem = nullptr;
    switch (walk.end) {
        case ImageWalkEnd::BadMarker:
            problem = "block marker is not 0x41";
            break;
        case ImageWalkEnd::Truncated:
            problem = "block runs past the end of the file";
            break;
        case ImageWalkEnd::EndOfBuffer:
            problem = "no end block";
            break;
        case ImageWalkEnd::EndBlock: {
            const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(walk.offset);
            if (bytes.size() - walk.offset != kEndBlockSize)
                problem = "bytes after the end block";
            else if (!std::all_of(end + 4, bytes.end(), [](std::uint8_t b) { return b == 0; }))
                problem = "end block not zero";
            else if (dataBlocks == 0)
                problem = "no data block";
            break;
        }
    }
    if (problem != nullptr) {
        const std::string name(shownName);
        sink.error(common::format(text::kTbinMalformed, name.c_str(), problem, walk.offset));
        return 0;
    }
    out.writeAt(0, bytes);
    out.setSize(bytes.size());
    return out.size();
}

}  // namespace tobrine::convert
