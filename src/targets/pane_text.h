#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Values typed into the option panes' short edit fields. Surrounding blanks are ignored;
// anything else that is not part of the number makes the value invalid.
namespace tobrine::targets {

// One to `maxDigits` hex digits (either case), at most two.
std::optional<std::uint8_t> parseHexText(std::string_view text, std::size_t maxDigits);

// An optional minus sign and one or more decimal digits, within +-1000000.
std::optional<int> parseDecimalText(std::string_view text);

}  // namespace tobrine::targets
