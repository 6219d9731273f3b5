/*
 * Checks validUtf8, which keeps well-formed UTF-8 and turns each byte of an ill-formed sequence
 * into that byte's Latin-1 character, encoded as UTF-8. Its output passes through unchanged a
 * second time. escapeControls writes control bytes as \n, \r, \t or \xHH. The line-keeping variant
 * leaves LF and tab as they are.
 */
#include "common/text_safety.h"

#include <gtest/gtest.h>

namespace tobrine::common {
namespace {

TEST(TextSafety, ValidUtf8KeepsGoodSequencesAndReadsOtherBytesAsLatin1) {
    struct Case {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"ASCII", "abc", "abc"},
        {"good two, three and four byte sequences", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"Latin-1 e acute", "caf\xE9", "caf\xC3\xA9"},
        {"lone continuation byte", "\x80", "\xC2\x80"},
        {"sequence cut short at the end", "a\xE2\x82", "a\xC3\xA2\xC2\x82"},
        {"overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        {"0xFF", "\xFF", "\xC3\xBF"},
        {"NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validUtf8(c.in), c.out) << c.name;
        // The first result is well-formed, so a second pass leaves it unchanged.
        EXPECT_EQ(validUtf8(validUtf8(c.in)), validUtf8(c.in)) << c.name;
    }
}

TEST(TextSafety, EscapeControlsLeavesPrintableTextAlone) {
    EXPECT_EQ(escapeControls("M25P16, caf\xC3\xA9 (pts/3)"), "M25P16, caf\xC3\xA9 (pts/3)");
    EXPECT_EQ(escapeControls("a\nb\rc\td\x1B[2Je\x7F"), "a\\nb\\rc\\td\\x1B[2Je\\x7F");
    // The length 3 is needed: from a plain literal the string would end at the NUL.
    EXPECT_EQ(escapeControls(std::string("x\0y", 3)), "x\\x00y");
    // A message of several lines keeps them; nothing else moves the cursor or rings.
    EXPECT_EQ(escapeControlsKeepingLines("a\nb\rc\td\x1B[2J\x07"), "a\nb\\rc\td\\x1B[2J\\x07");
}

}  // namespace
}  // namespace tobrine::common
