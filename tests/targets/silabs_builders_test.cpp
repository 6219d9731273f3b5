/*
 * Checks the Silicon Labs C2 and JTAG target builders. The C2 builder takes a group and part index
 * into its tables. The JTAG builder takes options whose lock, clock and scale fields are texts,
 * and besides the block it returns two option bytes: optionByte3 flags a locked part and
 * optionByte1 carries the scale digit. Tests compare blocks with hex templates and check the lock
 * rules by part type, the clock classes, the message for each invalid text, and the silent refusal
 * of indices outside the tables.
 */
#include <gtest/gtest.h>

#include "block_bytes.h"
#include "recording_sink.h"
#include "targets/silabs_c2_builder.h"
#include "targets/silabs_jtag_builder.h"

namespace tobrine::targets {
namespace {

using testing::hexBytes;
using testing::sameBytes;

constexpr TargetCodes kC2{Family::SiliconLabs, Device::C2};
constexpr TargetCodes kJtag{Family::SiliconLabs, Device::Jtag};

// Returns an empty vector on failure so the template comparison fails rather than dereferencing
// nothing, and checks for each build that no message appeared.
std::vector<std::uint8_t> c2Block(int group, int part) {
    tobrine::testing::RecordingSink sink;
    auto built = buildSiliconLabsC2Target(kC2, {group, part}, sink);
    EXPECT_TRUE(sink.messages.empty());
    return built ? built->block : std::vector<std::uint8_t>{};
}

TEST(SiliconLabsC2Builder, FlashPartsGetTheirLineAndGeometry) {
    // C8051F310: code 7, the 16384-byte geometry of its line.
    EXPECT_TRUE(sameBytes(c2Block(1, 0), hexBytes("02 00 13 90 5D 00 05 15 z8 |"
                                                  "43 38 30 35 31 46 33 31 30 z11 |"
                                                  "08 | 00 40 00 00 | 00 02 | 20 00 | z4 |"
                                                  "FE 3D 00 00 | FF 3D 00 00 |"
                                                  "00 01 02 B4 00 | 03 |"
                                                  "00 FF 80 00 EF 02 00 B2 83 00 00 00 | z18")));
    // C8051F532: code 81, 2048 bytes in four 512-byte pages.
    EXPECT_TRUE(sameBytes(c2Block(11, 2), hexBytes("02 00 13 90 5D 00 05 15 z8 |"
                                                   "43 38 30 35 31 46 35 33 32 z11 |"
                                                   "11 | 00 08 00 00 | 00 02 | 04 00 | z4 |"
                                                   "FE 07 00 00 | FF 07 00 00 |"
                                                   "00 01 02 B4 00 | 03 |"
                                                   "00 FF A0 00 EF 02 00 B2 C7 00 00 00 | z18")));
}

TEST(SiliconLabsC2Builder, OneTimeProgrammablePartUsesTheOtpFields) {
    // C8051T610: code 136; the page field is the last code address, one page, and the
    // second lock field the top of the address space. No interface bytes, no writes.
    EXPECT_TRUE(sameBytes(c2Block(19, 0), hexBytes("02 00 13 90 5D 00 05 15 z8 |"
                                                   "43 38 30 35 31 54 36 31 30 z11 |"
                                                   "13 | 00 40 00 00 | FF 3D | 01 00 | z4 |"
                                                   "FF 3D 00 00 | FF 3F 00 00 | z36")));
}

TEST(SiliconLabsC2Builder, SecondSfrPageWritesOfTheF54xLines) {
    // C8051F540, code 86: the last register write goes to SFR page 0x0F.
    const auto block = c2Block(12, 0);
    // The size is checked first so the slice from offset 36 to 75 stays inside the block.
    ASSERT_EQ(block.size(), 93u);
    EXPECT_TRUE(sameBytes(std::vector<std::uint8_t>(block.begin() + 36, block.begin() + 75),
                          hexBytes("21 | 00 40 00 00 | 00 02 | 20 00 | z4 |"
                                   "FE 3B 00 00 | FF 3B 00 00 | 00 01 02 B4 A7 | 05 |"
                                   "00 B6 00 00 FF A0 00 EF 02 0F A1 C7")));
}

TEST(SiliconLabsC2Builder, IndicesOutsideTheTablesGiveNothingSilently) {
    // The C2 list has 28 groups, group 0 has 6 parts and group 27 has 2, so each pair is one step
    // outside a table or negative.
    const std::pair<int, int> cases[] = {{28, 0}, {-1, 0}, {0, 6}, {27, -1}, {27, 2}};
    for (auto [group, part] : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::pair(group, part)));
        tobrine::testing::RecordingSink sink;
        EXPECT_FALSE(buildSiliconLabsC2Target(kC2, {group, part}, sink));
        EXPECT_TRUE(sink.messages.empty());
    }
}

// C8051F120 (pattern H) with the pane's defaults: blank check on, clock "02" (class 3).
constexpr const char* kF120Head =
    "z16 | 06 71 01 07 | 00 00 00 00 | FF FB 01 00 | 00 04 | 7F | 03 |"
    "00 00 02 00 | FF 00 02 00 | 00 01 |";
constexpr const char* kF120Middle = "FF | FF FB 01 00 | FE FB 01 00 |";
constexpr const char* kF120Tail = "FF | 00 40 | 08 0E 3C | 43 38 30 35 31 46 31 32 30 z6 | 00 00";

