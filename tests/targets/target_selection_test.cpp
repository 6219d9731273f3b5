/*
 * Exercises buildTargetBlock, which maps a raw family and device pair to a built-in builder, a
 * flash source, or no block at all. It returns a status with a filled target record. A failing
 * builder leaves an empty block and logs its own message followed by a family message, while pairs
 * the rule does not cover fail silently. A fake CustomTargetSource stands in for files and the
 * stored SPI target and logs each call, so the tests can show which source a request reached.
 */
#include <gtest/gtest.h>

#include "recording_sink.h"
#include "targets/target_block_header.h"
#include "targets/target_selection.h"

namespace tobrine::targets {
namespace {

// Hands out fixed blocks and records which source the rule asked for.
class FakeCustomSource final : public CustomTargetSource {
  public:
    // Overwrites the header with the requested codes and a size of 132, so the block passes the
    // caller's header check whatever bytes the test put in i2cBlock. A 131-byte block still fails
    // on its size.
    std::optional<LoadedCustomTarget> loadI2cFile(TargetCodes codes, const std::string& path,
                                                  common::MessageSink&) override {
        calls.push_back("i2c " + path);
        if (!i2cBlock) return std::nullopt;
        auto block = *i2cBlock;
        writeTargetBlockHeader(block, 3, 132, codes);
        return LoadedCustomTarget{block, fileName};
    }
    // Returns spiBlock untouched, so its 0x5A fill shows up at the name offset whenever this
    // loader was used.
    std::optional<LoadedCustomTarget> loadSpiFile(TargetCodes, const std::string& path,
                                                  common::MessageSink&) override {
        calls.push_back("spi " + path);
        if (!spiBlock) return std::nullopt;
        return LoadedCustomTarget{*spiBlock, fileName};
    }
    std::optional<std::vector<std::uint8_t>> loadStoredSpiTarget(TargetCodes,
                                                                 common::MessageSink&) override {
        calls.push_back("store");
        return spiBlock;
    }

