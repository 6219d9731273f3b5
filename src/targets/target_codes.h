#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Family and device codes: the two bytes that name a project's target.
namespace tobrine::targets {

enum class Family : std::uint8_t {
    Xilinx = 1,
    FlashEeprom = 2,
    Microchip = 3,
    FpgaConfig = 4,
    SiliconLabs = 5,
    Altera = 6,
    Exar = 7,
    Ti = 8,
};

// Device (interface) codes: the interfaces, then the FPGA configuration memories.
enum class Device : std::uint8_t {
    Jtag = 1,
    Spi = 2,
    I2c = 3,
    Spi1 = 4,
    Epcs1 = 5,
    Epcs4 = 6,
    Epcs16 = 7,
    Epcs64 = 8,
    Epcs128 = 9,
    At17Lv65 = 10,
    At17Lv128 = 11,
    At17Lv256 = 12,
    At17Lv512 = 13,
    At17Lv010 = 14,
    At17Lv002 = 15,
    At17Lv040 = 16,
    At17F040 = 17,
    At17F080 = 18,
    At17F16 = 19,
    At17F32 = 20,
    C2 = 21,
    SpyBiWire = 22,
};

constexpr std::uint8_t code(Family f) {
    return static_cast<std::uint8_t>(f);
}
constexpr std::uint8_t code(Device d) {
    return static_cast<std::uint8_t>(d);
}

// The family or device a stored code names; nothing for a code that names none. The switches
// list every value without a default, so a new enumerator is a compiler warning here, and the
// tables checked against these functions must then cover it too.
constexpr std::optional<Family> familyOf(std::uint8_t value) {
    const auto f = static_cast<Family>(value);
    switch (f) {
        case Family::Xilinx:
        case Family::FlashEeprom:
        case Family::Microchip:
        case Family::FpgaConfig:
        case Family::SiliconLabs:
        case Family::Altera:
        case Family::Exar:
        case Family::Ti:
            return f;
    }
    return std::nullopt;
}

constexpr std::optional<Device> deviceOf(std::uint8_t value) {
    const auto d = static_cast<Device>(value);
    switch (d) {
        case Device::Jtag:
        case Device::Spi:
        case Device::I2c:
        case Device::Spi1:
        case Device::Epcs1:
        case Device::Epcs4:
        case Device::Epcs16:
        case Device::Epcs64:
        case Device::Epcs128:
        case Device::At17Lv65:
        case Device::At17Lv128:
        case Device::At17Lv256:
        case Device::At17Lv512:
        case Device::At17Lv010:
        case Device::At17Lv002:
        case Device::At17Lv040:
        case Device::At17F040:
        case Device::At17F080:
        case Device::At17F16:
        case Device::At17F32:
        case Device::C2:
        case Device::SpyBiWire:
            return d;
    }
    return std::nullopt;
}

// True when `codes` (a table's code column) holds every code `known` accepts exactly once and
// nothing else: the compile-time check that a table covers its enum.
template <typename Known>
constexpr bool coversEveryCode(std::span<const std::uint8_t> codes, Known known) {
    for (unsigned value = 0; value <= 0xFF; ++value) {
        std::size_t rows = 0;
        for (const std::uint8_t c : codes) rows += c == value ? 1 : 0;
        if (rows != (known(static_cast<std::uint8_t>(value)) ? 1U : 0U)) return false;
    }
    return true;
}

// The codes as bytes, as project records, target blocks and the wire carry them.
namespace family {
inline constexpr std::uint8_t kXilinx = code(Family::Xilinx);
inline constexpr std::uint8_t kFlashEeprom = code(Family::FlashEeprom);
inline constexpr std::uint8_t kMicrochip = code(Family::Microchip);
inline constexpr std::uint8_t kFpgaConfig = code(Family::FpgaConfig);
inline constexpr std::uint8_t kSiliconLabs = code(Family::SiliconLabs);
inline constexpr std::uint8_t kAltera = code(Family::Altera);
inline constexpr std::uint8_t kExar = code(Family::Exar);
inline constexpr std::uint8_t kTi = code(Family::Ti);
}  // namespace family

namespace device {
inline constexpr std::uint8_t kJtag = code(Device::Jtag);
inline constexpr std::uint8_t kSpi = code(Device::Spi);
inline constexpr std::uint8_t kI2c = code(Device::I2c);
inline constexpr std::uint8_t kSpi1 = code(Device::Spi1);
inline constexpr std::uint8_t kEpcs1 = code(Device::Epcs1);
inline constexpr std::uint8_t kEpcs128 = code(Device::Epcs128);
inline constexpr std::uint8_t kAt17Lv65 = code(Device::At17Lv65);
inline constexpr std::uint8_t kAt17F080 = code(Device::At17F080);
inline constexpr std::uint8_t kAt17F32 = code(Device::At17F32);
inline constexpr std::uint8_t kC2 = code(Device::C2);
inline constexpr std::uint8_t kSpyBiWire = code(Device::SpyBiWire);
}  // namespace device

// The FPGA configuration family's two device ranges.
inline constexpr bool isEpcsDevice(std::uint8_t code) {
    return code >= device::kEpcs1 && code <= device::kEpcs128;
}
inline constexpr bool isAt17Device(std::uint8_t code) {
    return code >= device::kAt17Lv65 && code <= device::kAt17F32;
}

struct TargetCodes {
    std::uint8_t family = 0;
    std::uint8_t device = 0;

    bool operator==(const TargetCodes&) const = default;
};

// Labels; "Unknown" for codes outside the tables.
std::string_view familyLabel(std::uint8_t family);  // the target selector's text
std::string_view familyShortLabel(std::uint8_t family);
std::string_view familyListLabel(std::uint8_t family);  // the project list's text
std::string_view deviceLabel(std::uint8_t device);      // the interface selector's text
std::string_view deviceListLabel(std::uint8_t device);

// The families in selector order.
std::span<const std::uint8_t> familiesInSelectorOrder();
// The device codes the interface selector offers for a family, in order; empty for family 3
// and for unknown families.
std::span<const std::uint8_t> devicesOffered(std::uint8_t family);

// True for the families whose project list line shows the stored device name instead of the
// device code's label.
bool familyShowsDeviceName(std::uint8_t family);

}  // namespace tobrine::targets
