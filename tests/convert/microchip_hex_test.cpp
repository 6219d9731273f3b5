/*
 * Tests CHexMicrochipFormat, a fixed map of 1672 blocks: program rows sized from the row length in
 * instructions, then data EEPROM, then configuration words. parse fills the map from Microchip HEX
 * text, placing each record by word address (half the byte address) after any extended-address
 * record. A later record for the same word overwrites an earlier one. The map is turned back into
 * block bytes, boot-loader records or HEX lines, and failures come back as result codes rather
 * than messages.
 */
#include "convert/microchip_hex_format.h"

#include <gtest/gtest.h>

#include "convert/microchip_normaliser.h"
#include "convert_test_support.h"

namespace tobrine::convert {
namespace {

using testing::bytesOf;

// Parses text into a fresh map, and records a failure without stopping the test if parsing does
// not succeed.
CHexMicrochipFormat parsed(std::uint32_t rowInstructions, std::string_view text) {
    CHexMicrochipFormat map(rowInstructions);
    EXPECT_EQ(map.parse(bytesOf(text)), result::kSuccess);
    return map;
}

// For rows of R instructions, program block i of 1536 starts at word 2*R*i and holds 2*R words.
// Block 1536 begins the EEPROM, 0x20 words per block, and 1664 begins the configuration words, two
// words per block. With R = 32, word 98303 (1536*64-1) is in block 1535 and word 98304 is in none.
TEST(MicrochipMap, LayoutFollowsTheRowSize) {
    for (std::uint32_t row : {32u, 512u}) {
        const CHexMicrochipFormat map(row);
        const auto& blocks = map.blocks();
        ASSERT_EQ(blocks.size(), 1672u);
        EXPECT_EQ(blocks[1].start, 2 * row);
        EXPECT_EQ(blocks[1535].start, 1535 * 2 * row);
        EXPECT_EQ(blocks[1535].wordCapacity, 2 * row);
        EXPECT_EQ(blocks[1536].kind, MicrochipBlockKind::DataEeprom);
        EXPECT_EQ(blocks[1537].start, 0x7FF020u);
        EXPECT_EQ(blocks[1664].kind, MicrochipBlockKind::Configuration);
        EXPECT_EQ(blocks[1671].start, 0xF8000Eu);
        for (const auto& b : blocks) EXPECT_TRUE(b.empty);
        EXPECT_EQ(map.blockIndexFor(1536 * 2 * row - 1), 1535u);
        EXPECT_EQ(map.blockIndexFor(1536 * 2 * row), std::nullopt);
        EXPECT_EQ(map.blockIndexFor(0x7FF000 + 128 * 32), std::nullopt);
        EXPECT_EQ(map.blockIndexFor(0xF8000F), 1671u);
        EXPECT_EQ(map.blockIndexFor(0xF80010), std::nullopt);
    }
    // Device groups 0 to 2 give maps, group 0 with 32-instruction rows and group 2 with 512, and
    // other numbers give none. Board variant 0 maps to 32 and variant 7 to 512.
    EXPECT_EQ(CHexMicrochipFormat::forDeviceGroup(0)->rowInstructions(), 32u);
    EXPECT_EQ(CHexMicrochipFormat::forDeviceGroup(2)->rowInstructions(), 512u);
    EXPECT_FALSE(CHexMicrochipFormat::forDeviceGroup(3).has_value());
    EXPECT_FALSE(CHexMicrochipFormat::forDeviceGroup(-1).has_value());
    EXPECT_EQ(CHexMicrochipFormat::forBoardVariant(0).rowInstructions(), 32u);
    EXPECT_EQ(CHexMicrochipFormat::forBoardVariant(7).rowInstructions(), 512u);
}

TEST(MicrochipMap, ParsePlacesWordsByWordAddress) {
    // Byte address 0x80 is word 0x40: the second 32-instruction row, or inside the first
    // 512-instruction row. Digits are taken as they stand, high byte first.
    const std::string_view text =
        ":08008000aabbccdd11223344d4\n"
        ":02008000EEFF91\n";  // the later value for the same word wins
    // With 32-instruction rows, word 0x40 opens block 1, so block 0 stays empty and the second
    // record overwrites word 0 of block 1.
    const auto small = parsed(32, text);
    EXPECT_TRUE(small.blocks()[0].empty);
    EXPECT_EQ(small.blocks()[1].word(0), 0xEEFF);
    EXPECT_EQ(small.blocks()[1].word(3), 0x3344);
    // blockBytes gives the row's 64 words as 128 bytes, high byte first, and unwritten words read
    // as 0xFFFF.
    const auto bytes = small.blockBytes(1);
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(
        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 10),
        (std::vector<std::uint8_t>{0xEE, 0xFF, 0xCC, 0xDD, 0x11, 0x22, 0x33, 0x44, 0xFF, 0xFF}));

