/*
 * Tests building and adding projects from an add request. buildProject turns a request, a device
 * context and an environment into a project record or a failure status, and sends its messages to
 * a RecordingSink; addProject does the same against a ProjectList. Before each test, the
 * AddProject fixture writes small data and configuration files into a temporary folder of its own,
 * and it deletes that folder afterwards; other inputs are read from the shared fixtures folder. A
 * table test runs every target through the same record layout checks, and a second table checks
 * each failure's status and its exact messages. The remaining tests cover custom target blocks,
 * free space on the device, and appending to a list.
 */
#include "projects/add/add_project.h"

#include "projects/add/pane_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/byte_order.h"
#include "common/file_io.h"
#include "common/settings_store.h"
#include "config_file_bytes.h"
#include "recording_sink.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::projects {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using targets::TargetCodes;

// Fixture files are read where they are, not copied into the test folder, and
// TOBRINE_TEST_DATA_DIR must be defined when this file is compiled.
const fs::path kFixtures = fs::path(TOBRINE_TEST_DATA_DIR) / "custom";
// Named like a compiler's output file, long enough to be cut in the file list.
const std::string kMicrochipHex = "xc16_dspic30f6012a_ds30loader.hex";

// A device with firmware 3.6, 4 MB of flash in 64 KB sectors, and an empty list.
AddProjectContext emptyDevice() {
    // With this context every built record is expected to be number 1; tests copy it and change
    // one field, such as nextProjectNumber, usedBytes or the geometry.
    return {1, 0, AreaGeometry{0x36, 0x3FFFFF, 0xFFFF}};
}

AddProjectRequest makeRequest(int familyIndex, int deviceIndex, std::string dataFile,
                              std::string configFile = {}) {
    AddProjectRequest request;
    // value() throws std::bad_optional_access for selector positions that have no target, so a
    // wrong position fails loudly; options stay default-constructed, unlike the table test, which
    // starts from defaultPaneOptions.
    request.codes = targets::selectedTargetCodes(familyIndex, deviceIndex).value();
    request.dataFile = std::move(dataFile);
    request.configFile = std::move(configFile);
    return request;
}

