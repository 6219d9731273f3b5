/*
 * Maps family and device codes to their labels and to the target and interface selectors. Two
 * tables hold one row per family and one per device. Each is checked at compile time against
 * familyOf or deviceOf, so every enumerator has exactly one row. Lookups search the tables
 * linearly and fall back to "Unknown" for codes read from outside. The selector order and each
 * family's device list turn selector positions into the stored codes.
 */
#include "targets/target_codes.h"

#include <array>

namespace tobrine::targets {
namespace {

constexpr std::string_view kUnknown = "Unknown";

// One row per family: three label texts for different places, and the interface list the selector
// offers, which is empty for Microchip.
struct FamilyRow {
    Family code;
    std::string_view label;
    std::string_view shortLabel;
    std::string_view listLabel;
    std::span<const Device> devices;
};

constexpr std::array kJtagOnly{Device::Jtag};
constexpr std::array kFlashDevices{Device::I2c, Device::Spi};
constexpr std::array kFpgaConfigDevices{
    Device::Epcs1,     Device::Epcs4,     Device::Epcs16,    Device::Epcs64,
    Device::Epcs128,   Device::At17Lv65,  Device::At17Lv128, Device::At17Lv256,
    Device::At17Lv512, Device::At17Lv010, Device::At17Lv002, Device::At17Lv040,
    Device::At17F040,  Device::At17F080,  Device::At17F16,   Device::At17F32};
constexpr std::array kSiliconLabsDevices{Device::Jtag, Device::C2};
constexpr std::array kI2cOnly{Device::I2c};
constexpr std::array kSpyBiWireOnly{Device::SpyBiWire};

// Row order here does not set the selector order; kFamilyOrder does.
constexpr std::array<FamilyRow, 8> kFamilies{{
    {Family::Xilinx, "XILINX FPGA/CPLD/PROM", "FPGA/CPLD", "FPGA/CPLD", kJtagOnly},
    {Family::FlashEeprom, "FLASH/EEPROM", "FLASH", "FLASH", kFlashDevices},
    {Family::Microchip, "Microchip MCU/DSP", "MCU/DSP", "MCPU/DSP", {}},
    {Family::FpgaConfig, "FPGA Configuration Devices", "FPGA Config", "FPGA Config",
     kFpgaConfigDevices},
    {Family::SiliconLabs, "Silicon Labs MCU", "Silicon Labs", "Silicon Labs", kSiliconLabsDevices},
    {Family::Altera, "Altera FPGA/CPLD", "Altera", "Altera", kJtagOnly},
    {Family::Exar, "EXAR", "EXAR", "EXAR", kI2cOnly},
    {Family::Ti, "TI MCU", "TI", "TI MCU", kSpyBiWireOnly},
}};

// Selector position i is kFamilyOrder[i], so familyIndex 4 is Silicon Labs.
constexpr std::array kFamilyOrder{Family::Xilinx,     Family::FlashEeprom, Family::Microchip,
                                  Family::FpgaConfig, Family::SiliconLabs, Family::Altera,
                                  Family::Exar,       Family::Ti};

// The code column of a table, for the coverage checks.
template <typename Row, std::size_t N>
constexpr auto codesOf(const std::array<Row, N>& rows) {
    // Only the code column is kept, so coversEveryCode can count how often each value appears in
    // it.
    std::array<decltype(Row::code), N> codes{};
    for (std::size_t i = 0; i < N; ++i) codes[i] = rows[i].code;
    return codes;
}

// These fail the build if a Family is added without a row or an order entry, or is listed twice.
static_assert(coversEveryCode<Family>(codesOf(kFamilies), familyOf), "one row per Family");
static_assert(coversEveryCode<Family>(kFamilyOrder, familyOf), "every Family in the selector");

struct DeviceRow {
    Device code;
    std::string_view label;  // empty: the selector never offers it
    std::string_view listLabel;
};

constexpr std::array<DeviceRow, 22> kDevices{{
    {Device::Jtag, "JTAG: TMS/TCK/TDI/TDO/TRST", "JTAG"},
    {Device::Spi, "SPI: SCK/SCS/SDI/SDO", "SPI"},
    {Device::I2c, "I2C: SDA/SDC", "I2C"},
    {Device::Spi1, "", "SPI1"},
    {Device::Epcs1, "Altera EPCS1", "EPCS1"},
    {Device::Epcs4, "Altera EPCS4", "EPCS4"},
    {Device::Epcs16, "Altera EPCS16", "EPCS16"},
    {Device::Epcs64, "Altera EPCS64", "EPCS64"},
    {Device::Epcs128, "Altera EPCS128", "EPCS128"},
    {Device::At17Lv65, "AT17LV65(A)", "AT17LV65(A)"},
    {Device::At17Lv128, "AT17LV128(A)", "AT17LV128(A)"},
    {Device::At17Lv256, "AT17LV256(A)", "AT17LV256(A)"},
    {Device::At17Lv512, "AT17LV512(A)", "AT17LV512(A)"},
    {Device::At17Lv010, "AT17LV010(A)", "AT17LV010(A)"},
    {Device::At17Lv002, "AT17LV002(A)", "AT17LV002(A)"},
    {Device::At17Lv040, "AT17LV040(A)", "AT17LV040(A)"},
    {Device::At17F040, "AT17F040(A)", "AT17F040(A)"},
    // The list label's "AF" is the device's own text, kept as it is.
    {Device::At17F080, "AT17F080(A)", "AF17F080(A)"},
    {Device::At17F16, "AT17F16(A)", "AT17F16(A)"},
    {Device::At17F32, "AT17F32(A)", "AT17F32(A)"},
    {Device::C2, "C2", "C2"},
    {Device::SpyBiWire, "SpyBiWire", "SBW"},
}};

// The same check for devices, so a new Device needs a row here even when the selector never offers
// it.
static_assert(coversEveryCode<Device>(codesOf(kDevices), deviceOf), "one row per Device");

// Linear search; a code no row names, as one read from a file, gives nullptr.
const FamilyRow* findFamily(Family code) {
    for (const auto& row : kFamilies) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

const DeviceRow* findDevice(Device code) {
    for (const auto& row : kDevices) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

}  // namespace

std::string_view familyLabel(Family family) {
    const auto* row = findFamily(family);
    return row ? row->label : kUnknown;
}
std::string_view familyShortLabel(Family family) {
    const auto* row = findFamily(family);
    return row ? row->shortLabel : kUnknown;
}
std::string_view familyListLabel(Family family) {
    const auto* row = findFamily(family);
    return row ? row->listLabel : kUnknown;
}
std::string_view deviceLabel(Device device) {
    const auto* row = findDevice(device);
    // Spi1's empty label also maps to "Unknown", while its list label still reads SPI1.
    return row && !row->label.empty() ? row->label : kUnknown;
}
std::string_view deviceListLabel(Device device) {
    const auto* row = findDevice(device);
    return row ? row->listLabel : kUnknown;
}

std::span<const Family> familiesInSelectorOrder() {
    return kFamilyOrder;
}

std::span<const Device> devicesOffered(Family family) {
    const auto* row = findFamily(family);
    return row ? row->devices : std::span<const Device>{};
}

bool familyShowsDeviceName(Family family) {
    switch (family) {
        case Family::Microchip:
        case Family::Exar:
        case Family::Ti:
            return true;
        case Family::Xilinx:
        case Family::FlashEeprom:
        case Family::FpgaConfig:
        case Family::SiliconLabs:
        case Family::Altera:
            return false;
    }
    // Reached only for a value outside the enumerators, such as a code read from a file.
    return false;
}

std::optional<TargetCodes> selectedTargetCodes(int familyIndex, int deviceIndex) {
    const auto families = familiesInSelectorOrder();
    if (familyIndex < 0 || static_cast<std::size_t>(familyIndex) >= families.size())
        return std::nullopt;
    const Family family = families[static_cast<std::size_t>(familyIndex)];
    // Microchip and EXAR return before the device index is checked, so any deviceIndex is accepted
    // for them; Microchip's device is value-initialized to 0.
    if (family == Family::Microchip) return TargetCodes{family, {}};
    if (family == Family::Exar) return TargetCodes{family, Device::I2c};
    // For example, family index 4 with device index 1 gives Silicon Labs over C2, and device index
    // 2 gives nothing, since that family offers two devices.
    const auto devices = devicesOffered(family);
    if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= devices.size())
        return std::nullopt;
    return TargetCodes{family, devices[static_cast<std::size_t>(deviceIndex)]};
}

}  // namespace tobrine::targets
