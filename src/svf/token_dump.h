#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "svf/diagnostics.h"

// The scanner's tokens for a text, with their display names: for tests and for looking at a
// file that will not translate.
namespace tobrine::svf {

struct ScannedToken {
    int token = 0;
    std::string name;    // the display name used in syntax errors
    double number = 0;   // NUMBER
    std::string digits;  // HEXA_NUM: its hexadecimal digits, in order

    bool operator==(const ScannedToken&) const = default;
};

// Scans to the end of the text (the end token included).
std::vector<ScannedToken> scanTokens(std::string_view text, Diagnostics& diagnostics);

// "TOKEN_SDR", "NUMBER", "';'", "TOKEN_SVF_EOF", ...
std::string tokenDisplayName(int token);

}  // namespace tobrine::svf
