#pragma once

#include <array>
#include <cstdint>
#include <string>

// Hex digits as the text formats use them.
namespace tobrine::convert {

namespace detail {
constexpr std::array<std::uint8_t, 256> makeHexTable() {
    std::array<std::uint8_t, 256> table{};
    for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 10);
    return table;
}
inline constexpr std::array<std::uint8_t, 256> kHexValue = makeHexTable();
}  // namespace detail

// 0-15 for a hex digit; the block readers take every other character as 0 rather than refusing
// the file, so this never fails.
inline std::uint8_t hexValue(int c) {
    return c >= 0 && c < 256 ? detail::kHexValue[static_cast<std::size_t>(c)] : 0;
}

// The digit rule of the Microchip field parser: upper-case, then code - 55, plus 7 for codes at
// or below 0x40. Hex digits come out as 0-15; other characters give other values.
inline int microchipDigit(char c) {
    int code = static_cast<unsigned char>(c);
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    return code - 55 + (code <= 0x40 ? 7 : 0);
}

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

inline void appendHexByte(std::string& out, std::uint8_t value) {
    out.push_back(kUpperHexDigits[value >> 4]);
    out.push_back(kUpperHexDigits[value & 0x0F]);
}

inline void appendHex16(std::string& out, std::uint16_t value) {
    appendHexByte(out, static_cast<std::uint8_t>(value >> 8));
    appendHexByte(out, static_cast<std::uint8_t>(value));
}

}  // namespace tobrine::convert
