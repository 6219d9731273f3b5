#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/result_codes.h"

namespace tobrine::convert {

enum class MicrochipBlockKind : std::uint8_t { Program = 1, DataEeprom = 2, Configuration = 3 };

// One block of the Microchip memory map. Addresses are word (program-counter) addresses: the
// Intel HEX byte address divided by 2. Each instruction spans two word addresses (four bytes
// in the HEX text, the last a padding byte).
struct MicrochipBlock {
    MicrochipBlockKind kind = MicrochipBlockKind::Program;
    std::uint32_t start = 0;
    std::uint32_t instructions = 0;  // program and data-EEPROM rows; 0 for configuration words
    bool empty = true;               // until the first word lands
    std::uint32_t configWordsHeld = 0;
    std::uint32_t wordCapacity = 0;  // word addresses the block spans
    // One per word address, 0xFFFF until written; left unallocated while the block is empty
    // (most rows of a map are), so use word() to read.
    std::vector<std::uint16_t> words;

    std::uint16_t word(std::size_t i) const { return i < words.size() ? words[i] : 0xFFFF; }
};

// The Microchip memory map of 1672 fixed blocks, in this order: 1536 program-memory rows, 128
// data-EEPROM rows from word 0x7FF000 (32 words each), 8 configuration words from 0xF80000
// (2 words each). Program rows hold 32 instructions for dsPIC30 devices (device group 0; board
// variant 0 of the programmer itself) and 512 otherwise.
//
// Used twice: the conversion of a Microchip ".hex" file rewrites the map as normalised Intel HEX
// (writeHex), and the firmware update sends the map to the boot loader (bootLoaderRecords).
// Parse errors are result codes; the class shows no messages.
class CHexMicrochipFormat {
  public:
    static constexpr std::size_t kProgramRows = 1536;
    static constexpr std::size_t kEepromRows = 128;
    static constexpr std::size_t kConfigWords = 8;
    static constexpr std::size_t kBlockCount = kProgramRows + kEepromRows + kConfigWords;
    static constexpr std::size_t kFirstEepromBlock = kProgramRows;
    static constexpr std::size_t kFirstConfigBlock = kProgramRows + kEepromRows;
    static constexpr std::uint32_t kEepromStart = 0x7FF000;
    static constexpr std::uint32_t kEepromRowInstructions = 16;
    static constexpr std::uint32_t kConfigStart = 0xF80000;
    static constexpr std::uint32_t kSmallRowInstructions = 32;
    static constexpr std::uint32_t kLargeRowInstructions = 512;
    // A data-EEPROM row as the boot loader takes it: one 16-bit word per instruction.
    static constexpr std::uint32_t kEepromRowBytes = 2 * kEepromRowInstructions;

    // Program-row instructions for the programmer's own board variant byte: variant 0 carries a
    // dsPIC30.
    static constexpr std::uint32_t rowInstructionsForBoardVariant(std::uint8_t variant) {
        return variant == 0 ? kSmallRowInstructions : kLargeRowInstructions;
    }
    // Configuration words the boot loader takes: the 8th not with 32-instruction rows.
    static constexpr std::uint32_t bootConfigWords(std::uint32_t rowInstructions) {
        return rowInstructions == kSmallRowInstructions ? kConfigWords - 1 : kConfigWords;
    }
    static constexpr std::uint32_t bootConfigWordsForBoardVariant(std::uint8_t variant) {
        return bootConfigWords(rowInstructionsForBoardVariant(variant));
    }

    // An empty map with program rows of the given number of instructions (32 or 512).
    explicit CHexMicrochipFormat(std::uint32_t rowInstructions);

    // The map for a Microchip device group: 0 dsPIC30, 1 dsPIC33, 2 PIC24; nothing for any
    // other group (the caller's code is 0x1008000B).
    static std::optional<CHexMicrochipFormat> forDeviceGroup(int group);
    // The map for the programmer's own firmware, by the device's board variant byte.
    static CHexMicrochipFormat forBoardVariant(std::uint8_t variant);

    std::uint32_t rowInstructions() const { return rowInstructions_; }
    // dsPIC30 layout: 32-instruction rows, and only seven configuration words in use.
    bool smallRows() const { return rowInstructions_ == kSmallRowInstructions; }

    // The longest line of a Microchip data file, line end not counted.
    static constexpr std::size_t kDataFileLineLimit = 99;

    // Reads Intel HEX text into the map: records 00 (data, four digits per 16-bit word, the
    // byte address plus the extended base divided by 2), 01 (kept, reading goes on) and 04
    // (extended base). A later value for the same word replaces the earlier one. Returns
    // kSuccess; 0x10080013 for a data word that no block holds; 0x10080014 for another record
    // type, or for a line that is not exactly one whole record (no ":", fields or data cut
    // short, text after the checksum, an odd byte count, more than maxLineLength characters
    // without the line end). Empty lines are skipped; LF, CR LF and a lone CR all end a line.
    result::Code parse(std::span<const std::uint8_t> hexText,
                       std::size_t maxLineLength = kDataFileLineLimit);

    const std::vector<MicrochipBlock>& blocks() const { return blocks_; }
    // The block that holds a word address, if any.
    std::optional<std::size_t> blockIndexFor(std::uint32_t wordAddress) const;

    // A block's bytes as the normalised HEX carries them, each word high byte first (the order
    // the digits stand in the HEX text): program rows both words of every instruction (4 bytes
    // each), data-EEPROM rows the first word of each 2-word location (32 bytes), configuration
    // words the words they hold.
    std::vector<std::uint8_t> blockBytes(std::size_t index) const;

    // A block's bytes as the boot loader takes them: the same, except that a configuration word
    // gives its first word only (2 bytes).
    std::vector<std::uint8_t> bootLoaderBytes(std::size_t index) const;

    // The boot-loader transfer, block by block in map order, each record (bootBlockBytes in
    // boot_record.h) to be sent as it stands and acknowledged: a program row 0x03, its word
    // address (low, middle, high byte) and its bytes; a data-EEPROM row 0x05, address and 32
    // bytes; the first configuration word 0x07, its empty flag (1 = no data) and 2 bytes; each
    // further configuration word its empty flag and 2 bytes. Empty rows are left out; with
    // 32-instruction rows so is the 8th configuration word.
    std::vector<std::vector<std::uint8_t>> bootLoaderRecords() const;

    // Appends the normalised Intel HEX of the map: each block that holds data (configuration
    // word 0 always, even with nothing in it) through writeHexLines, then ":00000001FF" and a
    // line feed. With 32-instruction rows a filled 8th configuration word is refused: 0x10080005.
    result::Code writeHex(std::string& out) const;

  private:
    std::uint32_t rowInstructions_;
    std::vector<MicrochipBlock> blocks_;
};

// Intel HEX lines for one contiguous run of bytes starting at a word address (byte address =
// word address x 2): 16 data bytes a line, upper-case digits, LF line ends. A line never crosses
// a 64 KiB boundary, and the first line above 0xFFFF (and any line whose upper address bits
// differ from the last) is preceded by an extended address record ":02000004".
void writeHexLines(std::string& out, std::uint32_t wordAddress,
                   std::span<const std::uint8_t> bytes);

// Replaces the last two characters of a HEX line (trailing line feeds are dropped first) with
// the checksum of the digit pairs between ":" and them, upper or lower case.
void repairHexChecksum(std::string& line, bool upperCase);

}  // namespace tobrine::convert
