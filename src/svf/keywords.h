#pragma once

#include <string_view>

namespace tobrine::svf {

// The token of a keyword (whole word, any case), or 0 when the word is an identifier.
int keywordToken(std::string_view word);

}  // namespace tobrine::svf
