#include "projects/add/pane_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "projects/add/firmware_support.h"
#include "projects/add/pane_reset.h"

namespace tobrine::projects {
namespace {

using C = ControlId;

std::vector<C> ids(const PaneLayout& pane) {
    std::vector<C> out;
    for (const PaneEntry& e : pane.entries) out.push_back(e.id);
    return out;
}

TEST(PaneLayout, EveryControlIdHasItsOwnSpec) {
    std::set<int> seen;
    for (const ControlSpec& c : allControls()) {
        EXPECT_TRUE(seen.insert(static_cast<int>(c.id)).second) << static_cast<int>(c.id);
        EXPECT_EQ(controlSpec(c.id).id, c.id);
    }
    EXPECT_EQ(controlSpec(C::ReadLock).label, "Read Lock Reg              (HEX)");
    EXPECT_EQ(controlSpec(C::ClockInteger).defaultText, "02");
    EXPECT_EQ(controlSpec(C::SlaveAddress).maxChars, 2);
    const ControlSpec& deviceSelect = controlSpec(C::DeviceSelect);
    EXPECT_EQ(std::vector<std::string_view>(deviceSelect.items.begin(), deviceSelect.items.end()),
              (std::vector<std::string_view>{"0", "1"}));
    EXPECT_EQ(deviceSelect.defaultText, "0");
}

TEST(PaneLayout, PanesHoldTheirControlsAndCheckBoxDefaults) {
    struct Case {
        std::uint8_t family, device;
        std::vector<C> controls;
        PaneOptions defaults;  // only the check boxes are compared
    };
    auto options = [](bool verify, bool protect, bool blank, bool nvm) {
        PaneOptions o;
        o.verifyData = verify, o.protectData = protect, o.blankCheck = blank, o.loadToNvm = nvm;
        return o;
    };
    const Case cases[] = {
        {1, 1, {C::DataFile, C::DataFileBrowse}, options(false, false, false, false)},
        {2,
         3,
         {C::DataFile, C::DataFileBrowse, C::ConfigFile, C::ConfigFileBrowse, C::VerifyData},
         options(true, false, false, false)},
        {5,
         21,
         {C::ChipFamily, C::DeviceId, C::DataFile, C::DataFileBrowse, C::VerifyData,
          C::ProtectData},
         options(true, true, false, false)},
        {5,
         1,
         {C::ChipFamily, C::DeviceId, C::DataFile, C::DataFileBrowse, C::VerifyData, C::BlankCheck,
          C::ReadLock, C::WriteEraseLock, C::ClockInteger, C::ClockDecimal, C::Scale},
         options(true, false, true, false)},
        {7,
         3,
         {C::Device, C::SlaveAddress, C::ChipEnable, C::DataFile, C::DataFileBrowse, C::VerifyData,
          C::LoadToNvm},
         options(true, false, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.family) << "/" << int(c.device));
        EXPECT_EQ(ids(paneLayout(c.family, c.device)), c.controls);
        const PaneOptions d = defaultPaneOptions(c.family, c.device);
        EXPECT_EQ(d.verifyData, c.defaults.verifyData);
        EXPECT_EQ(d.protectData, c.defaults.protectData);
        EXPECT_EQ(d.blankCheck, c.defaults.blankCheck);
        EXPECT_EQ(d.loadToNvm, c.defaults.loadToNvm);
    }
    const PaneOptions ti = defaultPaneOptions(8, 22);
    EXPECT_TRUE(ti.mainMemory && ti.verifyData);
    EXPECT_FALSE(ti.infoMemory || ti.protectedMemory || ti.bslMemory || ti.blankCheck);
    EXPECT_TRUE(paneLayout(2, 1).entries.empty());
}

TEST(PaneLayout, RowsThatComeAndGo) {
    for (const PaneEntry& e : paneLayout(2, 2).entries)
        if (e.id == C::ConfigFile) {
            EXPECT_EQ(e.visibility, Visibility::WhileSpiCustomEntry);
            EXPECT_EQ(e.label, "SPI Cfg File:");
        }
    for (const PaneEntry& e : paneLayout(3, 0).entries)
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
    resetAfterAdd(7, 3, exar);
    EXPECT_TRUE(exar.description.empty() && exar.dataFile.empty() && exar.configFile.empty());
    EXPECT_TRUE(exar.options.verifyData);
    EXPECT_FALSE(exar.options.loadToNvm);
    EXPECT_EQ(exar.options.exarPart, 3);

    AddProjectRequest at17;
    at17.dataFile = "f.bin";
    at17.options.verifyData = false;
    resetAfterAdd(4, 12, at17);
    EXPECT_EQ(at17.dataFile, "f.bin");
    EXPECT_FALSE(at17.options.verifyData);  // the AT17 pane keeps its boxes

    AddProjectRequest jtag;
    jtag.dataFile = "f.hex";
    jtag.options.verifyData = false;
    resetAfterAdd(5, 1, jtag);
    EXPECT_TRUE(jtag.dataFile.empty());
    EXPECT_FALSE(jtag.options.verifyData);
}

TEST(FirmwareSupport, OldFirmwareOnlyTakesFpgaJtag) {
    common::RecordingSink sink;
    EXPECT_TRUE(checkFirmwareSupport({1, 1}, 0x16, false, sink));
    EXPECT_TRUE(checkFirmwareSupport({2, 3}, 0x20, false, sink));
    EXPECT_TRUE(checkFirmwareSupport({2, 3}, 0xFF, true, sink));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_FALSE(checkFirmwareSupport({6, 1}, 0x1F, false, sink));
    EXPECT_EQ(sink.texts(), std::vector<std::string>{
                                "Current Tobrine firmware doesn't support this Target Device!\n"
                                "Please contact TARVELON Corp. for more information!"});
}

TEST(SelectedTargetCodes, FromSelectorPositions) {
    EXPECT_EQ(selectedTargetCodes(1, 0), (targets::TargetCodes{2, 3}));
    EXPECT_EQ(selectedTargetCodes(1, 1), (targets::TargetCodes{2, 2}));
    EXPECT_EQ(selectedTargetCodes(2, 5), (targets::TargetCodes{3, 0}));
    EXPECT_EQ(selectedTargetCodes(6, 0), (targets::TargetCodes{7, 3}));
    EXPECT_EQ(selectedTargetCodes(3, 15), (targets::TargetCodes{4, 20}));
    EXPECT_EQ(selectedTargetCodes(1, 2), std::nullopt);
    EXPECT_EQ(selectedTargetCodes(8, 0), std::nullopt);
    EXPECT_EQ(selectedTargetCodes(-1, 0), std::nullopt);
}

}  // namespace
}  // namespace tobrine::projects
