#pragma once

#include <string>
#include <string_view>

// Texts that come from files, devices and announcements are untrusted bytes; these make them
// safe to print or to put into JSON.
namespace tobrine::common {

// The text as valid UTF-8: well-formed sequences are kept, every other byte is read as Latin-1
// (a description written on a Latin-1 system stays readable).
std::string validUtf8(std::string_view text);

// The length of the well-formed UTF-8 sequence starting at text[i], or 0 when there is none
// (overlong forms, surrogates and code points above U+10FFFF are not well-formed).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

// The text with control characters written as escapes (\n, \r, \t, \\xNN), so a name cannot
// move the cursor, clear the terminal or fake a line of output.
std::string escapeControls(std::string_view text);

// The same for a message of several lines: line feeds and tabs stay, every other control
// character (a carriage return included) is escaped.
std::string escapeControlsKeepingLines(std::string_view text);

}  // namespace tobrine::common
