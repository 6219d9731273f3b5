/*
 * Loads a byte-code file whole and accepts it only when the CRC-16 it carries matches the bytes
 * before it. checkJbcCrc locates the CRC through the offset word, computes crc16X25 over the
 * covered bytes and reports an outcome; loadJbcFile turns each failing outcome into one message.
 */
#include "convert/jbc_loader.h"

#include <array>

#include "common/byte_order.h"
#include "common/format.h"
#include "common/translate.h"
#include "convert/messages.h"
#include "convert/raw_loader.h"

namespace tobrine::convert {

namespace {

// Reflected table: each entry is its byte shifted right eight times, XORing 0x8408 whenever a one
// bit drops out.
constexpr std::array<std::uint16_t, 256> makeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        unsigned crc = n;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
        table[n] = static_cast<std::uint16_t>(crc);
    }
    return table;
}
constexpr std::array<std::uint16_t, 256> kCrcTable = makeCrcTable();

constexpr std::size_t kCrcOffsetWord = 32;
constexpr std::size_t kCrcOffsetWordNewer = 40;

}  // namespace

std::uint16_t crc16X25(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    // The low byte of crc XOR the input byte indexes the table.
    for (std::uint8_t b : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrcTable[(crc ^ b) & 0xFF]);
    return static_cast<std::uint16_t>(~crc);
}

JbcCrcCheck checkJbcCrc(std::span<const std::uint8_t> file) {
    JbcCrcCheck check;
    // Files shorter than the first word, or than the offset word, keep the default TooShort
    // outcome.
    if (file.size() < 4) return check;
    const std::size_t wordAt =
        (common::getBe32(file.data()) & 1) ? kCrcOffsetWordNewer : kCrcOffsetWord;
    if (file.size() < wordAt + 4) return check;
    check.crcOffset = common::getBe32(file.data() + wordAt);
    // Written so no sum can overflow: the offset must leave two bytes for the stored CRC. In a
    // 100-byte file offset 98 passes (CRC over bytes 0-97, stored in 98-99) and 99 is outside.
    if (check.crcOffset > file.size() || file.size() - check.crcOffset < 2) {
        check.outcome = JbcCrcCheck::Outcome::OffsetOutside;
        return check;
    }
    check.computed = crc16X25(file.first(check.crcOffset));
    check.stored = common::getBe16(file.data() + check.crcOffset);
    check.outcome = check.computed == check.stored ? JbcCrcCheck::Outcome::Passed
                                                   : JbcCrcCheck::Outcome::Mismatch;
    return check;
}

std::optional<std::vector<std::uint8_t>> loadJbcFile(const std::filesystem::path& path,
                                                     common::MessageSink& sink) {
    auto bytes = loadRawFile(path, sink, text::kOpenAndConvertFailed);
    // A failed load returns here with no message of its own.
    if (!bytes) return std::nullopt;
    const JbcCrcCheck check = checkJbcCrc(*bytes);
    switch (check.outcome) {
        case JbcCrcCheck::Outcome::Passed:
            return bytes;
        case JbcCrcCheck::Outcome::Mismatch:
            sink.error(common::translatePattern("Convert", text::kJbcCrcMismatch)
                           .fill(unsigned{check.computed}, unsigned{check.stored}));
            break;
        case JbcCrcCheck::Outcome::OffsetOutside:
            sink.error(common::translatePattern("Convert", text::kJbcCrcOffsetOutside)
                           .fill(check.crcOffset, bytes->size()));
            break;
        case JbcCrcCheck::Outcome::TooShort:
            sink.error(common::translatePattern("Convert", text::kJbcTooShort).fill(bytes->size()));
            break;
    }
    return std::nullopt;
}

}  // namespace tobrine::convert
