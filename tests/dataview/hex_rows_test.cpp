/*
 * Covers the text side of the hex view. HexRows cuts bytes into 16-byte rows from a base address
 * and formats each row's address, hex and character columns. parseAddress and parsePattern read
 * typed addresses and search patterns. findPattern steps from hit to hit, and hexDump formats
 * bytes for copying.
 */
#include "dataview/hex_rows.h"

#include <gtest/gtest.h>

namespace tobrine::dataview {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HexRows, RowsAreFormattedFromTheirBytes) {
    Bytes bytes{'H', 'i', 0x00, 0x7F, 0x80, 0xFF, ' ', '~'};
    // Twenty bytes make one full row and a second row of four bytes.
    bytes.resize(20, 0x41);
    const HexRows rows(bytes, 0x10000);
    EXPECT_EQ(rows.rowCount(), 2U);
    EXPECT_EQ(rows.addressText(0), "00010000");
    EXPECT_EQ(rows.addressText(1), "00010010");
    // Each byte is two uppercase hex digits with single spaces between them, plus a second space
    // after the eighth byte.
    EXPECT_EQ(rows.hexText(0), "48 69 00 7F 80 FF 20 7E  41 41 41 41 41 41 41 41");
    // 0x00, 0x7F, 0x80 and 0xFF print as '.', while space and '~' print as themselves.
    EXPECT_EQ(rows.charText(0), "Hi.... ~AAAAAAAA");
    // The short last row holds only what is there.
    EXPECT_EQ(rows.rowLength(1), 4U);
    EXPECT_EQ(rows.hexText(1), "41 41 41 41");
    EXPECT_EQ(rows.byteText(1, 3), "41");
    // byteText is empty past a short row's end and for a row beyond the last.
    EXPECT_EQ(rows.byteText(1, 4), "");
    EXPECT_EQ(rows.byteText(7, 0), "");

    // offsetOf subtracts the base address and answers none outside base to base + 20, end
    // exclusive.
    EXPECT_EQ(rows.offsetOf(0x10000), 0U);
    EXPECT_EQ(rows.offsetOf(0x10013), 19U);
    EXPECT_EQ(rows.offsetOf(0x10014), std::nullopt);
    EXPECT_EQ(rows.offsetOf(0xFFFF), std::nullopt);
    EXPECT_EQ(HexRows({}, 0).rowCount(), 0U);
}

TEST(HexRows, AddressesAreTypedInHex) {
    // Accepts hex digits in either case, with an optional 0x prefix, an h suffix and surrounding
    // spaces. Empty, prefix-only, non-hex, signed or over-32-bit text gives none.
    const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
        {"1A0", 0x1A0},    {"0x1a0", 0x1A0}, {" 1A0h ", 0x1A0}, {"FFFFFFFF", 0xFFFFFFFF},
        {"100000000", {}}, {"", {}},         {"0x", {}},        {"12G", {}},
        {"-1", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseAddress(text), expected) << text;
}

TEST(HexRows, PatternsAreHexBytesOrText) {
    using P = std::optional<Bytes>;
    // Hex patterns take digit pairs separated by spaces or commas, or run together.
    EXPECT_EQ(parsePattern("DE AD be,ef", PatternKind::Hex), P(Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(parsePattern("deadbeef", PatternKind::Hex), P(Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(parsePattern("ABC", PatternKind::Hex), std::nullopt);   // odd digit count
    EXPECT_EQ(parsePattern("A BC", PatternKind::Hex), std::nullopt);  // a lone digit
    EXPECT_EQ(parsePattern("0xAB", PatternKind::Hex), std::nullopt);  // not a byte list
    EXPECT_EQ(parsePattern("", PatternKind::Text), std::nullopt);
    // Text patterns take characters as bytes, spaces included, and empty text is refused.
    EXPECT_EQ(parsePattern("DE AD", PatternKind::Text), P(Bytes{'D', 'E', ' ', 'A', 'D'}));
}

TEST(HexRows, SearchStepsOnFromTheLastHit) {
    const Bytes bytes{1, 2, 3, 1, 2, 3, 1, 2};
    const Bytes pattern{1, 2};
    struct Case {
        std::optional<std::uint64_t> from;
        Direction direction;
        std::optional<std::uint64_t> hit;
    };
    // With no from, the search starts at the first match going forward or the last going backward.
    // Otherwise it begins strictly past from and never wraps. A from beyond the end searches
    // backward from the end.
    const Case cases[] = {
        {{}, Direction::Forward, 0}, {0, Direction::Forward, 3},   {3, Direction::Forward, 6},
        {6, Direction::Forward, {}}, {{}, Direction::Backward, 6}, {6, Direction::Backward, 3},
        {3, Direction::Backward, 0}, {0, Direction::Backward, {}}, {100, Direction::Backward, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findPattern(bytes, pattern, c.from, c.direction), c.hit)
            << (c.from ? int(*c.from) : -1)
            << (c.direction == Direction::Forward ? " fwd" : " back");
    EXPECT_EQ(findPattern(bytes, Bytes{2, 9}, {}, Direction::Forward), std::nullopt);
    // A pattern longer than the bytes never matches.
    EXPECT_EQ(findPattern(Bytes{1}, pattern, {}, Direction::Forward), std::nullopt);
}

TEST(HexRows, CopyAsHexBreaksLinesEvery16Bytes) {
    Bytes bytes(18, 0xAB);
    bytes[0] = 0x01;
    // Unlike hexText, there is no wider gap after the eighth byte, and no newline after the last
    // line.
    EXPECT_EQ(hexDump(bytes), "01 AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB\nAB AB");
    EXPECT_EQ(hexDump({}), "");
}

}  // namespace
}  // namespace tobrine::dataview
