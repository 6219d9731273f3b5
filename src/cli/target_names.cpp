/*
 * Turns a family or interface argument into its catalogue code. A number is taken as the code
 * itself; otherwise the text is matched, case ignored, against each label the catalogue gives for
 * that code.
 */
#include "cli/target_names.h"

#include "common/text.h"
#include "targets/target_codes.h"

namespace tobrine::cli {
namespace {

std::optional<std::uint8_t> parseCode(std::string_view text) {
    // Passes 0xFF as the limit and decimal-or-hex syntax, then narrows the value to one byte.
    const auto value = common::parseNumber(text, 0xFF, common::NumberSyntax::DecimalOrHex);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

}  // namespace

std::optional<targets::Family> parseFamily(std::string_view text) {
    // A numeric argument is returned as the code without checking that the catalogue knows it.
    if (auto code = parseCode(text)) return static_cast<targets::Family>(*code);
    for (targets::Family family : targets::familiesInSelectorOrder()) {
        if (common::equalsIgnoringCase(text, targets::familyLabel(family)) ||
            common::equalsIgnoringCase(text, targets::familyShortLabel(family)) ||
            common::equalsIgnoringCase(text, targets::familyListLabel(family))) {
            return family;
        }
    }
    return std::nullopt;
}

std::optional<targets::Device> parseInterface(std::string_view text) {
    if (auto code = parseCode(text)) return static_cast<targets::Device>(*code);
    // Tries every code from 1 to 255 and skips those whose list label is "Unknown", so that label
    // never matches an unassigned code.
    for (int device = 1; device <= 255; ++device) {
        const auto code = static_cast<targets::Device>(device);
        if (targets::deviceListLabel(code) == "Unknown") continue;
        if (common::equalsIgnoringCase(text, targets::deviceLabel(code)) ||
            common::equalsIgnoringCase(text, targets::deviceListLabel(code))) {
            return code;
        }
    }
    return std::nullopt;
}

}  // namespace tobrine::cli