class AddProject : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the current test so each test has its own; remove_all first
        // clears anything an interrupted earlier run left behind.
        dir_ = fs::temp_directory_path() /
               (std::string("tobrine_add_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The settings file lives inside the test folder, so SPI values a build stores are removed
        // with it and never reach another test.
        environment_.settingsPath = dir_ / "settings.conf";

        Bytes bin(10);
        // The data bytes run 1 to 10, so none of them is zero.
        for (std::size_t i = 0; i < bin.size(); ++i) bin[i] = static_cast<std::uint8_t>(i + 1);
        write("data.bin", bin);
        write("empty.bin", {});
        write("data.xsvf", Bytes{0x07, 0x00, 0x13, 0x00, 0x14, 0x40, 0x00, 0x00, 0x00, 0x00});
        Bytes rpd(100, 0x5A);
        std::fill(rpd.begin() + 40, rpd.end(), 0xFF);  // a 60-byte 0xFF tail is cut to 48
        write("data.rpd", rpd);
        // Two instructions and a configuration word, as a dsPIC30 compiler writes them.
        const std::string dspic =
            ":020000040000fa\n:080000000001040000000000f3\n:0200000401f009\n"
            ":04000000e7ff000016\n:00000001FF\n";
        // The hex text is written as raw bytes; the record's file list shows only the first 19
        // characters of this name, as the dsPIC30 row expects.
        write(kMicrochipHex, Bytes(dspic.begin(), dspic.end()));

        eeprom_ = testing::i2cConfigFile();
        write("eeprom.pcfg", eeprom_);
        // The 8-byte memory is smaller than the 10-byte data.bin, which drives the "too big"
        // failure.
        write("tiny.pcfg", testing::i2cConfigFile(8));
        flash_ = testing::spiConfigFile();
        write("flash.pcfg", flash_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const Bytes& bytes) {
        // An ASSERT in a void helper returns only from the helper: the failure is still recorded
        // and SetUp carries on.
        ASSERT_TRUE(common::writeFileAtomically(dir_ / name, bytes));
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    Bytes eeprom_, flash_;
    AddProjectEnvironment environment_;
};

// One row of the table test: selector positions and input files, a tweak to the pane options, and
// the record fields expected back. Rows fill members in order, so any numbers after dataLength set
// verify, protect and svf, overriding 1, 0 and 0; the XSVF row's final 0, for example, expects
// verify off.
struct AddCase {
    std::string name;
    int familyIndex, deviceIndex;
    std::string dataFile;  // a name in the test folder, or a full path
    std::string configFile;
    std::function<void(PaneOptions&)> choose;
    TargetCodes codes;
    // Length of the target block placed after the data; 0 means the record has no block.
    std::size_t blockLength;
    std::string fileList;
    std::uint32_t dataLength;  // 0: not compared (converted text)
    std::uint8_t verify = 1, protect = 0, svf = 0;
};

TEST_F(AddProject, EveryTargetAddsAProject) {
    auto none = [](PaneOptions&) {};
    const std::string hex = (kFixtures / "data.hex").string();
    const std::string svf = (kFixtures / "data.svf").string();
    std::vector<AddCase> cases = {
        {"XSVF over JTAG",
         0,
         0,
         "data.xsvf",
         "",
         none,
         {Family::Xilinx, Device::Jtag},
         0,
         "data.xsvf",
         10,
         0},
        {"I2C from a file",
         1,
         0,
         "data.bin",
         "eeprom.pcfg",
         none,
         {Family::FlashEeprom, Device::I2c},
         132,
         "data.bin,eeprom.pcfg,verify",
         26},
        {"SPI built-in part",
         1,
         1,
         "data.bin",
         "",
         [](PaneOptions& o) { o.spiPart = 3; },
         {Family::FlashEeprom, Device::Spi},
         98,
         "data.bin,Built-in Config,verify",
         26},
        {"SPI from a file",
         1,
         1,
         "data.bin",
         "flash.pcfg",
         [](PaneOptions& o) { o.spiPart = kSpiCustomEntry; },
         {Family::FlashEeprom, Device::Spi},
         98,
         "data.bin,flash.pcfg,verify",
         26},
        {"SPI from the store",
         1,
         1,
         "data.bin",
         "",
         [](PaneOptions& o) { o.spiPart = kSpiCustomEntry; },
         {Family::FlashEeprom, Device::Spi},
         98,
         "data.bin,Built-in Config,verify",
         26},
        {"Microchip dsPIC30",
         2,
         0,
         kMicrochipHex,
         "",
         [](PaneOptions& o) { o.chipFamily = 0, o.deviceId = 22, o.voltage = 1; },
         {Family::Microchip, Device{}},
         41,
         "xc16_dspic30f6012a_,",
         0,
         0},
        {"Silicon Labs JTAG",
         4,
         0,
         hex,
         "",
         none,
         {Family::SiliconLabs, Device::Jtag},
         76,
         "data.hex,,verify",
         32},
        {"Silicon Labs JTAG locked",
         4,
         0,
         hex,
         "",
         [](PaneOptions& o) { o.readLock = "7F"; },
         {Family::SiliconLabs, Device::Jtag},
         76,
         "data.hex,,verify,protect",
         32,
         1,
         1},
        {"Silicon Labs C2",
         4,
         1,
         hex,
         "",
         none,
         {Family::SiliconLabs, Device::C2},
         93,
         "data.hex,,verify,protect",
         32,
         1,
         1},
        {"SVF over JTAG",
         0,
         0,
         svf,
         "",
         none,
         {Family::Xilinx, Device::Jtag},
         0,
         "data.svf",
         0,
         0,
         0,
         1},
        {"Altera SVF",
         5,
         0,
         svf,
         "",
         none,
         {Family::Altera, Device::Jtag},
         0,
         "data.svf",
         0,
         0,
         0,
         1},
        {"EXAR",
         6,
         0,
         hex,
         "",
         [](PaneOptions& o) { o.exarPart = 1; },
         {Family::Exar, Device::I2c},
         135,
         "data.hex,Built-in Config,verify",
         32},
        {"EXAR into NVM",
         6,
         0,
         (kFixtures / "exar_nvm.hex").string(),
         "",
         [](PaneOptions& o) { o.exarPart = 2, o.loadToNvm = true; },
         {Family::Exar, Device::I2c},
         135,
         "exar_nvm.hex,Built-in Config,verify,NVM",
         32},
        {"TI MSP430F2274",
         7,
         0,
         (kFixtures / "msp430.a43").string(),
         "",
         [](PaneOptions& o) { o.chipFamily = 5, o.deviceId = 2; },
         {Family::Ti, Device::SpyBiWire},
         98,
         "msp430.a43,Built-in Config,verify",
         32},
    };
    // Positions 3/0 to 3/15 map to family byte 4 and device bytes 5 to 20. The first five (EPCS)
    // take data.rpd with no block and 104 data bytes; the rest (AT17) take data.bin with a
    // 101-byte block and 26 data bytes. For example, i = 5 is the first AT17 and expects device
    // byte 10.
    for (int i = 0; i < 16; ++i) {  // every configuration memory: EPCS1-128, then AT17
        const bool epcs = i < 5;
        cases.push_back(
            {"configuration memory " + std::to_string(5 + i), 3, i, epcs ? "data.rpd" : "data.bin",
             "", none, TargetCodes::fromBytes(4, static_cast<std::uint8_t>(5 + i)),
             epcs ? 0u : 101u, epcs ? "data.rpd,verify" : "data.bin,,verify", epcs ? 104u : 26u});
    }

    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddProjectRequest request;
        request.codes = targets::selectedTargetCodes(c.familyIndex, c.deviceIndex).value();
        request.description = "project " + c.name;
        // Fixture paths are absolute and are used as they are; bare names are resolved inside the
        // test folder.
        request.dataFile = fs::path(c.dataFile).is_absolute() ? c.dataFile : path(c.dataFile);
        if (!c.configFile.empty()) request.configFile = path(c.configFile);
        // Start from the pane's defaults, as a freshly opened pane would, then apply the row's
        // tweak.
        request.options = defaultPaneOptions(c.codes.family, c.codes.device);
        c.choose(request.options);

        tobrine::testing::RecordingSink sink;
        // One "yes" is queued for any confirmation asked, such as the NVM warning in the
        // EXAR-into-NVM row; rows that ask nothing leave it unused.
        sink.answers = {true};
        const AddProjectResult result = buildProject(request, emptyDevice(), environment_, sink);
        // On failure, the messages the sink collected are printed so the cause shows in the log.
        ASSERT_TRUE(result.added()) << ::testing::PrintToString(sink.texts());
        const ProjectRecord& r = *result.record;
        EXPECT_EQ(r.number, 1);
        EXPECT_EQ(r.inUse, 1);
        EXPECT_EQ(r.last, 1);
        EXPECT_EQ(r.codes, c.codes);
        EXPECT_EQ(r.description.text(), "project " + c.name);
        EXPECT_EQ(r.fileListText.text(), c.fileList);
        EXPECT_EQ(r.verify, c.verify);
        EXPECT_EQ(r.protect, c.protect);
        EXPECT_EQ(r.svf, c.svf);
        // Rows for converted text files pass 0 here; their length is still required to be positive
        // below.
        if (c.dataLength != 0) {
            EXPECT_EQ(r.dataLength, c.dataLength);
        }
        EXPECT_GT(r.dataLength, 0u);
        EXPECT_EQ(r.dataImage.size(), r.dataLength);
        // Every record shares one layout: a 256-byte header, then the data, then the target block.
        // For the I2C row, 26 data bytes and a 132-byte block give a data end of 282, a block from
        // 282 to 414, and a size of 414.
        EXPECT_EQ(r.dataOffset, 256);
        EXPECT_EQ(r.dataEnd, 256 + static_cast<std::int32_t>(r.dataLength));
        EXPECT_EQ(r.targetBlockOffset, 256 + r.dataLength);
        EXPECT_EQ(r.targetBlockLength, c.blockLength);
        EXPECT_EQ(r.targetBlock.size(), c.blockLength);
        EXPECT_EQ(r.targetBlockEnd, r.targetBlockOffset + c.blockLength);
        EXPECT_EQ(r.size, 256 + r.dataLength + c.blockLength);
        // Every other block starts with the head that blockWithHead writes: the marker at offset
        // 2, the block's own length at 4, and the family and device codes at 6 and 7.
        if (c.blockLength != 0 &&
            c.codes !=
                TargetCodes{Family::SiliconLabs, Device::Jtag}) {  // the JTAG block has no head
            EXPECT_EQ(common::getLe16(&r.targetBlock[2]), 0x9013);
            EXPECT_EQ(common::getLe16(&r.targetBlock[4]), c.blockLength);
            EXPECT_EQ(r.targetBlock[6], targets::code(c.codes.family));
            EXPECT_EQ(r.targetBlock[7], targets::code(c.codes.device));
        }
    }
}

TEST_F(AddProject, CustomBlocksAndTheirLimits) {
    tobrine::testing::RecordingSink sink;
    AddProjectRequest i2c = makeRequest(1, 0, path("data.bin"), path("eeprom.pcfg"));
    auto r = buildProject(i2c, emptyDevice(), environment_, sink).record;
    ASSERT_TRUE(r);
    // The configuration file's bytes are copied into the record unchanged.
    EXPECT_EQ(r->targetBlock, eeprom_);  // no times set: the derived counts stay zero
    // 0x2000 is the memory size that i2cConfigFile writes at offset 52 by default.
    EXPECT_EQ(r->dataSizeLimit, 0x2000);
    EXPECT_EQ(r->targetBlockName.text(), "eeprom.pcfg");

    AddProjectRequest spi = makeRequest(1, 1, path("data.bin"), path("flash.pcfg"));
    r = buildProject(spi, emptyDevice(), environment_, sink).record;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->targetBlock, flash_);

    // The TI block keeps access on only for the ranges that received data.
    AddProjectRequest ti = makeRequest(7, 0, (kFixtures / "msp430.a43").string());
    ti.options.chipFamily = 5;
    ti.options.deviceId = 2;
    ti.options.infoMemory = true;
    r = buildProject(ti, emptyDevice(), environment_, sink).record;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->targetBlock[38], 1);  // Main Memory, where the data went
    EXPECT_EQ(r->targetBlock[40], 0);  // Info Memory, ticked but unused
    EXPECT_EQ(r->targetBlock[41], 0);
    EXPECT_EQ(r->targetBlock[42], 0);

    // The stored SPI target: its first use leaves the full set of values behind.
    spi.configFile.clear();
    // Position -1 with no configuration file takes the SPI values from the settings store, which
    // is empty in a fresh test folder.
    spi.options.spiPart = -1;
    r = buildProject(spi, emptyDevice(), environment_, sink).record;
    ASSERT_TRUE(r);
    // Bytes 16 to 35 hold the part name; with nothing stored yet it reads "Unknown".
    EXPECT_EQ(common::getTextField(std::span(r->targetBlock).subspan(16, 20)), "Unknown");
    common::SettingsStore store;
    ASSERT_EQ(store.load(environment_.settingsPath), common::SettingsStore::LoadResult::Loaded);
    // After the build, the settings file at environment_.settingsPath holds the values; for
    // example, this mask is 32 bytes of 0xFF.
    EXPECT_EQ(store.binary(common::kSpiTargetGroup, "22_SE_BIT_MASK"), Bytes(32, 0xFF));
    // The sink is shared by all four builds, so this checks that none of them reported anything.
    EXPECT_TRUE(sink.messages.empty()) << ::testing::PrintToString(sink.texts());
}

