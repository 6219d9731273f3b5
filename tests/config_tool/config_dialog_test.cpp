/*
 * Drives ConfigDialogLogic through a scripted view and checks what the view ends up showing:
 * enabled controls, list lines, file name, status text and the messages in its sink. Each test
 * picks a target and then an interface, and queues file answers and dialog presses on the view in
 * advance. It then calls one handler at a time and reads back files written into the fixture's
 * temporary folder, some through the main program's own loader.
 */
#include "config_tool/config_dialog.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "config_files.h"
#include "recording_sink.h"
#include "scripted_views.h"
#include "targets/custom/custom_config_file.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::config_tool {
namespace {

using namespace testing;
using C = ConfigControl;

// Combo indices: target 1 is "FLASH/EEPROM" after "<Select Target>", and interfaces 1 and 2 follow
// "<Select Interface>" in the order the interface combo lists them.
constexpr int kFlashEeprom = 1;
constexpr int kI2c = 1;
constexpr int kSpi = 2;

const std::vector<std::string> kEepromEntries = {
    "24LC64", "8192", "13",  "2",   "32",   "A",   "F",   "4", "0",   "7",   "1",    "0", "0",
    "0",      "FF",   "400", "600", "1300", "600", "600", "0", "100", "600", "1300", "5"};

class ConfigDialog : public TempDirTest {
  protected:
    // start() puts the view in its first state, with the interface combo and every file button
    // disabled, as the first test checks.
    void SetUp() override {
        TempDirTest::SetUp();
        logic.start();
    }
    // Target first: changing the target resets the interface selection to 0, so the other order
    // would lose the interface.
    void selectTarget(int target, int interface) {
        logic.targetChanged(target);
        logic.interfaceChanged(interface);
    }
    // Order is New, Open, Save, Modify, Export, so {true, true, false, false, false} means only
    // New and Open.
    std::vector<bool> fileButtons() const {
        return {view.isEnabled(C::New), view.isEnabled(C::Open), view.isEnabled(C::Save),
                view.isEnabled(C::Modify), view.isEnabled(C::Export)};
    }
    // Returns the path so it can go straight into view.answers.files.
    std::filesystem::path write(const std::string& name, const Bytes& bytes) {
        EXPECT_TRUE(common::writeFileAtomically(dir_ / name, bytes));
        return dir_ / name;
    }

