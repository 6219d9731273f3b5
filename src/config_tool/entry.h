#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/message_sink.h"
#include "config_tool/parameters.h"

// One value as the parameter dialog shows it and takes it back, and as the list and the
// export print it.
namespace tobrine::config_tool {

// What the user left in the dialog: the edit box's text, or the chosen index of a list.
struct ParameterEntry {
    std::string text;
    int choice = 0;
};

// The dialog's starting entry: the value when set (hex padded by size), else empty (a list
// starts on its first choice).
ParameterEntry initialEntry(const Parameter& parameter);

// Takes an entry into the parameter, or shows why not and leaves the parameter unchanged.
bool acceptEntry(Parameter& parameter, ConfigInterface interface, const ParameterEntry& entry,
                 common::MessageSink& sink);

// The leading decimal number of a text: optional blanks and sign, then digits up to the first
// other character; no digits give 0. Large numbers stop at the 32-bit limit, and a negative
// number is its 32-bit two's complement.
std::uint32_t leadingDecimal(std::string_view text);

// A value as text without padding: "%X", the stored decimal, the text, the choice's name, or
// the mask's hex digits.
std::string valueText(const Parameter& parameter);

// The main dialog's list line: the value right-aligned in 20 columns, " ; ", the prompt.
std::string listLine(const Parameter& parameter);

}  // namespace tobrine::config_tool
