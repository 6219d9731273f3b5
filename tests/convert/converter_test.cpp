/*
 * Tests convertDataFile as a whole. It covers which file types and targets produce nothing, and
 * how a file that changes between the sizing and filling passes is caught through the
 * betweenPasses hook. It also covers how hostile, device, FIFO and oversized files are refused
 * without returning a buffer. Further tests check how check flags, the debug dump, the SVF hook
 * and the name field come back in the result. The Converter fixture gives each test a TempDir and
 * a shared RecordingSink, and request() fills in an SPI flash request that single tests then
 * alter.
 */
#include "convert/converter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "convert_test_support.h"
#include "recording_sink.h"

namespace tobrine::convert {
namespace {

using testing::TempDir;
using testing::writeFile;

constexpr targets::TargetCodes kFlashSpi{targets::Family::FlashEeprom, targets::Device::Spi};

class Converter : public ::testing::Test {
  protected:
    ConversionRequest request(std::string_view name) {
        ConversionRequest r;
        r.dataFile = dir_ / name;
        r.target = kFlashSpi;
        return r;
    }
    TempDir dir_;
    tobrine::testing::RecordingSink sink_;
};

TEST_F(Converter, TypesThatProduceNothing) {
    writeFile(dir_ / "d.hex", ":0100000001FE\n");
    writeFile(dir_ / "d.a43", ":0100000001FE\n");
    writeFile(dir_ / "d.txt", "x");
    struct Case {
        const char* file;
        std::optional<targets::TargetCodes> target;
        result::Code expected;
    };
    // A .hex or .a43 file with no target gives kConvertNoData, as does an .a43 file for a
    // Microchip target. An unknown extension gives kConvertUnknownFileType. In every case the data
    // and fileName stay empty.
    const Case cases[] = {
        {"d.txt", kFlashSpi, result::kConvertUnknownFileType},
        {"d.hex", std::nullopt, result::kConvertNoData},
        {"d.a43", std::nullopt, result::kConvertNoData},
        {"d.a43", targets::TargetCodes{targets::Family::Microchip, {}}, result::kConvertNoData},
        {"d.svf", kFlashSpi, result::kConvertNoData},  // no SVF translation supplied
    };
    for (const auto& c : cases) {
        auto r = request(c.file);
        r.target = c.target;
        const auto result = convertDataFile(r, sink_);
        EXPECT_EQ(result.status, c.expected) << c.file;
        EXPECT_TRUE(result.data.empty());
        EXPECT_TRUE(result.fileName.empty());
    }
    // Without a device record the block formats convert and nothing is checked.
    auto r = request("d.bin");
    writeFile(r.dataFile, "abc");
    r.target.reset();
    EXPECT_EQ(convertDataFile(r, sink_).status, result::kSuccess);
}

TEST_F(Converter, AFileThatChangesBetweenThePassesIsRefused) {
    struct Case {
        const char* file;
        std::string first;
        std::string second;
    };
    // Each pair shrinks or grows the file. The two-record hex holds four data bytes and the
    // one-record hex one. The binaries go from ten bytes to five and from four to ten, and the
    // last turns a four-byte file empty.
    const Case cases[] = {
        {"s.hex", ":0400000001020304F2\n:00000001FF\n", ":0100000001FE\n"},
        {"g.hex", ":0100000001FE\n", ":0400000001020304F2\n:00000001FF\n"},
        {"s.bin", "0123456789", "01234"},
        {"g.rpd", "0123", "0123456789"},
        {"s.shex", "S1050000AABB94\nS1050002CCDDEA\n", "S1050000AABB94\n"},
        {"e.bin", "0123", ""},
    };
    for (const auto& c : cases) {
        auto r = request(c.file);
        writeFile(r.dataFile, c.first);
        // The hook runs between the two passes. It captures r by reference, so it rewrites the
        // file of this same request.
        r.betweenPasses = [&] { writeFile(r.dataFile, c.second); };
        const auto result = convertDataFile(r, sink_);
        EXPECT_EQ(result.status, result::kConvertSizeMismatch) << c.file;
        EXPECT_TRUE(result.data.empty());
    }
}

TEST_F(Converter, HostileFilesGiveAMessageOrACodeNeverABuffer) {
    // The inputs are a 10000-digit record and records whose count byte 0xFF claims more than the
    // line holds. The garbage is 4096 repeatable pseudo-random bytes from (i * 7919) >> 3.
    const std::string longLine = ":" + std::string(10000, '1') + "\n";
    const std::string bigCount = ":FF000000AABB\nS1FF0000AABB\n";
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) >> 3);
    for (const char* extension : {".hex", ".shex", ".a43", ".tbin", ".jbc"}) {
        for (const auto& [what, content] :
             {std::pair{"long line", longLine}, std::pair{"count past the line", bigCount},
              std::pair{"garbage", garbage}}) {
            SCOPED_TRACE(std::string(what) + extension);
            auto r = request(std::string("h") + extension);
            writeFile(r.dataFile, content);
            tobrine::testing::RecordingSink sink;
            const auto result = convertDataFile(r, sink);
            EXPECT_NE(result.status, result::kSuccess);
            EXPECT_TRUE(result.data.empty());
            // A refused file yields at most one message, not one per bad line.
            EXPECT_LE(sink.messages.size(), 1u);
        }
    }
    // The Microchip path reports by code.
    auto r = request("m.hex");
    r.target = targets::TargetCodes{targets::Family::Microchip, {}};
    for (const auto& content : {longLine, bigCount, garbage}) {
        writeFile(r.dataFile, content);
        // This path reports through the status code; all three inputs give kFirmwareBadRecordType.
        EXPECT_EQ(convertDataFile(r, sink_).status, result::kFirmwareBadRecordType);
    }
    // Not a regular file: refused rather than read without end.
    auto device = request("zero.bin");
    device.dataFile = "/dev/zero";
    // The bare device path has no extension and gives kConvertUnknownFileType. The same device
    // behind a .bin symlink gives kConvertNoData.
    EXPECT_EQ(convertDataFile(device, sink_).status, result::kConvertUnknownFileType);
    std::filesystem::create_symlink("/dev/zero", dir_ / "zero.bin");
    EXPECT_EQ(convertDataFile(request("zero.bin"), sink_).status, result::kConvertNoData);
    // The Microchip path neither.
    std::filesystem::create_symlink("/dev/zero", dir_ / "zero.hex");
    r.dataFile = dir_ / "zero.hex";
    EXPECT_EQ(convertDataFile(r, sink_).status, result::kHexRewriteOpenFailed);
}

