/*
 * Ranks a list of names by how close each is to text a user typed, case ignored, and turns the
 * nearest into a "did you mean" phrase. closestChoices does the ranking and suggestionText formats
 * its result, followed by either the full list or a pointer elsewhere.
 */
#include "cli/suggestions.h"

#include <algorithm>

#include "common/text.h"

namespace tobrine::cli {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = common::asciiLower(c);
    return out;
}

// Levenshtein distance kept in one row: row[j] holds the distance from the first i characters of a
// to the first j of b, and diagonal carries the previous row's row[j-1] before it is overwritten.
// For example, "kitten" to "sitting" gives 3.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> closestChoices(std::string_view wanted,
                                        std::span<const std::string> choices, std::size_t most) {
    const std::string typed = lower(wanted);
    if (typed.empty()) return {};
    // Up to a third of the typed text may be wrong, and at least one character.
    const std::size_t allowed = std::max<std::size_t>(1, typed.size() / 3);
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const std::string& choice : choices) {
        const std::string name = lower(choice);
        std::size_t distance = editDistance(typed, name);
        // A typed text of three or more characters found inside a choice ranks as distance 1,
        // which is always within allowed; shorter texts are judged by edit distance alone.
        if (typed.size() >= 3 && name.find(typed) != std::string::npos)
            distance = std::min<std::size_t>(distance, 1);
        if (distance <= allowed) ranked.emplace_back(distance, choice);
    }
    // stable_sort keeps choices of equal distance in the order they were given.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (const auto& [distance, choice] : ranked) {
        if (out.size() == most) break;
        // A name listed twice in choices is offered once. The limit check comes first, so most
        // counts distinct names.
        if (std::find(out.begin(), out.end(), choice) == out.end()) out.push_back(choice);
    }
    return out;
}

std::string suggestionText(std::string_view wanted, std::span<const std::string> choices,
                           std::string_view seeAlso, std::size_t maxListed) {
    std::string text;
    const auto close = closestChoices(wanted, choices);
    for (std::size_t i = 0; i < close.size(); ++i) {
        // Joins the names as 'a', 'b' or 'c': one name gives " (did you mean 'a'?)", and two give
        // "'a' or 'b'".
        text += i == 0 ? " (did you mean '" : (i + 1 == close.size() ? "' or '" : "', '");
        text += close[i];
        if (i + 1 == close.size()) text += "'?)";
    }
    if (choices.size() <= maxListed) {
        text += "; choices: ";
        for (std::size_t i = 0; i < choices.size(); ++i) {
            if (i) text += ", ";
            text += choices[i];
        }
    } else if (!seeAlso.empty()) {
        text += "; ";
        text += seeAlso;
    }
    return text;
}

}  // namespace tobrine::cli
