/*
 * Tests PaneModel, the live state of the add-project pane. create fills the controls for a target,
 * and setIndex, setText and setChecked change them. Each setter returns a PaneUpdate naming the
 * controls whose visibility, value or items changed. options, request and resetAfterAdd read or
 * reset that state. Combo items are compared against the target selector tables, not against
 * copies.
 */
#include "projects/add/pane_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "targets/selector_lists.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace tobrine::projects {
namespace {

using C = ControlId;

// Only visible controls are kept, in the model's order.
std::vector<C> visibleIds(const PaneModel& pane) {
    std::vector<C> out;
    for (const PaneControlState& c : pane.controls())
        if (c.visible) out.push_back(c.id);
    return out;
}

TEST(PaneModel, CombosHoldTheirItems) {
    PaneModel spi;
    spi.create({Family::FlashEeprom, Device::Spi});
    const auto devices = spi.items(C::Device);
    // Thirteen entries with the placeholder first, and a new pane starts on it.
    ASSERT_EQ(devices.size(), 13u);
    EXPECT_EQ(devices[0], "<Select device>");
    EXPECT_EQ(devices[kSpiCustomEntry], "<Custom device>");
    EXPECT_EQ(spi.index(C::Device), 0);

    PaneModel microchip;
    microchip.create({Family::Microchip, Device{}});
    EXPECT_EQ(microchip.items(C::ChipFamily),
              (std::vector<std::string>{"dsPIC30", "dsPIC33", "PIC24"}));
    EXPECT_EQ(microchip.items(C::Voltage), (std::vector<std::string>{"5.0V", "3.3V"}));
    EXPECT_EQ(microchip.items(C::DeviceId).front(),
              targets::deviceGroupsFor({Family::Microchip, Device{}})[0].parts[0].name);

    PaneModel exar;
    exar.create({Family::Exar, Device::I2c});
    EXPECT_EQ(exar.items(C::ChipEnable),
              (std::vector<std::string>{"N/A", "CE1", "CE2", "CE3", "CE4", "CE5"}));
    EXPECT_EQ(exar.items(C::Device).size(),
              targets::deviceSelectorFor({Family::Exar, Device::I2c}).size());

    PaneModel at17;
    at17.create({Family::FpgaConfig, Device::At17Lv256});
    EXPECT_EQ(at17.items(C::DeviceSelect), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(at17.index(C::DeviceSelect), 0);
}

TEST(PaneModel, RowsFollowTheirCombos) {
    PaneModel spi;
    spi.create({Family::FlashEeprom, Device::Spi});
    EXPECT_FALSE(spi.visible(C::ConfigFile));
    // Choosing the custom entry shows both configuration-file rows and reports them in
    // visibilityChanged.
    PaneUpdate u = spi.setIndex(C::Device, kSpiCustomEntry);
    EXPECT_EQ(u.visibilityChanged, (std::vector<C>{C::ConfigFile, C::ConfigFileBrowse}));
    EXPECT_EQ(spi.control(C::ConfigFile)->label, "SPI Cfg File:");
    spi.setText(C::ConfigFile, "flash.pcfg");
    // request copies the typed name into configFile.
    EXPECT_EQ(spi.request(targets::selectedTargetCodes(1, 0).value(), "").configFile, "flash.pcfg");
    // Back to a built-in part: the row goes and the stale name with it.
    u = spi.setIndex(C::Device, 3);
    EXPECT_FALSE(spi.visible(C::ConfigFile));
    EXPECT_EQ(spi.text(C::ConfigFile), "");
    // valuesChanged names the selector and the configuration text it cleared.
    EXPECT_EQ(u.valuesChanged, (std::vector<C>{C::Device, C::ConfigFile}));
    EXPECT_EQ(spi.request(targets::selectedTargetCodes(1, 0).value(), "").options.spiPart, 3);

    PaneModel microchip;
    microchip.create({Family::Microchip, Device{}});
    EXPECT_TRUE(microchip.visible(C::Voltage));
    // A part other than the first is picked, so the refill shows as a return to index 0.
    microchip.setIndex(C::DeviceId, 4);
    // Chip family 2, PIC24, hides the voltage row and refills the device list.
    u = microchip.setIndex(C::ChipFamily, 2);
    EXPECT_FALSE(microchip.visible(C::Voltage));
    EXPECT_EQ(u.itemsChanged, (std::vector<C>{C::DeviceId}));
    EXPECT_EQ(microchip.index(C::DeviceId), 0);  // refilled from PIC24
    EXPECT_EQ(microchip.items(C::DeviceId).front(), "PIC24HJ12GP201");
    microchip.setIndex(C::ChipFamily, 0);
    EXPECT_TRUE(microchip.visible(C::Voltage));
}

TEST(PaneModel, ValuesKeepToTheirControls) {
    PaneModel jtag;
    jtag.create({Family::SiliconLabs, Device::Jtag});
    jtag.setText(C::ReadLock, "A5B");  // cut to its two characters
    EXPECT_EQ(jtag.text(C::ReadLock), "A5");
    // Setters return an empty update when they change nothing.
    EXPECT_TRUE(jtag.setIndex(C::DeviceId, 999).empty());      // outside the list: ignored
    EXPECT_TRUE(jtag.setText(C::SlaveAddress, "12").empty());  // not on this pane
    EXPECT_EQ(jtag.text(C::SlaveAddress), "");
    EXPECT_TRUE(jtag.setIndex(C::BlankCheck, 1).empty());  // a check box has no index
    jtag.setChecked(C::BlankCheck, false);
    // options() gathers the current values; untouched fields keep their defaults, such as "FF" and
    // "02".
    const PaneOptions o = jtag.options();
    EXPECT_EQ(o.readLock, "A5");
    EXPECT_FALSE(o.blankCheck);
    EXPECT_EQ(o.writeEraseLock, "FF");
    EXPECT_EQ(o.clockInteger, "02");

    PaneModel none;
    // A model before create has no controls.
    EXPECT_FALSE(none.exists());
    EXPECT_TRUE(none.controls().empty());
}

// Reset after a successful Add, for every pane: data file cleared (AT17 keeps it), the boxes the
// pane resets ticked or unticked again, every other choice kept.
TEST(PaneModel, ResetAfterAddOnEveryPane) {
    struct Case {
        targets::TargetCodes codes;
        bool keepsDataFile;
        std::vector<C> boxesReset;  // boxes set to their default again
        std::vector<C> boxesKept;   // boxes that keep the user's choice
    };
    const Case cases[] = {
        {{Family::Xilinx, Device::Jtag}, false, {}, {}},
        {{Family::FlashEeprom, Device::Spi}, false, {C::VerifyData}, {}},
        {{Family::FlashEeprom, Device::I2c}, false, {C::VerifyData}, {}},
        {{Family::Microchip, Device{}}, false, {}, {}},
        {{Family::FpgaConfig, Device::Epcs1}, false, {C::VerifyData}, {}},
        {{Family::FpgaConfig, Device::At17Lv256}, true, {}, {C::VerifyData, C::BitSwapping}},
        {{Family::SiliconLabs, Device::C2}, false, {C::VerifyData}, {C::ProtectData}},
        {{Family::SiliconLabs, Device::Jtag}, false, {}, {C::VerifyData, C::BlankCheck}},
        {{Family::Altera, Device::Jtag}, false, {}, {}},
        {{Family::Exar, Device::I2c}, false, {C::VerifyData, C::LoadToNvm}, {}},
        {{Family::Ti, Device::SpyBiWire},
         false,
         {},
         {C::VerifyData, C::MainMemory, C::InfoMemory, C::BlankCheck}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{targets::code(c.codes.family)} << "/"
                                        << int{targets::code(c.codes.device)});
        PaneModel pane;
        pane.create(c.codes);
        // The copy made before any edit supplies each box's default for the checks below.
        const PaneModel fresh = pane;
        pane.setText(C::DataFile, "data.bin");
        pane.setText(C::ConfigFile, "target.pcfg");
        // Every listed box is flipped, so reset boxes and kept boxes can be told apart afterwards.
        for (const C id : c.boxesReset) pane.setChecked(id, !fresh.checked(id));
        for (const C id : c.boxesKept) pane.setChecked(id, !fresh.checked(id));
        // The chip family is moved off its default to show that the reset keeps it.
        if (pane.has(C::ChipFamily)) pane.setIndex(C::ChipFamily, 1);
        const int chipFamily = pane.index(C::ChipFamily);
        const std::vector<C> shown = visibleIds(pane);

        pane.resetAfterAdd();
        EXPECT_EQ(pane.text(C::DataFile), c.keepsDataFile ? "data.bin" : "");
        // The configuration text is always empty after a reset; on panes without that control,
        // text() reads "" anyway.
        EXPECT_EQ(pane.text(C::ConfigFile), "");
        for (const C id : c.boxesReset) EXPECT_EQ(pane.checked(id), fresh.checked(id));
        for (const C id : c.boxesKept) EXPECT_NE(pane.checked(id), fresh.checked(id));
        EXPECT_EQ(pane.index(C::ChipFamily), chipFamily);
        // The reset does not change which rows are visible.
        EXPECT_EQ(visibleIds(pane), shown);
    }
}

TEST(PaneModel, SelectorItemsComeFromTheFamilyTable) {
    const auto families = familyItems();
    // Eight families, matching the family positions 0 to 7 accepted by selectedTargetCodes.
    ASSERT_EQ(families.size(), 8u);
    EXPECT_EQ(families[1], "FLASH/EEPROM");
    // Microchip offers no interface choice, matching its single empty device code.
    EXPECT_TRUE(interfaceItems(Family::Microchip).empty());
    EXPECT_EQ(interfaceItems(Family::FlashEeprom).size(),
              targets::devicesOffered(Family::FlashEeprom).size());
}

}  // namespace
}  // namespace tobrine::projects
