#pragma once

#include <cstdint>

#include "common/text.h"

// Hex digits as the text formats use them.
namespace tobrine::convert {

// 0-15 for a hex digit; the block readers take every other character as 0 rather than refusing
// the file, so this never fails.
inline std::uint8_t hexValue(int c) {
    return c >= 0 && c < 256 ? common::kHexValues[static_cast<std::size_t>(c)] : 0;
}

// The digit rule of the Microchip field parser: upper-case, then code - 55, plus 7 for codes at
// or below 0x40. Hex digits come out as 0-15; other characters give other values.
inline int microchipDigit(char c) {
    int code = static_cast<unsigned char>(c);
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    return code - 55 + (code <= 0x40 ? 7 : 0);
}

}  // namespace tobrine::convert
