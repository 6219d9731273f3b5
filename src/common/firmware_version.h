#pragma once

#include <cstdint>

namespace tobrine::common {

// The firmware version these programs are made for, 3.6 (high nibble major, low nibble minor):
// project headers are laid out for it, other versions are asked about at Connect, and the
// virtual device and the CLI's pack assume it unless told otherwise.
inline constexpr std::uint8_t kExpectedFirmwareVersion = 0x36;

}  // namespace tobrine::common