TEST_F(Converter, AFifoOfEveryTypeIsRefusedWithoutWaitingForAWriter) {
    // Nothing ever writes to these FIFOs: an open that waited would hang the test.
    for (const char* name : {"f.hex", "f.a43", "f.shex", "f.bin", "f.rbf", "f.rpd", "f.xsvf",
                             "f.jbc", "f.tbin", "f.svf"}) {
        SCOPED_TRACE(name);
        auto r = request(name);
        // Each FIFO is created with owner read and write permission only.
        ASSERT_EQ(::mkfifo(r.dataFile.c_str(), 0600), 0);
        // This translation returns no bytes, so the .svf FIFO is refused as well.
        r.svf = [](const std::filesystem::path&, common::MessageSink&) {
            return std::optional<std::vector<std::uint8_t>>();
        };
        const auto result = convertDataFile(r, sink_);
        EXPECT_NE(result.status, result::kSuccess);
        EXPECT_TRUE(result.data.empty());
    }
    auto r = request("f.hex");
    r.target = targets::TargetCodes{targets::Family::Microchip, {}};
    EXPECT_EQ(convertDataFile(r, sink_).status, result::kHexRewriteOpenFailed);
}

TEST_F(Converter, AFileLargerThanTheFlashIsRefusedBeforeItIsRead) {
    // Sparse: 5 GiB on paper, nothing on disk; reading it would take minutes and all memory.
    auto big = request("huge.bin");
    writeFile(big.dataFile, "");
    // 5ull << 30 is 5 GiB against a limit of 4u << 20, which is 4 MiB.
    std::filesystem::resize_file(big.dataFile, 5ull << 30);
    big.sizeLimit = 4u << 20;
    tobrine::testing::RecordingSink sink;
    auto result = convertDataFile(big, sink);
    EXPECT_EQ(result.status, result::kConvertImageCheckFailed);
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Data file is too big!"});

    // Text formats are sized first; a buffer past the limit is never allocated.
    auto hex = request("two.hex");
    writeFile(hex.dataFile, ":0400000001020304F2\n:00000001FF\n");
    // The two-record hex gives an 8-byte header, four data bytes and an 8-byte end block, 20
    // bytes. A limit of 19 fails and 20 passes, so the limit is inclusive.
    const std::size_t size = convertDataFile(hex, sink_).data.size();
    ASSERT_GT(size, 4u);
    hex.sizeLimit = size - 1;
    EXPECT_EQ(convertDataFile(hex, sink_).status, result::kConvertImageCheckFailed);
    hex.sizeLimit = size;
    EXPECT_EQ(convertDataFile(hex, sink_).status, result::kSuccess);
}

