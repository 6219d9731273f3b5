/*
 * Converts between a parameter's stored value and what the user types for it. initialEntry fills
 * the editor from a parameter that already holds a value. acceptEntry checks an entry against its
 * row's type and size and stores it; on refusal it reports the reason to the sink and leaves the
 * parameter unchanged. valueText and listLine build the texts shown in the list and the export.
 */
#include "config_tool/entry.h"

#include <algorithm>
#include <cctype>

#include "common/format.h"
#include "common/text.h"
#include "common/translate.h"
#include "common/windows1252.h"

namespace tobrine::config_tool {

namespace {

// An empty text counts as all hex digits; callers check for emptiness themselves where it matters.
bool allHexDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), common::isHexDigit);
}

std::string hexBytesText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) common::appendHexByte(text, b);
    return text;
}

// A value past the end of the choices shows "?" instead of reading outside the table.
std::string_view choiceText(const Parameter& parameter) {
    const auto& choices = parameter.row->choices;
    return parameter.value < choices.size() ? choices[parameter.value] : std::string_view("?");
}

void showInvalid(ConfigInterface interface, common::MessageSink& sink) {
    sink.error(interface == ConfigInterface::I2c
                   ? common::translate("ConfigEntry", "Invalid I2C value!\nPlease try again!")
                   : common::translate("ConfigEntry", "Invalid SPI value!\nPlease try again!"));
}

// Two messages in turn: the size error, then the interface's general invalid-value text.
void showTooBig(ConfigInterface interface, common::MessageSink& sink) {
    sink.error(common::translate("ConfigEntry", "Invalid value (too big)... Retry!"));
    showInvalid(interface, sink);
}

}  // namespace

// Takes the leading number of a text: skips whitespace, accepts one sign, then reads digits up to
// the first non-digit. So "  42abc" gives 42 and "abc" gives 0. Digits saturate at 0xFFFFFFFF, and
// a minus sign wraps, so "-1" gives 0xFFFFFFFF.
std::uint32_t leadingDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value =
            std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(text[i] - '0'), 0xFFFFFFFFu);
    const auto low = static_cast<std::uint32_t>(value);
    return negative ? 0u - low : low;
}

ParameterEntry initialEntry(const Parameter& parameter) {
    ParameterEntry entry;
    if (!parameter.set) return entry;
    switch (parameter.row->type) {
        case ParamType::Hex: {
            // Zero-padded to the field's width, so a 2-byte value 0x1A shows as "001A".
            const int width = parameter.row->size == 1 ? 2 : parameter.row->size == 2 ? 4 : 8;
            entry.text = common::format("%0*X", width, parameter.storedValue());
            break;
        }
        case ParamType::List:
            entry.choice = static_cast<int>(parameter.value);
            break;
        case ParamType::Decimal:
        case ParamType::String:
        case ParamType::HexBytes:
            entry.text = valueText(parameter);
            break;
    }
    return entry;
}

bool acceptEntry(Parameter& parameter, ConfigInterface interface, const ParameterEntry& entry,
                 common::MessageSink& sink) {
    const ParameterRow& row = *parameter.row;
    // For I2C, an empty text is refused before any type check. SPI lets it reach the type's own
    // check, so an empty Decimal entry becomes 0.
    if (interface == ConfigInterface::I2c && entry.text.empty() && row.type != ParamType::List) {
        sink.error(common::translate(
            "ConfigEntry", "I2C configuration value is empty!\nTry again or click Close button."));
        return false;
    }
    switch (row.type) {
        case ParamType::String: {
            // Stored as Windows-1252 like every project text: the limit counts characters.
            common::StoredText stored = common::toWindows1252(entry.text);
            if (!stored.stored()) {
                sink.error(std::string(row.prompt) + ": " +
                           common::unstorableCharacter(stored.refused));
                return false;
            }
            // Cut to size - 1 bytes, which matches the size - 1 bytes that reading takes from the
            // field.
            stored.bytes.resize(std::min<std::size_t>(stored.bytes.size(), row.size - 1u));
            parameter.text = std::move(stored.bytes);
            break;
        }
        case ParamType::List:
            if (entry.choice < 0 || static_cast<std::size_t>(entry.choice) >= row.choices.size()) {
                showInvalid(interface, sink);
                return false;
            }
            parameter.value = static_cast<std::uint32_t>(entry.choice);
            break;
        case ParamType::Hex: {
            if (entry.text.empty() || !allHexDigits(entry.text)) {
                showInvalid(interface, sink);
                return false;
            }
            // The digits decide the width: "0FF" needs two bytes as much as "1FF" does.
            if ((entry.text.size() + 1) / 2 > row.size) {
                showTooBig(interface, sink);
                return false;
            }
            std::uint32_t value = 0;
            for (const char c : entry.text)
                value = value << 4 | static_cast<std::uint32_t>(common::hexDigitValue(c));
            parameter.value = value;
            break;
        }
        case ParamType::HexBytes: {
            // An empty text passes and stores a field of zeros; an odd digit count is refused.
            if (!allHexDigits(entry.text) || entry.text.size() % 2 != 0) {
                showInvalid(interface, sink);
                return false;
            }
            if (entry.text.size() / 2 > row.size) {
                showTooBig(interface, sink);
                return false;
            }
            // Bytes past the entered ones stay zero, so "AB" in a 4-byte field gives AB 00 00 00.
            std::vector<std::uint8_t> bytes(row.size, 0);
            for (std::size_t i = 0; i < entry.text.size(); i += 2)
                bytes[i / 2] = static_cast<std::uint8_t>(common::hexDigitValue(entry.text[i]) << 4 |
                                                         common::hexDigitValue(entry.text[i + 1]));
            parameter.bytes = std::move(bytes);
            break;
        }
        case ParamType::Decimal:
            // No range check here: the record keeps the field's low bytes.
            parameter.value = leadingDecimal(entry.text);
            break;
    }
    // Every accepted type ends here; for String and HexBytes, accepted copies a value the switch
    // did not change.
    parameter.accepted = parameter.value;
    parameter.set = true;
    return true;
}

std::string valueText(const Parameter& parameter) {
    switch (parameter.row->type) {
        case ParamType::Hex:
            return common::format("%X", parameter.storedValue());
        case ParamType::Decimal:
            return common::format("%u", parameter.storedValue());
        case ParamType::String:
            return common::fromWindows1252(parameter.text);
        case ParamType::List:
            return std::string(choiceText(parameter));
        case ParamType::HexBytes:
            return hexBytesText(parameter.bytes);
    }
    return {};
}

std::string listLine(const Parameter& parameter) {
    // The value is right-aligned in 20 columns, and a longer one pushes the prompt to the right.
    // The prompt is printed by its length because it is a string_view.
    return common::format("%20s ; %.*s", valueText(parameter).c_str(),
                          static_cast<int>(parameter.row->prompt.size()),
                          parameter.row->prompt.data());
}

}  // namespace tobrine::config_tool
