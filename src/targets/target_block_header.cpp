/*
 * Writes and checks the 16-byte head shared by every target block: version at 0, magic at 2,
 * length at 4, family at 6, device at 7, and zeros through byte 15.
 */
#include "targets/target_block_header.h"

#include "common/byte_order.h"
#include "common/text_field.h"
#include "common/translate.h"

namespace tobrine::targets {

void writeTargetBlockHeader(std::span<std::uint8_t> block, std::uint16_t version,
                            std::uint16_t length, TargetCodes codes) {
    std::uint8_t* p = block.data();
    common::putLe16(p, version);
    common::putLe16(p + 2, kTargetBlockMagic);
    common::putLe16(p + 4, length);
    p[6] = code(codes.family);
    p[7] = code(codes.device);
    // Bytes 8 to 15 are cleared so earlier contents of the buffer do not end up in the head.
    for (std::size_t i = 8; i < kTargetBlockHeaderSize; ++i) p[i] = 0;
}

void writeTargetName(std::span<std::uint8_t> block, std::string_view name) {
    common::putTextField(block.subspan(kTargetNameOffset, kTargetNameSize), name);
}

bool checkTargetBlockHeader(std::span<const std::uint8_t> block, TargetCodes expected,
                            common::MessageSink& sink) {
    auto refuse = [&](const char* what) {
        sink.error(
            common::translatePattern("Targets", "Invalid Target Custom config file format (%s)!")
                .fill(what));
        return false;
    };
    // Size is checked first so the reads at bytes 2 to 7 stay in range; two different failures
    // both report "size".
    if (block.size() < kTargetBlockHeaderSize) return refuse("size");
    if (common::getLe16(block.data() + 2) != kTargetBlockMagic) return refuse("id");
    if (block[6] != code(expected.family)) return refuse("target");
    if (block[7] != code(expected.device)) return refuse("interface");
    // The stored length must equal the bytes actually read, so a truncated or padded file fails.
    if (common::getLe16(block.data() + 4) != block.size()) return refuse("size");
    return true;
}

std::uint16_t targetBlockVersion(std::span<const std::uint8_t> block) {
    // Blocks under 2 bytes give version 0.
    return block.size() >= 2 ? common::getLe16(block.data()) : 0;
}

}  // namespace tobrine::targets
