/*
 * Feeds S-record text built by record() through the reader and checks the image it returns. The
 * first test checks the image byte for byte, and the other tests check it as blocks via blocksOf.
 * The first test's expected image shows the layout: each block is a 0x41 byte, a three-byte
 * big-endian length, a four-byte big-endian address and then the data; the image closes with a
 * 0x41 byte and seven zeros. Refused input must leave an empty image and exactly one message in
 * the RecordingSink.
 */
#include "convert/srecord_reader.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/text.h"
#include "convert_test_support.h"
#include "recording_sink.h"

namespace tobrine::convert {
namespace {

using testing::Block;
using testing::blocksOf;

// Runs readSRecordBlocks over the text through runReader, with the reader's messages going to
// sink.
std::vector<std::uint8_t> readSrec(std::string_view text, tobrine::testing::RecordingSink& sink) {
    return testing::runReader(readSRecordBlocks, text, sink);
}

// One data record with a correct checksum (the reader ignores it, but the fixtures stay real).
std::string record(char type, std::uint32_t address, const std::vector<std::uint8_t>& data) {
    // Type '1', '2' and '3' give 2, 3 and 4 address bytes.
    const int addressBytes = type - '1' + 2;
    std::vector<std::uint8_t> fields;
    // The count byte covers address, data and checksum, so S1 with two data bytes gives 2 + 2 + 1
    // = 5.
    fields.push_back(static_cast<std::uint8_t>(addressBytes + data.size() + 1));
    // Writes the address most significant byte first, keeping only its low addressBytes bytes.
    for (int i = addressBytes - 1; i >= 0; --i)
        fields.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
    fields.insert(fields.end(), data.begin(), data.end());
    unsigned sum = 0;
    std::string line = std::string("S") + type;
    for (auto b : fields) {
        common::appendHexByte(line, b);
        sum += b;
    }
    // The checksum is the one's complement of the low byte of the sum of count, address and data.
    // For example, 05 10 00 01 02 sums to 0x18, which gives 0xE7.
    common::appendHexByte(line, static_cast<std::uint8_t>(~sum));
    return line + "\n";
}

TEST(SRecordReader, ContiguousRecordsMergeIntoOneBlockByteForByte) {
    tobrine::testing::RecordingSink sink;
    const auto image = readSrec("S00600004844521B\n" + record('1', 0x1000, {1, 2}) +
                                    record('1', 0x1002, {3}) + "S5030002FA\nS9031000EC\n",
                                sink);
    // The block header is 0x41, then length 0,0,3, then address 0x00001000, then the three merged
    // bytes, then the closing 0x41 with zero length and address. The S0, S5 and S9 records add
    // nothing.
    const std::vector<std::uint8_t> expected = {0x41, 0,    0, 3, 0, 0, 0x10, 0x00, 1, 2,
                                                3,    0x41, 0, 0, 0, 0, 0,    0,    0};
    EXPECT_EQ(image, expected);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(SRecordReader, AGapOrAddressZeroOpensANewBlock) {
    tobrine::testing::RecordingSink sink;
    // S1, S2 and S3 carry 2, 3 and 4 address bytes. The S3 record ends at 0 (the address wraps),
    // and the record at address 0 still opens a block of its own.
    const auto image = readSrec(record('2', 0x123456, {0xA1}) + record('1', 0x2000, {0xB1, 0xB2}) +
                                    record('3', 0xFFFFFFFE, {0xC1, 0xC2}) + record('1', 0, {0xD1}) +
                                    record('1', 1, {0xD2}),
                                sink);
    // 0x2000 does not follow 0x123456, so it starts afresh. 0xFFFFFFFE + 2 wraps to 0, yet address
    // 0 still starts its own block. Address 1 follows 0 and merges with it.
    EXPECT_EQ(blocksOf(image), (std::vector<Block>{{0x123456, {0xA1}},
                                                   {0x2000, {0xB1, 0xB2}},
                                                   {0xFFFFFFFE, {0xC1, 0xC2}},
                                                   {0, {0xD1, 0xD2}}}));
}

TEST(SRecordReader, RecordsWithoutDataOpenNoBlock) {
    tobrine::testing::RecordingSink sink;
    // Count 3 leaves no data after a 2-byte address, count 4 none after a 3-byte one.
    const auto image = readSrec(
        record('1', 0x10, {7}) + "S1030100FB\nS204010000FA\n" + record('1', 0x11, {8}), sink);
    // The empty S1 and S2 records between 0x10 and 0x11 do not break the run, so both bytes share
    // one block.
    EXPECT_EQ(blocksOf(image), (std::vector<Block>{{0x10, {7, 8}}}));
    // With no data records at all the image is fully empty, with no closing marker and no message.
    EXPECT_TRUE(readSrec("S0030000FC\nS9030000FC\n", sink).empty());
    EXPECT_TRUE(sink.messages.empty());
}

TEST(SRecordReader, ARecordCutShortOrFollowedByTextIsRefused) {
    for (std::string_view text :
         {"S1130000AABB\nS9030000FC\n", "S2", "S10", "S1050000AABB\nS9030000FC\n",
          "S1050000AABB9500\nS9030000FC\n", "S1050000AABB95S1050002CCDD5B\n"}) {
        tobrine::testing::RecordingSink sink;
        // The cases are a count of 0x13 beyond the bytes present, a bare type, a lone count digit,
        // count 5 with the checksum missing, text after the checksum, and a second record on the
        // same line.
        EXPECT_TRUE(readSrec(text, sink).empty()) << text;
        EXPECT_EQ(sink.texts(), std::vector<std::string>{"Failed to convert HEX file!"}) << text;
    }
}

TEST(SRecordReader, ABlockIsClosedBeforeItOutgrowsItsLengthField) {
    // Just over 16 MiB, contiguous: the first block stops at the last whole record that fits.
    constexpr std::uint32_t kRecordData = 250;
    // (16777216 / 250 + 1) * 250 = 67109 * 250 = 16777250 bytes, which is 34 bytes past 16 MiB.
    constexpr std::uint32_t kTotal = (0x1000000 / kRecordData + 1) * kRecordData;
    std::string text;
    text.reserve(kTotal / kRecordData * 512);
    std::vector<std::uint8_t> data(kRecordData);
    for (std::uint32_t address = 0; address < kTotal; address += kRecordData) {
        for (std::uint32_t i = 0; i < kRecordData; ++i)
            data[i] = static_cast<std::uint8_t>(address + i);
        text += record('3', 0x10000000 + address, data);
    }
    tobrine::testing::RecordingSink sink;
    const auto blocks = blocksOf(readSrec(text, sink));
    ASSERT_EQ(blocks.size(), 2u);
    // The split falls on a record boundary, at the largest multiple of 250 not above
    // kMaxBlockLength.
    EXPECT_EQ(blocks[0].data.size(), kMaxBlockLength / kRecordData * kRecordData);
    EXPECT_EQ(blocks[1].address, 0x10000000u + blocks[0].data.size());
    EXPECT_EQ(blocks[0].data.size() + blocks[1].data.size(), kTotal);
    EXPECT_LE(blocks[0].data.size(), kMaxBlockLength);
    // The last byte must be (kTotal - 1) & 0xFF, so the tail reached the second block intact.
    EXPECT_EQ(blocks[1].data.back(), static_cast<std::uint8_t>(kTotal - 1));
}

}  // namespace
}  // namespace tobrine::convert
