/*
 * Checks that the line-end style of a data file never changes what convertDataFile produces. The
 * formats are Intel HEX, .a43, S-record and the three Microchip device groups. Each format's text
 * is rewritten in every style from kLineEndStyles, and the first result becomes the reference that
 * later styles must match exactly. checkReference first proves that reference is right. A second
 * test pins the Microchip parser's 99-character line limit, which counts no line-end characters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "../common/line_end_styles.h"
#include "convert/converter.h"
#include "convert/microchip_hex_format.h"
#include "convert_test_support.h"
#include "recording_sink.h"

namespace tobrine::convert {
namespace {

using testing::blocksOf;
using testing::bytesOf;
using testing::TempDir;
using tobrine::lineends::kLineEndStyles;
using tobrine::lineends::withLineEnds;

// Four 16-byte data records at consecutive addresses. The Intel HEX reader keeps each record as
// its own block, which gives four blocks.
constexpr std::string_view kIntelHex =
    ":10000000000102030405060708090A0B0C0D0E0F78\n"
    ":10001000101112131415161718191A1B1C1D1E1F68\n"
    ":10002000202122232425262728292A2B2C2D2E2F58\n"
    ":10003000303132333435363738393A3B3C3D3E3F48\n"
    ":00000001FF\n";

// A header record, four 16-byte S1 records and an end record. The S-record path turns the four
// data records into one 64-byte block.
constexpr std::string_view kSRecord =
    "S00600004844521B\n"
    "S1130000808182838485868788898A8B8C8D8E8F74\n"
    "S1130010909192939495969798999A9B9C9D9E9F64\n"
    "S1130020A0A1A2A3A4A5A6A7A8A9AAABACADAEAF54\n"
    "S1130030B0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF44\n"
    "S9030000FC\n";

// Program words, then a configuration word at the very end: any record lost after the first
// shows in the normalised text.
constexpr std::string_view kMicrochipHex =
    ":020000040000FA\n"
    ":10000000000102030405060708090A0B0C0D0E0F78\n"
    ":10001000101112131415161718191A1B1C1D1E1F68\n"
    ":0200000401F009\n"
    ":04000000E7FF000016\n"
    ":00000001FF\n";

// One format under test. The file name decides the reader by its extension, and family and device
// group select the Microchip path.
struct Format {
    const char* name;
    const char* fileName;
    std::string_view text;
    targets::Family family;
    int deviceGroup;
    // What the LF text must give, so that the comparison below is not between two losses.
    std::function<void(const std::vector<std::uint8_t>&)> checkReference;
};

void fourBlocksOf16(const std::vector<std::uint8_t>& data) {
    EXPECT_EQ(blocksOf(data).size(), 4u);
}
void oneBlockOf64(const std::vector<std::uint8_t>& data) {
    const auto blocks = blocksOf(data);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].data.size(), 64u);
}
// The normalised Microchip text must still hold the configuration-word records followed by the end
// record.
void endsWithTheConfigurationWord(const std::vector<std::uint8_t>& data) {
    const std::string text(data.begin(), data.end());
    EXPECT_NE(text.find(":0200000401F009\n:04000000E7FF000016\n:00000001FF\n"), std::string::npos)
        << text;
}

TEST(LineEnds, EveryStyleGivesTheSameResultInEveryFormat) {
    constexpr auto kFlashEeprom = targets::Family::FlashEeprom;
    constexpr auto kMicrochip = targets::Family::Microchip;
    const Format formats[] = {
        {"Intel HEX", "data.hex", kIntelHex, kFlashEeprom, 0, fourBlocksOf16},
        {".a43", "data.a43", kIntelHex, kFlashEeprom, 0, fourBlocksOf16},
        {"S-record", "data.shex", kSRecord, kFlashEeprom, 0, oneBlockOf64},
        {"Microchip group 0", "data.hex", kMicrochipHex, kMicrochip, 0,
         endsWithTheConfigurationWord},
        {"Microchip group 1", "data.hex", kMicrochipHex, kMicrochip, 1,
         endsWithTheConfigurationWord},
        {"Microchip group 2", "data.hex", kMicrochipHex, kMicrochip, 2,
         endsWithTheConfigurationWord},
    };
    TempDir dir;
    for (const auto& format : formats) {
        std::vector<std::uint8_t> reference;
        for (const auto& style : kLineEndStyles) {
            SCOPED_TRACE(std::string(format.name) + ", " + style.name);
            const auto path = dir / format.fileName;
            testing::writeFile(path, withLineEnds(format.text, style));
            ConversionRequest request;
            request.dataFile = path;
            // No device is given; the family and the file name are enough for these formats.
            request.target = targets::TargetCodes{format.family, {}};
            request.deviceGroup = format.deviceGroup;
            tobrine::testing::RecordingSink sink;
            const ConversionResult result = convertDataFile(request, sink);
            EXPECT_EQ(result.status, result::kSuccess);
            EXPECT_TRUE(sink.messages.empty());
            // The first style sets the reference, which must pass its own check before any later
            // style is compared with it.
            if (reference.empty()) {
                reference = result.data;
                format.checkReference(reference);
            } else {
                EXPECT_EQ(result.data, reference);
            }
        }
    }
}

TEST(LineEnds, TheLineLimitOfAMicrochipFileLeavesTheLineEndOut) {
    // 99 characters: the longest record the data path takes, whatever ends the line.
    const std::string longest = ":2C010000" + std::string(88, '1') + "E7";
    ASSERT_EQ(longest.size(), 99u);
    const std::string tooLong = ":2E010000" + std::string(92, '1') + "C3";
    for (const auto& style : kLineEndStyles) {
        SCOPED_TRACE(style.name);
        CHexMicrochipFormat accepted(32);
        EXPECT_EQ(accepted.parse(bytesOf(withLineEnds(longest + "\n", style))), result::kSuccess);
        // Byte address 0x100 is word 0x80, the start of block 2 with 32-instruction rows, so a
        // non-empty block 2 shows that the record landed.
        EXPECT_FALSE(accepted.blocks()[2].empty);
        CHexMicrochipFormat refused(32);
        EXPECT_EQ(refused.parse(bytesOf(withLineEnds(tooLong + "\n", style))),
                  result::kFirmwareBadRecordType);
    }
}

}  // namespace
}  // namespace tobrine::convert
