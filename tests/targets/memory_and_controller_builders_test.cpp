/*
 * Checks the Microchip, AT17, built-in SPI flash and Exar target builders byte for byte against
 * hex templates, and that the I2C parameter block reads back what it writes. Each builder returns
 * an optional result holding the block and, for some, names and a size limit. Selections outside
 * the tables give an empty result. Every refusal here is silent except a bad Exar slave address,
 * which yields one message in the recording sink.
 */
#include <gtest/gtest.h>

#include "block_bytes.h"
#include "recording_sink.h"
#include "targets/at17.h"
#include "targets/exar.h"
#include "targets/i2c_parameter_block.h"
#include "targets/microchip_builder.h"
#include "targets/spi_flash_block.h"
#include "targets/spi_flash_builtin.h"

namespace tobrine::targets {
namespace {

using testing::hexBytes;
using testing::sameBytes;

TEST(MicrochipBuilder, DsPic30CarriesTheVoltageChoice) {
    tobrine::testing::RecordingSink sink;
    auto built = buildMicrochipTarget({Family::Microchip, Device{}},
                                      {.groupIndex = 0, .partIndex = 0, .voltageIndex = 1}, sink);
    ASSERT_TRUE(built);
    // With voltageIndex 1 the last byte is 02 here, while the PIC24 case below keeps 00 for the
    // same index.
    EXPECT_TRUE(sameBytes(built->block, hexBytes("01 00 13 90 29 00 03 00 z8 |"
                                                 "64 73 50 49 43 33 30 46 32 30 31 30 z8 |"
                                                 "40 00 | 01 | 00 | 02")));
    EXPECT_EQ(built->deviceName, "dsPIC30F2010");
    // Microchip builds leave targetName empty, while the Exar build names it.
    EXPECT_TRUE(built->targetName.empty());
}

TEST(MicrochipBuilder, Pic24IgnoresTheVoltageSelector) {
    tobrine::testing::RecordingSink sink;
    auto built = buildMicrochipTarget({Family::Microchip, Device{}},
                                      {.groupIndex = 2, .partIndex = 27, .voltageIndex = 1}, sink);
    ASSERT_TRUE(built);
    // 7B 07 is the part's code 0x077B in little-endian order, the value findPart gives for group
    // 2, part 27 in the table tests. The 03 after it is that group's kind.
    EXPECT_TRUE(sameBytes(built->block, hexBytes("01 00 13 90 29 00 03 00 z8 |"
                                                 "50 49 43 32 34 48 4A 32 35 36 47 50 36 31 30 41 "
                                                 "z4 | 7B 07 | 03 | 00 | 00")));
    EXPECT_EQ(built->deviceName, "PIC24HJ256GP610A");
}

TEST(MicrochipBuilder, IndicesOutsideTheTablesGiveNothingSilently) {
    // Group 3 is past the three groups, part 28 is past group 0's 28 parts and part 66 is past
    // group 1's 66; a negative index is refused the same way.
    const MicrochipOptions cases[] = {{.groupIndex = 3},
                                      {.groupIndex = -1},
                                      {.groupIndex = 0, .partIndex = 28},
                                      {.groupIndex = 1, .partIndex = 66},
                                      {.groupIndex = 0, .partIndex = 0, .voltageIndex = -1}};
    for (const auto& options : cases) {
        tobrine::testing::RecordingSink sink;
        EXPECT_FALSE(buildMicrochipTarget({Family::Microchip, Device{}}, options, sink));
        EXPECT_TRUE(sink.messages.empty());
    }
}

// Bytes 49 to 100 are the same for every AT17 device.
constexpr const char* kAt17Timing =
    "00 00 | B8 0B | 04 00 00 00 04 00 00 00 | 07 00 00 00 07 00 00 00 |"
    "04 00 00 00 04 00 00 00 | 05 00 00 00 05 00 00 00 | 03 00 00 00 03 00 00 00 |"
    "0C 00 00 00 0C 00 00 00";

TEST(At17Builder, SerialAndFlashParts) {
    tobrine::testing::RecordingSink sink;
    auto lv65 = buildAt17Target({Family::FpgaConfig, Device::At17Lv65}, sink);
    ASSERT_TRUE(lv65);
    // The two AT17 blocks share the head up to its last byte and the timing tail. They differ in
    // that last byte, the five-byte field, and the two 32-bit fields before the tail.
    EXPECT_TRUE(sameBytes(lv65->block, hexBytes(std::string("01 00 13 90 65 00 04 0A z8 | z20 |"
                                                            "00 00 00 00 00 |"
                                                            "80 00 00 00 | 40 00 00 00 |") +
                                                kAt17Timing)));
    auto f080 = buildAt17Target({Family::FpgaConfig, Device::At17F080}, sink);
    ASSERT_TRUE(f080);
    EXPECT_TRUE(sameBytes(f080->block, hexBytes(std::string("01 00 13 90 65 00 04 12 z8 | z20 |"
                                                            "1E A0 00 C3 A3 |"
                                                            "04 00 00 00 | 00 00 04 00 |") +
                                                kAt17Timing)));
    EXPECT_TRUE(sink.messages.empty());
}

TEST(At17Builder, OtherDeviceCodesGiveNothing) {
    tobrine::testing::RecordingSink sink;
    for (std::uint8_t device : {0, 9, 21, 255}) {
        // The cast makes a failure print the code as a number, since a uint8_t streams as a
        // character.
        EXPECT_FALSE(buildAt17Target(TargetCodes::fromBytes(4, device), sink)) << int{device};
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST(SpiFlashBuiltIn, M25P16) {
    tobrine::testing::RecordingSink sink;
    // Index 4 is the M25P16 entry of the selector list checked below.
    auto built = buildBuiltInSpiFlashTarget({Family::FlashEeprom, Device::Spi}, 4, sink);
    ASSERT_TRUE(built);
    EXPECT_TRUE(sameBytes(built->block, hexBytes("01 00 13 90 62 00 02 02 z8 |"
                                                 "4D 32 35 50 31 36 z14 |"
                                                 "15 20 20 00 | 03 | 00 00 20 00 | 00 01 |"
                                                 "00 00 20 00 | 05 00 | 06 9F 05 00 |"
                                                 "03 02 D8 C7 | 07 FA 06 | 01 40 | z32")));
    EXPECT_TRUE(sink.messages.empty());
}

TEST(SpiFlashBuiltIn, SelectorEntriesAndIndicesOutsideTheList) {
    const auto entries = spiFlashSelectorEntries();
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[0], "<Select device>");
    EXPECT_EQ(entries[4], "M25P16");
    EXPECT_EQ(entries[11], "S25FL032P");
    tobrine::testing::RecordingSink sink;
    // Index 0 is the "<Select device>" entry, so it builds nothing, like -1 and 12, which is one
    // past the 12 entries.
    for (int index : {0, -1, 12})
        EXPECT_FALSE(buildBuiltInSpiFlashTarget({Family::FlashEeprom, Device::Spi}, index, sink));
    EXPECT_TRUE(sink.messages.empty());
    // The last entry, read back through the one layout.
    auto last = buildBuiltInSpiFlashTarget({Family::FlashEeprom, Device::Spi}, 11, sink);
    ASSERT_TRUE(last);
    auto fields = readSpiFlashBlock(last->block);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->name, "S25FL032P");
    EXPECT_EQ(fields->id, 0x010215u);
    EXPECT_EQ(fields->flashSize, 0x400000u);
}

// Builds the expected XRP7708 block, including a second head and its parameter block. Only the NVM
// byte and the two address fields vary between cases. The 40 and 02 after the NVM byte match the
// slave address and chip-enable index the test passes, and FF AF 00 00 is 0xAFFF, the
// dataSizeLimit the test expects.
std::string exarBlock(const char* nvm, const char* addressBits, const char* addressBytes) {
    return std::string(
               "01 00 13 90 87 00 07 03 z8 |"
               "58 52 50 37 37 30 38 z13 |") +  // "XRP7708"
           nvm +
           " | 40 | 02 |" +
           "03 00 13 90 60 00 07 03 z8 |"  // parameter block head
           "FF AF 00 00 | " +
           addressBits + " " + addressBytes +
           " | 08 00 |"
           "00 00 04 | 40 FE | z5 |"
           "90 01 00 00 | 07 00 00 00 | 58 02 00 00 | 0A 00 00 00 | 14 05 00 00 |"
           "07 00 00 00 | 58 02 00 00 | 03 00 00 00 | 58 02 00 00 | z8 |"
           "07 00 00 00 | 58 02 00 00 | 0A 00 00 00 | 14 05 00 00 | 05 00";
}

TEST(ExarBuilder, Xrp7708WithAndWithoutLoadToNvm) {
    struct Case {
        bool nvm;
        const char *nvmByte, *bits, *bytes;
    };
    // Loading to NVM gives address fields 0x10 and 2 and NVM byte 01; the plain case gives 8 and 1
    // and NVM byte 00.
    for (const Case& c : {Case{true, "01", "10", "02"}, Case{false, "00", "08", "01"}}) {
        SCOPED_TRACE(c.nvm);
        ExarOptions options{
            .selectorIndex = 2, .slaveAddress = "40", .loadToNvm = c.nvm, .chipEnableIndex = 2};
        tobrine::testing::RecordingSink sink;
        auto built = buildExarTarget({Family::Exar, Device::I2c}, options, sink);
        ASSERT_TRUE(built);
        EXPECT_TRUE(sameBytes(built->block, hexBytes(exarBlock(c.nvmByte, c.bits, c.bytes))));
        EXPECT_EQ(built->deviceName, "XRP7708");
        EXPECT_EQ(built->targetName, "Built-in Config");
        EXPECT_EQ(built->dataSizeLimit, 0xAFFF);
        // exarLoadsToNvm reads the flag back out of the finished block.
        EXPECT_EQ(exarLoadsToNvm(built->block), c.nvm);
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(ExarBuilder, RefusesSelectionsOutsideTheListsAndBadAddresses) {
    struct Case {
        ExarOptions options;
        std::vector<std::string> messages;
    };
    // Selector index 0 and index 6, one past the six entries, are refused, as are chip-enable 6
    // and negative indices; none of these gives a message.
    const Case cases[] = {
        {{.selectorIndex = 0}, {}},
        {{.selectorIndex = 6}, {}},
        {{.selectorIndex = -1}, {}},
        {{.selectorIndex = 1, .chipEnableIndex = 6}, {}},
        {{.selectorIndex = 1, .chipEnableIndex = -1}, {}},
        {{.selectorIndex = 1, .slaveAddress = "XY"},
         {"Invalid Slave Address \"XY\": two hex digits expected!"}},
    };
    for (const auto& c : cases) {
        tobrine::testing::RecordingSink sink;
        EXPECT_FALSE(buildExarTarget({Family::Exar, Device::I2c}, c.options, sink));
        EXPECT_EQ(sink.texts(), c.messages);
    }
    EXPECT_EQ(exarSelectorEntries().size(), 6u);
    EXPECT_EQ(exarSelectorEntries()[5], "XRP7714");
    EXPECT_EQ(exarChipEnableEntries()[0], "N/A");
    EXPECT_EQ(exarChipEnableEntries()[5], "CE5");
}

TEST(I2cParameterBlock, ReadsBackWhatItWrites) {
    I2cParameters written;
    written.memorySize = 0x12345678;
    written.addressBits = 17;
    written.pageSize = 0x0102;
    written.controlCode = 0xA;
    written.notUsedValue = 0xFF;
    written.fsckKhz = 100;
    written.tHigh = 4000;
    written.busFreeCount = 9;
    written.writeCycleTime = 5;
    written.writeCycleTimeCopy = 6;
    std::vector<std::uint8_t> bytes(96);
    // The 96-byte buffer is the size the reader needs, since a 95-byte span reads back nothing.
    writeI2cParameterBlock(bytes, {Family::FlashEeprom, Device::I2c}, written);
    EXPECT_EQ(bytes[24], 0x0A);  // control code: first byte field
    EXPECT_EQ(bytes[33], 0xFF);  // not-used value: last byte field
    // tHigh 4000 is 0x0FA0, so its low byte 0xA0 sits at offset 42 in little-endian order.
    EXPECT_EQ(bytes[42], 0xA0);  // tHIGH, low byte
    // I2cParameters compares as a whole, so every field set above must survive the round trip.
    EXPECT_EQ(readI2cParameterBlock(bytes), written);
    EXPECT_FALSE(readI2cParameterBlock(std::span(bytes).first(95)));
}

}  // namespace
}  // namespace tobrine::targets
