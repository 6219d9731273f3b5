#pragma once

#include <cstdint>
#include <string_view>

#include "common/text.h"

namespace tobrine::emu {

// A command-line number in C notation (decimal, 0x hex or 0 octal), whole text, at most max.
inline bool parseNumber(std::string_view text, std::uint32_t max, std::uint32_t& out) {
    const auto value = common::parseNumber(text, max, common::NumberSyntax::CLiteral);
    if (value) out = static_cast<std::uint32_t>(*value);
    return value.has_value();
}

}  // namespace tobrine::emu
