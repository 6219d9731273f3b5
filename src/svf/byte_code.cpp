/*
 * Builds the player's byte code. ByteWriter either only counts bytes or writes them into a
 * caller-sized buffer, and every put goes through reserve, so both modes grow the size alike.
 * stateCode and scanRecordSize give the fixed codes and record sizes.
 */
#include "svf/byte_code.h"

#include <algorithm>
#include <cstring>

#include "common/byte_order.h"
#include "common/text.h"

namespace tobrine::svf {
namespace {

std::uint8_t nibble(char c) {
    return common::kHexValues[static_cast<unsigned char>(c)];
}

}  // namespace

std::uint8_t stateCode(int token) {
    for (const auto& entry : kStateCodes)
        if (entry.token == token) return entry.code;
    return 0;
}

// A zero-length scan is a six-byte record; 12 bits give n = 2, so 6 + 2 + 1 + 2 = 11 bytes, or 15
// with TDO.
std::uint64_t scanRecordSize(std::uint64_t bits, bool withTdo) {
    if (bits == 0) return 6;
    const std::uint64_t n = fieldBytes(bits);
    return 6 + n + 1 + (withTdo ? 2 * n : 0) + n;
}

std::uint8_t* ByteWriter::reserve(std::uint64_t count) {
    const std::uint64_t at = size_;
    size_ += count;
    if (!filling_) return nullptr;
    // The test is count > remaining rather than at + count > size, so a huge count cannot wrap
    // round; the size has already grown, so an overflow shows as a size mismatch.
    if (at > buffer_.size() || count > buffer_.size() - at) {
        overflowed_ = true;
        return nullptr;
    }
    return buffer_.data() + at;
}

void ByteWriter::put8(std::uint8_t value) {
    if (auto* p = reserve(1)) *p = value;
}

void ByteWriter::putOpcode(Opcode op) {
    put8(static_cast<std::uint8_t>(op));
    put8(static_cast<std::uint8_t>(op));
}

void ByteWriter::put32(std::uint32_t value) {
    if (auto* p = reserve(4)) common::putBe32(p, value);
}

void ByteWriter::putZeros(std::uint64_t count) {
    if (auto* p = reserve(count)) std::memset(p, 0, count);
}

void ByteWriter::putHex(std::string_view digits, std::uint64_t bytes) {
    auto* p = reserve(bytes);
    if (!p) return;
    std::memset(p, 0, bytes);
    // Fill from the last digit backwards: the last digit is the low half of the last byte.
    std::uint8_t* out = p + bytes;
    // Only the last 2 × bytes digits fit: "ABC" in two bytes becomes 0x0A 0xBC.
    std::size_t i = std::min<std::uint64_t>(digits.size(), 2 * bytes);
    const char* d = digits.data() + digits.size() - i;
    while (i >= 2) {
        *--out = static_cast<std::uint8_t>((nibble(d[i - 2]) << 4) | nibble(d[i - 1]));
        i -= 2;
    }
    if (i == 1) *--out = nibble(d[0]);
}

void ByteWriter::putAllOnes(std::uint64_t digits, std::uint64_t bytes) {
    auto* p = reserve(bytes);
    if (!p) return;
    digits = std::min(digits, 2 * bytes);
    const std::uint64_t full = digits / 2;
    const std::uint64_t lead = bytes - full;
    std::memset(p, 0, lead);
    // An odd digit count leaves a half byte before the full ones: 3 digits in 3 bytes give 00 0F
    // FF.
    if (digits % 2) p[lead - 1] = 0x0F;
    std::memset(p + lead, 0xFF, full);
}

}  // namespace tobrine::svf