    // Left empty, the matching load returns nullopt, which selection treats like a refused file.
    std::optional<std::vector<std::uint8_t>> i2cBlock;
    std::optional<std::vector<std::uint8_t>> spiBlock;
    std::string fileName = "eeprom.pcfg";
    std::vector<std::string> calls;
};

// Sets the Exar selector to 1 because index 0 makes the Exar builder fail, as the "Exar" case
// shows.
TargetRequest request(std::uint8_t family, std::uint8_t device) {
    TargetRequest r;
    r.codes = TargetCodes::fromBytes(family, device);
    r.exar.selectorIndex = 1;
    return r;
}

TEST(TargetSelection, BuiltInFamiliesAndTargetsWithoutABlock) {
    struct Case {
        std::uint8_t family, device;
        result::Code status;
        std::size_t length;
    };
    // A success with length 0 is a target that needs no block. The other lengths are what each
    // built-in builder produces with default options.
    const Case cases[] = {
        {1, 1, result::kSuccess, 0},
        {6, 1, result::kSuccess, 0},
        {4, 5, result::kSuccess, 0},
        {4, 9, result::kSuccess, 0},
        {4, 10, result::kSuccess, 101},
        {4, 20, result::kSuccess, 101},
        {3, 0, result::kSuccess, 41},
        {5, 1, result::kSuccess, 76},
        {5, 21, result::kSuccess, 93},
        {7, 3, result::kSuccess, 135},
        {8, 22, result::kSuccess, 98},
        // Pairs the rule does not cover fail without a message.
        {1, 2, result::kTargetNoBlock, 0},
        {6, 22, result::kTargetNoBlock, 0},
        {2, 1, result::kTargetNoBlock, 0},
        {2, 4, result::kTargetNoBlock, 0},
        {4, 4, result::kTargetNoBlock, 0},
        {4, 21, result::kTargetNoBlock, 0},
        {5, 3, result::kTargetNoBlock, 0},
        {7, 2, result::kTargetNoBlock, 0},
        {0, 1, result::kTargetNoBlock, 0},
        {9, 1, result::kTargetNoBlock, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.family) + "/" + std::to_string(c.device));
        tobrine::testing::RecordingSink sink;
        // A null source is enough here because none of these pairs reaches a file or the store.
        const auto selection = buildTargetBlock(request(c.family, c.device), nullptr, sink);
        EXPECT_EQ(selection.status, c.status);
        EXPECT_EQ(selection.target.block.size(), c.length);
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(TargetSelection, ABuilderThatGivesNothingShowsItsFamilyMessage) {
    struct Case {
        const char* name;
        TargetRequest request;
        std::vector<std::string> messages;
    };
    auto with = [](std::uint8_t family, std::uint8_t device, auto edit) {
        TargetRequest r = request(family, device);
        edit(r);
        return r;
    };
    // Each case pushes one option out of range: TI group 15 is one past the last group, C2 part 99
    // has no entry, a negative clock string fails validation, and SPI index 0 is the placeholder
    // entry.
    const Case cases[] = {
        {"TI",
         with(8, 22, [](TargetRequest& r) { r.ti.groupIndex = 15; }),
         {"Unsupported TI MSP430 part number!", "Failed to create TI custom configuration!"}},
        {"C2",
         with(5, 21, [](TargetRequest& r) { r.c2.partIndex = 99; }),
         {"Failed to create Silicon Labs C8051Fxxx C2 custom config"}},
        {"JTAG",
         with(5, 1, [](TargetRequest& r) { r.jtag.systemClockMhz = "-5"; }),
         {"System clk value \"-5\" is negative: enter a clock of 0 MHz or more!",
          "Failed to create Silicon Labs C8051Fxxx JTAG custom config"}},
        {"Microchip",
         with(3, 0, [](TargetRequest& r) { r.microchip.groupIndex = 3; }),
         {"Failed to create Microchip custom config"}},
        {"Exar",
         with(7, 3, [](TargetRequest& r) { r.exar.selectorIndex = 0; }),
         {"Failed to create Exar custom configuration!"}},
        {"SPI at <Select device>",
         with(2, 2, [](TargetRequest& r) { r.spiFlashIndex = 0; }),
         {"Failed to create SPI custom config!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tobrine::testing::RecordingSink sink;
        const auto selection = buildTargetBlock(c.request, nullptr, sink);
        EXPECT_EQ(selection.status, result::kTargetNoBlock);
        EXPECT_TRUE(selection.target.block.empty());
        // The builder's own message, when it has one, comes before the family message, and nothing
        // else is logged.
        EXPECT_EQ(sink.texts(), c.messages);
    }
}

TEST(TargetSelection, CopiesWhatTheBuildersFillInTheRecord) {
    common::SilentSink sink;
    auto exar = buildTargetBlock(request(7, 3), nullptr, sink);
    EXPECT_EQ(exar.target.deviceName, "XRP7704");
    EXPECT_EQ(exar.target.targetName, "Built-in Config");
    EXPECT_EQ(exar.target.dataSizeLimit, 0xAFFF);

    TargetRequest jtag = request(5, 1);
    jtag.jtag.readLock = "00";
    jtag.jtag.scale = "3";
    auto silabs = buildTargetBlock(jtag, nullptr, sink);
    // The JTAG builder turns the scale and read-lock strings into option bytes, and selection
    // carries them into the record.
    EXPECT_EQ(silabs.target.optionByte1, 3);
    EXPECT_EQ(silabs.target.optionByte3, 1);
    EXPECT_EQ(silabs.target.dataSizeLimit, -1);
}

TEST(TargetSelection, SpiFlashComesFromTheFileTheListOrTheStore) {
    std::vector<std::uint8_t> spi(98, 0x5A);
    struct Case {
        const char* name;
        std::string configFile;
        int index;
        std::vector<std::string> calls;
        std::string targetName;
        std::uint8_t byte16;  // the first name byte: 'M' for the built-in M25P05A
    };
    // The config file is tried before the selector, even with a valid index. Index 1 is a built-in
    // part and never calls the source, while index 12 and -1 both fall back to the stored SPI
    // target.
    const Case cases[] = {
        {"file wins over the selector",
         "/cfg/flash.pcfg",
         3,
         {"spi /cfg/flash.pcfg"},
         "eeprom.pcfg",
         0x5A},
        {"built-in part", "", 1, {}, "Built-in Config", 'M'},
        {"custom entry uses the store", "", 12, {"store"}, "Built-in Config", 0x5A},
        {"no selection uses the store", "", -1, {"store"}, "Built-in Config", 0x5A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCustomSource source;
        source.spiBlock = spi;
        TargetRequest r = request(2, 2);
        r.configFile = c.configFile;
        r.spiFlashIndex = c.index;
        tobrine::testing::RecordingSink sink;
        const auto selection = buildTargetBlock(r, &source, sink);
        EXPECT_EQ(selection.status, result::kSuccess);
        ASSERT_EQ(selection.target.block.size(), 98u);
        // Offset 16 is the first name byte, so it holds 'M' only when the built-in block is used
        // and 0x5A whenever the source supplied the bytes.
        EXPECT_EQ(selection.target.block[16], c.byte16);
        // Only a file load replaces the target name with the file name; the store keeps "Built-in
        // Config".
        EXPECT_EQ(selection.target.targetName, c.targetName);
        EXPECT_EQ(source.calls, c.calls);
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(TargetSelection, I2cBlockSetsTheDataSizeLimitFromItsMemorySize) {
    FakeCustomSource source;
    source.i2cBlock = std::vector<std::uint8_t>(132, 0);
    (*source.i2cBlock)[52] = 0x00;
    (*source.i2cBlock)[53] = 0x80;  // 02_MEM_SIZE 0x8000
    // Bytes 52 and 53 hold the memory size little-endian, 0x8000 here, which selection copies into
    // dataSizeLimit.
    source.fileName = "a-configuration-file-name-longer-than-29.pcfg";
    TargetRequest r = request(2, 3);
    r.configFile = "/x/a.pcfg";
    tobrine::testing::RecordingSink sink;
    const auto selection = buildTargetBlock(r, &source, sink);
    EXPECT_EQ(selection.status, result::kSuccess);
    EXPECT_EQ(selection.target.block.size(), 132u);
    EXPECT_EQ(selection.target.dataSizeLimit, 0x8000);
    // The file name is cut to its first 29 characters when it becomes the target name.
    EXPECT_EQ(selection.target.targetName, "a-configuration-file-name-lon");
}

TEST(TargetSelection, FlashSourcesThatGiveNothingOrAWrongSizeFail) {
    struct Case {
        const char* name;
        std::uint8_t device;
        std::optional<std::vector<std::uint8_t>> block;
        bool withSource;
        const char* message;
    };
    // I2C needs exactly 132 bytes and SPI exactly 98. One byte short or over fails the same way as
    // a refused file or a missing source.
    const Case cases[] = {
        {"I2C file refused", 3, std::nullopt, true, "Failed to create I2C custom config!"},
        {"I2C block too short", 3, std::vector<std::uint8_t>(131), true,
         "Failed to create I2C custom config!"},
        {"I2C without a source", 3, std::nullopt, false, "Failed to create I2C custom config!"},
        {"SPI file refused", 2, std::nullopt, true, "Failed to create SPI custom config!"},
        {"SPI block too long", 2, std::vector<std::uint8_t>(99), true,
         "Failed to create SPI custom config!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCustomSource source;
        source.i2cBlock = c.block;
        // Both fields get the same value so each case works whichever loader the device code
        // selects.
        source.spiBlock = c.block;
        TargetRequest r = request(2, c.device);
        r.configFile = "/x/a.pcfg";
        tobrine::testing::RecordingSink sink;
        const auto selection = buildTargetBlock(r, c.withSource ? &source : nullptr, sink);
        EXPECT_EQ(selection.status, result::kTargetNoBlock);
        EXPECT_TRUE(selection.target.block.empty());
        EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message});
    }
}

}  // namespace
}  // namespace tobrine::targets
