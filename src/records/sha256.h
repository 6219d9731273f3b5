#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tobrine::records {

// The SHA-256 digest of bytes as 64 lowercase hex digits, as sha256sum prints it.
std::string sha256Hex(std::span<const std::uint8_t> bytes);
std::string sha256Hex(std::string_view text);

}  // namespace tobrine::records
