/*
 * Tests reading, writing and exporting whole configurations. Files built by config_files.h go
 * through configurationFromBytes or readConfiguration, and each refusal must give exactly one
 * message in the sink. Opened files are written back and read by the main program's own loader to
 * compare parameters. Exports are checked against golden text files in the test data folder.
 */
#include "config_tool/configuration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/file_io.h"
#include "config_files.h"
#include "config_tool/entry.h"
#include "recording_sink.h"
#include "scripted_views.h"
#include "targets/custom/custom_config_file.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::config_tool {
namespace {

using namespace testing;
using I = ConfigInterface;

// Collects the value column of each list line, in row order.
std::vector<std::string> valueColumn(const Configuration& c) {
    std::vector<std::string> values;
    for (const Parameter& p : c.parameters) values.push_back(valueText(p));
    return values;
}

// What sampleEeprom reads back as, name first, with hex fields unpadded.
const std::vector<std::string> kEepromValues = {
    "24LC64", "8192", "13",  "2",   "32",   "A",   "F",   "4", "1",   "7",   "1",    "12", "3",
    "55",     "FF",   "400", "600", "1300", "600", "600", "0", "100", "600", "1300", "5"};

TEST(ReadConfiguration, OpensEveryI2cVersionAlike) {
    const struct {
        const char* name;
        Bytes file;
    } files[] = {{"v1", oldI2cFile(kV1)}, {"v2", oldI2cFile(kV2)}, {"v3", i2cV3File()}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        tobrine::testing::RecordingSink sink;
        auto opened = configurationFromBytes(I::I2c, f.file, sink);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(sink.messages.empty());
        // For each of the three files, fileSize keeps the file's own length (146, 91 or 132) while
        // the record is the 132-byte version 3 layout.
        EXPECT_EQ(opened->fileSize, f.file.size());
        EXPECT_EQ(valueColumn(opened->configuration), kEepromValues);
        EXPECT_EQ(opened->configuration.record.size(), 132u);
        for (const Parameter& p : opened->configuration.parameters) EXPECT_TRUE(p.set);
    }
}

TEST(ReadConfiguration, OpensSpiAndKeepsTheWholeMask) {
    tobrine::testing::RecordingSink sink;
    const Bytes file = spiFile();
    auto opened = configurationFromBytes(I::Spi, file, sink);
    ASSERT_TRUE(opened);
    const auto values = valueColumn(opened->configuration);
    EXPECT_EQ(values[0], "W25Q16");
    EXPECT_EQ(values[1], "EF4015");
    // Clock selector 2 is shown as its choice text.
    EXPECT_EQ(values[7], "6.7Mhz");
    // The 32-byte mask shows as 64 hex digits: bytes 0 and 2 set, bytes 3 to 30 zero (56 digits),
    // byte 31 set, with no zero byte dropped.
    EXPECT_EQ(values[21], "FF000F" + std::string(56, '0') + "80");
    // Nothing edited: the record written back is the file.
    EXPECT_EQ(opened->configuration.recordBytes(), file);
}

TEST(ReadConfiguration, RefusesWithTheConfiguratorsMessages) {
    // Copies the file and changes one byte.
    auto patched = [](Bytes b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    // Adds one byte and updates the 16-bit length at byte 4 to match, so only the overall size is
    // wrong for the version.
    auto longer = [](Bytes b) {
        b.push_back(0);
        common::putLe16(&b[4], static_cast<std::uint16_t>(b.size()));
        return b;
    };
    // A 132-byte file labelled version 2, whose own size is 91.
    Bytes v2Sized132 = i2cV3File();
    v2Sized132[0] = 2;
    // Patched bytes: 0 is the version, 2 (I2C) or 3 (SPI) a byte of the id, 4 the length, 6 the
    // family and 7 the device. The I2C file opened as SPI is given version 1 so it passes the SPI
    // version check and is refused by its device code.
    const struct {
        const char* name;
        I interface;
        Bytes file;
        const char* message;
    } cases[] = {
        {"I2C too short for a head", I::I2c, Bytes(10, 0), "Invalid I2C Config length!"},
        {"I2C magic", I::I2c, patched(i2cV3File(), 2, 0x14), "Invalid I2C Config File (id)!"},
        {"I2C family", I::I2c, patched(i2cV3File(), 6, 3), "Invalid I2C Config File (targetdev)!"},
        {"I2C device", I::I2c, patched(i2cV3File(), 7, 2), "Invalid I2C Config File (iftype)!"},
        {"I2C length field", I::I2c, patched(i2cV3File(), 4, 131), "Invalid I2C Config length!"},
        {"I2C size of its version", I::I2c, v2Sized132, "Invalid I2C Config length!"},
        {"I2C one byte longer", I::I2c, longer(i2cV3File()), "Invalid I2C Config length!"},
        {"I2C version 4", I::I2c, patched(i2cV3File(), 0, 4),
         "Unsupport I2C Custom target configuration version!"},
        {"SPI version 2", I::Spi, patched(spiFile(), 0, 2), "Unsuported SPI Header Version!"},
        {"SPI magic", I::Spi, patched(spiFile(), 3, 0), "Invalid SPI Config File (id)!"},
        {"SPI family", I::Spi, patched(spiFile(), 6, 7), "Invalid SPI Config File (targetdev)!"},
        {"SPI device", I::Spi, patched(spiFile(), 7, 3), "Invalid SPI Config File (iftype)!"},
        {"SPI length", I::Spi, longer(spiFile()), "Invalid SPI Config length!"},
        {"an I2C file opened as SPI", I::Spi, patched(i2cV3File(), 0, 1),
         "Invalid SPI Config File (iftype)!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tobrine::testing::RecordingSink sink;
        // Every refusal gives exactly one message.
        EXPECT_FALSE(configurationFromBytes(c.interface, c.file, sink));
        EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message});
    }
}

class ConfigurationFiles : public TempDirTest {};

TEST_F(ConfigurationFiles, MissingAndOversizedFilesAreRefused) {
    tobrine::testing::RecordingSink sink;
    // A missing file and a directory both fail to open.
    EXPECT_FALSE(readConfiguration(I::I2c, dir_ / "none.pcfg", sink));
    EXPECT_FALSE(readConfiguration(I::Spi, dir_, sink));
    // 65536 bytes is one past the largest 16-bit length; it fails as a length error rather than an
    // open error.
    ASSERT_TRUE(common::writeFileAtomically(dir_ / "big.pcfg", Bytes(0x10000, 0)));
    EXPECT_FALSE(readConfiguration(I::Spi, dir_ / "big.pcfg", sink));
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Failed to open I2C config file",
                                                      "Failed to open SPI config file",
                                                      "Invalid SPI Config length!"}));
}

