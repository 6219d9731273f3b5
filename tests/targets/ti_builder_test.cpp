/*
 * Checks the byte layout the TI builder emits and the access-range view over it. buildTiTarget
 * looks up a part by group and part index and writes a block holding the part name, part code,
 * option flags, device ID and address ranges. tiAccessRanges reads back the flash range and four
 * info-segment ranges with one access flag each, and storeTiAccess writes only those flags.
 */
#include <gtest/gtest.h>

#include "block_bytes.h"
#include "recording_sink.h"
#include "targets/ti_access_ranges.h"
#include "targets/ti_builder.h"

namespace tobrine::targets {
namespace {

using testing::hexBytes;
using testing::sameBytes;

// Matches the pair 8/22 that selection routes to this builder.
constexpr TargetCodes kTi{Family::Ti, Device::SpyBiWire};

// The info segments A to D and the trailer head are the same in every TI block.
constexpr const char* kInfoSegmentsAndTrailer =
    "C0 10 FF 10 | 80 10 BF 10 | 40 10 7F 10 | 00 10 3F 10 |"
    "01 00 13 90 10 00 08 16 | z8";

TEST(TiBuilder, Msp430F2274WithEveryEraseOption) {
    TiOptions options{.groupIndex = 5,
                      .partIndex = 2,
                      .mainMemory = true,
                      .infoMemory = true,
                      .protectedMemory = true,
                      .bslMemory = true,
                      .blankCheck = true};
    tobrine::testing::RecordingSink sink;
    auto built = buildTiTarget(kTi, options, sink);
    ASSERT_TRUE(built);
    // The head carries 0x62, the block length 98, at offset 4, and the codes 8 and 22 at offsets 6
    // and 7, the same layout the header writer uses.
    const auto expected =
        hexBytes(std::string("01 00 13 90 62 00 08 16 z8 |"
                             "4D 53 50 34 33 30 46 32 32 37 34 z9 |"  // "MSP430F2274"
                             "22 00 |"                                // part code 34
                             "01 01 01 01 01 01 01 |"  // main, protected, info x3, BSL, blank
                             "27 F2 | 01 00 01 01 01 01 01 |"  // device ID, feature bytes
                             "00 02 FF 05 | 00 80 00 00 FF FF 00 00 |") +
                 kInfoSegmentsAndTrailer);
    EXPECT_TRUE(sameBytes(built->block, expected));
    EXPECT_EQ(built->deviceName, "MSP430F2274");
    EXPECT_EQ(built->targetName, "Built-in Config");
    // dataSizeLimit stays -1 here, as it does for the Silicon Labs JTAG record.
    EXPECT_EQ(built->dataSizeLimit, -1);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(TiBuilder, G2x52PartHasRangesButZeroDeviceIdAndFeatures) {
    tobrine::testing::RecordingSink sink;
    auto built = buildTiTarget(kTi, {.groupIndex = 14, .partIndex = 3}, sink);
    ASSERT_TRUE(built);
    // Group 14 part 3 still gets its ranges, but its device ID and feature bytes stay zero, and
    // its main range starts at 0xE000 rather than 0x8000.
    const auto expected = hexBytes(std::string("01 00 13 90 62 00 08 16 z8 |"
                                               "4D 53 50 34 33 30 47 32 34 35 32 z9 |"  // G2452
                                               "16 00 | 01 00 00 00 00 00 00 |"
                                               "00 00 | z7 |"
                                               "00 02 FF 02 | 00 E0 00 00 FF FF 00 00 |") +
                                   kInfoSegmentsAndTrailer);
    EXPECT_TRUE(sameBytes(built->block, expected));
}

TEST(TiBuilder, IndicesOutsideTheTablesAreRefused) {
    // Each pair steps just past a table edge: group 15, part 4 in group 14 and part 2 in group 0
    // lie beyond their tables, and negative indices are refused too.
    const std::pair<int, int> cases[] = {{15, 0}, {-1, 0}, {0, 2}, {0, -1}, {14, 4}};
    for (auto [group, part] : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::pair(group, part)));
        tobrine::testing::RecordingSink sink;
        EXPECT_FALSE(buildTiTarget(kTi, {.groupIndex = group, .partIndex = part}, sink));
        EXPECT_EQ(sink.texts(), std::vector<std::string>{"Unsupported TI MSP430 part number!"});
    }
}

TEST(TiAccessRanges, ReadFlashAndInfoSegmentsWithTheirFlags) {
    common::SilentSink sink;
    // With infoMemory off, Info B to D read flag 0 while flash and Info A keep flag 1.
    TiOptions options{.groupIndex = 5,
                      .partIndex = 2,
                      .mainMemory = true,
                      .infoMemory = false,
                      .protectedMemory = true};
    auto built = buildTiTarget(kTi, options, sink);
    ASSERT_TRUE(built);
    auto ranges = tiAccessRanges(built->block);
    ASSERT_TRUE(ranges);
    struct Expected {
        std::uint32_t start, end;
        std::uint8_t flag;
        std::string_view message;
    };
    const Expected expected[] = {
        {0x8000, 0xFFFF, 1, "Access to Flash Memory is not enabled!"},
        {0x10C0, 0x10FF, 1, "Access to Info A segment is not enabled!"},
        {0x1080, 0x10BF, 0, "Access to Info B segment is not enabled!"},
        {0x1040, 0x107F, 0, "Access to Info C segment is not enabled!"},
        {0x1000, 0x103F, 0, "Access to Info D segment is not enabled!"},
    };
    for (std::size_t i = 0; i < kTiRangeCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*ranges)[i].first, expected[i].start);
        EXPECT_EQ((*ranges)[i].last, expected[i].end);
        EXPECT_EQ((*ranges)[i].access, expected[i].flag);
        EXPECT_EQ(tiNotEnabledText(static_cast<TiRange>(i)), expected[i].message);
    }
    // The flags are distinct bytes, so the check can mark each range on its own: storing one
    // range's flag changes that range only, and nothing else in the block.
    for (std::size_t i = 0; i < kTiRangeCount; ++i) {
        SCOPED_TRACE(i);
        auto block = built->block;
        auto marked = *ranges;
        // 2 differs from both flag values the builder wrote, so any range it leaks into stands
        // out.
        marked[i].access = 2;
        storeTiAccess(marked, block);
        const auto reread = tiAccessRanges(block);
        ASSERT_TRUE(reread);
        for (std::size_t j = 0; j < kTiRangeCount; ++j)
            EXPECT_EQ((*reread)[j].access, j == i ? 2 : expected[j].flag) << j;
        // Writing the original flags back must restore the block byte for byte, which shows
        // storeTiAccess changes nothing beyond the flags.
        storeTiAccess(*ranges, block);
        EXPECT_EQ(block, built->block);
    }
    // 97 bytes is one short of the full block, so the reader refuses it and returns nothing.
    EXPECT_FALSE(tiAccessRanges(std::span(built->block).first(97)));
    auto shortBlock = std::vector<std::uint8_t>(built->block.begin(), built->block.begin() + 97);
    storeTiAccess(*ranges, shortBlock);  // too short to hold the flags: left alone
    EXPECT_EQ(shortBlock,
              std::vector<std::uint8_t>(built->block.begin(), built->block.begin() + 97));
}

}  // namespace
}  // namespace tobrine::targets
