/*
 * Tests checkImage, which walks an image of address-tagged blocks and applies the rules of the
 * given family. Those rules are a per-block size limit, TI range access flags that are read and
 * rewritten, and EXAR address windows. Images are built through ImageWriter by the image helper,
 * so each test states only block addresses and lengths. A RecordingSink captures every message
 * checkImage reports, and the returned result code is checked next to the texts.
 */
#include "convert/image_check.h"

#include <gtest/gtest.h>

#include "common/format.h"
#include "convert/image_writer.h"
#include "recording_sink.h"
#include "targets/target_codes.h"

namespace tobrine::convert {
namespace {

using targets::Family;

// Address and length of one block to place in a test image.
struct Span {
    std::uint32_t address;
    std::uint32_t length;
};

// Sizes the buffer exactly before the writer fills it: one end block, plus a header and the data
// for each block. Two blocks of 4 bytes need kEndBlockSize + 2 * (kBlockHeaderSize + 4). Every
// data byte is 0x5A, since only addresses and lengths matter to the checks.
std::vector<std::uint8_t> image(std::initializer_list<Span> blocks) {
    std::size_t size = kEndBlockSize;
    for (const auto& b : blocks) size += kBlockHeaderSize + b.length;
    std::vector<std::uint8_t> bytes(size);
    ImageWriter writer(bytes);
    for (const auto& b : blocks) {
        writer.beginBlock(b.address);
        for (std::uint32_t i = 0; i < b.length; ++i) writer.put(0x5A);
    }
    // finish writes the end block that closes the image.
    writer.finish();
    return bytes;
}

// The limit is compared with each block on its own. With a limit of 600, two blocks of 500 pass
// although together they hold 1000 bytes. A limit of 0 or kNoSizeLimit checks nothing, and a
// refusal gives one fixed message.
TEST(ImageCheck, SizeLimitComparesEachBlockLength) {
    struct Case {
        std::uint32_t limit;
        std::uint32_t length;
        bool passes;
    };
    const Case cases[] = {{1000, 1000, true},
                          {1000, 1001, false},
                          {0, 5000, true},  // 0 turns the check off
                          {ImageCheckInputs::kNoSizeLimit, 5000, true},
                          {600, 500, true}};  // two blocks of 500: only lengths count
    for (const auto& c : cases) {
        ImageCheckInputs inputs;
        inputs.maxDataSize = c.limit;
        tobrine::testing::RecordingSink sink;
        // The second block starts where the first ends, so both blocks are the same length and
        // adjacent.
        const auto status = checkImage(Family::FlashEeprom, inputs,
                                       image({{0, c.length}, {c.length, c.length}}), sink);
        EXPECT_EQ(status, c.passes ? result::kSuccess : result::kConvertImageCheckFailed)
            << c.limit << "/" << c.length;
        EXPECT_EQ(sink.texts(), c.passes ? std::vector<std::string>{}
                                         : std::vector<std::string>{"Data file is too big!"});
    }
}

// Fills the flash range and the four info segments, with one access flag for flash and one shared
// by all info segments. The bounds are inclusive, as the refusals at 0xFFFF and 0x107F in the next
// tests show.
ImageCheckInputs tiInputs(std::uint8_t flash, std::uint8_t info) {
    ImageCheckInputs inputs;
    inputs.maxDataSize = 0;  // TI is checked regardless
    inputs.ti(targets::TiRange::Flash) = {0xC000, 0xFFFF, flash};
    inputs.ti(targets::TiRange::InfoA) = {0x10C0, 0x10FF, info};
    inputs.ti(targets::TiRange::InfoB) = {0x1080, 0x10BF, info};
    inputs.ti(targets::TiRange::InfoC) = {0x1040, 0x107F, info};
    inputs.ti(targets::TiRange::InfoD) = {0x1000, 0x103F, info};
    return inputs;
}

// A successful TI check writes back into inputs: a range keeps its access flag only if some block
// lands in it. The block at 0x0200 lies in no range and changes nothing.
TEST(ImageCheck, TiAccessEndsOnOnlyWhereDataLanded) {
    ImageCheckInputs inputs = tiInputs(1, 1);
    tobrine::testing::RecordingSink sink;
    // Flash only (and a block outside every range): Info A-D were on and go off.
    ASSERT_EQ(checkImage(Family::Ti, inputs, image({{0xC000, 16}, {0x0200, 4}}), sink),
              result::kSuccess);
    EXPECT_EQ(inputs.ti(targets::TiRange::Flash).access, 1);
    for (auto r : {targets::TiRange::InfoA, targets::TiRange::InfoB, targets::TiRange::InfoC,
                   targets::TiRange::InfoD})
        EXPECT_EQ(inputs.ti(r).access, 0);

    // Second pass with fresh flags. One byte at 0x10FF, the last of Info A, and a block at 0x1000,
    // the start of Info D, keep A and D on and turn flash and B off.
    inputs = tiInputs(1, 1);
    ASSERT_EQ(checkImage(Family::Ti, inputs, image({{0x10FF, 1}, {0x1000, 2}}), sink),
              result::kSuccess);
    EXPECT_EQ(inputs.ti(targets::TiRange::Flash).access, 0);
    EXPECT_EQ(inputs.ti(targets::TiRange::InfoA).access, 1);
    EXPECT_EQ(inputs.ti(targets::TiRange::InfoB).access, 0);
    EXPECT_EQ(inputs.ti(targets::TiRange::InfoD).access, 1);
    // The sink is shared by both checks, so this also shows that the first check produced no
    // message.
    EXPECT_TRUE(sink.messages.empty());
}

// A block in a range whose flag is 0 fails with kConvertTiRangeNotEnabled and a single ERROR
// message that names the range.
TEST(ImageCheck, TiRangeNotEnabledIsRefused) {
    struct Case {
        std::uint32_t address;
        const char* message;
    };
    const Case cases[] = {{0xFFFF, "Access to Flash Memory is not enabled!"},
                          {0x10C0, "Access to Info A segment is not enabled!"},
                          {0x1080, "Access to Info B segment is not enabled!"},
                          {0x107F, "Access to Info C segment is not enabled!"},
                          {0x1000, "Access to Info D segment is not enabled!"}};
    for (const auto& c : cases) {
        // Only the range hit is off; the flags are left alone when the check fails.
        const bool flash = c.address >= 0xC000;
        ImageCheckInputs inputs = tiInputs(flash ? 0 : 1, flash ? 1 : 0);
        // Copy of every range flag, so the values after the failure can be compared with it.
        const auto before = inputs.tiRanges;
        tobrine::testing::RecordingSink sink;
        EXPECT_EQ(checkImage(Family::Ti, inputs, image({{c.address, 1}}), sink),
                  result::kConvertTiRangeNotEnabled);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, c.message);
        EXPECT_EQ(sink.messages[0].title, "ERROR");
        for (std::size_t r = 0; r < targets::kTiRangeCount; ++r)
            EXPECT_EQ(inputs.tiRanges[r].access, before[r].access);
    }
}

// Which windows are allowed depends on exarNonVolatile. A refused block is named by its address in
// eight hex digits and its length in decimal, and some refusals add a memory-type suffix. For
// example, with the flag set, 16 bytes at 0xAEFF are refused while 16 bytes at 0xAF00 pass.
TEST(ImageCheck, ExarAddressRules) {
    struct Case {
        bool nonVolatile;
        std::uint32_t address;
        std::uint32_t length;
        const char* message;  // nullptr: passes
    };
    const Case cases[] = {
        {true, 0x00, 0xFF,
         "HEX file has incorrect address access (Addr=00000000 Len=255 - Volatile memory)!"},
        {true, 0x00, 0x100, "HEX file has incorrect address access (Addr=00000000 Len=256)!"},
        {true, 0xA000, 0x1000, nullptr},
        {true, 0xAEFF, 0x10, "HEX file has incorrect address access (Addr=0000AEFF Len=16)!"},
        {true, 0xAF00, 0x10, nullptr},
        {false, 0xAF00, 0xFF,
         "HEX file has incorrect address access (Addr=0000AF00 Len=255 - non-Volatile memory)!"},
        {false, 0xAF00, 0x100, nullptr},
        {false, 0x0000, 0x80, nullptr},
    };
    for (const auto& c : cases) {
        ImageCheckInputs inputs;
        inputs.exarNonVolatile = c.nonVolatile;
        inputs.maxDataSize = 0;  // EXAR is checked regardless
        tobrine::testing::RecordingSink sink;
        const auto status = checkImage(Family::Exar, inputs, image({{c.address, c.length}}), sink);
        EXPECT_EQ(status, c.message ? result::kConvertImageCheckFailed : result::kSuccess)
            << c.address << "+" << c.length;
        EXPECT_EQ(sink.texts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

// Three images that checkImage cannot walk: the second block's marker overwritten, a length that
// runs past the buffer, and a bare three-byte start. Each gives kConvertBadBlockMarker and one
// Internal Error message.
TEST(ImageCheck, MalformedImagesAreInternalErrors) {
    auto badMarker = image({{0, 4}, {4, 4}});
    // The first block takes an 8-byte header and 4 data bytes, so byte 12 is the second block's
    // marker.
    badMarker[12] = 0x42;
    auto pastTheEnd = image({{0, 4}});
    // Byte 3 is the last byte of the first block's length, so the block now claims 32 bytes where
    // only 4 follow.
    pastTheEnd[3] = 0x20;
    for (const auto& bytes : {badMarker, pastTheEnd, std::vector<std::uint8_t>{0x41, 0, 0}}) {
        ImageCheckInputs inputs;
        tobrine::testing::RecordingSink sink;
        EXPECT_EQ(checkImage(Family::FlashEeprom, inputs, bytes, sink),
                  result::kConvertBadBlockMarker);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, "Invalid Internal Data file format!");
        EXPECT_EQ(sink.messages[0].title, "Internal Error");
    }
}

}  // namespace
}  // namespace tobrine::convert
