/*
 * Maps a byte offset of a project image back to its address in the user's data file, one block at
 * a time.
 */
#include "projects/image_address.h"

#include "convert/image_format.h"

namespace tobrine::projects {

std::optional<std::uint32_t> dataFileAddress(const ProjectRecord& record,
                                             std::uint32_t projectOffset) {
    if (record.svf != 0 || record.dataOffset < 0) return std::nullopt;
    const auto dataStart = static_cast<std::uint32_t>(record.dataOffset);
    if (projectOffset < dataStart || projectOffset - dataStart >= record.dataImage.size())
        return std::nullopt;
    const std::size_t inImage = projectOffset - dataStart;
    std::optional<std::uint32_t> address;
    // The callback returns false to stop once the byte is placed or lies before this block's data.
    // For example, a block at offset 0 starting at address 0x8000 maps inImage = kBlockHeaderSize
    // + 5 to 0x8005.
    convert::walkImage(record.dataImage, [&](const convert::ImageBlock& block) {
        const std::size_t data = block.offset + convert::kBlockHeaderSize;
        if (inImage < block.offset) return false;  // in an earlier header: no data byte
        if (inImage >= data && inImage < data + block.length) {
            address = block.address + static_cast<std::uint32_t>(inImage - data);
            return false;
        }
        return true;
    });
    return address;
}

}  // namespace tobrine::projects