    ScriptedConfigView view;
    // Declared after view because members are built in declaration order and the logic is handed
    // the view at construction.
    ConfigDialogLogic logic{view};
};

TEST_F(ConfigDialog, SelectorsDecideWhatIsEnabled) {
    EXPECT_FALSE(view.isEnabled(C::InterfaceCombo));
    EXPECT_EQ(fileButtons(), std::vector<bool>(5, false));
    logic.targetChanged(kFlashEeprom);
    EXPECT_TRUE(view.isEnabled(C::InterfaceCombo));
    EXPECT_EQ(view.interfaceItems,
              (std::vector<std::string>{"<Select Interface>", "I2C", "SPI: SCK/SCS/SDI/SDO"}));
    EXPECT_EQ(view.selectedInterface, 0);
    logic.interfaceChanged(kSpi);
    EXPECT_EQ(fileButtons(), (std::vector<bool>{true, true, false, false, false}));

    // Open takes the queued path instead of showing a file dialog; an SPI configuration fills 22
    // list lines.
    view.answers.files = {write("w25.pcfg", spiFile())};
    logic.openConfiguration();
    EXPECT_EQ(fileButtons(), std::vector<bool>(5, true));
    EXPECT_EQ(view.list.size(), 22u);

    // Back to "<Select Interface>": the configuration is gone and every file button is off.
    logic.interfaceChanged(0);
    EXPECT_TRUE(view.list.empty());
    EXPECT_EQ(view.fileName, "");
    EXPECT_EQ(fileButtons(), std::vector<bool>(5, false));

    // Another interface drops a configuration made for the other one.
    logic.interfaceChanged(kSpi);
    // The file written above is still there, so only its path is queued.
    view.answers.files = {dir_ / "w25.pcfg"};
    logic.openConfiguration();
    logic.interfaceChanged(kI2c);
    EXPECT_FALSE(logic.configuration());
    EXPECT_EQ(fileButtons(), (std::vector<bool>{true, true, false, false, false}));

    logic.targetChanged(0);
    EXPECT_FALSE(view.isEnabled(C::InterfaceCombo));
    EXPECT_EQ(view.selectedInterface, 0);
    EXPECT_EQ(fileButtons(), std::vector<bool>(5, false));
    EXPECT_TRUE(view.sink.messages.empty());

    // File operations need the FLASH/EEPROM target.
    logic.saveConfiguration();
    logic.exportConfiguration();
    logic.targetChanged(5);
    EXPECT_EQ(view.sink.texts(), (std::vector<std::string>{"Internal Error 2", "Internal Error 2",
                                                           "Internal Error 1"}));
}

TEST_F(ConfigDialog, NewThenSaveGivesAFileTheMainProgramReads) {
    selectTarget(kFlashEeprom, kI2c);
    // Queues one press for each of the 25 New steps.
    view.dialog.presses = enterAll(kEepromEntries);
    logic.newConfiguration();
    ASSERT_TRUE(logic.configuration());
    EXPECT_EQ(view.list[1], "                8192 ; Total flash memory size (bytes)");
    EXPECT_EQ(view.list[5], "                   A ; I2C control code (hex)");
    // Nothing has been saved yet, so no file name is shown.
    EXPECT_EQ(view.fileName, "");

    view.answers.files = {dir_ / "24lc64.pcfg"};
    logic.saveConfiguration();
    // 132 bytes is the version 3 I2C file size.
    EXPECT_EQ(view.status, "Configuration saved (132 bytes)");
    EXPECT_EQ(view.fileName, (dir_ / "24lc64.pcfg").string());
    ASSERT_EQ(view.requests.size(), 1u);
    EXPECT_EQ(view.requests[0].filter, "I2C Config Files (*.pcfg)");
    EXPECT_EQ(view.requests[0].defaultSuffix, "pcfg");

    tobrine::testing::RecordingSink sink;
    // Reads the file with the main program's loader; its parameter block starts at byte 36, after
    // the header and name.
    const auto block = targets::loadI2cCustomTarget({Family::FlashEeprom, Device::I2c},
                                                    dir_ / "24lc64.pcfg", sink);
    ASSERT_TRUE(block) << ::testing::PrintToString(sink.texts());
    const auto params = targets::readI2cParameterBlock(std::span(*block).subspan(36));
    ASSERT_TRUE(params);
    EXPECT_EQ(params->memorySize, 8192u);
    EXPECT_EQ(params->pageSize, 32);
    EXPECT_EQ(params->tLow, 1300u);
    EXPECT_EQ(params->writeCycleTime, 5);

    // A second Save goes to the same file without asking.
    view.dialog.presses = {type("16384")};
    logic.listLineActivated(1);
    logic.saveConfiguration();
    // Still one request: the known file name is reused.
    EXPECT_EQ(view.requests.size(), 1u);
    const auto again = targets::loadI2cCustomTarget({Family::FlashEeprom, Device::I2c},
                                                    dir_ / "24lc64.pcfg", sink);
    ASSERT_TRUE(again);
    EXPECT_EQ(targets::readI2cParameterBlock(std::span(*again).subspan(36))->memorySize, 16384u);
    EXPECT_TRUE(view.sink.messages.empty());
}

TEST_F(ConfigDialog, OpenedFileSavesBackWithoutADialog) {
    selectTarget(kFlashEeprom, kI2c);
    const Bytes v1 = oldI2cFile(kV1);
    view.answers.files = {write("old.pcfg", v1)};
    logic.openConfiguration();
    EXPECT_EQ(view.status, "Configuration opened (146 bytes)");
    EXPECT_EQ(view.fileName, (dir_ / "old.pcfg").string());
    EXPECT_EQ(view.list[0], "              24LC64 ; Device name");

    logic.saveConfiguration();
    // The only request is Open's; Save writes back to the opened path, turning the 146-byte
    // version 1 file into 132 bytes.
    EXPECT_EQ(view.requests.size(), 1u);
    EXPECT_EQ(view.status, "Configuration saved (132 bytes)");
    EXPECT_EQ(common::readFile(dir_ / "old.pcfg")->size(), 132u);
}

TEST_F(ConfigDialog, FailuresShowTheirMessagesAndKeepTheConfiguration) {
    selectTarget(kFlashEeprom, kSpi);
    view.answers.files = {write("w25.pcfg", spiFile())};
    logic.openConfiguration();
    const auto lines = view.list;

    // A bad file, a cancelled dialog and a cancelled New leave the open configuration alone.
    Bytes bad = spiFile();
    // Byte 0 is the version, and SPI refuses version 2.
    bad[0] = 2;
    // The second answer is a cancelled file dialog.
    view.answers.files = {write("bad.pcfg", bad), std::nullopt};
    logic.openConfiguration();
    logic.openConfiguration();
    // New is cancelled after its first entry.
    view.dialog.presses = {type("X"), cancel()};
    logic.newConfiguration();
    EXPECT_EQ(view.list, lines);
    EXPECT_EQ(view.fileName, (dir_ / "w25.pcfg").string());
    EXPECT_TRUE(view.isEnabled(C::Save));

    // Saving where no file can be written.
    std::filesystem::remove(dir_ / "w25.pcfg");
    // A folder of the same name makes the write fail.
    std::filesystem::create_directory(dir_ / "w25.pcfg");
    logic.saveConfiguration();
    // Only these three texts reach the sink across the four failures, and the first comes from the
    // bad file.
    EXPECT_EQ(view.sink.texts(), (std::vector<std::string>{"Unsuported SPI Header Version!",
                                                           "Failed to read configuration",
                                                           "Failed to read configuration"}));
}

// A dropped configuration file is opened on the interface it names, whatever the selectors
// showed; anything else is refused with a status text and leaves the open configuration alone.
TEST_F(ConfigDialog, ADroppedFileOpensOnTheInterfaceItNames) {
    const auto spi = write("w25.pcfg", spiFile());
    logic.openDroppedFile(spi);  // nothing chosen yet
    // The file's own codes pick the target and the interface.
    EXPECT_EQ(view.selectedTarget, kFlashEeprom);
    EXPECT_EQ(view.selectedInterface, kSpi);
    EXPECT_EQ(view.status, "Configuration opened (" + std::to_string(spiFile().size()) + " bytes)");
    EXPECT_EQ(view.fileName, spi.string());
    EXPECT_TRUE(view.isEnabled(C::Save));
    const auto lines = view.list;

    // Forty bytes of 0x55, used below as a file that names no interface.
    Bytes garbage(40, 0x55);
    struct Refusal {
        std::filesystem::path file;
        std::string status;
    };
    // Neither a one-byte .txt file nor a missing file is taken; both get the same status and the
    // list keeps its lines.
    const Refusal refusals[] = {
        {write("notes.txt", {1}), "Dropped file not taken: notes.txt is not a configuration file"},
        {dir_ / "missing.pcfg", "Dropped file not taken: missing.pcfg is not a configuration file"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.file.string());
        logic.openDroppedFile(r.file);
        EXPECT_EQ(view.status, r.status);
        EXPECT_EQ(view.list, lines);
    }
    // A file that names no interface is read as the chosen one's, which says what is wrong.
    logic.openDroppedFile(write("garbage.pcfg", garbage));
    // The interface is still SPI from the first dropped file, so the SPI reader reports.
    EXPECT_EQ(view.sink.texts(), (std::vector<std::string>{"Unsuported SPI Header Version!",
                                                           "Failed to read configuration"}));
    EXPECT_EQ(view.list, lines);

    // An I2C file switches the interface over.
    const auto i2c = write("24lc64.pcfg", i2cV3File());
    logic.openDroppedFile(i2c);
    EXPECT_EQ(view.selectedInterface, kI2c);
    EXPECT_EQ(view.fileName, i2c.string());
    EXPECT_EQ(view.list[0], "              24LC64 ; Device name");

    // A new logic on the same view has nothing chosen, so it has no interface to read the garbage
    // file as.
    ConfigDialogLogic fresh{view};
    fresh.start();
    fresh.openDroppedFile(dir_ / "garbage.pcfg");
    EXPECT_EQ(view.status, "Dropped file not taken: choose the interface of garbage.pcfg first");
}

TEST_F(ConfigDialog, ModifyAndDoubleClickEditTheWorkingCopy) {
    selectTarget(kFlashEeprom, kSpi);
    view.answers.files = {write("w25.pcfg", spiFile())};
    logic.openConfiguration();

    // Cancel in the middle: a failure, but the value entered stays and the list shows it.
    view.dialog.presses = {type("MX25L"), cancel()};
    logic.modifyConfiguration();
    EXPECT_EQ(view.sink.texts(), std::vector<std::string>{"Failed to modify configuration"});
    EXPECT_EQ(view.list[0], "               MX25L ; Device name");
    // The second step's box shows the identifier padded to its four bytes.
    EXPECT_EQ(view.dialog.setups[1].entry.text, "00EF4015");

    // A full run steps from the current values; Close on the last parameter ends it well.
    view.dialog.setups.clear();
    view.dialog.presses = {};
    // In these 21 steps, the one at index 7 picks clock choice 5 and the rest keep what the box
    // shows.
    for (int i = 0; i < 21; ++i) view.dialog.presses.push_back(i == 7 ? choose(5) : keep());
    view.dialog.presses.push_back(cancel());
    logic.modifyConfiguration();
    // One setup per SPI parameter, 22 in all.
    EXPECT_EQ(view.dialog.setups.size(), 22u);
    EXPECT_EQ(view.list[7], "              3.3Mhz ; SPI clock frequency");

    // Double-click: one value, "&Save" instead of "&Continue".
    view.dialog.setups.clear();
    view.dialog.presses = {type("0100")};
    logic.listLineActivated(4);
    ASSERT_EQ(view.dialog.setups.size(), 1u);
    EXPECT_EQ(view.dialog.setups[0].continueLabel, "&Save");
    EXPECT_EQ(view.dialog.setups[0].entry.text, "0100");
    // The list shows the hex value without padding.
    EXPECT_EQ(view.list[4], "                 100 ; Page Program size (bytes)");
    logic.listLineActivated(99);
    EXPECT_EQ(view.dialog.setups.size(), 1u);
}

TEST_F(ConfigDialog, ExportAsksForATextFile) {
    selectTarget(kFlashEeprom, kSpi);
    // Nothing is open yet, so export fails before asking for a file.
    logic.exportConfiguration();
    EXPECT_EQ(view.sink.texts(), std::vector<std::string>{"Failed to export configuration"});

    // Queued answers in order: the file to open, an export path, and an export path whose folder
    // does not exist.
    view.answers.files = {write("w25.pcfg", spiFile()), dir_ / "w25.txt", dir_ / "no" / "w25.txt"};
    logic.openConfiguration();
    logic.exportConfiguration();
    logic.exportConfiguration();
    // requests[0] was Open's.
    EXPECT_EQ(view.requests[1].filter, "Text Files (*.txt)");
    EXPECT_EQ(view.requests[1].defaultSuffix, "txt");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "w25.txt"));
    EXPECT_EQ(view.sink.texts(),
              (std::vector<std::string>{
                  "Failed to export configuration",
                  "Target device configuration is exported into " + (dir_ / "w25.txt").string(),
                  "Failed to open file", "Failed to export configuration"}));
}

TEST(ConfigDialogTexts, TitleCarriesTheVersion) {
    // rfind at position 0 tests only for a prefix.
    EXPECT_EQ(configuratorTitle().rfind("Marrowpine Custom Target Configurator", 0), 0u);
    // The length is exactly prefix plus version text, so nothing else sits in the title.
    EXPECT_EQ(configuratorTitle().size(),
              std::string("Marrowpine Custom Target Configurator").size() +
                  configuratorVersionText().size());
    EXPECT_EQ(targetItems(), (std::vector<std::string>{"<Select Target>", "FLASH/EEPROM"}));
}

}  // namespace
}  // namespace tobrine::config_tool
