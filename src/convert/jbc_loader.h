#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "common/message_sink.h"

namespace tobrine::convert {

// CRC-16/X-25: reflected polynomial 0x8408, initial value 0xFFFF, result complemented.
std::uint16_t crc16X25(std::span<const std::uint8_t> bytes);

// A byte-code file names the offset P of its CRC in a big-endian word at byte 32, or at byte 40
// when the low bit of its first 32-bit word is set (the newer form, "JAM\x01"). The CRC covers
// bytes 0 to P-1 and is stored big-endian at P.
struct JbcCrcCheck {
    enum class Outcome { Passed, Mismatch, OffsetOutside, TooShort };
    Outcome outcome = Outcome::TooShort;
    std::uint32_t crcOffset = 0;
    std::uint16_t computed = 0;
    std::uint16_t stored = 0;
};
JbcCrcCheck checkJbcCrc(std::span<const std::uint8_t> file);

// The JBC loader: the whole file once its CRC checks out. Shows "Failed to open and convert file
// %s to TARVELON binary format", "Data file %s is empty!", the raw loader's messages, or the CRC
// diagnostic ("ERROR: JBC file CRC mismatched: %04X (%04X)\n", or the offset lying outside the
// file), and gives nothing on failure.
std::optional<std::vector<std::uint8_t>> loadJbcFile(const std::filesystem::path& path,
                                                     common::MessageSink& sink);

}  // namespace tobrine::convert
