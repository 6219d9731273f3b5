#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Family and device codes: the two bytes that name a project's target.
namespace tobrine::targets {

namespace family {
inline constexpr std::uint8_t kXilinx = 1;
inline constexpr std::uint8_t kFlashEeprom = 2;
inline constexpr std::uint8_t kMicrochip = 3;
inline constexpr std::uint8_t kFpgaConfig = 4;
inline constexpr std::uint8_t kSiliconLabs = 5;
inline constexpr std::uint8_t kAltera = 6;
inline constexpr std::uint8_t kExar = 7;
inline constexpr std::uint8_t kTi = 8;
}  // namespace family

namespace device {
inline constexpr std::uint8_t kJtag = 1;
inline constexpr std::uint8_t kSpi = 2;
inline constexpr std::uint8_t kI2c = 3;
inline constexpr std::uint8_t kSpi1 = 4;
inline constexpr std::uint8_t kEpcs1 = 5;
inline constexpr std::uint8_t kEpcs128 = 9;
inline constexpr std::uint8_t kAt17Lv65 = 10;
inline constexpr std::uint8_t kAt17F080 = 18;
inline constexpr std::uint8_t kAt17F32 = 20;
inline constexpr std::uint8_t kC2 = 21;
inline constexpr std::uint8_t kSpyBiWire = 22;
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
