/*
 * Parses the short hex and decimal values typed into the option panes, giving nothing for any text
 * that is not a clean number.
 */
#include "targets/pane_text.h"

#include "common/text.h"

namespace tobrine::targets {

std::optional<std::uint8_t> parseHexText(std::string_view text, std::size_t maxDigits) {
    text = common::trim(text);
    // The count is capped at two digits whatever maxDigits is, so maxDigits 3 still rejects "100".
    if (text.size() > maxDigits || text.size() > 2) return std::nullopt;
    const auto value = common::parseNumber(text, 0xFF, common::NumberSyntax::Hex);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

std::optional<int> parseDecimalText(std::string_view text) {
    text = common::trim(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after every digit, so the loop stops long before int could overflow; "1000001"
        // fails and "-1000000" passes.
        if (value > 1000000) return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace tobrine::targets
