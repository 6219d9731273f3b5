/*
 * Makes untrusted byte strings printable. utf8SequenceLength checks for one well-formed UTF-8
 * sequence at a position. validUtf8 keeps such sequences and re-encodes every other byte as the
 * Latin-1 character of the same value. The escape functions rewrite control characters as visible
 * escapes, optionally leaving line feeds and tabs as they are.
 */
#include "common/text_safety.h"

#include <cstdint>
#include <cstdio>

namespace tobrine::common {

std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[i + k]); };
    // i must be below text.size(), since the lead byte is read without a check.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Requiring A0-BF after E0 rules out overlong three-byte forms, and capping ED at 9F rules
        // out surrogates; F0 and F4 below do the same for overlong forms and for code points past
        // U+10FFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Checked before any continuation byte is read, so a sequence cut off by the end of the text
    // gives 0 instead of a read past it.
    if (i + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return length;
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text, i);
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // Reached only for bytes of 0x80 or more, since any lower byte is a sequence of one; e.g.
        // 0xE9 becomes C3 A9.
        const auto latin1 = static_cast<std::uint8_t>(text[i++]);
        out.push_back(static_cast<char>(0xC0 | (latin1 >> 6)));
        out.push_back(static_cast<char>(0x80 | (latin1 & 0x3F)));
    }
    return out;
}

namespace {

std::string escaped(std::string_view text, bool keepLines) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (keepLines && (c == '\n' || c == '\t')) {
            out.push_back(c);
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        // Bytes of 0x80 and above pass unchanged, so UTF-8 characters survive; ESC (0x1B) becomes
        // \x1B.
        if (u < 0x20 || u == 0x7F) {
            // Four characters plus the NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out += escaped;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string escapeControls(std::string_view text) {
    return escaped(text, false);
}

std::string escapeControlsKeepingLines(std::string_view text) {
    return escaped(text, true);
}

}  // namespace tobrine::common
