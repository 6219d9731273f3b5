/*
 * Tests readIntelHexBlocks, which turns Intel HEX text into the internal block image. runReader
 * feeds the reader text and collects the image, and blocksOf decodes an image back into address
 * and data pairs for comparison. Any malformed text gives an empty image and the single message
 * "Failed to convert HEX file!".
 */
#include "convert/intel_hex_reader.h"

#include <gtest/gtest.h>

#include "convert_test_support.h"
#include "recording_sink.h"

namespace tobrine::convert {
namespace {

using testing::Block;
using testing::blocksOf;

std::vector<std::uint8_t> readHex(std::string_view text, tobrine::testing::RecordingSink& sink) {
    return testing::runReader(readIntelHexBlocks, text, sink);
}

// Each block is the marker 0x41, a three-byte big-endian length, a four-byte big-endian address
// and the data. The image closes with a block whose length and address are zero.
TEST(IntelHexReader, EachDataRecordIsItsOwnBlockByteForByte) {
    tobrine::testing::RecordingSink sink;
    const auto image = readHex(
        ":0200100011223B\n"
        ":01001200447A\n"
        ":00000001FF\n",
        sink);
    const std::vector<std::uint8_t> expected = {
        0x41, 0, 0, 2, 0, 0, 0, 0x10, 0x11, 0x22,  // first record
        0x41, 0, 0, 1, 0, 0, 0, 0x12, 0x44,        // adjacent, still a block of its own
        0x41, 0, 0, 0, 0, 0, 0, 0};                // end block
    EXPECT_EQ(image, expected);
    EXPECT_TRUE(sink.messages.empty());
}

// Records of types 04, 02 and 03 are skipped without shifting later addresses, so data at 0xFFF0
// stays at 0xFFF0.
TEST(IntelHexReader, ExtendedAddressRecordsChangeNothing) {
    tobrine::testing::RecordingSink sink;
    const auto image = readHex(
        ":020000040001F9\n"
        ":020000021000EC\n"
        ":04000003000012345F\n"
        ":02FFF000AABB9A\n"
        ":00000001FF\n",
        sink);
    EXPECT_EQ(blocksOf(image), (std::vector<Block>{{0xFFF0, {0xAA, 0xBB}}}));
}

// The first text has no end-of-file record, and its last line has no line end.
TEST(IntelHexReader, EndsAtTheEndOfFileRecordOrTheEndOfTheText) {
    tobrine::testing::RecordingSink sink;
    // Without an end-of-file record, whatever the record types; with one, nothing after it is
    // read (the garbage would otherwise fail the file).
    EXPECT_EQ(blocksOf(readHex(":0100000001FE\r\n:020000040000FA\r\n:0400000300001234B3", sink)),
              (std::vector<Block>{{0, {0x01}}}));
    EXPECT_EQ(blocksOf(readHex(":0100000001FE\n:00000001FF\nnot hex at all\n", sink)),
              (std::vector<Block>{{0, {0x01}}}));
    EXPECT_TRUE(sink.messages.empty());
}

TEST(IntelHexReader, LineEndsAndDigitCaseDoNotMatter) {
    tobrine::testing::RecordingSink sink;
    // The same sink serves both readings, and the two images must match byte for byte.
    EXPECT_EQ(readHex(":02001000aBcD56\r\n:00000001ff\r\n", sink),
              readHex(":02001000ABCD56\n:00000001FF\n", sink));
}

// In this record the type field 0G reads as 00 (data) and the data 1Z reads as 0x10.
TEST(IntelHexReader, NonHexCharactersInAFieldCountAsZero) {
    tobrine::testing::RecordingSink sink;
    EXPECT_EQ(blocksOf(readHex(":0200000G1Z2200\n", sink)),
              (std::vector<Block>{{0, {0x10, 0x22}}}));
}

// A count of 0xFF with 510 data digits is the most one record can carry, and all 255 bytes must
// land in a single block.
TEST(IntelHexReader, TheLongestRecordIsReadWhole) {
    tobrine::testing::RecordingSink sink;
    std::string full = ":FF000000" + std::string(255 * 2, 'E') + "00\n";
    const auto blocks = blocksOf(readHex(full, sink));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].data, std::vector<std::uint8_t>(255, 0xEE));
}

// A file is refused as a whole: nothing comes back, not even records read before the fault, as the
// empty-line case shows.
TEST(IntelHexReader, MalformedTextIsRefusedWithTheMessage) {
    struct Case {
        const char* name;
        std::string_view text;
    };
    const std::string garbage = {'\x00', '\xFF', ':', '\x13', '\n', '\x7F'};
    const Case cases[] = {
        {"not a colon", "%1A6E2100000EE1202A\n"},
        {"empty line between records", ":0100000001FE\n\n:00000001FF\n"},
        {"count larger than the line", ":10000000AABB\n:00000001FF\n"},
        {"header cut short", ":0100\n"},
        {"binary garbage", garbage},
        // Text behind a complete record would hide whatever records it holds.
        {"text after the checksum", ":02000000ABCD0077\n:00000001FF\n"},
        {"a record after the checksum", ":02000000ABCD86:02000200EF0100\n"},
        {"no checksum", ":02000000ABCD\n:00000001FF\n"},
    };
    for (const auto& c : cases) {
        tobrine::testing::RecordingSink sink;
        EXPECT_TRUE(readHex(c.text, sink).empty()) << c.name;
        EXPECT_EQ(sink.texts(), std::vector<std::string>{"Failed to convert HEX file!"}) << c.name;
    }
}

// An end-of-file record alone gives an empty image, not one that holds only the end block.
TEST(IntelHexReader, TextWithoutDataGivesNothing) {
    tobrine::testing::RecordingSink sink;
    EXPECT_TRUE(readHex(":00000001FF\n", sink).empty());
    // An empty data record would read as the end of the image, so it makes no block.
    EXPECT_EQ(blocksOf(readHex(":00001000F0\n:01000000AA55\n", sink)),
              (std::vector<Block>{{0, {0xAA}}}));
    EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace tobrine::convert
