/*
 * Maps SVF keywords to grammar token numbers by a case-insensitive linear search over a fixed
 * spelling table; 0 tells the caller the word is an identifier.
 */
#include "svf/keywords.h"

#include <iterator>

#include "common/text.h"
#include "svf/svf_parser.h"

namespace tobrine::svf {
namespace {

struct Keyword {
    std::string_view name;
    int token;
};

// Display names and numbers come from the grammar; this is only the spelling.
constexpr Keyword kKeywords[] = {
    {"EMPTY", TOKEN_EMPTY},
    {"ENDDR", TOKEN_ENDDR},
    {"ENDIR", TOKEN_ENDIR},
    {"FREQUENCY", TOKEN_FREQUENCY},
    {"HZ", TOKEN_HZ},
    {"STATE", TOKEN_STATE},
    {"RESET", TOKEN_RESET},
    {"IDLE", TOKEN_IDLE},
    {"TDI", TOKEN_TDI},
    {"TDO", TOKEN_TDO},
    {"MASK", TOKEN_MASK},
    {"SMASK", TOKEN_SMASK},
    {"TRST", TOKEN_TRST},
    {"ON", TOKEN_ON},
    {"OFF", TOKEN_OFF},
    {"Z", TOKEN_Z},
    {"ABSENT", TOKEN_ABSENT},
    {"HDR", TOKEN_HDR},
    {"HIR", TOKEN_HIR},
    {"SDR", TOKEN_SDR},
    {"SIR", TOKEN_SIR},
    {"TDR", TOKEN_TDR},
    {"TIR", TOKEN_TIR},
    {"PIO", TOKEN_PIO},
    {"PIOMAP", TOKEN_PIOMAP},
    {"IN", TOKEN_IN},
    {"OUT", TOKEN_OUT},
    {"INOUT", TOKEN_INOUT},
    {"H", TOKEN_H},
    {"L", TOKEN_L},
    {"U", TOKEN_U},
    {"D", TOKEN_D},
    {"X", TOKEN_X},
    {"RUNTEST", TOKEN_RUNTEST},
    {"MAXIMUM", TOKEN_MAXIMUM},
    {"SEC", TOKEN_SEC},
    {"TCK", TOKEN_TCK},
    {"SCK", TOKEN_SCK},
    {"ENDSTATE", TOKEN_ENDSTATE},
    {"IRPAUSE", TOKEN_IRPAUSE},
    {"IRSHIFT", TOKEN_IRSHIFT},
    {"IRUPDATE", TOKEN_IRUPDATE},
    {"IRSELECT", TOKEN_IRSELECT},
    {"IREXIT1", TOKEN_IREXIT1},
    {"IREXIT2", TOKEN_IREXIT2},
    {"IRCAPTURE", TOKEN_IRCAPTURE},
    {"DRPAUSE", TOKEN_DRPAUSE},
    {"DRSHIFT", TOKEN_DRSHIFT},
    {"DRUPDATE", TOKEN_DRUPDATE},
    {"DRSELECT", TOKEN_DRSELECT},
    {"DREXIT1", TOKEN_DREXIT1},
    {"DREXIT2", TOKEN_DREXIT2},
    {"DRCAPTURE", TOKEN_DRCAPTURE},
};
// Adding or removing a keyword must update this count, and a longer spelling must also raise
// kLongestKeyword.
static_assert(std::size(kKeywords) == 53);

// The longest spellings, such as FREQUENCY and IRCAPTURE, have nine letters, so a longer word can
// match none.
constexpr std::size_t kLongestKeyword = 9;

}  // namespace

int keywordToken(std::string_view word) {
    // Longer words skip all 53 comparisons and return 0 at once.
    if (word.size() > kLongestKeyword) return 0;
    // The first spelling that matches in any case wins; since every spelling in the table is
    // unique, the order does not change the result.
    for (const auto& k : kKeywords)
        if (common::equalsIgnoringCase(word, k.name)) return k.token;
    return 0;
}

}  // namespace tobrine::svf
