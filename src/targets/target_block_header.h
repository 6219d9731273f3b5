#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/message_sink.h"
#include "targets/target_codes.h"

// The 16-byte head of every target block (little-endian), and the name field behind it.
namespace tobrine::targets {

inline constexpr std::size_t kTargetBlockHeaderSize = 16;
inline constexpr std::uint16_t kTargetBlockMagic = 0x9013;
inline constexpr std::size_t kTargetNameOffset = 16;
inline constexpr std::size_t kTargetNameSize = 20;

// Writes version, magic, length, the two codes and eight zero bytes at the block's start.
// The block must hold at least 16 bytes.
void writeTargetBlockHeader(std::span<std::uint8_t> block, std::uint16_t version,
                            std::uint16_t length, TargetCodes codes);

// Writes the 20-byte NUL-padded name at offset 16 (at most 19 characters).
void writeTargetName(std::span<std::uint8_t> block, std::string_view name);

// Checks a block read from outside against the expected codes, in the order magic, family,
// device, length (against the bytes read); shows the first failure's message. The version is
// not looked at here.
bool checkTargetBlockHeader(std::span<const std::uint8_t> block, TargetCodes expected,
                            common::MessageSink& sink);

std::uint16_t targetBlockVersion(std::span<const std::uint8_t> block);

}  // namespace tobrine::targets
