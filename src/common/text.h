#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Small text helpers shared by every layer. ASCII only: the program's locale must never change
// how a file, a setting or an option is read.
namespace tobrine::common {

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

// 0-15 for a hex digit of either case, -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool isHexDigit(char c) {
    return hexDigitValue(c) >= 0;
}

// Each hex digit's value at its character code and 0 at every other code, for the fast
// readers that take a stray character as 0 rather than refusing the file.
constexpr std::array<std::uint8_t, 256> makeHexValueTable() {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const int value = hexDigitValue(static_cast<char>(c));
        table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(value < 0 ? 0 : value);
    }
    return table;
}
inline constexpr std::array<std::uint8_t, 256> kHexValues = makeHexValueTable();

inline void appendHexByte(std::string& out, std::uint8_t value) {
    out.push_back(kUpperHexDigits[value >> 4]);
    out.push_back(kUpperHexDigits[value & 0x0F]);
}

inline void appendHex16(std::string& out, std::uint16_t value) {
    appendHexByte(out, static_cast<std::uint8_t>(value >> 8));
    appendHexByte(out, static_cast<std::uint8_t>(value));
}

inline constexpr std::string_view kBlanks = " \t";

constexpr std::string_view trimStart(std::string_view text, std::string_view blanks = kBlanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

constexpr std::string_view trimEnd(std::string_view text, std::string_view blanks = kBlanks) {
    const std::size_t last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

constexpr std::string_view trim(std::string_view text, std::string_view blanks = kBlanks) {
    return trimEnd(trimStart(text, blanks), blanks);
}

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text with its ASCII letters in lower case.
inline std::string asciiLowered(std::string text) {
    for (char& c : text) c = asciiLower(c);
    return text;
}

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// How a whole text spells an unsigned number. None takes blanks or a sign.
enum class NumberSyntax {
    Decimal,       // digits 0-9
    Hex,           // hex digits, no prefix
    DecimalOrHex,  // decimal, or hex after 0x / 0X
    CLiteral,      // as DecimalOrHex, and octal after a leading 0 ("010" is 8)
};

// The number the whole text spells in `syntax`, if it is at most `max`.
inline std::optional<std::uint64_t> parseNumber(std::string_view text, std::uint64_t max,
                                                NumberSyntax syntax) {
    int base = syntax == NumberSyntax::Hex ? 16 : 10;
    const bool prefixed = syntax == NumberSyntax::DecimalOrHex || syntax == NumberSyntax::CLiteral;
    if (prefixed && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    } else if (syntax == NumberSyntax::CLiteral && text.size() > 1 && text[0] == '0') {
        text.remove_prefix(1);
        base = 8;
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end || value > max) return std::nullopt;
    return value;
}

}  // namespace tobrine::common
