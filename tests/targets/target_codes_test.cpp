/*
 * Checks the family and device code tables and the fixed head of a target block. Label lookups
 * fall back to "Unknown" outside their tables, and devicesOffered gives each family's devices in
 * selector order. The header writer and checker share one byte layout, and the checker reports
 * only the first mismatch it meets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "recording_sink.h"
#include "targets/target_block_header.h"
#include "targets/target_codes.h"

namespace tobrine::targets {
namespace {

// Copies the range devicesOffered returns into a vector so EXPECT_EQ can compare whole lists and
// print them on failure.
std::vector<Device> offered(Family family) {
    auto devices = devicesOffered(family);
    return {devices.begin(), devices.end()};
}

TEST(TargetCodes, LabelsAndUnknownOutsideTheTables) {
    EXPECT_EQ(familyLabel(Family::Microchip), "Microchip MCU/DSP");
    EXPECT_EQ(familyListLabel(Family::Microchip), "MCPU/DSP");
    EXPECT_EQ(familyShortLabel(Family::Ti), "TI");
    EXPECT_EQ(familyListLabel(Family::Ti), "TI MCU");
    EXPECT_EQ(familyLabel(Family{0}), "Unknown");
    EXPECT_EQ(familyListLabel(Family{9}), "Unknown");
    EXPECT_EQ(deviceLabel(Device::At17F080), "AT17F080(A)");
    EXPECT_EQ(deviceListLabel(Device::At17F080), "AF17F080(A)");
    EXPECT_EQ(deviceListLabel(Device::SpyBiWire), "SBW");
    EXPECT_EQ(deviceListLabel(Device::Spi1), "SPI1");
    // Spi1 has a list label but no full label, so the two tables are looked up separately and
    // either one can miss on its own.
    EXPECT_EQ(deviceLabel(Device::Spi1), "Unknown");
    EXPECT_EQ(deviceLabel(Device{23}), "Unknown");
    EXPECT_EQ(deviceListLabel(Device{}), "Unknown");
}

TEST(TargetCodes, DevicesOfferedInSelectorOrder) {
    EXPECT_EQ(offered(Family::FlashEeprom), (std::vector<Device>{Device::I2c, Device::Spi}));
    EXPECT_TRUE(offered(Family::Microchip).empty());
    EXPECT_EQ(offered(Family::FpgaConfig).size(), 16u);
    EXPECT_EQ(offered(Family::FpgaConfig).front(), Device::Epcs1);
    EXPECT_EQ(offered(Family::SiliconLabs), (std::vector<Device>{Device::Jtag, Device::C2}));
    EXPECT_EQ(offered(Family::Ti), (std::vector<Device>{Device::SpyBiWire}));
    EXPECT_TRUE(offered(Family{0}).empty());
    EXPECT_EQ(familiesInSelectorOrder().size(), 8u);
}

TEST(TargetBlockHeader, WritesLittleEndianHead) {
    std::vector<std::uint8_t> block(40, 0xEE);
    // The 0xEE fill shows what the writers touch: count 3 and size 132 (0x84) land little-endian
    // at offsets 0 and 4, family 2 and device 3 land at offsets 6 and 7, and offsets 8 to 15 are
    // zeroed.
    writeTargetBlockHeader(block, 3, 132, {Family::FlashEeprom, Device::I2c});
    writeTargetName(block, "a-very-long-name-of-more-than-19");
    const std::vector<std::uint8_t> head{0x03, 0x00, 0x13, 0x90, 0x84, 0x00, 0x02, 0x03,
                                         0,    0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + 16), head);
    // The name field starts at offset 16 and spans 20 bytes. The 32-character name is cut to its
    // first 19 characters, ending in 'f', then a zero terminator follows, and offset 36 keeps the
    // fill.
    EXPECT_EQ(block[16 + 18], 'f');
    EXPECT_EQ(block[16 + 19], 0);
    EXPECT_EQ(block[36], 0xEE);
}

TEST(TargetBlockHeader, CheckReportsTheFirstFailureInOrder) {
    std::vector<std::uint8_t> good(132);
    writeTargetBlockHeader(good, 3, 132, {Family::FlashEeprom, Device::I2c});
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint8_t value;
        std::size_t size;
        const char* message;
    };
    // Each case breaks one field. "swapped codes" puts device 3 in the family byte and family 2 in
    // the device byte, so the family check fails first and the interface message never appears.
    const Case cases[] = {
        {"magic", 2, 0x00, 132, "Invalid Target Custom config file format (id)!"},
        {"swapped codes", 6, 3, 132, "Invalid Target Custom config file format (target)!"},
        {"device", 7, 2, 132, "Invalid Target Custom config file format (interface)!"},
        {"one byte more", 0, 3, 133, "Invalid Target Custom config file format (size)!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = good;
        block[c.offset] = c.value;
        if (std::string(c.name) == "swapped codes") block[7] = 2;
        // "one byte more" rewrites offset 0 with its own value and then grows the block to 133, so
        // only the size stated in the header stops matching.
        block.resize(c.size);
        tobrine::testing::RecordingSink sink;
        EXPECT_FALSE(checkTargetBlockHeader(block, {Family::FlashEeprom, Device::I2c}, sink));
        // Exactly one message per case shows the check stops at the first failure rather than
        // collecting them all.
        EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message});
    }
    tobrine::testing::RecordingSink sink;
    EXPECT_TRUE(checkTargetBlockHeader(good, {Family::FlashEeprom, Device::I2c}, sink));
    EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace tobrine::targets