TEST_F(AddProject, FailuresShowTheirMessagesAndAddNothing) {
    struct Case {
        std::string name;
        AddProjectRequest request;
        std::vector<std::string> messages;
        AddStatus status;
        // Rows default to the empty device, and only those needing a different device name one.
        AddProjectContext context = emptyDevice();
    };
    const std::string hex = (kFixtures / "data.hex").string();
    AddProjectRequest nvm = makeRequest(6, 0, hex);
    nvm.options.exarPart = 1;
    nvm.options.loadToNvm = true;
    AddProjectRequest selectDevice = makeRequest(1, 1, path("data.bin"));
    selectDevice.options.spiPart = 0;
    AddProjectRequest tiFlashOff = makeRequest(7, 0, (kFixtures / "msp430.a43").string());
    tiFlashOff.options.chipFamily = 5;
    tiFlashOff.options.deviceId = 2;
    tiFlashOff.options.mainMemory = false;
    AddProjectContext oldFirmware = emptyDevice();
    // 0x16 is refused for the I2C target, though the FirmwareSupport test shows the same value
    // accepted for Xilinx JTAG.
    oldFirmware.geometry.firmwareVersion = 0x16;
    AddProjectContext noNumber = emptyDevice();
    // A next number of 0 is taken as "no project number given".
    noNumber.nextProjectNumber = 0;

    // Messages are listed in the order shown; when a later step fails, a second message carrying
    // an error code follows the first.
    const Case cases[] = {
        {"no data file",
         makeRequest(0, 0, ""),
         {"Please specify project file name"},
         AddStatus::Invalid},
        {"no project number",
         makeRequest(0, 0, path("data.xsvf")),
         {"Please specify project number"},
         AddStatus::Invalid,
         noNumber},
        {"FLASH I2C without a configuration file",
         makeRequest(1, 0, path("data.bin")),
         {"Please specify Target file name",
          "Failed to load target configuration (Error=0x10100006)!"},
         AddStatus::TargetFailed},
        {"NVM confirmation answered No",
         nvm,
         {"You are going to write into non-Volatile memory (one time write)!\n"
          "Please confirm your selection"},
         AddStatus::Cancelled},
        {"SPI selector on <Select device>",
         selectDevice,
         {"Failed to create SPI custom config!",
          "Failed to load target configuration (Error=0x10100006)!"},
         AddStatus::TargetFailed},
        {"data file that fails conversion",
         makeRequest(1, 0, path("empty.bin"), path("eeprom.pcfg")),
         {"Data file " + path("empty.bin") + " is empty!",
          "Failed to load data file (Error=0x10100004)!"},
         AddStatus::DataFailed},
        {"record longer than the I2C memory",
         makeRequest(1, 0, path("data.bin"), path("tiny.pcfg")),
         {"Data file is too big!", "Failed to load data file (Error=0x10100005)!"},
         AddStatus::DataFailed},
        {"TI data in flash while Main Memory is off",
         tiFlashOff,
         {"Access to Flash Memory is not enabled!", "Failed to load data file (Error=0x1010000A)!"},
         AddStatus::DataFailed},
        {"firmware before 2.0",
         makeRequest(1, 0, path("data.bin")),
         {"Current Tobrine firmware doesn't support this Target Device!\n"
          "Please contact TARVELON Corp. for more information!"},
         AddStatus::Unsupported,
         oldFirmware},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh sink with no answers queued, so the NVM question is answered No
        // and the message lists compare exactly.
        tobrine::testing::RecordingSink sink;
        const AddProjectResult result = buildProject(c.request, c.context, environment_, sink);
        EXPECT_EQ(result.status, c.status);
        // No failure returns a record.
        EXPECT_FALSE(result.record);
        EXPECT_EQ(sink.texts(), c.messages);
    }
}

