#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tobrine::testing {

// The SHA-256 digest of `bytes` as 64 lowercase hex digits (what sha256sum prints), so a golden
// table can hold a large output without holding its bytes.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace tobrine::testing
