/*
 * Tests how a typed or chosen entry becomes a parameter value. Each case takes a fresh default row
 * found by its prompt and passes the text to acceptEntry. It then checks the messages, whether the
 * row became set, what the dialog shows when the row is edited again, and the right-aligned value
 * column of its list line.
 */
#include "config_tool/entry.h"

#include <gtest/gtest.h>

#include "config_tool/configuration.h"
#include "recording_sink.h"

namespace tobrine::config_tool {
namespace {

using I = ConfigInterface;

// A row of a table by its prompt.
Parameter row(I interface, std::string_view prompt) {
    // Returns a copy of the matching default row; an unknown prompt fails the test and gives an
    // empty Parameter.
    for (Parameter& p : defaultParameters(interface))
        if (p.row->prompt == prompt) return p;
    ADD_FAILURE() << "no row " << prompt;
    return {};
}

// The prompts cover hex and decimal rows of one, two and four bytes, a name and the sector mask.
constexpr std::string_view kHex1 = "I2C device address (hex)";
constexpr std::string_view kHex2 = "Page Program size (bytes)";  // SPI, hex, 2 bytes
constexpr std::string_view kHex4 = "Identification value (hex)";
constexpr std::string_view kDec1 = "Write cycle time (tWR) (ms)";
constexpr std::string_view kDec2 = "Flash page size (bytes)";
constexpr std::string_view kDec4 = "Clock frequency (kHz)";
constexpr std::string_view kName = "Device name";
constexpr std::string_view kMask = "Sector Erase bit mask";

constexpr const char* kTooBig = "Invalid value (too big)... Retry!";
constexpr const char* kBadI2c = "Invalid I2C value!\nPlease try again!";
constexpr const char* kBadSpi = "Invalid SPI value!\nPlease try again!";
constexpr const char* kEmpty =
    "I2C configuration value is empty!\nTry again or click Close button.";

// One typed text for one row, with the outcome the test expects.
struct EntryCase {
    const char* name;
    I interface;
    std::string_view prompt;
    std::string text;
    bool accepted;
    std::string shownInBox;  // the dialog's text when the row is edited again
    std::string listValue;   // the value column of the list line
    std::vector<std::string> messages;
};

// Each "Ä" is two UTF-8 bytes but one Windows-1252 byte.
std::string umlauts(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\xC3\x84";  // "Ä"
    return text;
}

TEST(Entry, TakesOrRefusesTheTypedText) {
    // Worked numbers: decimal "300" in one byte keeps 300 - 256 = 44, "65537" in two bytes keeps
    // 1, "-1" in one byte becomes 255, and a value past 32 bits stops at 4294967295. Hex is padded
    // to two digits a byte in the box but not in the list.
    const EntryCase cases[] = {
        {"hex too big for one byte", I::I2c, kHex1, "1FF", false, "", "", {kTooBig, kBadI2c}},
        {"hex FF fills one byte", I::I2c, kHex1, "FF", true, "FF", "FF", {}},
        {"hex lower case", I::I2c, kHex1, "a", true, "0A", "A", {}},
        {"hex with a prefix", I::I2c, kHex1, "0x1", false, "", "", {kBadI2c}},
        {"hex four digits in two bytes", I::Spi, kHex2, "12AB", true, "12AB", "12AB", {}},
        {"hex padded to the field", I::Spi, kHex4, "1F", true, "0000001F", "1F", {}},
        {"hex nine digits", I::Spi, kHex4, "100000000", false, "", "", {kTooBig, kBadSpi}},
        {"hex empty SPI", I::Spi, kHex2, "", false, "", "", {kBadSpi}},
        {"empty I2C entry", I::I2c, kDec4, "", false, "", "", {kEmpty}},
        {"empty I2C name", I::I2c, kName, "", false, "", "", {kEmpty}},
        {"decimal stops at a letter", I::I2c, kDec4, "12abc", true, "12", "12", {}},
        {"decimal without digits", I::I2c, kDec4, "abc", true, "0", "0", {}},
        {"decimal with blanks and sign", I::I2c, kDec4, " +400", true, "400", "400", {}},
        {"decimal narrowed to one byte", I::I2c, kDec1, "300", true, "44", "44", {}},
        {"decimal narrowed to two bytes", I::I2c, kDec2, "65537", true, "1", "1", {}},
        {"decimal large unsigned",
         I::I2c,
         kDec4,
         "3000000000",
         true,
         "3000000000",
         "3000000000",
         {}},
        {"decimal past 32 bits stops there",
         I::I2c,
         kDec4,
         "99999999999",
         true,
         "4294967295",
         "4294967295",
         {}},
        {"decimal negative", I::I2c, kDec1, "-1", true, "255", "255", {}},
        {"name cut to 19 characters",
         I::Spi,
         kName,
         "ABCDEFGHIJKLMNOPQRSTUV",
         true,
         "ABCDEFGHIJKLMNOPQRS",
         "ABCDEFGHIJKLMNOPQRS",
         {}},
        {"empty SPI name", I::Spi, kName, "", true, "", "", {}},
        {"name of 20 umlauts kept as 19 characters",
         I::Spi,
         kName,
         umlauts(20),
         true,
         umlauts(19),
         umlauts(19),
         {}},
        {"name Windows-1252 cannot hold",
         I::Spi,
         kName,
         "\xCE\xA9-meter",
         false,
         "",
         "",
         {"Device name: the character \"\xCE\xA9\" cannot be stored (project texts hold "
          "Windows-1252 characters only)"}},
        {"mask bytes",
         I::Spi,
         kMask,
         "01ff",
         true,
         "01FF" + std::string(60, '0'),
         "01FF" + std::string(60, '0'),
         {}},
        {"mask of 33 bytes",
         I::Spi,
         kMask,
         std::string(66, 'F'),
         false,
         "",
         "",
         {kTooBig, kBadSpi}},
        {"mask with half a byte", I::Spi, kMask, "123", false, "", "", {kBadSpi}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Parameter p = row(c.interface, c.prompt);
        const Parameter before = p;
        tobrine::testing::RecordingSink sink;
        EXPECT_EQ(acceptEntry(p, c.interface, {c.text, 0}, sink), c.accepted);
        EXPECT_EQ(sink.texts(), c.messages);
        // A refused entry leaves the row unset with its old value.
        if (!c.accepted) {
            EXPECT_FALSE(p.set);
            EXPECT_EQ(p.value, before.value);
            continue;
        }
        EXPECT_TRUE(p.set);
        // accepted records the value just taken.
        EXPECT_EQ(p.accepted, p.value);
        EXPECT_EQ(initialEntry(p).text, c.shownInBox);
        // A name is kept as Windows-1252: one byte a character.
        if (c.prompt == kName) {
            // Every accepted name here is cut to, or already holds, 19 characters, except the
            // empty one.
            EXPECT_EQ(p.text.size(), c.text.empty() ? 0u : 19u);
        }
        const std::string line = listLine(p);
        // The list value is right-aligned in 20 columns before " ; ": "FF" gets 18 spaces, and the
        // 64-digit mask gets none.
        EXPECT_EQ(
            line.substr(0, line.find(" ; ")),
            std::string(c.listValue.size() < 20 ? 20 - c.listValue.size() : 0, ' ') + c.listValue);
    }
}

TEST(Entry, ListChoiceAndUnsetStart) {
    Parameter clock = row(I::Spi, "SPI clock frequency");
    // An unset list row starts on choice 0 with an empty box.
    EXPECT_EQ(initialEntry(clock).choice, 0);
    EXPECT_EQ(initialEntry(clock).text, "");
    tobrine::testing::RecordingSink sink;
    ASSERT_TRUE(acceptEntry(clock, I::Spi, {"", 2}, sink));
    EXPECT_EQ(clock.value, 2u);
    EXPECT_EQ(initialEntry(clock).choice, 2);
    EXPECT_EQ(listLine(clock), "              6.7Mhz ; SPI clock frequency");
    // Choice 14 is refused and the value stays at 2.
    EXPECT_FALSE(acceptEntry(clock, I::Spi, {"", 14}, sink));
    EXPECT_EQ(clock.value, 2u);

    // A set row shows its value even when the entry left it at its default.
    Parameter control = row(I::I2c, "I2C control code (hex)");
    EXPECT_EQ(initialEntry(control).text, "");
    control.set = true;
    // Setting the flag alone makes the box show the hex value padded to one byte.
    EXPECT_EQ(initialEntry(control).text, "0A");
    EXPECT_EQ(listLine(control), "                   A ; I2C control code (hex)");
}

}  // namespace
}  // namespace tobrine::config_tool