    // With 512-instruction rows the same word is offset 0x40 inside block 0, and its bytes number
    // 2048.
    const auto large = parsed(512, text);
    EXPECT_EQ(large.blocks()[0].word(0x40), 0xEEFF);
    EXPECT_EQ(large.blockBytes(0).size(), 2048u);
}

TEST(MicrochipMap, EepromAndConfigurationBlocksGiveTheirOwnBytes) {
    const auto map = parsed(32,
                            ":0200000400FFFB\n"
                            ":08E00000AABBCCDD1122334449\n"  // word 0x7FF000: two locations
                            ":0200000401F009\n"
                            ":04000000E7FF000016\n"  // configuration word 0, both words
                            ":02000600123480\n");    // configuration word 1, its second word only
    // Each EEPROM location spans two words and only the first word's bytes appear, so the record's
    // four words give AA BB 11 22. Sixteen locations fill the 32 bytes.
    auto eeprom = std::vector<std::uint8_t>(32, 0xFF);
    eeprom[0] = 0xAA, eeprom[1] = 0xBB, eeprom[2] = 0x11, eeprom[3] = 0x22;
    EXPECT_EQ(map.blockBytes(1536), eeprom);
    EXPECT_EQ(map.bootLoaderBytes(1536), eeprom);
    EXPECT_EQ(map.blockBytes(1664), (std::vector<std::uint8_t>{0xE7, 0xFF, 0x00, 0x00}));
    // Configuration blocks give both words from blockBytes, but only the first word from
    // bootLoaderBytes.
    EXPECT_EQ(map.bootLoaderBytes(1664), (std::vector<std::uint8_t>{0xE7, 0xFF}));
    EXPECT_EQ(map.blockBytes(1665), (std::vector<std::uint8_t>{0xFF, 0xFF, 0x12, 0x34}));
    // A configuration block that nothing was written to gives no bytes at all.
    EXPECT_TRUE(map.blockBytes(1666).empty());
}

// Every record shape or type the parser does not take gives kFirmwareBadRecordType. An address
// that falls in no block gives kFirmwareBlockTableFailed.
TEST(MicrochipMap, ParseErrorsGiveTheirCodes) {
    struct Case {
        const char* name;
        std::uint32_t row;
        std::string_view text;
        result::Code expected;
    };
    const Case cases[] = {
        {"record type 02", 512, ":020000021000EC\n", result::kFirmwareBadRecordType},
        {"program address 0x200000 with 512-instruction rows", 512,
         ":020000040040BA\n:0400000000000000FC\n", result::kFirmwareBlockTableFailed},
        {"between the program rows and the EEPROM", 32, ":020000040003F7\n:0200000000000E\n",
         result::kFirmwareBlockTableFailed},
        {"no colon", 32, "0200000000000E\n", result::kFirmwareBadRecordType},
        {"header cut short", 32, ":020000\n", result::kFirmwareBadRecordType},
        {"data cut short", 32, ":0400000000FC\n", result::kFirmwareBadRecordType},
        {"odd byte count", 32, ":03000000112233BA\n", result::kFirmwareBadRecordType},
        {"no checksum", 32, ":02000000ABCD\n", result::kFirmwareBadRecordType},
        {"text after the checksum", 32, ":02000000ABCD8600\n", result::kFirmwareBadRecordType},
        {"a record after the checksum", 32, ":02000000ABCD86:02000200EF0100\n",
         result::kFirmwareBadRecordType},
        {"binary garbage", 32, std::string_view("\x00\xff:\x13\x01", 5),
         result::kFirmwareBadRecordType},
    };
    for (const auto& c : cases) {
        CHexMicrochipFormat map(c.row);
        EXPECT_EQ(map.parse(bytesOf(c.text)), c.expected) << c.name;
    }
    // The end-of-file record ends nothing; empty lines and CR LF are fine.
    EXPECT_FALSE(parsed(32, ":00000001FF\r\n\r\n:02000000ABCD86\r\n").blocks()[0].empty);
}

// Program and EEPROM records carry the block's word address in three bytes, low byte first, after
// a one-byte lead, so 0x7FF000 reads 00 F0 7F. A configuration word that was not written comes out
// as 0xFFFF.
TEST(MicrochipMap, BootLoaderRecordsFollowTheBoardVariant) {
    const std::string_view text =
        ":04000000112233446E\n"
        ":0200000400FFFB\n:02E00000AABB9D\n"
        ":0200000401F009\n:02000000E7FF18\n";
    for (std::uint8_t variant : {0, 1}) {
        auto map = CHexMicrochipFormat::forBoardVariant(variant);
        ASSERT_EQ(map.parse(bytesOf(text)), result::kSuccess);
        const auto records = map.bootLoaderRecords();
        const std::size_t rowBytes = variant == 0 ? 128 : 2048;
        // One program row, one EEPROM row, then 7 or 8 configuration words.
        ASSERT_EQ(records.size(), variant == 0 ? 9u : 10u);
        EXPECT_EQ(records[0].size(), 4 + rowBytes);
        EXPECT_EQ(std::vector<std::uint8_t>(records[0].begin(), records[0].begin() + 8),
                  (std::vector<std::uint8_t>{0x03, 0, 0, 0, 0x11, 0x22, 0x33, 0x44}));
        EXPECT_EQ(records[1].size(), 4u + 32u);
        EXPECT_EQ(std::vector<std::uint8_t>(records[1].begin(), records[1].begin() + 6),
                  (std::vector<std::uint8_t>{0x05, 0x00, 0xF0, 0x7F, 0xAA, 0xBB}));
        EXPECT_EQ(records[2], (std::vector<std::uint8_t>{0x07, 0, 0xE7, 0xFF}));
        EXPECT_EQ(records[3], (std::vector<std::uint8_t>{1, 0xFF, 0xFF}));
    }
}

// writeHexLines takes a word address, so 0x7FF8 is byte 0xFFF0. Data lines hold at most 16 bytes,
// which splits the second call's 18 bytes into 16 and 2.
TEST(MicrochipHexWriter, LinesChecksumsAndExtendedAddresses) {
    std::string out;
    // Byte address 0xFFF0: the run is cut at 0x10000 and the upper bits announced once.
    writeHexLines(out, 0x7FF8, std::vector<std::uint8_t>(16, 0x11));
    writeHexLines(out, 0x8000, std::vector<std::uint8_t>(18, 0x22));
    EXPECT_EQ(out,
              ":10FFF00011111111111111111111111111111111F1\n"
              ":020000040001F9\n"
              ":1000000022222222222222222222222222222222D0\n"
              ":020010002222AA\n");

    // repairHexChecksum rewrites the last two characters with the computed checksum and drops the
    // line end. With false the digits come out in lower case, as in f9.
    std::string line = ":0200000401F0xx\n";
    repairHexChecksum(line, true);
    EXPECT_EQ(line, ":0200000401F009");
    line = ":020000040001..";
    repairHexChecksum(line, false);
    EXPECT_EQ(line, ":020000040001f9");
}

TEST(MicrochipHexWriter, OnlyFilledBlocksAreWrittenAndConfigurationWordZeroAlways) {
    std::string out;
    // An empty map writes nothing but the end record.
    EXPECT_EQ(CHexMicrochipFormat(32).writeHex(out), result::kSuccess);
    EXPECT_EQ(out, ":00000001FF\n");

    out.clear();
    // Byte 0x1C under upper word 0x01F0 is word 0xF8000E, the last configuration block, and a
    // 512-instruction map writes it back unchanged.
    EXPECT_EQ(parsed(512, ":0200000401F009\n:02001C00ABCD6A\n").writeHex(out), result::kSuccess);
    EXPECT_EQ(out, ":0200000401F009\n:02001C00ABCD6A\n:00000001FF\n");
    // The 8th configuration word is refused in a dsPIC30 map.
    EXPECT_EQ(parsed(32, ":0200000401F009\n:02001C00ABCD6A\n").writeHex(out),
              result::kHexConfigBlock7InGroup0);
}

}  // namespace
}  // namespace tobrine::convert
