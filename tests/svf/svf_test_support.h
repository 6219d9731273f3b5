/*
 * Helpers for SVF translation tests. translateText runs translateSvfBytes on a string with both
 * output streams captured, and hex renders the produced bytes as spaced text.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/format.h"
#include "svf/svf_translate.h"

namespace tobrine::svf::test {

// Each byte becomes two uppercase hex digits, separated by single spaces, and an empty vector
// gives an empty string.
inline std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const auto b : bytes) {
        if (!text.empty()) text += ' ';
        text += common::format("%02X", b);
    }
    return text;
}

// Views the text's own characters as bytes, so the span is valid only while the text lives.
inline std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// One translation of an SVF text with the printed texts captured.
struct Outcome {
    bool ok = false;
    std::string bytes;  // "07 07 00 ..."
    std::string out;
    std::string err;
};

inline Outcome translateText(std::string_view text, const TranslateOptions& options = {}) {
    std::ostringstream out, err;
    const Translation t = translateSvfBytes(asBytes(text), out, err, options);
    return {t.ok, hex(t.bytes), out.str(), err.str()};
}

}  // namespace tobrine::svf::test
