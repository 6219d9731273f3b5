#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// "Did you mean" for names typed by a user: the choices closest to what was typed.
namespace tobrine::cli {

// The choices within a small edit distance of wanted (ignoring case), closest first; a choice
// that starts with or contains what was typed counts as close too.
std::vector<std::string> closestChoices(std::string_view wanted,
                                        std::span<const std::string> choices, std::size_t most = 3);

// " (did you mean 'X'?); choices: a, b, c" (the suggestion only when there is one; the choices
// only when there are at most maxListed, else seeAlso when given).
std::string suggestionText(std::string_view wanted, std::span<const std::string> choices,
                           std::string_view seeAlso = {}, std::size_t maxListed = 30);

}  // namespace tobrine::cli
