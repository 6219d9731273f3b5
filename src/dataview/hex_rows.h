#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The rows of a hex view over a byte buffer: an address, 16 bytes in hex and their text, each
// formatted only when asked for, so a view over 16 MB formats just the rows on screen.
namespace tobrine::dataview {

inline constexpr std::size_t kBytesPerRow = 16;

class HexRows {
  public:
    // base is the address the first byte is shown at.
    HexRows(std::span<const std::uint8_t> bytes, std::uint64_t base) : bytes_(bytes), base_(base) {}

    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::uint64_t base() const { return base_; }
    std::size_t rowCount() const { return (bytes_.size() + kBytesPerRow - 1) / kBytesPerRow; }
    // The bytes of a row: 16, fewer on a short last row, none past the end.
    std::size_t rowLength(std::size_t row) const;

    std::string addressText(std::size_t row) const;  // "%08X"
    // The byte at row and column in hex ("%02X"); empty past the end.
    std::string byteText(std::size_t row, std::size_t column) const;
    // The row's bytes as "00 11 ... 77  88 ... FF" (a wider gap after the eighth).
    std::string hexText(std::size_t row) const;
    // The row's bytes as text: printable ASCII as itself, everything else as '.'.
    std::string charText(std::size_t row) const;

    // The buffer offset of a shown address, if the buffer holds it.
    std::optional<std::uint64_t> offsetOf(std::uint64_t address) const;

  private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t base_;
};

// A typed address: hexadecimal, with or without 0x or a trailing h; spaces around are
// ignored. nullopt for anything else or a value beyond 32 bits.
std::optional<std::uint64_t> parseAddress(std::string_view text);

enum class PatternKind { Hex, Text };

// What to search for: hex bytes ("DE AD BE EF", "deadbeef"; an odd digit count is refused) or
// the text's own bytes. nullopt when empty or not valid hex.
std::optional<std::vector<std::uint8_t>> parsePattern(std::string_view text, PatternKind kind);

enum class Direction { Forward, Backward };

// The offset of the first occurrence of pattern starting after `from` (forward) or before it
// (backward); `from` itself is skipped so repeated searches step on. nullopt when none. Without
// a start (nullopt) a forward search begins at 0 and a backward one at the end.
std::optional<std::uint64_t> findPattern(std::span<const std::uint8_t> bytes,
                                         std::span<const std::uint8_t> pattern,
                                         std::optional<std::uint64_t> from, Direction direction);

// Bytes as upper-case hex pairs, separated by spaces, 16 to a line.
std::string hexDump(std::span<const std::uint8_t> bytes);

}  // namespace tobrine::dataview