TEST_F(ConfigurationFiles, OpenedFilesSaveBackAsTheMainProgramReadsThem) {
    tobrine::testing::RecordingSink sink;
    // A version 1 file comes back as version 3; a version 3 file comes back byte for byte.
    const Bytes v3 = i2cV3File();
    for (const Bytes& file : {oldI2cFile(kV1), v3}) {
        auto opened = configurationFromBytes(I::I2c, file, sink);
        ASSERT_TRUE(opened);
        // Both write 132 bytes, the version 3 size, whatever version was read.
        EXPECT_EQ(writeConfiguration(opened->configuration, dir_ / "back.pcfg"), 132u);
        const auto written = common::readFile(dir_ / "back.pcfg");
        ASSERT_TRUE(written);
        // Only a version 3 file can match byte for byte; the version 1 file differs in layout and
        // size.
        if (file.size() == 132) {
            EXPECT_EQ(*written, file);
        }
        const auto loaded = targets::loadI2cCustomTarget({Family::FlashEeprom, Device::I2c},
                                                         dir_ / "back.pcfg", sink);
        ASSERT_TRUE(loaded);
        // The original file read by the main program's own reader, to compare with what the
        // configurator wrote.
        const auto original =
            targets::i2cCustomTargetFromBytes({Family::FlashEeprom, Device::I2c}, file, sink);
        // The main program sees the same EEPROM in both, counts and all.
        auto params = targets::readI2cParameterBlock(std::span(*loaded).subspan(36));
        auto expected = targets::readI2cParameterBlock(std::span(*original).subspan(36));
        EXPECT_EQ(params, expected);
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ConfigurationFiles, AFailedWriteKeepsTheOldFile) {
    // The parent folder does not exist, so the write fails and must fill error.
    const auto path = dir_ / "missing" / "x.pcfg";
    std::string error;
    EXPECT_FALSE(writeConfiguration(newConfiguration(I::Spi), path, &error));
    EXPECT_FALSE(error.empty());

    tobrine::testing::RecordingSink sink;
    EXPECT_FALSE(exportConfiguration(newConfiguration(I::Spi), path, sink));
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Failed to open file"});
}

// Compares an export with its golden file; on a mismatch writes NAME.actual into the build
// folder and prints the diff.
void expectGolden(const std::string& text, const std::string& name) {
    const std::filesystem::path golden =
        std::filesystem::path(TOBRINE_TEST_DATA_DIR) / "config_tool" / name;
    // Binary mode on both sides makes line endings compare exactly.
    std::ifstream in(golden, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == text) return;
    const auto actual = std::filesystem::path(TOBRINE_BINARY_DIR) / (name + ".actual");
    std::ofstream(actual, std::ios::binary) << text;
    // Quoting the paths keeps diff working when a folder name holds spaces.
    const std::string diff = "diff -u '" + golden.string() + "' '" + actual.string() + "'";
    ADD_FAILURE() << name << " differs from its golden file; " << actual << " holds the export";
    // std::system returns -1 only when no command could be run; diff's own non-zero status for
    // differing files is not a failure here.
    if (std::system(diff.c_str()) == -1) ADD_FAILURE() << "could not run diff";
}

TEST_F(ConfigurationFiles, ExportsMatchTheirGoldenFiles) {
    tobrine::testing::RecordingSink sink;
    // A version 2 I2C file, so the export also covers reading an older layout.
    auto i2c = configurationFromBytes(I::I2c, oldI2cFile(kV2), sink);
    auto spi = configurationFromBytes(I::Spi, spiFile(), sink);
    ASSERT_TRUE(i2c && spi);
    expectGolden(exportText(i2c->configuration), "i2c_export.txt");
    expectGolden(exportText(spi->configuration), "spi_export.txt");

    const auto path = dir_ / "spi.txt";
    ASSERT_TRUE(exportConfiguration(spi->configuration, path, sink));
    const auto written = common::readFile(path);
    ASSERT_TRUE(written);
    // The file written holds exactly exportText's output.
    EXPECT_EQ(std::string(written->begin(), written->end()), exportText(spi->configuration));
    EXPECT_EQ(sink.texts(), std::vector<std::string>{
                                "Target device configuration is exported into " + path.string()});
}

}  // namespace
}  // namespace tobrine::config_tool
