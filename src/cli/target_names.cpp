#include "cli/target_names.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "targets/target_codes.h"

namespace tobrine::cli {
namespace {

std::optional<std::uint8_t> parseCode(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::uint8_t> parseFamily(std::string_view text) {
    if (auto code = parseCode(text)) return code;
    for (std::uint8_t family : targets::familiesInSelectorOrder()) {
        if (sameTextIgnoringCase(text, targets::familyLabel(family)) ||
            sameTextIgnoringCase(text, targets::familyShortLabel(family)) ||
            sameTextIgnoringCase(text, targets::familyListLabel(family))) {
            return family;
        }
    }
    return std::nullopt;
}

std::optional<std::uint8_t> parseInterface(std::string_view text) {
    if (auto code = parseCode(text)) return code;
    for (int device = 1; device <= 255; ++device) {
        const auto code = static_cast<std::uint8_t>(device);
        if (targets::deviceListLabel(code) == "Unknown") continue;
        if (sameTextIgnoringCase(text, targets::deviceLabel(code)) ||
            sameTextIgnoringCase(text, targets::deviceListLabel(code))) {
            return code;
        }
    }
    return std::nullopt;
}

}  // namespace tobrine::cli
