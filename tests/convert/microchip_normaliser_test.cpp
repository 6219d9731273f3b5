/*
 * Tests the Microchip rewrite that convertDataFile runs for the Microchip family. The text is
 * normalised into full 16-byte lines padded with 0xFF, and addPageEndMarkers appends a marker
 * record after each line that closes a page or region for the device group. Temporary files stay
 * beside the data file only when the verbosity bit asks for it. A failure gives its code, a single
 * "Failed to load data" message and no leftover temporary file.
 */
#include "convert/microchip_normaliser.h"

#include <gtest/gtest.h>

#include "common/format.h"
#include "convert/converter.h"
#include "convert_test_support.h"
#include "recording_sink.h"

namespace tobrine::convert {
namespace {

using testing::bytesOf;
using testing::TempDir;
using testing::writeFile;

// addPageEndMarkers runs twice: first with no buffer, to learn the output size, then into a buffer
// of exactly that size, which it must fill to the same count. Each pass gets a fresh ByteStream
// over the same bytes.
std::string markers(int group, std::string_view text) {
    const auto bytes = bytesOf(text);
    ByteStream sizing(bytes);
    const std::size_t size = addPageEndMarkers(sizing, kMicrochipPageEnds[group], {}, nullptr);
    std::string out(size, '\0');
    ByteStream filling(bytes);
    EXPECT_EQ(
        addPageEndMarkers(filling, kMicrochipPageEnds[group],
                          std::span(reinterpret_cast<std::uint8_t*>(out.data()), size), nullptr),
        size);
    return out;
}

// A 16-byte record at 0x70 ends at byte 0x80 and gets the marker in group 0. Fifteen bytes end at
// 0x7F and get none.
TEST(MicrochipMarkers, APageEndGetsItsMarkerAndOneByteShortDoesNot) {
    const std::string full = ":10007000" + std::string(32, 'F') + "90\n";
    const std::string short1 = ":0F007000" + std::string(30, 'F') + "91\n";
    EXPECT_EQ(markers(0, full), full + ":020000330000CB\n");
    EXPECT_EQ(markers(0, short1), short1);
    // 0x80 closes a dsPIC30 page but not a 256-byte dsPIC33 page; 0x100 closes both.
    EXPECT_EQ(markers(1, full), full);
    const std::string page256 = ":1000F000" + std::string(32, 'F') + "10\n";
    EXPECT_EQ(markers(1, page256), page256 + ":020000330000CB\n");
}

TEST(MicrochipMarkers, RegionsAreTakenFromTheFullAddress) {
    // After the extended address 0x00FF, the line at 0xE010 ends at full byte address 0x00FFE020,
    // which group 0 marks with a different record.
    const std::string eepromEnd = ":0200000400FFFB\n:10E01000" + std::string(32, '0') + "00\n";
    EXPECT_EQ(markers(0, eepromEnd), eepromEnd + ":020000340000CA\n");
    EXPECT_EQ(markers(1, eepromEnd), eepromEnd);  // no data EEPROM in that group
    // Configuration and unmapped addresses get no marker, page-aligned or not.
    const std::string config = ":0200000401F009\n:10000000" + std::string(32, '0') + "00\n";
    EXPECT_EQ(markers(0, config), config);
    const std::string beyond = ":020000040003F7\n:10007000" + std::string(32, '0') + "00\n";
    EXPECT_EQ(markers(0, beyond), beyond);
}

// CR LF becomes LF, empty lines disappear, and nothing after the end-of-file record is copied.
TEST(MicrochipMarkers, LinesEndInOneLineFeedAndReadingStopsAtTheEndRecord) {
    EXPECT_EQ(markers(0, ":0200000401F009\r\n\r\n:00000001FF\r\n:0200000000000E\r\n"),
              ":0200000401F009\n:00000001FF\n");
}

// Fixture that holds one data file, fw.hex, in a fresh temporary folder, with a shared sink.
// convert runs a Microchip conversion of that file for a device group and a verbosity.
class MicrochipConversionTest : public ::testing::Test {
  protected:
    ConversionResult convert(int group, std::uint32_t verbosity = 0) {
        ConversionRequest request;
        request.dataFile = file_;
        request.target = targets::TargetCodes{targets::Family::Microchip, {}};
        request.deviceGroup = group;
        request.verbosity = verbosity;
        return convertDataFile(request, sink_);
    }
    // The converted data is text, so it is compared as a string.
    std::string textOf(const ConversionResult& r) const { return {r.data.begin(), r.data.end()}; }

