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

// True when `codes` (a table's code column) holds every value `known` accepts exactly once and
// nothing else: the compile-time check that a table covers its enum.
template <typename Code, typename Known>
constexpr bool coversEveryCode(std::span<const Code> codes, Known known) {
    for (unsigned value = 0; value <= 0xFF; ++value) {
        std::size_t rows = 0;
        for (const Code c : codes) rows += static_cast<unsigned>(c) == value ? 1 : 0;
        if (rows != (known(static_cast<std::uint8_t>(value)) ? 1U : 0U)) return false;
    }
    return true;
}

// The FPGA configuration family's two device ranges.
constexpr bool isEpcsDevice(Device d) {
    return code(d) >= code(Device::Epcs1) && code(d) <= code(Device::Epcs128);
}
constexpr bool isAt17Device(Device d) {
    return code(d) >= code(Device::At17Lv65) && code(d) <= code(Device::At17F32);
}

// A project's target as stored. The members may hold codes no enumerator names (read from a
// file or the device); switches over them fall through to their unknown case.
struct TargetCodes {
    Family family{};
    Device device{};

    static constexpr TargetCodes fromBytes(std::uint8_t family, std::uint8_t device) {
        return {static_cast<Family>(family), static_cast<Device>(device)};
    }
    bool operator==(const TargetCodes&) const = default;
};

// Labels; "Unknown" for codes outside the tables.
std::string_view familyLabel(Family family);  // the target selector's text
std::string_view familyShortLabel(Family family);
std::string_view familyListLabel(Family family);  // the project list's text
std::string_view deviceLabel(Device device);      // the interface selector's text
std::string_view deviceListLabel(Device device);

// The families in selector order.
std::span<const Family> familiesInSelectorOrder();
// The devices the interface selector offers for a family, in order; empty for the Microchip
// family and for unknown families.
std::span<const Device> devicesOffered(Family family);
// The codes behind the two selector positions: Microchip offers no device and takes device code
// 0; EXAR is always I2C. Nothing for a position outside the lists.
std::optional<TargetCodes> selectedTargetCodes(int familyIndex, int deviceIndex);

// True for the families whose project list line shows the stored device name instead of the
// device code's label.
bool familyShowsDeviceName(Family family);

}  // namespace tobrine::targets
