/*
 * Formats hex-view rows from a byte span, one row per 16 bytes starting at row times 16, and shows
 * each byte at base plus its offset. Only the row asked for is formatted. Typed addresses and
 * search patterns are parsed here as well, and findPattern searches forward or backward from a
 * previous hit so repeated searches step through every occurrence.
 */
#include "dataview/hex_rows.h"

#include <algorithm>
#include <functional>

#include "common/format.h"

namespace tobrine::dataview {

namespace {

// Upper-case digits, indexed by a nibble's value.
constexpr char kDigits[] = "0123456789ABCDEF";

// High nibble first, then low.
void appendHex(std::string& out, std::uint8_t byte) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
}

std::optional<unsigned> digitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

// Only spaces and tabs are trimmed.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::size_t HexRows::rowLength(std::size_t row) const {
    // With 40 bytes, row 2 starts at 32 and holds 8 bytes; row 3 starts at 48 and holds none.
    const std::size_t start = row * kBytesPerRow;
    if (start >= bytes_.size()) return 0;
    return std::min(kBytesPerRow, bytes_.size() - start);
}

std::string HexRows::addressText(std::size_t row) const {
    const std::uint64_t address = base_ + std::uint64_t{row} * kBytesPerRow;
    // At least eight digits; an address above 32 bits shows more.
    return common::format("%08llX", static_cast<unsigned long long>(address));
}

std::string HexRows::byteText(std::size_t row, std::size_t column) const {
    std::string out;
    if (column < rowLength(row)) appendHex(out, bytes_[row * kBytesPerRow + column]);
    return out;
}

std::string HexRows::hexText(std::size_t row) const {
    std::string out;
    const std::size_t length = rowLength(row);
    for (std::size_t i = 0; i < length; ++i) {
        // One space between bytes, two before the ninth byte.
        if (i != 0) out += i == kBytesPerRow / 2 ? "  " : " ";
        appendHex(out, bytes_[row * kBytesPerRow + i]);
    }
    return out;
}

std::string HexRows::charText(std::size_t row) const {
    std::string out;
    const std::size_t length = rowLength(row);
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t byte = bytes_[row * kBytesPerRow + i];
        // Only 0x20 to 0x7E show as themselves.
        out.push_back(byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.');
    }
    return out;
}

std::optional<std::uint64_t> HexRows::offsetOf(std::uint64_t address) const {
    // base is compared first so the subtraction cannot wrap: with base 0x1000 and 0x100 bytes,
    // 0x10FF gives 0xFF and 0x1100 gives nullopt.
    if (address < base_ || address - base_ >= bytes_.size()) return std::nullopt;
    return address - base_;
}

std::optional<std::uint64_t> parseAddress(std::string_view text) {
    text = trimmed(text);
    // The 0x prefix is taken only with a digit behind it, and a prefix and a trailing h are never
    // both removed, so "0x10h" fails on its h.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    else if (!text.empty() && (text.back() == 'h' || text.back() == 'H'))
        text.remove_suffix(1);
    // Eight digits at most keeps the value within 32 bits.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const auto digit = digitValue(c);
        if (!digit) return std::nullopt;
        value = value * 16 + *digit;
    }
    return value;
}

std::optional<std::vector<std::uint8_t>> parsePattern(std::string_view text, PatternKind kind) {
    if (text.empty()) return std::nullopt;
    // Text patterns are the string's bytes as they are, with no escapes.
    if (kind == PatternKind::Text) return std::vector<std::uint8_t>(text.begin(), text.end());
    std::vector<std::uint8_t> bytes;
    std::optional<unsigned> high;
    for (const char c : text) {
        // Separators may only fall between whole pairs: "DE AD" and "DEAD" parse, "D EAD" does
        // not.
        if (c == ' ' || c == '\t' || c == ',') {
            if (high) return std::nullopt;  // a lone digit before a separator
            continue;
        }
        const auto digit = digitValue(c);
        if (!digit) return std::nullopt;
        if (high) {
            bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *digit));
            high.reset();
        } else {
            high = digit;
        }
    }
    // A trailing lone digit, or only separators, gives nothing.
    if (high || bytes.empty()) return std::nullopt;
    return bytes;
}

std::optional<std::uint64_t> findPattern(std::span<const std::uint8_t> bytes,
                                         std::span<const std::uint8_t> pattern,
                                         std::optional<std::uint64_t> from, Direction direction) {
    // A pattern longer than the bytes can never match.
    if (pattern.empty() || pattern.size() > bytes.size()) return std::nullopt;
    const std::uint64_t lastStart = bytes.size() - pattern.size();
    if (direction == Direction::Forward) {
        // A forward search begins one past from, so a hit at from is not found again.
        const std::uint64_t start = from ? *from + 1 : 0;
        if (start > lastStart) return std::nullopt;
        // The searcher's tables are built from the pattern on every call.
        const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
        const auto hit =
            std::search(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), searcher);
        if (hit == bytes.end()) return std::nullopt;
        return static_cast<std::uint64_t>(hit - bytes.begin());
    }
    // Backward: the last occurrence that starts before `from`.
    const std::uint64_t limit =
        from ? std::min<std::uint64_t>(*from, lastStart + 1) : lastStart + 1;
    // A from of 0 leaves no earlier start.
    if (limit == 0) return std::nullopt;
    // The window ends so that a match starting at limit - 1 still fits, and find_end returns the
    // last match inside it: with 10 bytes, a 3-byte pattern and from 5, the window is 7 bytes and
    // starts 0 to 4 are tried.
    const auto window = bytes.first(static_cast<std::size_t>(limit - 1 + pattern.size()));
    const auto hit = std::find_end(window.begin(), window.end(), pattern.begin(), pattern.end());
    if (hit == window.end()) return std::nullopt;
    return static_cast<std::uint64_t>(hit - window.begin());
}

std::string hexDump(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Three characters per byte: two digits and a separator.
    out.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A newline replaces the space before every 16th byte.
        if (i != 0) out.push_back(i % kBytesPerRow == 0 ? '\n' : ' ');
        appendHex(out, bytes[i]);
    }
    return out;
}

}  // namespace tobrine::dataview
