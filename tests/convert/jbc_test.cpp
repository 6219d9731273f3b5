/*
 * Tests how convertDataFile checks a .jbc file for an Altera JTAG target and passes it through. A
 * header word, whose place depends on the file's form, holds the offset of a two-byte big-endian
 * CRC-16/X.25 over every byte before it. A file that passes comes back unchanged, with its file
 * name. One that fails gives kConvertNoData, no data and a single diagnostic line.
 */
#include "convert/jbc_loader.h"

#include <gtest/gtest.h>

#include "common/byte_order.h"
#include "common/format.h"
#include "convert/converter.h"
#include "convert_test_support.h"
#include "recording_sink.h"

namespace tobrine::convert {
namespace {

using testing::TempDir;
using testing::writeFile;

// A byte-code file whose last two bytes hold the CRC of everything before them.
std::vector<std::uint8_t> jbcFile(bool newerForm, std::size_t size = 64) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    // The first word selects the form. The newer form keeps the CRC offset at byte 40 and the
    // older one at byte 32, so reading the wrong slot finds the decoy.
    common::putBe32(bytes.data(), newerForm ? 0x4A414D01 : 0x4A414D00);
    // For the default 64 bytes the CRC sits at byte 62 and covers bytes 0 to 61.
    const auto crcAt = static_cast<std::uint32_t>(size - 2);
    common::putBe32(bytes.data() + (newerForm ? 40 : 32), crcAt);
    common::putBe32(bytes.data() + (newerForm ? 32 : 40), 0x7FFFFFF0);  // the other word: a decoy
    common::putBe16(bytes.data() + crcAt, crc16X25(std::span(bytes).first(crcAt)));
    return bytes;
}

// Builds the request convertDataFile needs: the data file and an Altera JTAG target.
ConversionResult convertJbc(const std::filesystem::path& path, common::MessageSink& sink) {
    ConversionRequest request;
    request.dataFile = path;
    request.target = targets::TargetCodes{targets::Family::Altera, targets::Device::Jtag};
    return convertDataFile(request, sink);
}

TEST(Jbc, CrcIsX25) {
    // The nine ASCII digits are the common check input for a CRC.
    const std::string check = "123456789";
    EXPECT_EQ(crc16X25(testing::bytesOf(check)), 0x906E);
}

TEST(Jbc, BothFormsAreAcceptedAndStoredWhole) {
    TempDir dir;
    for (bool newer : {false, true}) {
        const auto bytes = jbcFile(newer);
        writeFile(dir / "d.jbc", bytes);
        tobrine::testing::RecordingSink sink;
        const auto result = convertJbc(dir / "d.jbc", sink);
        EXPECT_EQ(result.status, result::kSuccess) << newer;
        // The stored data is the file exactly, with its CRC bytes included.
        EXPECT_EQ(result.data, bytes);
        EXPECT_EQ(result.fileName, "d.jbc");
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(Jbc, AFailedCheckFailsTheConversionWithTheDiagnostic) {
    TempDir dir;
    const auto path = dir / "d.jbc";
    auto changed = jbcFile(true);
    changed[50] ^= 0x01;
    // The older form keeps its offset slot at byte 32, so this sets the offset to 63.
    auto outside = jbcFile(false);
    common::putBe32(outside.data() + 32, 63);  // the 2-byte CRC would end one byte past the file
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string diagnostic;
    };
    // The mismatch message prints the computed CRC first and the stored one in parentheses, each
    // as four hex digits.
    const Case cases[] = {
        {"a byte changed", changed,
         common::format("ERROR: JBC file CRC mismatched: %04X (%04X)\n",
                        unsigned{crc16X25(std::span(changed).first(62))},
                        unsigned{common::getBe16(changed.data() + 62)})},
        {"offset outside", outside,
         "ERROR: JBC file CRC offset 0000003F lies outside the file (64 bytes)\n"},
        {"too short", std::vector<std::uint8_t>{'J', 'A', 'M', 1, 0},
         "ERROR: JBC file is too short to hold its CRC offset (5 bytes)\n"},
    };
    for (const auto& c : cases) {
        writeFile(path, c.bytes);
        tobrine::testing::RecordingSink sink;
        const auto result = convertJbc(path, sink);
        EXPECT_EQ(result.status, result::kConvertNoData) << c.name;
        EXPECT_TRUE(result.data.empty());
        EXPECT_EQ(sink.texts(), std::vector<std::string>{c.diagnostic}) << c.name;
    }
}

}  // namespace
}  // namespace tobrine::convert