    TempDir dir_;
    std::filesystem::path file_ = dir_ / "fw.hex";
    tobrine::testing::RecordingSink sink_;
};

// The XC16 shape: lower case, the extended address repeated, an end record in the middle that
// ends nothing, configuration words at 0x01F00000.
constexpr std::string_view kInput =
    ":020000040000fa\n"
    ":080000000001040000000000f3\n"
    ":00000001FF\n"
    ":0200000401f009\n"
    ":04000000e7ff000016\n"
    ":00000001FF\n";

// The eight-byte record at 0 is padded with 0xFF to a full 128-byte page, and that page gets the
// marker record. The configuration words pass through in upper case, and the text closes with a
// single end record.
constexpr std::string_view kNormalised =
    ":100000000001040000000000FFFFFFFFFFFFFFFFF3\n"
    ":10001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0\n"
    ":10002000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE0\n"
    ":10003000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFD0\n"
    ":10004000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFC0\n"
    ":10005000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFB0\n"
    ":10006000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFA0\n"
    ":10007000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF90\n"
    ":020000330000CB\n"
    ":0200000401F009\n"
    ":04000000E7FF000016\n"
    ":00000001FF\n";

TEST_F(MicrochipConversionTest, NormalisedTextByteForByte) {
    writeFile(file_, kInput);
    const auto result = convert(0);
    ASSERT_EQ(result.status, result::kSuccess);
    EXPECT_EQ(textOf(result), kNormalised);
    EXPECT_EQ(result.fileName, "fw.hex");
    EXPECT_TRUE(sink_.messages.empty());

    // CR LF input gives the same text.
    std::string crlf;
    // Every LF becomes CR LF.
    for (char c : kInput) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile(file_, crlf);
    EXPECT_EQ(textOf(convert(0)), kNormalised);
}

// The kVerbosityKeepTemporaryFiles bit keeps the rewrite as fw.hex.tmp. The name fw.hex.tmp.tmp is
// never left behind.
TEST_F(MicrochipConversionTest, TemporaryFilesFollowVerbosityBit16) {
    writeFile(file_, kInput);
    const auto tmp = dir_ / "fw.hex.tmp";
    const auto second = dir_ / "fw.hex.tmp.tmp";
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(dir_.path()),
                             std::filesystem::directory_iterator());
    };

    // Without the bit nothing is left beside the data file.
    ASSERT_EQ(convert(0).status, result::kSuccess);
    // Only fw.hex remains in the folder.
    EXPECT_EQ(entries(), 1);

    // Other verbosity bits may be set along with the keep bit.
    ASSERT_EQ(convert(0, kVerbosityKeepTemporaryFiles | 1).status, result::kSuccess);
    EXPECT_TRUE(std::filesystem::exists(tmp));
    EXPECT_FALSE(std::filesystem::exists(second));
    // The kept rewrite is the text before the markers.
    std::string withoutMarker(kNormalised);
    withoutMarker.erase(withoutMarker.find(":020000330000CB\n"), 16);
    EXPECT_EQ(testing::readBytes(tmp), bytesOf(withoutMarker));

    // The kept file is ours: the same conversion again replaces it.
    ASSERT_EQ(convert(0, kVerbosityKeepTemporaryFiles | 1).status, result::kSuccess);
    EXPECT_EQ(testing::readBytes(tmp), bytesOf(withoutMarker));
}

