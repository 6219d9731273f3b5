/*
 * Describes the add-project option panes as constant tables. kControls holds one row of traits per
 * control: its kind, its untranslated label and its default text. A static_assert checks at
 * compile time that the rows and the ControlId values match. Each pane is a list of PaneEntry rows
 * naming controls, with per-pane flags, an optional visibility rule and an optional label that
 * replaces the control's own. paneLayout picks the list for a family and interface, and
 * controlTraits looks up a control's shared row.
 */
#include "projects/add/pane_layout.h"

#include "common/translate.h"

#include <array>

#include "targets/target_codes.h"

namespace tobrine::projects {

namespace {

using C = ControlId;
using K = ControlKind;

// The only combo whose items are fixed in this table; the other combo rows give no item list.
constexpr std::string_view kDeviceSelectItems[] = {"0", "1"};

// Labels are translation markers and are translated where they are shown. The default texts match
// PaneOptions' defaults, such as "FF" for both lock registers, "02" for the clock and "00" for the
// slave address.
constexpr ControlTraits kControls[] = {
    {C::DataFile, K::Edit, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Data File:"), 0, ""},
    {C::DataFileBrowse, K::Button, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Browse"), 0, ""},
    {C::ConfigFile, K::Edit, TOBRINE_TRANSLATE_NOOP("PaneLayout", "I2C Cfg File:"), 0, ""},
    {C::ConfigFileBrowse, K::Button, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Browse"), 0, ""},
    {C::Device, K::Combo, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Device:"), 0, ""},
    {C::ChipFamily, K::Combo, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Chip Family:"), 0, ""},
    {C::DeviceId, K::Combo, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Device ID:"), 0, ""},
    {C::Voltage, K::Combo, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Voltage:"), 0, ""},
    {C::DeviceSelect, K::Combo, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Device Select:"), 0, "0",
     kDeviceSelectItems},
    {C::ChipEnable, K::Combo, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Chip Enable"), 0, ""},
    {C::SlaveAddress, K::Edit, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Slave Address"), 2, "00"},
    {C::ReadLock, K::Edit, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Read Lock Reg              (HEX)"),
     2, "FF"},
    {C::WriteEraseLock, K::Edit,
     TOBRINE_TRANSLATE_NOOP("PaneLayout", "Write/Erase Lock Reg    (HEX)"), 2, "FF"},
    {C::ClockInteger, K::Edit, TOBRINE_TRANSLATE_NOOP("PaneLayout", "System clk, MHz    (Dec)"), 2,
     "02"},
    {C::ClockDecimal, K::Edit, TOBRINE_TRANSLATE_NOOP("PaneLayout", "."), 1, "0"},
    {C::Scale, K::Edit, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Scale    (Dec)"), 1, "0"},
    {C::EraseLabel, K::Label, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Erase:"), 0, ""},
    {C::MainMemory, K::CheckBox, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Main Memory"), 0, ""},
    {C::InfoMemory, K::CheckBox, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Info Memory"), 0, ""},
    {C::ProtectedMemory, K::CheckBox, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Protected Memory"), 0,
     ""},
    {C::BslMemory, K::CheckBox, TOBRINE_TRANSLATE_NOOP("PaneLayout", "BSL Memory"), 0, ""},
    {C::BlankCheck, K::CheckBox, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Blank Check"), 0, ""},
    {C::BitSwapping, K::CheckBox, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Bit Swapping"), 0, ""},
    {C::VerifyData, K::CheckBox, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Verify Data"), 0, ""},
    {C::ProtectData, K::CheckBox, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Protect Data"), 0, ""},
    {C::LoadToNvm, K::CheckBox, TOBRINE_TRANSLATE_NOOP("PaneLayout", "Load to NVM"), 0, ""},
};

// True for the values that name a ControlId. No default: a new ControlId is a compiler warning
// here, and the check below then wants its row.
constexpr bool isControlId(int value) {
    // A value outside the enumerators falls out of the switch to false, so the assertion can tell
    // real ids from gaps.
    switch (static_cast<ControlId>(value)) {
        case C::ChipFamily:
        case C::DeviceId:
        case C::Voltage:
        case C::Device:
        case C::VerifyData:
        case C::DataFile:
        case C::DataFileBrowse:
        case C::ConfigFile:
        case C::ConfigFileBrowse:
        case C::DeviceSelect:
        case C::BitSwapping:
        case C::ProtectData:
        case C::LoadToNvm:
        case C::ChipEnable:
        case C::SlaveAddress:
        case C::EraseLabel:
        case C::MainMemory:
        case C::InfoMemory:
        case C::ProtectedMemory:
        case C::BslMemory:
        case C::BlankCheck:
        case C::ReadLock:
        case C::WriteEraseLock:
        case C::Scale:
        case C::ClockInteger:
        case C::ClockDecimal:
            return true;
    }
    return false;
}

// Every ControlId has exactly one row, and every row names a ControlId.
constexpr auto controlIds() {
    // Collects the table's ids in row order for the compile-time coverage check.
    std::array<ControlId, std::size(kControls)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = kControls[i].id;
    return ids;
}
// Fails the build when the table and ControlId disagree, so adding a ControlId also requires a
// kControls row.
static_assert(targets::coversEveryCode<ControlId>(controlIds(), isControlId),
              "one row per ControlId");

// Xilinx and Altera JTAG panes show only the data file and its Browse button.
constexpr PaneEntry kDataFile[] = {{C::DataFile}, {C::DataFileBrowse}};

// Here the config file row is labelled "SPI Cfg File:" and appears only while the device combo is
// on its custom entry, which is spiPart 12 in PaneOptions.
constexpr PaneEntry kFlashSpi[] = {
    {C::DataFile},
    {C::DataFileBrowse},
    {C::Device},
    {C::VerifyData, true, true},
    {C::ConfigFile, false, false, Visibility::WhileSpiCustomEntry,
     TOBRINE_TRANSLATE_NOOP("PaneLayout", "SPI Cfg File:")},
    {C::ConfigFileBrowse, false, false, Visibility::WhileSpiCustomEntry},
};

// On the I2C pane the config file is always shown; buildValidatedProject refuses FLASH over I2C
// without one.
constexpr PaneEntry kFlashI2c[] = {
    {C::DataFile},
    {C::DataFileBrowse},
    {C::ConfigFile, false, false, Visibility::Always,
     TOBRINE_TRANSLATE_NOOP("PaneLayout", "I2C Cfg File:")},
    {C::ConfigFileBrowse},
    {C::VerifyData, true, true},
};

// Voltage shows only while the chip family combo is on its first entry.
constexpr PaneEntry kMicrochip[] = {
    {C::DataFile},
    {C::DataFileBrowse},
    {C::ChipFamily},
    {C::DeviceId},
    {C::Voltage, false, false, Visibility::WhileChipFamilyZero},
};

constexpr PaneEntry kEpcs[] = {{C::DataFile}, {C::DataFileBrowse}, {C::VerifyData, true, true}};

// DeviceSelect and BitSwapping are shown, but PaneOptions notes that they reach neither the target
// block nor the project header.
constexpr PaneEntry kAt17[] = {
    {C::DataFile},          {C::DataFileBrowse},   {C::DeviceSelect},
    {C::BitSwapping, true}, {C::VerifyData, true},
};

// Protect Data on this pane is what finishOptions turns into protect = 1 and ",protect".
constexpr PaneEntry kSiliconLabsC2[] = {
    {C::ChipFamily},
    {C::DeviceId},
    {C::DataFile},
    {C::DataFileBrowse},
    {C::VerifyData, true, true},
    {C::ProtectData, true},
};

// The lock and clock edits sit alongside Blank Check, which this pane shares with the TI pane.
constexpr PaneEntry kSiliconLabsJtag[] = {
    {C::ChipFamily},       {C::DeviceId},         {C::DataFile}, {C::DataFileBrowse},
    {C::VerifyData, true}, {C::BlankCheck, true}, {C::ReadLock}, {C::WriteEraseLock},
    {C::ClockInteger},     {C::ClockDecimal},     {C::Scale},
};

// Ticking Load to NVM here triggers the confirmation in validate and adds ",NVM" to the list text.
constexpr PaneEntry kExar[] = {
    {C::Device},
    {C::SlaveAddress},
    {C::ChipEnable},
    {C::DataFile},
    {C::DataFileBrowse},
    {C::VerifyData, true, true},
    {C::LoadToNvm, false, true},
};

// EraseLabel is a plain label for the four erase boxes; Blank Check here feeds the ti sub-request.
constexpr PaneEntry kTi[] = {
    {C::ChipFamily}, {C::DeviceId},         {C::DataFile},         {C::DataFileBrowse},
    {C::EraseLabel}, {C::MainMemory, true}, {C::InfoMemory},       {C::ProtectedMemory},
    {C::BslMemory},  {C::BlankCheck},       {C::VerifyData, true},
};

}  // namespace

// The whole table, in row order.
std::span<const ControlTraits> allControls() {
    return kControls;
}

// A linear scan over the table; the fallback returns the Data File row.
const ControlTraits& controlTraits(ControlId id) {
    for (const ControlTraits& c : kControls)
        if (c.id == id) return c;
    return kControls[0];  // never reached: controlsCoverEveryId
}

// Pairs not matched, such as Xilinx over SPI, break out of the switch and get an empty layout.
// Microchip gets its pane whatever the device code.
PaneLayout paneLayout(targets::Family family, targets::Device device) {
    using F = targets::Family;
    using D = targets::Device;
    switch (family) {
        case F::Xilinx:
        case F::Altera:
            if (device == D::Jtag) return {kDataFile};
            break;
        case F::FlashEeprom:
            if (device == D::Spi) return {kFlashSpi};
            if (device == D::I2c) return {kFlashI2c};
            break;
        case F::Microchip:
            return {kMicrochip};
        case F::FpgaConfig:
            if (targets::isEpcsDevice(device)) return {kEpcs};
            if (targets::isAt17Device(device)) return {kAt17, false};
            break;
        case F::SiliconLabs:
            if (device == D::C2) return {kSiliconLabsC2};
            if (device == D::Jtag) return {kSiliconLabsJtag};
            break;
        case F::Exar:
            if (device == D::I2c) return {kExar};
            break;
        case F::Ti:
            if (device == D::SpyBiWire) return {kTi};
            break;
    }
    return {};
}

}  // namespace tobrine::projects
