#include "targets/target_codes.h"

#include <array>

namespace tobrine::targets {
namespace {

constexpr std::string_view kUnknown = "Unknown";

struct FamilyRow {
    std::uint8_t code;
    std::string_view label;
    std::string_view shortLabel;
    std::string_view listLabel;
    std::span<const std::uint8_t> devices;
};

constexpr std::array<std::uint8_t, 1> kJtagOnly{device::kJtag};
constexpr std::array<std::uint8_t, 2> kFlashDevices{device::kI2c, device::kSpi};
constexpr std::array<std::uint8_t, 16> kFpgaConfigDevices{5,  6,  7,  8,  9,  10, 11, 12,
                                                          13, 14, 15, 16, 17, 18, 19, 20};
constexpr std::array<std::uint8_t, 2> kSiliconLabsDevices{device::kJtag, device::kC2};
constexpr std::array<std::uint8_t, 1> kI2cOnly{device::kI2c};
constexpr std::array<std::uint8_t, 1> kSpyBiWireOnly{device::kSpyBiWire};

constexpr std::array<FamilyRow, 8> kFamilies{{
    {family::kXilinx, "XILINX FPGA/CPLD/PROM", "FPGA/CPLD", "FPGA/CPLD", kJtagOnly},
    {family::kFlashEeprom, "FLASH/EEPROM", "FLASH", "FLASH", kFlashDevices},
    {family::kMicrochip, "Microchip MCU/DSP", "MCU/DSP", "MCPU/DSP", {}},
    {family::kFpgaConfig, "FPGA Configuration Devices", "FPGA Config", "FPGA Config",
     kFpgaConfigDevices},
    {family::kSiliconLabs, "Silicon Labs MCU", "Silicon Labs", "Silicon Labs", kSiliconLabsDevices},
    {family::kAltera, "Altera FPGA/CPLD", "Altera", "Altera", kJtagOnly},
    {family::kExar, "EXAR", "EXAR", "EXAR", kI2cOnly},
    {family::kTi, "TI MCU", "TI", "TI MCU", kSpyBiWireOnly},
}};

constexpr std::array<std::uint8_t, 8> kFamilyOrder{1, 2, 3, 4, 5, 6, 7, 8};

// The code column of a table, for the coverage checks.
template <typename Row, std::size_t N>
constexpr std::array<std::uint8_t, N> codesOf(const std::array<Row, N>& rows) {
    std::array<std::uint8_t, N> codes{};
    for (std::size_t i = 0; i < N; ++i) codes[i] = rows[i].code;
    return codes;
}

static_assert(coversEveryCode(codesOf(kFamilies), familyOf), "one row per Family");
static_assert(coversEveryCode(kFamilyOrder, familyOf), "every Family in the selector");

struct DeviceRow {
    std::uint8_t code;
    std::string_view label;  // empty: the selector never offers it
    std::string_view listLabel;
};

constexpr std::array<DeviceRow, 22> kDevices{{
    {1, "JTAG: TMS/TCK/TDI/TDO/TRST", "JTAG"},
    {2, "SPI: SCK/SCS/SDI/SDO", "SPI"},
    {3, "I2C: SDA/SDC", "I2C"},
    {4, "", "SPI1"},
    {5, "Altera EPCS1", "EPCS1"},
    {6, "Altera EPCS4", "EPCS4"},
    {7, "Altera EPCS16", "EPCS16"},
    {8, "Altera EPCS64", "EPCS64"},
    {9, "Altera EPCS128", "EPCS128"},
    {10, "AT17LV65(A)", "AT17LV65(A)"},
    {11, "AT17LV128(A)", "AT17LV128(A)"},
    {12, "AT17LV256(A)", "AT17LV256(A)"},
    {13, "AT17LV512(A)", "AT17LV512(A)"},
    {14, "AT17LV010(A)", "AT17LV010(A)"},
    {15, "AT17LV002(A)", "AT17LV002(A)"},
    {16, "AT17LV040(A)", "AT17LV040(A)"},
    {17, "AT17F040(A)", "AT17F040(A)"},
    // The list label's "AF" is the device's own text, kept as it is.
    {18, "AT17F080(A)", "AF17F080(A)"},
    {19, "AT17F16(A)", "AT17F16(A)"},
    {20, "AT17F32(A)", "AT17F32(A)"},
    {21, "C2", "C2"},
    {22, "SpyBiWire", "SBW"},
}};

static_assert(coversEveryCode(codesOf(kDevices), deviceOf), "one row per Device");

const FamilyRow* findFamily(std::uint8_t code) {
    for (const auto& row : kFamilies) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

const DeviceRow* findDevice(std::uint8_t code) {
    for (const auto& row : kDevices) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

}  // namespace

std::string_view familyLabel(std::uint8_t family) {
    const auto* row = findFamily(family);
    return row ? row->label : kUnknown;
}
std::string_view familyShortLabel(std::uint8_t family) {
    const auto* row = findFamily(family);
    return row ? row->shortLabel : kUnknown;
}
std::string_view familyListLabel(std::uint8_t family) {
    const auto* row = findFamily(family);
    return row ? row->listLabel : kUnknown;
}
std::string_view deviceLabel(std::uint8_t device) {
    const auto* row = findDevice(device);
    return row && !row->label.empty() ? row->label : kUnknown;
}
std::string_view deviceListLabel(std::uint8_t device) {
    const auto* row = findDevice(device);
    return row ? row->listLabel : kUnknown;
}

std::span<const std::uint8_t> familiesInSelectorOrder() {
    return kFamilyOrder;
}

std::span<const std::uint8_t> devicesOffered(std::uint8_t family) {
    const auto* row = findFamily(family);
    return row ? row->devices : std::span<const std::uint8_t>{};
}

bool familyShowsDeviceName(std::uint8_t family) {
    const auto f = familyOf(family);
    if (!f) return false;
    switch (*f) {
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
    return false;
}

}  // namespace tobrine::targets
