#pragma once

#include <cstdint>
#include <span>

namespace tobrine::records {

// CRC-32 with the common IEEE polynomial (reflected 0xEDB88320, start and final xor
// 0xFFFFFFFF), as zlib's crc32() and the crc32 tool compute it. Feed pieces by passing the
// previous result as crc.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace tobrine::records
