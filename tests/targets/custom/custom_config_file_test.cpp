/*
 * Tests loading and writing custom target config files for I2C EEPROM and SPI flash. Builder
 * functions lay out one EEPROM in file versions 1, 2 and 3 on a common head made by blockHead, and
 * the fixture writes them into a temporary folder. Each test compares what loadI2cCustomTarget or
 * loadSpiCustomTarget returns with an expected version 3 block, or with nullopt plus the one
 * message a sink recorded. Write tests round-trip blocks through writeI2cConfigFile and
 * writeSpiConfigFile.
 */
#include "targets/custom/custom_config_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/byte_order.h"
#include "common/file_io.h"
#include "recording_sink.h"
#include "temp_dir.h"

namespace tobrine::targets {
namespace {

using common::putLe16;
using common::putLe32;
using Bytes = std::vector<std::uint8_t>;

constexpr TargetCodes kI2c{Family::FlashEeprom, Device::I2c};
constexpr TargetCodes kSpi{Family::FlashEeprom, Device::Spi};

// Builds a zero-filled block of the given size with the common head. It holds the version at 0,
// the 0x9013 magic at 2, the block size at 4, the family and device codes at 6 and 7, and the part
// name at 16 to 21, with all multi-byte fields little-endian.
Bytes blockHead(std::uint16_t version, std::size_t size, TargetCodes codes) {
    Bytes b(size, 0);
    putLe16(&b[0], version);
    putLe16(&b[2], 0x9013);
    putLe16(&b[4], static_cast<std::uint16_t>(size));
    b[6] = code(codes.family);
    b[7] = code(codes.device);
    for (std::size_t i = 0; i < 6; ++i) b[16 + i] = static_cast<std::uint8_t>("24LC64"[i]);
    return b;
}

// The same EEPROM in each file version, with distinct values in every field.
struct Eeprom {
    std::uint32_t memSize = 0x2000;
    std::uint8_t addrBits = 13, addrBytes = 2;
    std::uint16_t pageSize = 32;
    // Ten single-byte settings, stored every second byte in version 1 and packed together in
    // versions 2 and 3.
    std::uint8_t bytes[10] = {0xA, 0xF, 4, 1, 7, 1, 0x12, 3, 0x55, 0xFF};
    std::uint32_t fsck = 100, tHigh = 4000, tLow = 4700, tHdSta = 4000, tSuSta = 4700, tHdDat = 5,
                  tSuDat = 250, tSuSto = 4000, tBuf = 4700;
    std::uint8_t tWr = 5;
};

// Version 1 spreads the fields over 146 bytes with gaps between them, so the ten settings land at
// 52, 54, up to 70.
Bytes v1File(const Eeprom& e) {
    Bytes b = blockHead(1, 146, kI2c);
    for (std::size_t i = 36; i < 146; ++i) b[i] = 0xEE;  // bytes the conversion must ignore
    putLe32(&b[36], e.memSize);
    b[44] = e.addrBits;
    b[46] = e.addrBytes;
    putLe16(&b[48], e.pageSize);
    for (int i = 0; i < 10; ++i) b[52 + 2 * i] = e.bytes[i];
    putLe32(&b[72], e.fsck);
    putLe32(&b[84], e.tHigh);
    putLe32(&b[92], e.tLow);
    putLe32(&b[100], e.tHdSta);
    putLe32(&b[108], e.tSuSta);
    putLe32(&b[112], e.tHdDat);
    putLe32(&b[120], e.tSuDat);
    putLe32(&b[132], e.tSuSto);
    putLe32(&b[140], e.tBuf);
    b[145] = e.tWr;
    return b;
}

// Version 2 packs the same fields into 91 bytes: the nine times are consecutive 32-bit words from
// 54 to 89, and tWr is the last byte.
Bytes v2File(const Eeprom& e) {
    Bytes b = blockHead(2, 91, kI2c);
    putLe32(&b[36], e.memSize);
    b[40] = e.addrBits;
    b[41] = e.addrBytes;
    putLe16(&b[42], e.pageSize);
    for (int i = 0; i < 10; ++i) b[44 + i] = e.bytes[i];
    const std::uint32_t times[] = {e.fsck,   e.tHigh,  e.tLow,   e.tHdSta, e.tSuSta,
                                   e.tHdDat, e.tSuDat, e.tSuSto, e.tBuf};
    for (int i = 0; i < 9; ++i) putLe32(&b[54 + 4 * i], times[i]);
    b[90] = e.tWr;
    return b;
}

// Version 3 with the given count slots (absolute offsets of the 132-byte block).
Bytes v3Block(const Eeprom& e, std::uint32_t high, std::uint32_t low, std::uint32_t hdSta,
              std::uint32_t suSta, std::uint32_t suSto, std::uint32_t buf) {
    // Bytes 36 to 43 repeat a head inside the block, holding version 3, the magic, a size of 96
    // and the two bytes 2 and 3.
    Bytes b = blockHead(3, 132, kI2c);
    putLe16(&b[36], 3);
    putLe16(&b[38], 0x9013);
    putLe16(&b[40], 96);
    b[42] = 2;
    b[43] = 3;
    putLe32(&b[52], e.memSize);
    b[56] = e.addrBits;
    b[57] = e.addrBytes;
    putLe16(&b[58], e.pageSize);
    for (int i = 0; i < 10; ++i) b[60 + i] = e.bytes[i];
    // The time words interleave with the six count slots passed in, filling fifteen words from
    // offset 70 to 129, and tWr is written to both 130 and 131.
    const std::uint32_t words[] = {e.fsck,   high,     e.tHigh,  low,      e.tLow,
                                   hdSta,    e.tHdSta, suSta,    e.tSuSta, e.tHdDat,
                                   e.tSuDat, suSto,    e.tSuSto, buf,      e.tBuf};
    for (int i = 0; i < 15; ++i) putLe32(&b[70 + 4 * i], words[i]);
    b[130] = e.tWr;
    b[131] = e.tWr;
    return b;
}

class CustomConfigFile : public testing::TempDirTest {
  protected:
    // Writes the bytes under the test's temporary folder and returns the path. A failed write
    // fails the test but still returns the path.
    std::filesystem::path file(const Bytes& bytes, const char* name = "part.pcfg") {
        const auto path = dir_ / name;
        EXPECT_TRUE(common::writeFileAtomically(path, bytes));
        return path;
    }
    tobrine::testing::RecordingSink sink_;
};

TEST_F(CustomConfigFile, OlderI2cVersionsConvertByteExactlyWithDerivedCounts) {
    const Eeprom e;
    // 10000 ns period: extra 650, 4650 -> 45, 5350 -> 44; 4000 -> 38, 4700 -> 45.
    const Bytes expected = v3Block(e, 45, 44, 38, 45, 38, 45);
    const std::pair<const char*, Bytes> files[] = {{"v1", v1File(e)}, {"v2", v2File(e)}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // Both older versions must come back as the same 132-byte version 3 block.
        EXPECT_EQ(loadI2cCustomTarget(kI2c, file(bytes), sink_), expected);
    }
    // A version 3 file keeps its bytes; only the count slots are derived.
    const Bytes stale = v3Block(e, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(loadI2cCustomTarget(kI2c, file(stale), sink_), expected);
    EXPECT_TRUE(sink_.messages.empty());
}

TEST_F(CustomConfigFile, RefusalsAndTheirMessages) {
    const Eeprom e;
    Bytes longer = v2File(e);
    longer.push_back(0);
    Bytes badMagic = v2File(e);
    // Byte 2 is the low byte of the little-endian magic, so 0x9013 becomes 0x9014.
    badMagic[2] = 0x14;
    Bytes shortV1 = blockHead(1, 140, kI2c);
    Bytes shortV3 = blockHead(3, 130, kI2c);
    Bytes v4 = blockHead(4, 132, kI2c);
    Bytes huge = v3Block(e, 0, 0, 0, 0, 0, 0);
    // A valid version 3 block padded with zeros to 200000 bytes is refused on size even though its
    // head is intact.
    huge.resize(200000);

    struct Case {
        const char* name;
        std::optional<Bytes> bytes;  // none: the file does not exist
        TargetCodes expected;
        std::string message;
    } cases[] = {
        {"file longer than its length", longer, kI2c,
         "Invalid Target Custom config file format (size)!"},
        {"SPI device code for I2C", v3Block(e, 0, 0, 0, 0, 0, 0), kSpi,
         "Invalid Target Custom config file format (interface)!"},
        {"bad magic", badMagic, kI2c, "Invalid Target Custom config file format (id)!"},
        {"empty file", Bytes{}, kI2c, "Invalid Target Custom config file format (size)!"},
        {"file far longer than any block", huge, kI2c,
         "Invalid Target Custom config file format (size)!"},
        {"v1 of the wrong size", shortV1, kI2c,
         "Invalid I2C Target Custom config file format v1 (size:140:146)!"},
        {"v3 of the wrong size", shortV3, kI2c,
         "Invalid Flash/EEPROM Target Custom config file format v3 (size:130:132)!"},
        {"unknown version", v4, kI2c, "Unsupported I2C configuration file version!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tobrine::testing::RecordingSink sink;
        const auto path = c.bytes ? file(*c.bytes) : dir_ / "missing.pcfg";
        // Each refusal returns nullopt and leaves exactly one message, so a second logged line
        // would fail the case.
        EXPECT_EQ(loadI2cCustomTarget(c.expected, path, sink), std::nullopt);
        EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message});
    }

    tobrine::testing::RecordingSink sink;
    // An empty path, a missing file and a folder each fail before any format check, and their
    // messages are expected in that order.
    EXPECT_EQ(loadI2cCustomTarget(kI2c, "", sink), std::nullopt);
    EXPECT_EQ(loadSpiCustomTarget(kSpi, dir_ / "nope.pcfg", sink), std::nullopt);
    EXPECT_EQ(loadSpiCustomTarget(kSpi, dir_, sink), std::nullopt);
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{"Please specify Target file name",
                                        "Failed to open file " + (dir_ / "nope.pcfg").string(),
                                        "Failed to open file " + dir_.string()}));
}

