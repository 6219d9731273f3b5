#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tobrine::emu {

// A command-line number in C notation (decimal, 0x hex or 0 octal), whole text, at most max.
inline bool parseNumber(std::string_view text, std::uint32_t max, std::uint32_t& out) {
    const std::string s(text);
    if (s.empty()) return false;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    if (*end != '\0' || v > max) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

}  // namespace tobrine::emu
