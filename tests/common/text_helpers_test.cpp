/*
 * Checks the text helpers. The hex digit functions and the kHexValues table are compared, for
 * every byte value, with each character's position in kUpperHexDigits or kLowerHexDigits. trim
 * takes only the named blanks, space and tab by default. equalsIgnoringCase folds ASCII letters
 * only. parseNumber accepts each syntax's own spellings whole and up to an inclusive maximum.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "common/text.h"

namespace tobrine::common {
namespace {

TEST(HexDigits, ValuesOfBothCasesAndNothingElse) {
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const std::string_view upper(kUpperHexDigits), lower(kLowerHexDigits);
        // A digit's value is its position in either list, and '0' to '9' sit at the same place in
        // both.
        const std::size_t at =
            upper.find(ch) != std::string_view::npos ? upper.find(ch) : lower.find(ch);
        const int expected = ch != '\0' && at != std::string_view::npos ? int(at) : -1;
        EXPECT_EQ(hexDigitValue(ch), expected) << c;
        EXPECT_EQ(isHexDigit(ch), expected >= 0) << c;
        // The table holds 0 where a byte is no hex digit.
        EXPECT_EQ(kHexValues[c], expected < 0 ? 0 : expected) << c;
    }
    std::string text;
    appendHexByte(text, 0x0A);
    // Both append uppercase digits: "0A" and then "BEEF".
    appendHex16(text, 0xBEEF);
    EXPECT_EQ(text, "0ABEEF");
}

TEST(Trim, TakesOnlyTheGivenBlanksFromTheGivenEnds) {
    EXPECT_EQ(trim(" \t a b \t "), "a b");
    EXPECT_EQ(trim(" \t "), "");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim("\r x\r"), "\r x\r");  // only space and tab unless told
    EXPECT_EQ(trim("\r x\r", " \r"), "x");
    EXPECT_EQ(trimStart("  x  "), "x  ");
    EXPECT_EQ(trimEnd("  x  "), "  x");
}

TEST(EqualsIgnoringCase, AsciiLettersOnly) {
    EXPECT_TRUE(equalsIgnoringCase("IrExit1", "IREXIT1"));
    EXPECT_TRUE(equalsIgnoringCase("", ""));
    EXPECT_FALSE(equalsIgnoringCase("abc", "abcd"));
    // Flipping 0x20 would turn one into the other, but only letters are folded.
    EXPECT_FALSE(equalsIgnoringCase("[", "{"));  // 0x5B and 0x7B are no letters
    // Bytes above 0x7F are never folded.
    EXPECT_FALSE(equalsIgnoringCase("\xC4", "\xE4"));
}

TEST(ParseNumber, EachSyntaxTakesItsOwnSpellingsWhole) {
    using enum NumberSyntax;
    struct Case {
        std::string_view text;
        NumberSyntax syntax;
        std::uint64_t max;
        std::optional<std::uint64_t> expected;
    };
    // Decimal refuses any prefix and Hex refuses 0x. DecimalOrHex reads a leading zero as decimal
    // (010 gives 10), while CLiteral reads it as octal (010 gives 8, and 08 fails). Signs, blanks,
    // trailing letters, values above max and values beyond 64 bits are all refused.
    const Case cases[] = {
        {"255", Decimal, 255, 255},
        {"256", Decimal, 255, std::nullopt},
        {"0x10", Decimal, 255, std::nullopt},
        {"4294967295", Decimal, 0xFFFFFFFF, 0xFFFFFFFF},
        {"99999999999999999999999", Decimal, ~0ull, std::nullopt},
        {"fF", Hex, 255, 255},
        {"0x1", Hex, 255, std::nullopt},
        {"0x1F", DecimalOrHex, 255, 31},
        {"0X1f", DecimalOrHex, 255, 31},
        {"010", DecimalOrHex, 255, 10},
        {"0x", DecimalOrHex, 255, std::nullopt},
        {"0x100", DecimalOrHex, 255, std::nullopt},
        {"010", CLiteral, 255, 8},
        {"08", CLiteral, 255, std::nullopt},
        {"0", CLiteral, 255, 0},
        {"0x36", CLiteral, 255, 0x36},
        {"", Decimal, 255, std::nullopt},
        {" 1", Decimal, 255, std::nullopt},
        {"1 ", Decimal, 255, std::nullopt},
        {"+1", CLiteral, 255, std::nullopt},
        {"-1", CLiteral, ~0ull, std::nullopt},
        {"0x-1", DecimalOrHex, ~0ull, std::nullopt},
        {"12a", Decimal, 255, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNumber(c.text, c.max, c.syntax), c.expected)
            << '"' << c.text << "\" syntax " << static_cast<int>(c.syntax);
}

}  // namespace
}  // namespace tobrine::common