TEST(SiliconLabsJtagBuilder, C8051F120UnlockedAndLocked) {
    struct Case {
        const char* readLock;
        const char* readLockByte;
        std::uint8_t protect;
    };
    // Read lock FF leaves the part unlocked and 7F locks it; the lock text appears as the byte
    // right after the head.
    for (const Case& c : {Case{"FF", "FF", 0}, Case{"7F", "7F", 1}}) {
        SCOPED_TRACE(c.readLock);
        SiliconLabsJtagOptions options;
        options.groupIndex = 5;
        options.readLock = c.readLock;
        options.writeEraseLock = "FF";
        tobrine::testing::RecordingSink sink;
        auto built = buildSiliconLabsJtagTarget(kJtag, options, sink);
        ASSERT_TRUE(built);
        EXPECT_TRUE(sameBytes(built->block, hexBytes(std::string(kF120Head) + c.readLockByte +
                                                     " | " + kF120Middle + "FF | " + kF120Tail)));
        EXPECT_EQ(built->optionByte3, c.protect);
        // optionByte1 carries the scale digit, which is 0 with the default options.
        EXPECT_EQ(built->optionByte1, 0);
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(SiliconLabsJtagBuilder, UnlockedMeansWholeBytesOrLowNibblesByPartType) {
    struct Case {
        int group, part;  // C8051F000 has type byte 8, C8051F046 type byte 4
        const char* readLock;
        const char* writeEraseLock;
        std::uint8_t protect;
    };
    // Type 8 parts are unlocked only when both locks are FF. Type 4 parts look only at the low
    // nibbles, so 0F/3F and ff/f count as unlocked while FE, with low nibble E, locks. The single
    // digit f is accepted as a lock value.
    const Case cases[] = {
        {0, 0, "FF", "FF", 0}, {0, 0, "FF", "0F", 1}, {0, 0, "EF", "FF", 1},
        {3, 6, "0F", "3F", 0}, {3, 6, "ff", "f", 0},  {3, 6, "0F", "FE", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.readLock) + "/" + c.writeEraseLock);
        SiliconLabsJtagOptions options;
        options.groupIndex = c.group;
        options.partIndex = c.part;
        options.readLock = c.readLock;
        options.writeEraseLock = c.writeEraseLock;
        common::SilentSink sink;
        auto built = buildSiliconLabsJtagTarget(kJtag, options, sink);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->optionByte3, c.protect);
    }
}

TEST(SiliconLabsJtagBuilder, ClockClassesAndScaleDigit) {
    // The byte at offset 31 holds the class. Every pair checked here fits class = number of bits
    // in the MHz value plus one, with 0 giving 1: 15 has four bits and gives 5, while 16 has five
    // bits and gives 6.
    const std::pair<const char*, std::uint8_t> clocks[] = {
        {"0", 1},  {"00", 1}, {"1", 2},  {"02", 3}, {"3", 3},  {"4", 4}, {"15", 5},
        {"16", 6}, {"31", 6}, {"32", 7}, {"63", 7}, {"64", 8}, {"99", 8}};
    for (auto [text, expected] : clocks) {
        SCOPED_TRACE(text);
        SiliconLabsJtagOptions options;
        options.systemClockMhz = text;
        options.scale = "7";
        common::SilentSink sink;
        auto built = buildSiliconLabsJtagTarget(kJtag, options, sink);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->block[31], expected);
        EXPECT_EQ(built->optionByte1, 7);
    }
    EXPECT_EQ(jtagClockClass(255), 9);
    EXPECT_EQ(jtagClockClass(256), 10);
    EXPECT_EQ(jtagClockClass(511), 10);
    // 512 is past the 0 to 511 MHz range the clock message names, so it has no class.
    EXPECT_FALSE(jtagClockClass(512));
}

TEST(SiliconLabsJtagBuilder, RefusesTextsThatAreNotValidValues) {
    struct Case {
        const char* name;
        void (*edit)(SiliconLabsJtagOptions&);
        const char* message;
    };
    // Each case changes one field of otherwise default options, so exactly one message is
    // expected. A negative clock gets its own message, separate from text that is not a number.
    const Case cases[] = {
        {"negative clock", [](auto& o) { o.systemClockMhz = "-1"; },
         "System clk value \"-1\" is negative: enter a clock of 0 MHz or more!"},
        {"clock not a number", [](auto& o) { o.systemClockMhz = "2x"; },
         "Invalid System clk value \"2x\": a whole number of MHz from 0 to 511 expected!"},
        {"read lock not hex", [](auto& o) { o.readLock = "G0"; },
         "Invalid Read Lock Reg value \"G0\": two hex digits expected!"},
        {"empty write lock", [](auto& o) { o.writeEraseLock = ""; },
         "Invalid Write/Erase Lock Reg value \"\": two hex digits expected!"},
        {"lock of three digits", [](auto& o) { o.readLock = "1FF"; },
         "Invalid Read Lock Reg value \"1FF\": two hex digits expected!"},
        {"scale of two digits", [](auto& o) { o.scale = "10"; },
         "Invalid Scale value \"10\": one digit expected!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SiliconLabsJtagOptions options;
        c.edit(options);
        tobrine::testing::RecordingSink sink;
        EXPECT_FALSE(buildSiliconLabsJtagTarget(kJtag, options, sink));
        EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message});
    }
}

TEST(SiliconLabsJtagBuilder, IndicesOutsideTheTablesGiveNothingSilently) {
    // The JTAG list has 8 groups and group 7 has 7 parts, so each pair is one step outside a table
    // or negative.
    const std::pair<int, int> cases[] = {{8, 0}, {-1, 0}, {7, 7}, {0, -1}};
    for (auto [group, part] : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::pair(group, part)));
        SiliconLabsJtagOptions options;
        options.groupIndex = group;
        options.partIndex = part;
        tobrine::testing::RecordingSink sink;
        EXPECT_FALSE(buildSiliconLabsJtagTarget(kJtag, options, sink));
        EXPECT_TRUE(sink.messages.empty());
    }
}

}  // namespace
}  // namespace tobrine::targets
