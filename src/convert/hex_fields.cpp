/*
 * Decodes hex digit pairs and fixed-width hex fields from a ByteStream, with CR and LF ending a
 * record. readHexBytes decodes straight from the stream's buffer when enough bytes are buffered
 * and otherwise goes character by character; both paths consume the same characters, including a
 * line end that cuts the record short.
 */
#include "convert/hex_fields.h"

#include <array>

#include "convert/hex_digits.h"

namespace tobrine::convert {

namespace {

// Digit values, with a flag bit for the characters that end a line.
constexpr std::uint8_t kLineEnd = 0x80;
// Keeps the digit values and marks CR and LF with the high bit, which no digit value uses.
constexpr std::array<std::uint8_t, 256> makeDigitTable() {
    std::array<std::uint8_t, 256> table = common::kHexValues;
    table['\n'] = kLineEnd;
    table['\r'] = kLineEnd;
    return table;
}
constexpr std::array<std::uint8_t, 256> kDigit = makeDigitTable();

// False at the end of the stream, or on a line end, which has then been consumed.
bool slowDigit(ByteStream& in, std::uint8_t& value) {
    const int c = in.get();
    if (c == ByteStream::kEnd) return false;
    value = kDigit[static_cast<std::size_t>(c)];
    return (value & kLineEnd) == 0;
}

}  // namespace

bool readHexBytes(ByteStream& in, std::size_t count, std::uint8_t* out) {
    if (const std::uint8_t* p = in.buffered(2 * count)) {
        std::uint8_t flags = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t high = kDigit[p[2 * i]];
            const std::uint8_t low = kDigit[p[2 * i + 1]];
            flags |= high | low;
            out[i] = static_cast<std::uint8_t>(high << 4 | (low & 0x0F));
        }
        // A flagged character lies within the 2*count buffered bytes, so the scan below stops
        // inside the buffer; out may already hold partly decoded bytes.
        if (flags & kLineEnd) {
            // Consume up to the line end, as the character-wise reading would have.
            std::size_t used = 0;
            while (!(kDigit[p[used]] & kLineEnd)) ++used;
            in.advance(used + 1);
            return false;
        }
        in.advance(2 * count);
        return true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t high = 0;
        std::uint8_t low = 0;
        if (!slowDigit(in, high) || !slowDigit(in, low)) return false;
        out[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

// Digits shift in from the right, so "1A2" read as 3 digits gives 0x1A2.
bool readHexField(ByteStream& in, int digits, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        std::uint8_t digit = 0;
        if (!slowDigit(in, digit)) return false;
        value = (value << 4) | digit;
    }
    return true;
}

}  // namespace tobrine::convert
