#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tobrine::targets::testing {

// Bytes from hex text: pairs of hex digits; blanks, newlines and "|" separators are skipped,
// and "z<n>" stands for n zero bytes (for the long zero runs of the blocks).
inline std::vector<std::uint8_t> hexBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\n' || c == '|') {
            ++i;
        } else if (c == 'z') {
            std::size_t n = 0;
            for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
                n = n * 10 + static_cast<std::size_t>(text[i] - '0');
            }
            bytes.insert(bytes.end(), n, 0);
        } else {
            bytes.push_back(static_cast<std::uint8_t>(digit(c) * 16 + digit(text[i + 1])));
            i += 2;
        }
    }
    return bytes;
}

// Compares a block with the expected bytes and names every offset that differs.
inline ::testing::AssertionResult sameBytes(const std::vector<std::uint8_t>& actual,
                                            const std::vector<std::uint8_t>& expected) {
    std::string differences;
    if (actual.size() != expected.size()) {
        differences += "size " + std::to_string(actual.size()) + ", expected " +
                       std::to_string(expected.size()) + "; ";
    }
    for (std::size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
        if (actual[i] != expected[i]) {
            char line[64];
            std::snprintf(line, sizeof line, "offset %zu: %02X, expected %02X; ", i, actual[i],
                          expected[i]);
            differences += line;
        }
    }
    if (differences.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences;
}

}  // namespace tobrine::targets::testing
