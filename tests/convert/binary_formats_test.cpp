/*
 * Checks how raw binary inputs (.bin, .rbf, .rpd), XSVF files and ready-made .tbin images become
 * the block image, and how empty, missing and malformed files are refused. Most tests write a file
 * into a TempDir, pass it to convertDataFile through the local convert helper, and compare the
 * returned bytes or the RecordingSink messages. One test calls readBinaryImage directly on an
 * in-memory ByteStream and ImageWriter, so no 16 MiB file is written to disk. blocksOf splits an
 * image back into address and data pairs for comparison.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "convert/binary_reader.h"
#include "convert/converter.h"
#include "convert_test_support.h"
#include "recording_sink.h"

namespace tobrine::convert {
namespace {

using testing::Block;
using testing::blocksOf;
using testing::TempDir;
using testing::writeFile;

// Default target of the convert helper; kEpcs is passed only by the trailing-0xFF test, which
// reads .rpd files.
constexpr targets::TargetCodes kFlashSpi{targets::Family::FlashEeprom, targets::Device::Spi};
constexpr targets::TargetCodes kEpcs{targets::Family::FpgaConfig, targets::Device::Epcs1};

// Sets only the file and the target, so every other request field keeps its default.
ConversionResult convert(const std::filesystem::path& file, common::MessageSink& sink,
                         targets::TargetCodes target = kFlashSpi) {
    ConversionRequest request;
    request.dataFile = file;
    request.target = target;
    return convertDataFile(request, sink);
}

// Gives bytes 1, 2, 3 … n, and the uint8 counter wraps after 255. For n up to 254 no byte is 0xFF,
// so in the trimming test every 0xFF is padding.
std::vector<std::uint8_t> sequence(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    return bytes;
}

TEST(BinaryFormats, TenByteBinaryGivesTheTwentySixByteImage) {
    TempDir dir;
    // The upper-case .RBF is taken like .bin, so extension matching ignores case.
    for (const char* name : {"a.bin", "b.RBF"}) {
        writeFile(dir / name, sequence(10));
        tobrine::testing::RecordingSink sink;
        const auto result = convert(dir / name, sink);
        ASSERT_EQ(result.status, result::kSuccess) << name;
        // The image is an 8-byte header (0x41, a three-byte length 0x00 0x00 0x0A = 10, four
        // address bytes of 0), the ten data bytes, then an 8-byte end block of 0x41 and seven
        // zeros: 8 + 10 + 8 = 26.
        const std::vector<std::uint8_t> expected = {
            0x41, 0, 0, 0x0A, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x41, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(result.data, expected) << name;
        // fileName holds the file name as given, extension included.
        EXPECT_EQ(result.fileName, name);
    }
}

TEST(BinaryFormats, RawProgrammingDataKeepsAtMost48TrailingFf) {
    struct Case {
        std::size_t data;
        std::size_t trailingFf;
        std::size_t expectedLength;
    };
    // Worked cases: 40 data bytes keep 48 of their 60 padding bytes, so 40 + 48 = 88. With 0 data
    // bytes only the 48 remain. 49 padding bytes lose exactly one.
    const Case cases[] = {{40, 60, 88}, {52, 48, 100}, {51, 49, 99}, {0, 100, 48}, {100, 0, 100}};
    TempDir dir;
    for (const auto& c : cases) {
        auto bytes = sequence(c.data);
        bytes.resize(c.data + c.trailingFf, 0xFF);
        writeFile(dir / "x.rpd", bytes);
        tobrine::testing::RecordingSink sink;
        const auto result = convert(dir / "x.rpd", sink, kEpcs);
        ASSERT_EQ(result.status, result::kSuccess);
        // The expected block is the input cut to expectedLength: the data, then the kept 0xFF
        // bytes.
        bytes.resize(c.expectedLength);
        EXPECT_EQ(blocksOf(result.data), (std::vector<Block>{{0, bytes}}))
            << c.data << " + " << c.trailingFf;
    }
}

TEST(BinaryFormats, DataBeyondOneBlockContinuesInTheNextBlock) {
    // 16 MiB is one byte more than a block's 24-bit length holds.
    for (bool rpd : {false, true}) {
        auto bytes = sequence(0x1000000 + 100);
        // The byte just before these 60 is 40, not 0xFF, so the run of 0xFF is exactly 60 long.
        if (rpd) std::fill(bytes.end() - 60, bytes.end(), 0xFF);
        // Room for the data, two block headers and the end block, with spare bytes. The real size
        // is the value readBinaryImage returns.
        std::vector<std::uint8_t> image(0x1000000 + 200);
        ImageWriter writer(image);
        ByteStream in(bytes);
        image.resize(readBinaryImage(in, writer, rpd));

        // 60 padding bytes minus the 48 kept leaves 12 to cut.
        if (rpd) bytes.resize(bytes.size() - 12);
        const auto blocks = blocksOf(image);
        ASSERT_EQ(blocks.size(), 2u);
        // The first block is filled to kMaxBlockLength and the second starts at that address, so
        // each block's address equals its file offset.
        EXPECT_EQ(blocks[0], (Block{0, {bytes.begin(), bytes.begin() + kMaxBlockLength}}));
        EXPECT_EQ(blocks[1],
                  (Block{kMaxBlockLength, {bytes.begin() + kMaxBlockLength, bytes.end()}}));
    }
}

TEST(BinaryFormats, EmptyFileIsRefused) {
    TempDir dir;
    for (const char* name : {"e.bin", "e.rpd", "e.hex", "e.shex", "e.xsvf", "e.tbin"}) {
        writeFile(dir / name, "");
        tobrine::testing::RecordingSink sink;
        const auto result = convert(dir / name, sink);
        // XSVF gives a different status code from the other types but the same message.
        EXPECT_EQ(result.status, std::string(name) == "e.xsvf" ? result::kConvertSizeMismatch
                                                               : result::kConvertNoData)
            << name;
        EXPECT_EQ(sink.texts(),
                  std::vector<std::string>{"Data file " + (dir / name).string() + " is empty!"});
        EXPECT_TRUE(result.data.empty());
    }
}

TEST(BinaryFormats, XsvfIsStoredByteForByte) {
    TempDir dir;
    // NUL, line-ending and 0xFF bytes show that no text or line processing touches the data.
    std::vector<std::uint8_t> bytes = {0x00, 0x41, 0xFF, 0x0A, 0x0D, 0x00};
    writeFile(dir / "p.xsvf", bytes);
    tobrine::testing::RecordingSink sink;
    const auto result =
        convert(dir / "p.xsvf", sink, {targets::Family::Xilinx, targets::Device::Jtag});
    EXPECT_EQ(result.status, result::kSuccess);
    EXPECT_EQ(result.data, bytes);
    // The project keeps its own copy: a later change of the file does not reach it.
    writeFile(dir / "p.xsvf", "changed");
    EXPECT_EQ(result.data, bytes);
}

TEST(BinaryFormats, MissingFileShowsTheOpenMessage) {
    TempDir dir;
    tobrine::testing::RecordingSink sink;
    const auto path = (dir / "none.bin").string();
    EXPECT_EQ(convert(path, sink).status, result::kConvertNoData);
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Failed to open and convert file " + path +
                                                     " to TARVELON binary format"});
    tobrine::testing::RecordingSink xsvfSink;
    EXPECT_EQ(convert(dir / "none.xsvf", xsvfSink).status, result::kConvertSizeMismatch);
    EXPECT_EQ(xsvfSink.texts(),
              std::vector<std::string>{"Failed to open file " + (dir / "none.xsvf").string()});
}

TEST(TbinInput, AnImageFileIsLoadedUnchanged) {
    TempDir dir;
    // Two data blocks (two bytes, then one byte) and the end block, 27 bytes in all. The image
    // comes back unchanged and the sink stays silent.
    const std::vector<std::uint8_t> image = {0x41, 0,    0, 2, 0, 0, 1, 0, 0xAA,
                                             0xBB, 0x41, 0, 0, 1, 0, 0, 0, 9,
                                             0xCC, 0x41, 0, 0, 0, 0, 0, 0, 0};
    writeFile(dir / "i.tbin", image);
    tobrine::testing::RecordingSink sink;
    const auto result = convert(dir / "i.tbin", sink);
    EXPECT_EQ(result.status, result::kSuccess);
    EXPECT_EQ(result.data, image);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(TbinInput, AMalformedImageIsRefusedWithAClearMessage) {
    struct Case {
        const char* problem;
        std::vector<std::uint8_t> bytes;
    };
    // Each offset is where the walk stood. 0xA follows the first block's 8-byte header and its two
    // data bytes. 0x9 follows a one-byte block, where the end block should start.
    const Case cases[] = {
        {"block marker is not 0x41 at offset 0xA",
         {0x41, 0, 0, 2, 0, 0, 0, 0, 1, 2, 0x42, 0, 0, 0, 0, 0, 0, 0}},
        {"block runs past the end of the file at offset 0x0", {0x41, 0, 0, 9, 0, 0, 0, 0, 1, 2}},
        {"block runs past the end of the file at offset 0x0", {0x41, 0, 0}},
        {"no end block at offset 0x9", {0x41, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"bytes after the end block at offset 0x9",
         {0x41, 0, 0, 1, 0, 0, 0, 0, 1, 0x41, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"end block not zero at offset 0x9",
         {0x41, 0, 0, 1, 0, 0, 0, 0, 1, 0x41, 0, 0, 0, 0, 0, 0, 7}},
        {"no data block at offset 0x0", {0x41, 0, 0, 0, 0, 0, 0, 0}},
    };
    TempDir dir;
    const auto path = dir / "bad.tbin";
    for (const auto& c : cases) {
        writeFile(path, c.bytes);
        tobrine::testing::RecordingSink sink;
        EXPECT_EQ(convert(path, sink).status, result::kConvertNoData) << c.problem;
        EXPECT_EQ(sink.texts(), std::vector<std::string>{"Invalid TARVELON binary file " +
                                                         path.string() + " (" + c.problem + ")!"});
    }
}

}  // namespace
}  // namespace tobrine::convert