// A missing data file gives kHexNameOpenFailed. Each row must give its code, no data, one message
// with the code in eight hex digits, and no fw.hex.tmp.
TEST_F(MicrochipConversionTest, FailuresGiveTheirCodeAndTheLoadMessage) {
    struct Case {
        const char* name;
        std::string_view text;
        int group;
        result::Code expected;
    };
    const Case cases[] = {
        {"device group 3", kInput, 3, result::kHexBadDeviceGroup},
        {"8th configuration word in group 0", ":0200000401F009\n:02001C00ABCD6A\n", 0,
         result::kHexConfigBlock7InGroup0},
        {"record type 02", ":020000021000EC\n", 1, result::kFirmwareBadRecordType},
        {"address in no block", ":020000040040BA\n:0400000000000000FC\n", 1,
         result::kFirmwareBlockTableFailed},
    };
    for (const auto& c : cases) {
        writeFile(file_, c.text);
        tobrine::testing::RecordingSink sink;
        ConversionRequest request;
        request.dataFile = file_;
        request.target = targets::TargetCodes{targets::Family::Microchip, {}};
        request.deviceGroup = c.group;
        const auto result = convertDataFile(request, sink);
        EXPECT_EQ(result.status, c.expected) << c.name;
        EXPECT_TRUE(result.data.empty());
        EXPECT_EQ(sink.texts(), std::vector<std::string>{common::format(
                                    "Failed to load data (Error=0x%08X)", c.expected)})
            << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "fw.hex.tmp")) << c.name;
    }
    // With the data file gone, opening it fails before any rewrite is attempted.
    std::filesystem::remove(file_);
    EXPECT_EQ(convert(0).status, result::kHexNameOpenFailed);
}

// Without the keep bit, a user's fw.hex.tmp and a link named fw.hex.tmp.tmp are both left
// untouched, and no new file stays behind. The folder therefore still holds four entries: fw.hex,
// victim.txt and those two.
TEST_F(MicrochipConversionTest, TemporaryFilesNeverReplaceAUsersFileOrFollowALink) {
    writeFile(file_, kInput);
    const auto victim = dir_ / "victim.txt";
    writeFile(victim, "mine");
    writeFile(dir_ / "fw.hex.tmp", "user's own file");
    std::filesystem::create_symlink(victim, dir_ / "fw.hex.tmp.tmp");

    // Without the bit the temporary files get names of their own.
    ASSERT_EQ(convert(0).status, result::kSuccess);
    EXPECT_EQ(testing::readBytes(dir_ / "fw.hex.tmp"), bytesOf("user's own file"));
    EXPECT_EQ(testing::readBytes(victim), bytesOf("mine"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              4);

    // Kept files take the plain name, so a link there refuses the conversion.
    std::filesystem::remove(dir_ / "fw.hex.tmp");
    std::filesystem::create_symlink(victim, dir_ / "fw.hex.tmp");
    // With the keep bit the rewrite must open fw.hex.tmp itself, and a link there gives
    // kHexRewriteOpenFailed rather than writing through to victim.txt.
    EXPECT_EQ(convert(0, kVerbosityKeepTemporaryFiles).status, result::kHexRewriteOpenFailed);
    EXPECT_EQ(testing::readBytes(victim), bytesOf("mine"));
}

// An empty file, an end record alone, and an extended address followed by an end record each give
// kConvertNoData and no data.
TEST_F(MicrochipConversionTest, AFileWithoutDataRecordsHoldsNoData) {
    for (const std::string_view text : {std::string_view(""), std::string_view(":00000001FF\n"),
                                        std::string_view(":020000040000FA\n:00000001FF\n")}) {
        SCOPED_TRACE(text);
        writeFile(file_, text);
        tobrine::testing::RecordingSink sink;
        ConversionRequest request;
        request.dataFile = file_;
        request.target = targets::TargetCodes{targets::Family::Microchip, {}};
        const auto result = convertDataFile(request, sink);
        EXPECT_EQ(result.status, result::kConvertNoData);
        EXPECT_TRUE(result.data.empty());
        // Other messages may come first; only the last one is checked.
        ASSERT_FALSE(sink.texts().empty());
        EXPECT_EQ(sink.texts().back(), "Failed to load data (Error=0x10100004)");
    }
}

// A folder with read and search but no write permission makes creating the rewrite fail with
// kHexRewriteOpenFailed.
TEST_F(MicrochipConversionTest, AnUnwritableFolderFailsTheRewrite) {
    // Root ignores folder permissions, so the refusal could not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    writeFile(file_, kInput);
    std::filesystem::permissions(
        dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto status = convert(0).status;
    // Write permission is restored as soon as the conversion returns, so the rest of the test and
    // its cleanup work on a writable folder.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(status, result::kHexRewriteOpenFailed);
}

}  // namespace
}  // namespace tobrine::convert
