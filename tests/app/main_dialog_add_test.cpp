// Add through the dialog: selections, the option pane as the user sets it, the file choosers,
// and what the list and the pane show afterwards.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "../projects/add/config_file_bytes.h"
#include "app/main_dialog.h"
#include "common/byte_order.h"
#include "common/file_io.h"
#include "dialog_fixtures.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::app {
namespace {

namespace fs = std::filesystem;
using session::kSimulateBit;
using testing::DialogBench;
using Bytes = std::vector<std::uint8_t>;
using P = projects::ControlId;

// Fixture files kept in the test data directory, as opposed to the small inputs SetUp writes.
const fs::path kFixtures = fs::path(TOBRINE_TEST_DATA_DIR) / "custom";

class DialogAdd : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own directory named by process id and test name, so tests and
        // parallel runs never share files.
        dir_ = fs::temp_directory_path() /
               ("tobrine_dialog_add_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Settings the dialog writes stay inside the test directory.
        bench_.environment.settingsPath = dir_ / "settings.conf";
        write("data.bin", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        write("data.xsvf", Bytes{0x07, 0x00, 0x13, 0x00, 0x14, 0x40, 0x00, 0x00, 0x00, 0x00});
        // 100 bytes: the first 40 are 0x5A, the remaining 60 are 0xFF.
        Bytes rpd(100, 0x5A);
        std::fill(rpd.begin() + 40, rpd.end(), 0xFF);
        write("data.rpd", rpd);
        write("eeprom.pcfg", projects::testing::i2cConfigFile());
        write("flash.pcfg", projects::testing::spiConfigFile());
    }
    void TearDown() override {
        // The dialog is destroyed first, before the files it was given are removed.
        bench_.made.reset();
        fs::remove_all(dir_);
    }

    void write(const std::string& name, const Bytes& bytes) {
        // A failed ASSERT in a void helper returns from this helper only; the calling test keeps
        // running.
        ASSERT_TRUE(common::writeFileAtomically(dir_ / name, bytes));
    }
    fs::path path(const std::string& name) const {
        // Absolute names (fixtures under the test data directory) pass through; plain names
        // resolve into the test directory.
        return fs::path(name).is_absolute() ? fs::path(name) : dir_ / name;
    }
    // The ids of visible pane rows in pane order, compared with each case's expected rows.
    std::vector<P> visibleRows() const {
        std::vector<P> ids;
        for (const auto& c : bench_.view.pane)
            if (c.visible) ids.push_back(c.id);
        return ids;
    }

    fs::path dir_;
    DialogBench bench_;
};

// One row of the table test: combo indexes, pane settings, data and config files, the expected
// chooser filter, visible rows and the project's file-list text.
struct PaneCase {
    std::string name;
    int familyIndex, interfaceIndex;
    std::function<void(MainDialog&)> choose;  // what the user sets on the pane
    std::string dataFile;
    std::string dataFilter;  // the data file chooser's filter
    std::string configFile;  // chosen with the configuration Browse, when not empty
    std::vector<P> rows;     // the visible rows before Add
    std::string fileList;
    // Set only for the case whose data file stays in the pane after Add.
    bool keepsDataFile = false;
};

TEST_F(DialogAdd, EveryPaneAddsItsProjectAndResets) {
    // Leaves the pane at the values it was built with.
    auto none = [](MainDialog&) {};
    // Filters pair a label and a pattern, each ended by '|'.
    const std::string hexFilter = "HEX Files (*.hex)|*.hex|";
    const std::vector<P> dataRow = {P::DataFile, P::DataFileBrowse};
    // Puts the data-file row in front of the given ids.
    auto rows = [&](std::vector<P> more) {
        std::vector<P> all = dataRow;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // An optional corpus file; the case using it is added only when the file is present.
    const fs::path microchipHex =
        fs::path(TOBRINE_CORPUS_DIR) / "dspic_hex" / "xc16_dspic30f6012a_ds30loader.hex";
    std::vector<PaneCase> cases = {
        {"XSVF over JTAG", 0, 0, none, "data.xsvf",
         "XSVF Files (*.xsvf)|*.xsvf|SVF Files (*.svf)|*.svf|", "", dataRow, "data.xsvf"},
        {"FLASH I2C", 1, 0, none, "data.bin",
         "HEX Files (*.hex)|*.hex|Motorola S-REC Files (*.shex)|*.shex|BIN Files (*.bin)|*.bin|"
         "Tarvelon BIN Files (*.tbin)|*.tbin|",
         "eeprom.pcfg", rows({P::ConfigFile, P::ConfigFileBrowse, P::VerifyData}),
         "data.bin,eeprom.pcfg,verify"},
        {"FLASH SPI built-in", 1, 1, [](MainDialog& d) { d.onPaneIndexChanged(P::Device, 3); },
         "data.bin", "", "", rows({P::Device, P::VerifyData}), "data.bin,Built-in Config,verify"},
        {"FLASH SPI custom", 1, 1,
         [](MainDialog& d) { d.onPaneIndexChanged(P::Device, projects::kSpiCustomEntry); },
         "data.bin", "", "flash.pcfg",
         rows({P::Device, P::VerifyData, P::ConfigFile, P::ConfigFileBrowse}),
         "data.bin,flash.pcfg,verify"},
        {"EPCS16", 3, 2, none, "data.rpd", "Raw Programming Data Files (*.rpd)|*.rpd|", "",
         rows({P::VerifyData}), "data.rpd,verify"},
        {"AT17", 3, 7, none, "data.bin", "BIN Files (*.bin)|*.bin|HEX Files (*.hex)|*.hex|", "",
         rows({P::DeviceSelect, P::BitSwapping, P::VerifyData}), "data.bin,,verify", true},
        {"Silicon Labs JTAG",
         4,
         0,
         [](MainDialog& d) { d.onPaneTextChanged(P::ReadLock, "7F"); },
         (kFixtures / "data.hex").string(),
         hexFilter,
         "",
         {P::ChipFamily, P::DeviceId, P::DataFile, P::DataFileBrowse, P::VerifyData, P::BlankCheck,
          P::ReadLock, P::WriteEraseLock, P::ClockInteger, P::ClockDecimal, P::Scale},
         "data.hex,,verify,protect"},
        {"Silicon Labs C2",
         4,
         1,
         none,
         (kFixtures / "data.hex").string(),
         hexFilter,
         "",
         {P::ChipFamily, P::DeviceId, P::DataFile, P::DataFileBrowse, P::VerifyData,
          P::ProtectData},
         "data.hex,,verify,protect"},
        {"Altera SVF", 5, 0, none, (kFixtures / "data.svf").string(), "SVF Files (*.svf)|*.svf|",
         "", dataRow, "data.svf"},
        {"EXAR",
         6,
         0,
         [](MainDialog& d) { d.onPaneIndexChanged(P::Device, 1); },
         (kFixtures / "data.hex").string(),
         hexFilter,
         "",
         {P::Device, P::SlaveAddress, P::ChipEnable, P::DataFile, P::DataFileBrowse, P::VerifyData,
          P::LoadToNvm},
         "data.hex,Built-in Config,verify"},
        {"TI MSP430F2274",
         7,
         0,
         [](MainDialog& d) {
             // Chip family first: the DeviceId items follow the chip family, as the rows test
             // checks, so the id is chosen from the list the family gives.
             d.onPaneIndexChanged(P::ChipFamily, 5);
             d.onPaneIndexChanged(P::DeviceId, 2);
         },
         (kFixtures / "msp430.a43").string(),
         "Intel .a43 Files (*.a43)|*.a43|",
         "",
         {P::ChipFamily, P::DeviceId, P::DataFile, P::DataFileBrowse, P::EraseLabel, P::MainMemory,
          P::InfoMemory, P::ProtectedMemory, P::BslMemory, P::BlankCheck, P::VerifyData},
         "msp430.a43,Built-in Config,verify"},
    };
    // Without the corpus the case is skipped with a note on stdout and the rest still run.
    if (fs::exists(microchipHex)) {
        // The expected file list holds only the first 19 characters of the corpus file's name.
        cases.push_back({"Microchip dsPIC30F6012A",
                         2,
                         0,
                         [](MainDialog& d) {
                             d.onPaneIndexChanged(P::DeviceId, 22);
                             d.onPaneIndexChanged(P::Voltage, 1);
                         },
                         microchipHex.string(),
                         hexFilter,
                         "",
                         {P::DataFile, P::DataFileBrowse, P::ChipFamily, P::DeviceId, P::Voltage},
                         "xc16_dspic30f6012a_,"});
    } else {
        std::cout << "Microchip row skipped: no corpus at " << microchipHex << "\n";
    }

    // One connection serves every case, so each Add must grow the same list by exactly one.
    MainDialog& d = bench_.dialog();
    bench_.connect();
    std::size_t listed = 0;
    // Per case: choose family and interface, set the pane, name the project, browse the data (and
    // config) file, then Add and check the list and the pane it leaves.
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        d.onFamilySelected(c.familyIndex);
        d.onInterfaceSelected(c.interfaceIndex);
        c.choose(d);
        d.onDescriptionChanged("project " + c.name);
        // Each browse consumes one queued answer, so the queue is refilled right before each call.
        bench_.view.openAnswers = {path(c.dataFile)};
        d.onBrowseDataFile();
        // An empty dataFilter skips the filter check for that case.
        if (!c.dataFilter.empty()) {
            EXPECT_EQ(bench_.view.openChoosers.back().filter, c.dataFilter);
        }
        if (!c.configFile.empty()) {
            bench_.view.openAnswers = {path(c.configFile)};
            d.onBrowseConfigFile();
        }
        EXPECT_EQ(visibleRows(), c.rows);
        // Add must raise no message; the count taken here is compared afterwards.
        const std::size_t messages = bench_.sink.messages.size();
        d.onAdd();
        // The sink's texts in the failure message show why an Add was refused.
        ASSERT_EQ(d.projects().size(), ++listed) << ::testing::PrintToString(bench_.sink.texts());
        EXPECT_EQ(bench_.sink.messages.size(), messages);
        EXPECT_EQ(d.projects().records().back().fileListText.text(), c.fileList);
        EXPECT_EQ(bench_.view.lines.back().childLine, "project " + c.name);
        // The project number shows the next free one: after the first Add it reads 2.
        EXPECT_EQ(bench_.view.text(Control::ProjectNumber), std::to_string(listed + 1));
        EXPECT_EQ(bench_.view.text(Control::Add), "&Add");
        EXPECT_EQ(bench_.view.text(Control::Status), "Ready");
        // A successful Add clears the description box.
        EXPECT_EQ(bench_.view.text(Control::Description), "");
        // The pane after Add: data file cleared (AT17 keeps it), boxes reset.
        EXPECT_EQ(bench_.view.paneControl(P::DataFile)->text,
                  c.keepsDataFile ? path(c.dataFile).string() : "");
        // Panes that have a verify box have it checked again after Add.
        if (auto* verify = bench_.view.paneControl(P::VerifyData)) {
            EXPECT_TRUE(verify->checked);
        }
        EXPECT_TRUE(bench_.view.isEnabled(Control::Update));
    }
    // Every busy state any Add began must have ended.
    EXPECT_EQ(bench_.view.busyDepth, 0);
}

TEST_F(DialogAdd, RowsFollowTheSpiDeviceAndTheChipFamily) {
    MainDialog& d = bench_.dialog();
    bench_.connect();
    d.onFamilySelected(1);
    d.onInterfaceSelected(1);  // FLASH over SPI
    // Before the custom entry is chosen the configuration row stays hidden.
    EXPECT_FALSE(bench_.view.paneControl(P::ConfigFile)->visible);
    d.onPaneIndexChanged(P::Device, projects::kSpiCustomEntry);
    EXPECT_TRUE(bench_.view.paneControl(P::ConfigFile)->visible);
    bench_.view.openAnswers = {path("flash.pcfg")};
    d.onBrowseConfigFile();
    EXPECT_EQ(bench_.view.openChoosers.back(), (FileChooser{"", "", ""}));  // no filter for SPI
    EXPECT_EQ(bench_.view.paneControl(P::ConfigFile)->text, path("flash.pcfg").string());
    d.onPaneIndexChanged(P::Device, 4);
    EXPECT_FALSE(bench_.view.paneControl(P::ConfigFile)->visible);
    EXPECT_EQ(bench_.view.paneControl(P::ConfigFile)->text, "");  // no stale name left
    EXPECT_EQ(bench_.view.heading,
              "Project       Target         Interface       Size     File list");

    d.onFamilySelected(2);  // Microchip: no interfaces, the device name heading
    // The family at index 2 offers no interfaces at all.
    EXPECT_TRUE(bench_.view.items[Control::InterfaceList].empty());
    EXPECT_EQ(bench_.view.heading,
              "Project       Target         Device Name       Size     File list");
    // Its voltage row offers two entries.
    EXPECT_TRUE(bench_.view.paneControl(P::Voltage)->visible);
    EXPECT_EQ(bench_.view.paneControl(P::Voltage)->items,
              (std::vector<std::string>{"5.0V", "3.3V"}));
    // Another chip family hides the voltage row and replaces the DeviceId list.
    d.onPaneIndexChanged(P::ChipFamily, 2);
    EXPECT_FALSE(bench_.view.paneControl(P::Voltage)->visible);
    EXPECT_EQ(bench_.view.paneControl(P::DeviceId)->items.front(), "PIC24HJ12GP201");

    d.onFamilySelected(6);  // EXAR changes neither the interface list nor the heading
    EXPECT_TRUE(bench_.view.items[Control::InterfaceList].empty());
    EXPECT_EQ(bench_.view.heading,
              "Project       Target         Device Name       Size     File list");
}

TEST_F(DialogAdd, RefusalsAddNothing) {
    MainDialog& d = bench_.dialog();
    bench_.connect();

    d.onAdd();  // no data file
    EXPECT_EQ(bench_.sink.texts().back(), "Please specify project file name");

    // EXAR into its one-time memory, answered No.
    d.onFamilySelected(6);
    d.onPaneIndexChanged(P::Device, 2);
    d.onPaneChecked(P::LoadToNvm, true);
    bench_.view.openAnswers = {kFixtures / "exar_nvm.hex"};
    d.onBrowseDataFile();
    // The queued No answers the NVM confirmation, so Add leaves the list empty, the chosen file in
    // place and the Add button usable.
    bench_.sink.answers = {false};
    d.onAdd();
    EXPECT_EQ(bench_.sink.texts().back(),
              "You are going to write into non-Volatile memory (one time write)!\nPlease confirm "
              "your selection");
    EXPECT_TRUE(d.projects().empty());
    EXPECT_EQ(bench_.view.paneControl(P::DataFile)->text, (kFixtures / "exar_nvm.hex").string());
    EXPECT_NE(bench_.view.text(Control::Add), "Please wait...");
    EXPECT_TRUE(bench_.view.isEnabled(Control::Add));
    // Yes lets the same Add through, and the file list gains the NVM mark.
    bench_.sink.answers = {true};
    d.onAdd();
    ASSERT_EQ(d.projects().size(), 1u);
    EXPECT_EQ(d.projects().record(0).fileListText.text(),
              "exar_nvm.hex,Built-in Config,verify,NVM");
    // The NVM box is cleared after Add, so the next project does not inherit it.
    EXPECT_FALSE(bench_.view.paneControl(P::LoadToNvm)->checked);  // reset after Add
}

// Add's checks and the NVM question come before its busy state, so a refused Add never shows
// "Adding new project..." or the greyed controls; a text Windows-1252 cannot hold is one of
// those checks. EXAR's Interface list is shut, as its entries would rebuild the pane.
TEST_F(DialogAdd, ChecksComeBeforeTheBusyState) {
    MainDialog& d = bench_.dialog();
    bench_.connect();
    // Cleared after connecting, so only statuses set from here on count.
    std::vector<std::string>& statuses = bench_.view.statuses;
    statuses.clear();
    d.onAdd();  // no data file
    EXPECT_EQ(bench_.sink.texts().back(), "Please specify project file name");

    d.onFamilySelected(6);  // EXAR
    EXPECT_FALSE(bench_.view.isEnabled(Control::InterfaceList));
    // With the interface list disabled, an interface selection must not rebuild the pane.
    const int panes = bench_.view.panesCreated;
    d.onInterfaceSelected(1);
    EXPECT_EQ(bench_.view.panesCreated, panes);
    d.onPaneIndexChanged(P::Device, 2);
    bench_.view.openAnswers = {kFixtures / "exar_nvm.hex"};
    d.onBrowseDataFile();
    // A description holding a character outside Windows-1252 is refused with its own message,
    // before any busy state.
    d.onDescriptionChanged("angle \xCE\xA9");
    d.onAdd();
    EXPECT_EQ(bench_.sink.texts().back(),
              "Description: the character \"\xCE\xA9\" cannot be stored (project texts hold "
              "Windows-1252 characters only)");
    d.onDescriptionChanged("power stage");
    d.onPaneChecked(P::LoadToNvm, true);
    // The NVM question answered No refuses too, again without any status change.
    bench_.sink.answers = {false};
    d.onAdd();
    EXPECT_TRUE(d.projects().empty());
    // gtest evaluates the streamed message only on failure, which is when statuses is non-empty.
    EXPECT_TRUE(statuses.empty()) << statuses.front();
    EXPECT_EQ(bench_.view.text(Control::Add), "");  // never changed

    bench_.sink.answers = {true};
    d.onAdd();
    ASSERT_EQ(d.projects().size(), 1u);
    // The accepted Add sets exactly two statuses, the busy one and then Ready.
    EXPECT_EQ(statuses, (std::vector<std::string>{"Adding new project...", "Ready"}));
    EXPECT_FALSE(bench_.view.isEnabled(Control::InterfaceList));  // still EXAR
    d.onFamilySelected(1);
    EXPECT_TRUE(bench_.view.isEnabled(Control::InterfaceList));
}

// The description limit counts characters, each kept as one Windows-1252 byte.
TEST_F(DialogAdd, DescriptionsAreKeptAsWindows1252Characters) {
    MainDialog& d = bench_.dialog();
    bench_.connect();
    d.onFamilySelected(1);
    d.onInterfaceSelected(1);
    d.onPaneIndexChanged(P::Device, 3);
    std::string typed;
    for (int i = 0; i < 46; ++i) typed += "\xC3\xA4";  // a view that lets 46 through
    // Typed: 46 two-byte sequences plus one three-byte sequence. The stored description keeps 45
    // characters as single bytes, and the list line shows the first 90 bytes of the typed text,
    // the same 45 characters.
    d.onDescriptionChanged(typed + "\xE2\x82\xAC");
    bench_.view.openAnswers = {path("data.bin")};
    d.onBrowseDataFile();
    d.onAdd();
    ASSERT_EQ(d.projects().size(), 1u);
    EXPECT_EQ(d.projects().record(0).description.text(), std::string(45, '\xE4'));
    EXPECT_EQ(bench_.view.lines.at(0).childLine, typed.substr(0, 90));
}

// Simulation pretends the largest flash: projects can be added and saved without a device,
// while nothing that reads or writes the device is offered.
TEST_F(DialogAdd, SimulationHoldsProjectsInTheLargestFlash) {
    // Set before the first dialog() call, so the dialog is built with simulation on.
    bench_.environment.settings.simulate = kSimulateBit;
    MainDialog& d = bench_.dialog();
    bench_.connect({true});  // the unknown firmware's compatibility question; no read question
    EXPECT_EQ(bench_.sink.texts().size(), 1u);
    // The usage shows a 16 MByte total, and the 10-byte project still rounds to 0%.
    EXPECT_EQ(bench_.view.usage.totalLabel, "(total 16 MByte)");
    d.onFamilySelected(1);
    d.onInterfaceSelected(1);
    d.onPaneIndexChanged(P::Device, 3);
    bench_.view.openAnswers = {path("data.bin")};
    d.onBrowseDataFile();
    d.onAdd();
    ASSERT_EQ(d.projects().size(), 1u);
    EXPECT_EQ(bench_.view.usage.percentText, "0%");
    for (const Control c : {Control::Update, Control::Verify, Control::GetData, Control::FwUpdate})
        EXPECT_FALSE(bench_.view.isEnabled(c)) << static_cast<int>(c);
    EXPECT_TRUE(bench_.view.isEnabled(Control::SaveProject));
    // Update is refused while simulating: no operation starts.
    d.onUpdate();
    EXPECT_FALSE(d.operationRunning());
    bench_.view.saveAnswers = {path("sim.pprj")};
    ASSERT_TRUE(d.onSaveProject());
    // Save, clear and reopen: the project comes back from the file alone.
    d.onClearAll();
    bench_.view.openAnswers = {path("sim.pprj")};
    ASSERT_TRUE(d.onOpenProject());
    EXPECT_EQ(d.projects().size(), 1u);
    EXPECT_TRUE(bench_.device.frames().empty());  // nothing asked of the device
}

// Firmware before major version 2 programs only FPGAs and CPLDs over JTAG.
TEST_F(DialogAdd, OldFirmwareRefusesOtherTargets) {
    // A separate bench whose device reports firmware version 0x16, the old firmware in this test.
    DialogBench old({}, [] {
        emu::DeviceOptions o;
        o.firmwareVersion = 0x16;
        return o;
    }());
    MainDialog& d = old.dialog();
    // Two answers for the connect's questions, true first, then false.
    old.connect({true, false});
    ASSERT_EQ(d.connectionState(), ConnectionState::Connected);
    const std::string refusal =
        "Current Tobrine firmware doesn't support this Target Device!\nPlease contact TARVELON "
        "Corp. for more information!";

    // FLASH: both combos go back to entry 0, and the first family's pane is built.
    old.view.selection[Control::FamilyList] = 1;
    // The view's selection was set to 1 as the user would; the refusal must put both combos back
    // to entry 0.
    d.onFamilySelected(1);
    EXPECT_EQ(old.sink.texts().back(), refusal);
    EXPECT_EQ(old.view.selection[Control::FamilyList], 0);
    EXPECT_EQ(old.view.selection[Control::InterfaceList], 0);
    // The pane falls back to the first family's target codes.
    EXPECT_EQ(d.pane().codes(), (targets::TargetCodes{Family::Xilinx, Device::Jtag}));
    // The interface list is rebuilt for that first family.
    EXPECT_EQ(old.view.items[Control::InterfaceList], projects::interfaceItems(Family::Xilinx));

    // TI: the interface combo goes back to entry 0; no pane for a target the device can't take.
    d.onFamilySelected(7);
    // This refusal leaves no pane and a disabled interface list.
    EXPECT_EQ(old.sink.texts().back(), refusal);
    EXPECT_FALSE(d.pane().exists());
    EXPECT_TRUE(old.view.pane.empty());
    EXPECT_FALSE(old.view.isEnabled(Control::InterfaceList));

    // Back on a supported family everything works again.
    d.onFamilySelected(0);
    // Choosing a supported family builds a pane and enables the interface list again.
    EXPECT_TRUE(d.pane().exists());
    EXPECT_TRUE(old.view.isEnabled(Control::InterfaceList));
}

}  // namespace
}  // namespace tobrine::app
