/*
 * Encodes one boot-loader block as the bytes it puts on the wire, in the layouts listed with
 * BootBlockKind.
 */
#include "convert/boot_record.h"

#include "common/byte_order.h"
#include "convert/microchip_hex_format.h"

namespace tobrine::convert {

std::vector<std::uint8_t> bootBlockBytes(const BootBlock& block) {
    std::vector<std::uint8_t> bytes;
    // A row starts with its code and a 24-bit little-endian address, followed by the block's data.
    // resize(4) also discards anything already in bytes.
    const auto putAddressed = [&](std::uint8_t code) {
        bytes.resize(4);
        bytes[0] = code;
        common::putLe24(&bytes[1], block.address);
        bytes.insert(bytes.end(), block.data.begin(), block.data.end());
    };
    switch (block.kind) {
        case BootBlockKind::ProgramRow:
            putAddressed(kBootProgramRow);
            break;
        case BootBlockKind::EepromRow:
            putAddressed(kBootEepromRow);
            break;
        case BootBlockKind::ConfigWord:
            // Only the word at the start of the configuration space gets the 0x07 prefix; every
            // later word is three bytes.
            if (block.address == CHexMicrochipFormat::kConfigStart)
                bytes.push_back(kBootFirstConfigWord);
            // The flag is 1 when the file had no data for this word.
            bytes.push_back(block.empty ? 1 : 0);
            bytes.push_back(!block.data.empty() ? block.data[0] : 0xFF);
            bytes.push_back(block.data.size() > 1 ? block.data[1] : 0xFF);
            break;
    }
    return bytes;
}

}  // namespace tobrine::convert