TEST_F(Converter, AFailedCheckGivesNoBuffer) {
    auto r = request("big.bin");
    // 11 bytes against a maxDataSize of 10.
    writeFile(r.dataFile, std::string(11, 'x'));
    r.check.maxDataSize = 10;
    const auto result = convertDataFile(r, sink_);
    EXPECT_EQ(result.status, result::kConvertImageCheckFailed);
    EXPECT_TRUE(result.data.empty());
    EXPECT_EQ(sink_.texts(), std::vector<std::string>{"Data file is too big!"});
}

TEST_F(Converter, TiFlagsComeBackUpdated) {
    auto r = request("p.a43");
    r.target = targets::TargetCodes{targets::Family::Ti, targets::Device::SpyBiWire};
    writeFile(r.dataFile, ":02C00000AABBC9\n:00000001FF\n");
    // Both ranges start with access 1. The only record puts two bytes at 0xC000 inside Flash.
    // After conversion Flash keeps 1, while InfoA, which no byte reaches, comes back 0.
    r.check.ti(targets::TiRange::Flash) = {0xC000, 0xFFFF, 1};
    r.check.ti(targets::TiRange::InfoA) = {0x10C0, 0x10FF, 1};
    const auto result = convertDataFile(r, sink_);
    ASSERT_EQ(result.status, result::kSuccess);
    EXPECT_EQ(result.check.ti(targets::TiRange::Flash).access, 1);
    EXPECT_EQ(result.check.ti(targets::TiRange::InfoA).access, 0);
}

TEST_F(Converter, DebugBit4DumpsTheImageAndTheDumpLoadsBack) {
    auto r = request("d.shex");
    writeFile(r.dataFile, "S1050000AABB94\n");
    ASSERT_EQ(convertDataFile(r, sink_).status, result::kSuccess);
    // Without the debug bit no dump file is written.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "d.shex.tbin"));

    // With kDebugDumpImage the image is also written beside the data file, as the data file's name
    // plus .tbin.
    r.debug = kDebugDumpImage;
    const auto result = convertDataFile(r, sink_);
    ASSERT_EQ(result.status, result::kSuccess);
    EXPECT_EQ(testing::readBytes(dir_ / "d.shex.tbin"), result.data);

    auto reload = request("d.shex.tbin");
    // Loading the dump as a .tbin input gives back the same image.
    const auto loaded = convertDataFile(reload, sink_);
    EXPECT_EQ(loaded.status, result::kSuccess);
    EXPECT_EQ(loaded.data, result.data);
}

TEST_F(Converter, SvfGoesThroughTheSuppliedTranslation) {
    auto r = request("j.svf");
    writeFile(r.dataFile, "RUNTEST 1 TCK;\n");
    r.check.maxDataSize = 1;  // SVF byte code is not an image: no check
    r.svf = [](const std::filesystem::path&, common::MessageSink&) {
        return std::optional<std::vector<std::uint8_t>>({1, 2, 3, 0, 0});
    };
    const auto result = convertDataFile(r, sink_);
    EXPECT_EQ(result.status, result::kSuccess);
    EXPECT_EQ(result.data, (std::vector<std::uint8_t>{1, 2, 3, 0, 0}));
    // The result is tagged Svf, and the hook's bytes are returned as they are.
    EXPECT_EQ(result.type, FileType::Svf);
}

TEST_F(Converter, TheNameFieldKeepsAtMost29Characters) {
    const std::string name = std::string(40, 'n') + ".bin";
    auto r = request(name);
    writeFile(r.dataFile, "x");
    // The 44-character name is cut to its first 29 characters, so the extension is lost too.
    EXPECT_EQ(convertDataFile(r, sink_).fileName, std::string(29, 'n'));
}

}  // namespace
}  // namespace tobrine::convert
