/*
 * Converts between UTF-8 and the Windows-1252 bytes that project texts are stored in. Bytes
 * 0x80-0x9F go through a table of 32 code points, and every other byte equals its Latin-1 code
 * point; storedByte inverts that mapping. toWindows1252 walks the UTF-8 with utf8SequenceLength
 * and stops at the first byte or character it cannot store, naming it in refused. storedName adds
 * the cut to kStoredNameMaxLength, and firstCharacters counts UTF-8 characters without converting
 * them.
 */
#include "common/windows1252.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "common/text_field.h"
#include "common/text_safety.h"

namespace tobrine::common {

namespace {

// The code points of bytes 0x80-0x9F; the rest of the byte range is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t codePoint(std::uint8_t byte) {
    // E.g. byte 0x80 gives U+20AC, while 0xE9 gives U+00E9.
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80u] : char32_t{byte};
}

// The stored byte of a code point, or -1 when Windows-1252 has none.
int storedByte(char32_t c) {
    // A C1 code point is accepted only where the table maps a byte to itself: U+0081 gives 0x81,
    // but U+0080 gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

void appendUtf8(std::string& out, char32_t c) {
    const auto put = [&out](std::uint32_t v) { out.push_back(static_cast<char>(v)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

// Expects a sequence already checked by utf8SequenceLength and only strips the marker bits; e.g.
// E2 82 AC gives 0x20AC.
char32_t decodeSequence(std::string_view s) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    switch (s.size()) {
        case 1:
            return b(0);
        case 2:
            return (char32_t{b(0)} & 0x1F) << 6 | (b(1) & 0x3F);
        case 3:
            return (char32_t{b(0)} & 0x0F) << 12 | (char32_t{b(1)} & 0x3F) << 6 | (b(2) & 0x3F);
        default:
            return (char32_t{b(0)} & 0x07) << 18 | (char32_t{b(1)} & 0x3F) << 12 |
                   (char32_t{b(2)} & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

}  // namespace

StoredText toWindows1252(std::string_view utf8) {
    StoredText out;
    out.bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = utf8SequenceLength(utf8, i);
        if (length == 0) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<std::uint8_t>(utf8[i]));
            // Malformed input is reported as its first byte in \xNN form, and bytes keeps what was
            // converted before it.
            out.refused = escaped;
            return out;
        }
        const std::string_view sequence = utf8.substr(i, length);
        const int byte = storedByte(decodeSequence(sequence));
        if (byte < 0) {
            // A well-formed character outside Windows-1252 is reported as its own UTF-8 text,
            // which unstorableCharacter can quote as it stands.
            out.refused = std::string(sequence);
            return out;
        }
        out.bytes.push_back(static_cast<char>(byte));
        i += length;
    }
    return out;
}

std::string fromWindows1252(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    for (const char c : stored) appendUtf8(out, codePoint(static_cast<std::uint8_t>(c)));
    return out;
}

StoredText storedName(std::string_view utf8Name) {
    StoredText name = toWindows1252(utf8Name);
    // Each stored byte is one character, so this keeps the first 29 characters.
    if (name.bytes.size() > kStoredNameMaxLength) name.bytes.resize(kStoredNameMaxLength);
    return name;
}

std::string unstorableCharacter(std::string_view character) {
    return "the character \"" + std::string(character) +
           "\" cannot be stored (project texts hold Windows-1252 characters only)";
}

std::string firstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t at = 0;
    for (; count > 0 && at < utf8.size(); --count) {
        const std::size_t length = utf8SequenceLength(utf8, at);
        // A malformed byte counts as one character, so the loop always moves forward and ends.
        at += length == 0 ? 1 : length;
    }
    return std::string(utf8.substr(0, at));
}

}  // namespace tobrine::common
