/*
 * Writes and reads the fixed 98-byte SPI flash layout whose offsets live in spi_flash_block. The
 * writer puts the common head and the name first, then each parameter at its offset. The reader
 * takes the same offsets back into a SpiFlashParameters, so the two functions must change together
 * whenever a field moves.
 */
#include "targets/spi_flash_block.h"

#include "common/byte_order.h"
#include "common/text_field.h"
#include "targets/target_block_header.h"

namespace tobrine::targets {

using namespace spi_flash_block;

void writeSpiFlashBlock(std::span<std::uint8_t> block, TargetCodes codes,
                        const SpiFlashParameters& s) {
    // The head records version 1 and length 98 whatever the span's size, so a span shorter than 98
    // bytes is the caller's to avoid.
    writeTargetBlockHeader(block, kVersion, kSize, codes);
    writeTargetName(block, s.name);
    std::uint8_t* p = block.data();
    // Multi-byte fields sit at unaligned offsets such as 41 and 47, so they go through the
    // byte-wise little-endian helpers; a flash size of 0x200000 is stored at bytes 41 to 44 as 00
    // 00 20 00.
    common::putLe32(p + kId, s.id);
    p[kIdSize] = s.idSize;
    common::putLe32(p + kFlashSize, s.flashSize);
    common::putLe16(p + kPageProgramSize, s.pageProgramSize);
    common::putLe32(p + kSectorEraseSize, s.sectorEraseSize);
    p[kSpiMode] = s.spiMode;
    p[kClockSelector] = s.clockSelector;
    p[kWriteEnable] = s.writeEnableCommand;
    p[kReadId] = s.readIdCommand;
    p[kReadStatus] = s.readStatusCommand;
    p[kReadyMask] = s.readyMask;
    p[kRead] = s.readCommand;
    p[kPageProgram] = s.pageProgramCommand;
    p[kSectorErase] = s.sectorEraseCommand;
    p[kBulkErase] = s.bulkEraseCommand;
    p[kPageProgramTimeout] = s.pageProgramTimeout;
    p[kBulkEraseTimeout] = s.bulkEraseTimeout;
    p[kSectorEraseTimeout] = s.sectorEraseTimeout;
    p[kUseBulkErase] = s.useBulkErase;
    p[kSectorCount] = s.sectorCount;
    for (std::size_t i = 0; i < kSectorMaskSize; ++i) p[kSectorMask + i] = s.sectorMask[i];
}

std::optional<SpiFlashParameters> readSpiFlashBlock(std::span<const std::uint8_t> block) {
    // Only the length is checked: a longer block is read from its first 98 bytes, and the head's
    // magic and codes are not looked at here.
    if (block.size() < kSize) return std::nullopt;
    const std::uint8_t* p = block.data();
    SpiFlashParameters s;
    // The name is read back from the same 20 bytes at offset 16 that writeTargetName fills.
    s.name = common::getTextField(block.subspan(kName, kTargetNameSize));
    s.id = common::getLe32(p + kId);
    s.idSize = p[kIdSize];
    s.flashSize = common::getLe32(p + kFlashSize);
    s.pageProgramSize = common::getLe16(p + kPageProgramSize);
    s.sectorEraseSize = common::getLe32(p + kSectorEraseSize);
    s.spiMode = p[kSpiMode];
    s.clockSelector = p[kClockSelector];
    s.writeEnableCommand = p[kWriteEnable];
    s.readIdCommand = p[kReadId];
    s.readStatusCommand = p[kReadStatus];
    s.readyMask = p[kReadyMask];
    s.readCommand = p[kRead];
    s.pageProgramCommand = p[kPageProgram];
    s.sectorEraseCommand = p[kSectorErase];
    s.bulkEraseCommand = p[kBulkErase];
    s.pageProgramTimeout = p[kPageProgramTimeout];
    s.bulkEraseTimeout = p[kBulkEraseTimeout];
    s.sectorEraseTimeout = p[kSectorEraseTimeout];
    s.useBulkErase = p[kUseBulkErase];
    s.sectorCount = p[kSectorCount];
    for (std::size_t i = 0; i < kSectorMaskSize; ++i) s.sectorMask[i] = p[kSectorMask + i];
    return s;
}

}  // namespace tobrine::targets
