#include "dataview/project_bytes.h"

#include <algorithm>
#include <array>

#include "common/message_sink.h"
#include "projects/project_image.h"

namespace tobrine::dataview {

namespace {

// Eight tables, so the checksum takes eight bytes a step (16 MB are checksummed in a fraction
// of the time one table would take, even in a debug build).
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr CrcTables crcTables() {
    CrcTables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        tables[0][i] = c;
    }
    for (std::size_t t = 1; t < tables.size(); ++t)
        for (std::size_t i = 0; i < 256; ++i)
            tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFFU];
    return tables;
}

constexpr CrcTables kCrc = crcTables();

}  // namespace

std::vector<std::uint8_t> projectBytes(const projects::ProjectRecord& record) {
    projects::ProjectRecord copy = record;
    copy.imageBuffer.clear();
    // A project that was never laid out has no room yet; the header still shows its offsets.
    if (copy.imageLength() < std::int64_t{copy.size})
        copy.endOffset = copy.startOffset + static_cast<std::int32_t>(copy.size);
    common::SilentSink quiet;
    if (!projects::buildProjectImage(copy, quiet)) return {};
    copy.imageBuffer.resize(copy.size);
    return std::move(copy.imageBuffer);
}

Region regionAt(const projects::ProjectRecord& record, std::uint64_t offset) {
    const auto starts = regionStarts(record);
    if (offset < starts[0]) return Region::Header;
    if (offset < starts[1]) return Region::Data;
    if (offset < starts[2]) return Region::TargetBlock;
    return Region::Fill;
}

std::string_view regionName(Region region) {
    switch (region) {
        case Region::Header:
            return "header";
        case Region::Data:
            return "data";
        case Region::TargetBlock:
            return "target block";
        case Region::Fill:
            return "fill";
    }
    return "fill";
}

std::vector<std::uint64_t> regionStarts(const projects::ProjectRecord& record) {
    const std::uint64_t data = static_cast<std::uint64_t>(std::max(record.dataOffset, 0));
    const std::uint64_t block = data + record.dataImage.size();
    const std::uint64_t end = block + record.targetBlock.size();
    return {data, block, end};
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFU;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const std::uint8_t* p = bytes.data() + i;
        const std::uint32_t low = c ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                       std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
        c = kCrc[7][low & 0xFFU] ^ kCrc[6][(low >> 8) & 0xFFU] ^ kCrc[5][(low >> 16) & 0xFFU] ^
            kCrc[4][low >> 24] ^ kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]];
    }
    for (; i < bytes.size(); ++i) c = kCrc[0][(c ^ bytes[i]) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

}  // namespace tobrine::dataview
