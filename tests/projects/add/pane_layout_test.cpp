/*
 * Tests the fixed description of the add-project panes and the helpers around them. It covers each
 * control's traits, which controls each target's pane lists and in what order, and the check-box
 * defaults. It also covers rows shown only under a condition, the reset after a successful add,
 * the firmware check, and the mapping from selector positions to target codes. Messages go to a
 * RecordingSink so their exact text can be compared.
 */
#include "projects/add/pane_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "projects/add/firmware_support.h"
#include "projects/add/pane_reset.h"
#include "recording_sink.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::projects {
namespace {

using C = ControlId;

// The pane's entry order is kept, so comparisons check order as well as membership.
std::vector<C> ids(const PaneLayout& pane) {
    std::vector<C> out;
    for (const PaneEntry& e : pane.entries) out.push_back(e.id);
    return out;
}

TEST(PaneLayout, EveryControlIdHasItsOwnSpec) {
    std::set<int> seen;
    for (const ControlTraits& c : allControls()) {
        // insert().second is false for a repeated id, and the message prints that id.
        EXPECT_TRUE(seen.insert(static_cast<int>(c.id)).second) << static_cast<int>(c.id);
        // Looking up each id returns the entry with that same id.
        EXPECT_EQ(controlTraits(c.id).id, c.id);
    }
    EXPECT_EQ(controlTraits(C::ReadLock).label, "Read Lock Reg              (HEX)");
    EXPECT_EQ(controlTraits(C::ClockInteger).defaultText, "02");
    EXPECT_EQ(controlTraits(C::SlaveAddress).maxChars, 2);
    const ControlTraits& deviceSelect = controlTraits(C::DeviceSelect);
    EXPECT_EQ(std::vector<std::string_view>(deviceSelect.items.begin(), deviceSelect.items.end()),
              (std::vector<std::string_view>{"0", "1"}));
    EXPECT_EQ(deviceSelect.defaultText, "0");
}

TEST(PaneLayout, PanesHoldTheirControlsAndCheckBoxDefaults) {
    struct Case {
        targets::Family family;
        targets::Device device;
        std::vector<C> controls;
        PaneOptions defaults;  // only the check boxes are compared
    };
    auto options = [](bool verify, bool protect, bool blank, bool nvm) {
        PaneOptions o;
        o.verifyData = verify, o.protectData = protect, o.blankCheck = blank, o.loadToNvm = nvm;
        return o;
    };
    // Each row compares the whole control list in order, then only the check-box defaults.
    const Case cases[] = {
        {Family::Xilinx,
         Device::Jtag,
         {C::DataFile, C::DataFileBrowse},
         options(false, false, false, false)},
        {Family::FlashEeprom,
         Device::I2c,
         {C::DataFile, C::DataFileBrowse, C::ConfigFile, C::ConfigFileBrowse, C::VerifyData},
         options(true, false, false, false)},
        {Family::SiliconLabs,
         Device::C2,
         {C::ChipFamily, C::DeviceId, C::DataFile, C::DataFileBrowse, C::VerifyData,
          C::ProtectData},
         options(true, true, false, false)},
        {Family::SiliconLabs,
         Device::Jtag,
         {C::ChipFamily, C::DeviceId, C::DataFile, C::DataFileBrowse, C::VerifyData, C::BlankCheck,
          C::ReadLock, C::WriteEraseLock, C::ClockInteger, C::ClockDecimal, C::Scale},
         options(true, false, true, false)},
        {Family::Exar,
         Device::I2c,
         {C::Device, C::SlaveAddress, C::ChipEnable, C::DataFile, C::DataFileBrowse, C::VerifyData,
          C::LoadToNvm},
         options(true, false, false, false)},
    };
    for (const Case& c : cases) {
        // The trace prints the family and device codes as numbers.
        SCOPED_TRACE(::testing::Message()
                     << int{targets::code(c.family)} << "/" << int{targets::code(c.device)});
        EXPECT_EQ(ids(paneLayout(c.family, c.device)), c.controls);
        const PaneOptions d = defaultPaneOptions(c.family, c.device);
        EXPECT_EQ(d.verifyData, c.defaults.verifyData);
        EXPECT_EQ(d.protectData, c.defaults.protectData);
        EXPECT_EQ(d.blankCheck, c.defaults.blankCheck);
        EXPECT_EQ(d.loadToNvm, c.defaults.loadToNvm);
    }
    const PaneOptions ti = defaultPaneOptions(Family::Ti, Device::SpyBiWire);
    EXPECT_TRUE(ti.mainMemory && ti.verifyData);
    EXPECT_FALSE(ti.infoMemory || ti.protectedMemory || ti.bslMemory || ti.blankCheck);
    // FLASH/EEPROM over JTAG has no pane entries.
    EXPECT_TRUE(paneLayout(Family::FlashEeprom, Device::Jtag).entries.empty());
}

TEST(PaneLayout, RowsThatComeAndGo) {
    for (const PaneEntry& e : paneLayout(Family::FlashEeprom, Device::Spi).entries)
        if (e.id == C::ConfigFile) {
            // The configuration file row appears only while the SPI selector is on the custom
            // entry.
            EXPECT_EQ(e.visibility, Visibility::WhileSpiCustomEntry);
            EXPECT_EQ(e.label, "SPI Cfg File:");
        }
    for (const PaneEntry& e : paneLayout(Family::Microchip, Device{}).entries)
        EXPECT_EQ(e.visibility,
                  e.id == C::Voltage ? Visibility::WhileChipFamilyZero : Visibility::Always);
}

TEST(PaneReset, AfterAddTheResetBoxesReturnAndTheAt17PaneKeepsItsFile) {
    AddProjectRequest exar;
    exar.description = "d";
    exar.dataFile = "x.hex";
    exar.configFile = "c";
    exar.options.verifyData = false;
    exar.options.loadToNvm = true;
    exar.options.exarPart = 3;
    // EXAR clears the text fields, ticks verify again, unticks NVM and keeps the chosen part.
    resetAfterAdd(Family::Exar, Device::I2c, exar);
    EXPECT_TRUE(exar.description.empty() && exar.dataFile.empty() && exar.configFile.empty());
    EXPECT_TRUE(exar.options.verifyData);
    EXPECT_FALSE(exar.options.loadToNvm);
    EXPECT_EQ(exar.options.exarPart, 3);

    AddProjectRequest at17;
    at17.dataFile = "f.bin";
    at17.options.verifyData = false;
    resetAfterAdd(Family::FpgaConfig, Device::At17Lv256, at17);
    EXPECT_EQ(at17.dataFile, "f.bin");
    EXPECT_FALSE(at17.options.verifyData);  // the AT17 pane keeps its boxes

    AddProjectRequest jtag;
    jtag.dataFile = "f.hex";
    jtag.options.verifyData = false;
    // Silicon Labs JTAG clears the data file but leaves verify as the user set it.
    resetAfterAdd(Family::SiliconLabs, Device::Jtag, jtag);
    EXPECT_TRUE(jtag.dataFile.empty());
    EXPECT_FALSE(jtag.options.verifyData);
}

TEST(FirmwareSupport, OldFirmwareOnlyTakesFpgaJtag) {
    tobrine::testing::RecordingSink sink;
    // Xilinx JTAG passes at 0x16, I2C at 0x20 and, with the third argument true, at 0xFF. Altera
    // JTAG at 0x1F is refused with a single message.
    EXPECT_TRUE(checkFirmwareSupport({Family::Xilinx, Device::Jtag}, 0x16, false, sink));
    EXPECT_TRUE(checkFirmwareSupport({Family::FlashEeprom, Device::I2c}, 0x20, false, sink));
    EXPECT_TRUE(checkFirmwareSupport({Family::FlashEeprom, Device::I2c}, 0xFF, true, sink));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_FALSE(checkFirmwareSupport({Family::Altera, Device::Jtag}, 0x1F, false, sink));
    EXPECT_EQ(sink.texts(), std::vector<std::string>{
                                "Current Tobrine firmware doesn't support this Target Device!\n"
                                "Please contact TARVELON Corp. for more information!"});
}

TEST(SelectedTargetCodes, FromSelectorPositions) {
    EXPECT_EQ(targets::selectedTargetCodes(1, 0),
              (targets::TargetCodes{Family::FlashEeprom, Device::I2c}));
    EXPECT_EQ(targets::selectedTargetCodes(1, 1),
              (targets::TargetCodes{Family::FlashEeprom, Device::Spi}));
    // Microchip has a single empty device code, so device position 5 still maps to Device{}.
    EXPECT_EQ(targets::selectedTargetCodes(2, 5),
              (targets::TargetCodes{Family::Microchip, Device{}}));
    EXPECT_EQ(targets::selectedTargetCodes(6, 0),
              (targets::TargetCodes{Family::Exar, Device::I2c}));
    EXPECT_EQ(targets::selectedTargetCodes(3, 15),
              (targets::TargetCodes{Family::FpgaConfig, Device::At17F32}));
    // Positions with no target give nullopt rather than throwing: device 2 on FLASH/EEPROM, family
    // 8, and a negative family.
    EXPECT_EQ(targets::selectedTargetCodes(1, 2), std::nullopt);
    EXPECT_EQ(targets::selectedTargetCodes(8, 0), std::nullopt);
    EXPECT_EQ(targets::selectedTargetCodes(-1, 0), std::nullopt);
}

}  // namespace
}  // namespace tobrine::projects