TEST_F(AddProject, FreeSpaceFitsExactlyOrRefusesByOneByte) {
    // 256 + 10 + 16 bytes in 64 KB sectors take (282 | 0xFFFF) = 65535 bytes of the flash.
    const AddProjectRequest request = makeRequest(0, 0, path("data.xsvf"));
    AddProjectContext context = emptyDevice();
    // 0x10000 bytes of the flash are already in use.
    context.usedBytes = 0x10000;
    // Used 65536 plus needed 65535 reaches flashSizeMinusOne, 131071, exactly, so the project
    // fits.
    context.geometry.flashSizeMinusOne = 0x10000 + 0xFFFF;
    tobrine::testing::RecordingSink sink;
    EXPECT_TRUE(buildProject(request, context, environment_, sink).added());
    EXPECT_TRUE(sink.messages.empty());

    // One byte less and it no longer fits; the message shows used, needed and the limit: 65536,
    // 65535 and 131070.
    context.geometry.flashSizeMinusOne -= 1;
    const AddProjectResult refused = buildProject(request, context, environment_, sink);
    EXPECT_EQ(refused.status, AddStatus::NoRoom);
    EXPECT_EQ(sink.texts(),
              std::vector<std::string>{"There are enough memory to store the new project "
                                       "(65536:65535:131070)!"});
}

