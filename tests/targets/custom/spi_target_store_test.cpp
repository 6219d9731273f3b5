/*
 * Tests loadStoredSpiTarget, which fills a 98-byte SPI flash target block from the SPI target
 * group of a settings file and writes any missing or mistyped values back into that file. The
 * fixture gives each test an empty folder and a settings path inside it that does not exist yet.
 * It adds helpers to write the file as raw text, read it back as text, and reload it through a
 * separate SettingsStore. Messages go to a recording sink so tests can check which warnings
 * appear.
 */
#include "targets/custom/spi_target_store.h"

#include <gtest/gtest.h>

#include "common/byte_order.h"
#include "common/file_io.h"
#include "common/settings_store.h"
#include "common/text_field.h"
#include "recording_sink.h"
#include "targets/spi_flash_block.h"
#include "temp_dir.h"

namespace tobrine::targets {
namespace {

using Bytes = std::vector<std::uint8_t>;
using common::kSpiTargetGroup;
using common::SettingsStore;

constexpr TargetCodes kSpi{Family::FlashEeprom, Device::Spi};

class SpiTargetStore : public testing::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        settings_ = dir_ / "settings.conf";
    }
    void write(const std::string& text) {
        ASSERT_TRUE(common::writeFileAtomically(settings_, Bytes(text.begin(), text.end())));
    }
    std::string fileText() {
        const auto bytes = common::readFile(settings_);
        // An absent or unreadable file gives an empty string, so comparisons of the text still
        // run.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    // Loads a fresh store from disk, so checks see what was persisted rather than anything the
    // loader holds.
    SettingsStore stored() {
        SettingsStore store;
        store.load(settings_);
        return store;
    }

    std::filesystem::path settings_;
    tobrine::testing::RecordingSink sink_;
};

// The block a first use must yield: the 8-byte head, "Unknown" in the name field at offset 16,
// every number zero, and the 32 bytes from offset 66 to the end (98 - 66) set to 0xFF. These are
// the same 32 bytes of 0xFF stored as the default 22_SE_BIT_MASK.
Bytes firstUseBlock() {
    Bytes block(98, 0);
    const Bytes head = {1, 0, 0x13, 0x90, 98, 0, 2, 2};
    std::copy(head.begin(), head.end(), block.begin());
    const std::string name = "Unknown";
    std::copy(name.begin(), name.end(), block.begin() + 16);
    std::fill(block.begin() + 66, block.end(), 0xFF);
    return block;
}

TEST_F(SpiTargetStore, FirstUseCreatesEveryValueAndYieldsTheDefaults) {
    const auto block = loadStoredSpiTarget(kSpi, settings_, sink_);
    EXPECT_EQ(block, firstUseBlock());
    // Creating the file is no warning, so the sink stays empty.
    EXPECT_TRUE(sink_.messages.empty());

    const SettingsStore store = stored();
    EXPECT_EQ(store.text(kSpiTargetGroup, "01_Name"), "Unknown");
    EXPECT_EQ(store.binary(kSpiTargetGroup, "22_SE_BIT_MASK"), Bytes(32, 0xFF));
    const char* numbers[] = {"02_FLASH_SIZE", "03_ID",         "04_IDSIZE",         "05_PP_SIZE",
                             "06_SE_SIZE",    "07_SPI_MODE",   "08_SPI_CLK_FREQ",   "09_WREN_CMD",
                             "10_RDID_CMD",   "11_RDSR_CMD",   "12_READY_BYTE",     "13_READ_CMD",
                             "14_PP_CMD",     "15_SE_CMD",     "16_BE_CMD",         "17_PP_timeout",
                             "18_BE_timeout", "19_SE_timeout", "20_USE_BULK_ERASE", "21_SE_NUM"};
    // The 20 numeric values are all created with 0, matching the zeroed fields of the block.
    for (const char* name : numbers) EXPECT_EQ(store.number(kSpiTargetGroup, name), 0u) << name;

    // A second use reads what the first left behind and writes nothing.
    const std::string before = fileText();
    EXPECT_EQ(loadStoredSpiTarget(kSpi, settings_, sink_), block);
    EXPECT_EQ(fileText(), before);
}

TEST_F(SpiTargetStore, StoredValuesFillTheirFieldsTruncatedAndStayUntouched) {
    const std::string original =
        "[MarrowpineSuite/FLASH_SPI]\n"
        "01_Name=\"W25Q32\"\n"
        "02_FLASH_SIZE=dword:00400000\n"
        "03_ID=dword:00ef4016\n"
        "04_IDSIZE=dword:00001234\n"
        "05_PP_SIZE=dword:00012345\n"
        "13_READ_CMD=\"not a number\"\n"
        "22_SE_BIT_MASK=hex:01,02\n";
    write(original);
    const auto block = loadStoredSpiTarget(kSpi, settings_, sink_);
    ASSERT_TRUE(block);
    EXPECT_EQ(common::getTextField(std::span(*block).subspan(16, 20)), "W25Q32");
    EXPECT_EQ(common::getLe32(&(*block)[spi_flash_block::kFlashSize]), 0x400000u);
    EXPECT_EQ(common::getLe32(&(*block)[spi_flash_block::kId]), 0xEF4016u);
    // Stored values wider than their field keep only the low bytes: 04_IDSIZE 0x1234 gives 0x34 in
    // the one-byte field, and 05_PP_SIZE 0x12345 gives 0x2345 in the 16-bit field.
    EXPECT_EQ((*block)[spi_flash_block::kIdSize], 0x34);
    EXPECT_EQ(common::getLe16(&(*block)[spi_flash_block::kPageProgramSize]), 0x2345);
    EXPECT_EQ((*block)[spi_flash_block::kSectorMask], 0x01);
    EXPECT_EQ((*block)[spi_flash_block::kSectorMask + 1], 0x02);
    // A mask shorter than its field fills the rest with zeros, not with the 0xFF of the first-use
    // default.
    EXPECT_EQ((*block)[spi_flash_block::kSectorMask + 2], 0x00);

    // Present values keep their text; the missing ones were added behind them, and the
    // value of the wrong type was replaced by a number.
    const std::string text = fileText();
    // Everything before the mistyped 13_READ_CMD line is kept byte for byte.
    EXPECT_TRUE(text.starts_with(original.substr(0, original.find("13_READ_CMD"))));
    const SettingsStore store = stored();
    EXPECT_EQ(store.number(kSpiTargetGroup, "04_IDSIZE"), 0x1234u);
    EXPECT_EQ(store.number(kSpiTargetGroup, "13_READ_CMD"), 0u);
    EXPECT_EQ(store.binary(kSpiTargetGroup, "22_SE_BIT_MASK"), (Bytes{1, 2}));
    EXPECT_EQ(store.number(kSpiTargetGroup, "21_SE_NUM"), 0u);
}

TEST_F(SpiTargetStore, OverlongNameIsCutInTheBlockAndKeptInTheStore) {
    write("[MarrowpineSuite/FLASH_SPI]\n01_Name=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"\n");
    const auto block = loadStoredSpiTarget(kSpi, settings_, sink_);
    ASSERT_TRUE(block);
    // The 20-byte name field at offset 16 holds 19 of the 26 letters, while the store keeps all of
    // them.
    EXPECT_EQ(common::getTextField(std::span(*block).subspan(16, 20)), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(stored().text(kSpiTargetGroup, "01_Name"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST_F(SpiTargetStore, UnreachableStoreWarnsOnce) {
    // Unreadable: nothing comes back.
    std::filesystem::create_directories(settings_);
    // A folder in place of the settings file cannot be read, so no block comes back and one
    // warning is given.
    EXPECT_EQ(loadStoredSpiTarget(kSpi, settings_, sink_), std::nullopt);
    EXPECT_EQ(sink_.texts(), std::vector<std::string>{"WARNING: Failed to access registry"});

    // No file and no way to create one (its folder is a file): the block still comes back.
    tobrine::testing::RecordingSink sink;
    const auto plainFile = dir_ / "plain";
    ASSERT_TRUE(common::writeFileAtomically(plainFile, Bytes{}));
    // A fresh sink counts the warnings of this case alone; the block equals the first-use defaults
    // even though nothing could be written.
    EXPECT_EQ(loadStoredSpiTarget(kSpi, plainFile / "s.conf", sink), firstUseBlock());
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"WARNING: Failed to access registry"});
}

}  // namespace
}  // namespace tobrine::targets