TEST_F(CustomConfigFile, SpiFilesAreTakenAsReadInVersionOneOnly) {
    Bytes spi = blockHead(1, 98, kSpi);
    for (std::size_t i = 36; i < 98; ++i) spi[i] = static_cast<std::uint8_t>(i);
    // A valid 98-byte version 1 SPI block comes back unchanged, including the arbitrary bytes from
    // 36 on.
    EXPECT_EQ(loadSpiCustomTarget(kSpi, file(spi), sink_), spi);

    Bytes v2 = spi;
    v2[0] = 2;
    Bytes shortV1 = blockHead(1, 97, kSpi);
    EXPECT_EQ(loadSpiCustomTarget(kSpi, file(v2), sink_), std::nullopt);
    EXPECT_EQ(loadSpiCustomTarget(kSpi, file(shortV1), sink_), std::nullopt);
    EXPECT_EQ(sink_.texts(), (std::vector<std::string>{
                                 "Unsupported SPI configuration file version!",
                                 "Invalid SPI Target Custom config file format v1 (size)!"}));
}

TEST_F(CustomConfigFile, WrittenFilesLoadBackWithTheirHeadsSet) {
    const Eeprom e;
    Bytes i2c = v3Block(e, 45, 44, 38, 45, 38, 45);
    Bytes scribbled = i2c;
    // Offsets 0, 4, 6 and 7 are the head's version, size, family and device, and 36, 40 and 43 lie
    // in the inner head. Reading the file back shows the writer restores all of them to match i2c.
    for (std::size_t i : {0u, 4u, 6u, 7u, 36u, 40u, 43u}) scribbled[i] = 0x77;
    const auto i2cPath = dir_ / "eeprom.pcfg";
    ASSERT_TRUE(writeI2cConfigFile(i2cPath, scribbled));
    EXPECT_EQ(common::readFile(i2cPath), i2c);
    EXPECT_EQ(loadI2cCustomTarget(kI2c, i2cPath, sink_), i2c);

    Bytes spi = blockHead(1, 98, kSpi);
    spi[40] = 3;
    Bytes spiScribbled = spi;
    // The SPI writer likewise restores the version at byte 0 and the device code at byte 7.
    spiScribbled[0] = 9;
    spiScribbled[7] = 3;
    const auto spiPath = dir_ / "flash.pcfg";
    ASSERT_TRUE(writeSpiConfigFile(spiPath, spiScribbled));
    EXPECT_EQ(loadSpiCustomTarget(kSpi, spiPath, sink_), spi);
    EXPECT_TRUE(sink_.messages.empty());

    std::string error;
    // A 97-byte SPI block and a path in a missing folder are both refused. The load afterwards
    // shows the earlier flash.pcfg was left intact.
    EXPECT_FALSE(writeSpiConfigFile(spiPath, Bytes(97, 0), &error));
    EXPECT_FALSE(writeI2cConfigFile(dir_ / "no-folder" / "x.pcfg", i2c, &error));
    EXPECT_EQ(loadSpiCustomTarget(kSpi, spiPath, sink_), spi);  // the old file survives
}

TEST(CustomTargetName, FileNameWithoutFolderAtMost29Characters) {
    EXPECT_EQ(customTargetName("/a/b/24lc64.pcfg"), "24lc64.pcfg");
    // The file name is 35 characters long, so only its first 29 are kept and the extension is
    // lost.
    EXPECT_EQ(customTargetName("/a/abcdefghijklmnopqrstuvwxyz0123.pcfg"),
              "abcdefghijklmnopqrstuvwxyz012");
}

}  // namespace
}  // namespace tobrine::targets