TEST_F(AddProject, AddAppendsToTheListAndResetsTheRequest) {
    ProjectList list;
    // Same geometry as emptyDevice.
    list.setGeometry({0x36, 0x3FFFFF, 0xFFFF});
    tobrine::testing::RecordingSink sink;
    AddProjectRequest request = makeRequest(3, 0, path("data.rpd"));
    request.description = "first";
    request.options.verifyData = false;
    // On success, addProject resets the request the way the pane is reset after an Add.
    ASSERT_TRUE(addProject(request, list, environment_, sink).added());
    EXPECT_TRUE(request.dataFile.empty() && request.description.empty());
    EXPECT_TRUE(request.options.verifyData);  // the EPCS pane ticks it again

    request.dataFile = path("empty.rpd");  // missing: the add fails and the list stays
    EXPECT_FALSE(addProject(request, list, environment_, sink).added());
    // A failed add leaves the request as it was, so the user can correct it.
    EXPECT_EQ(request.dataFile, path("empty.rpd"));

    request.dataFile = path("data.rpd");
    ASSERT_TRUE(addProject(request, list, environment_, sink).added());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.record(0).description.text(), "first");
    EXPECT_EQ(list.record(1).number, 2);
    EXPECT_EQ(list.record(0).last, 0);  // only the new tail is the last project
    EXPECT_EQ(list.record(1).last, 1);
    EXPECT_EQ(list.record(1).fileListText.text(), "data.rpd,verify");
    // Each of the two projects takes 0xFFFF bytes, as the free-space test derives.
    EXPECT_EQ(list.usedBytes(), 2 * 0xFFFF);
}

}  // namespace
}  // namespace tobrine::projects
