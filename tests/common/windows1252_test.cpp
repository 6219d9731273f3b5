/*
 * Checks conversion between UTF-8 and Windows-1252 text in both directions. Each table case either
 * stores and decodes back to the same UTF-8, or is refused with the first character that cannot be
 * stored. Every non-zero byte must survive a decode and re-encode, and the cutting helpers must
 * count characters rather than UTF-8 bytes.
 */
#include "common/windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace tobrine::common {
namespace {

TEST(Windows1252, TextsRoundTripOrNameTheFirstCharacterThatCannotBeStored) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string stored;   // when the text can be stored
        std::string refused;  // else the character refused
    } cases[] = {
        {"ASCII", "boot 1.2", "boot 1.2", ""},
        {"umlauts and sharp s", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF", ""},
        {"euro sign", "\xE2\x82\xAC", "\x80", ""},
        {"quotes, dashes and the trademark sign of 0x80-0x9F",
         "\xE2\x80\x9E\xE2\x80\x9C\xE2\x80\x93\xE2\x80\x94\xE2\x84\xA2", "\x84\x93\x96\x97\x99",
         ""},
        {"the unassigned 0x81 as its C1 control", "\xC2\x81", "\x81", ""},
        {"Greek omega", "a\xCE\xA9z", "", "\xCE\xA9"},
        {"an emoji (four bytes)", "\xF0\x9F\x98\x80", "", "\xF0\x9F\x98\x80"},
        {"a byte that is not UTF-8", "caf\xE9", "", "\\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StoredText stored = toWindows1252(c.utf8);
        EXPECT_EQ(stored.refused, c.refused);
        // A refused text has no expected bytes, so only the named character is checked.
        if (!c.refused.empty()) continue;
        EXPECT_TRUE(stored.stored());
        EXPECT_EQ(stored.bytes, c.stored);
        EXPECT_EQ(fromWindows1252(stored.bytes), c.utf8);
    }
}

TEST(Windows1252, EveryStoredByteDecodesAndEncodesBackToItself) {
    std::string all;
    // Byte 0 is left out. The other 255 values include 0x81 and the rest of 0x80-0x9F, so each of
    // them must decode to some character and encode back.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    const StoredText back = toWindows1252(fromWindows1252(all));
    ASSERT_TRUE(back.stored()) << back.refused;
    EXPECT_EQ(back.bytes, all);
}

TEST(Windows1252, NamesAndLimitsCountCharactersNotUtf8Bytes) {
    std::string fortyFiveA;
    for (int i = 0; i < 45; ++i) fortyFiveA += "\xC3\xA4";
    // Forty-six two-byte characters cut to 45 keep the first 90 bytes, not the first 45.
    EXPECT_EQ(firstCharacters(fortyFiveA + "\xC3\xA4", 45), fortyFiveA);
    EXPECT_EQ(firstCharacters("\xE2\x82\xAC"
                              "ab",
                              2),
              "\xE2\x82\xAC"
              "a");

    // A 33-character name keeps 29 characters, each one byte.
    const StoredText name = storedName(
        "pr\xC3\xBC"
        "fung_\xC3\xA4\xC3\xB6\xC3\xBC_\xC3\xB6\xC3\xA4\xC3\xBC_"
        "\xC3\x9F\xC3\x9F\xC3\x9F_long_name.svf");
    // The four characters dropped are the ".svf" ending.
    ASSERT_TRUE(name.stored());
    EXPECT_EQ(name.bytes,
              "pr\xFC"
              "fung_\xE4\xF6\xFC_\xF6\xE4\xFC_\xDF\xDF\xDF_long_name");
}

}  // namespace
}  // namespace tobrine::common
