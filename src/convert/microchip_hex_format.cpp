/*
 * Reads Microchip Intel HEX text into a fixed table of word-addressed blocks and writes that table
 * back out, either as normalised Intel HEX or as boot-loader records. The constructor lays out
 * program rows, data-EEPROM rows and configuration words in that order. parse fills words in place
 * and gives a block its storage only on its first write. blockBytes and bootLoaderBytes read
 * single blocks back, while writeHex and bootLoaderRecords walk every block in map order, so parse
 * has to run first for them to see data.
 */
#include "convert/microchip_hex_format.h"

#include <algorithm>
#include <string_view>

#include "common/line_ends.h"
#include "convert/boot_record.h"
#include "convert/hex_digits.h"

namespace tobrine::convert {

namespace {

// The underlying type matches fieldValue's result, so parsed types compare without a cast.
enum RecordType : std::int64_t { kData = 0x00, kEndOfFile = 0x01, kExtendedLinear = 0x04 };

// A fixed-width field by the Microchip parser's digit rule. Non-hex characters are not refused,
// as they never were; they only make odd values, which the callers bound.
std::int64_t fieldValue(std::string_view line, std::size_t position, std::size_t digits) {
    std::int64_t value = 0;
    for (std::size_t i = 0; i < digits; ++i)
        value = value * 16 + microchipDigit(line[position + i]);
    return value;
}

void appendWord(std::vector<std::uint8_t>& out, std::uint16_t word) {
    out.push_back(static_cast<std::uint8_t>(word >> 8));
    out.push_back(static_cast<std::uint8_t>(word));
}

// ":", count, address, type and checksum around the data digits.
constexpr std::size_t kRecordOverhead = 11;

}  // namespace

CHexMicrochipFormat::CHexMicrochipFormat(std::uint32_t rowInstructions)
    : rowInstructions_(rowInstructions) {
    // The order of the three appendRegion calls is part of the layout: blockIndexFor finds a block
    // by arithmetic on kFirstEepromBlock and kFirstConfigBlock, not by searching.
    blocks_.reserve(kBlockCount);
    // Each region is a run of equal blocks, one after the other in word addresses.
    const auto appendRegion = [this](MicrochipBlockKind kind, std::size_t count,
                                     std::uint32_t start, std::uint32_t instructions,
                                     std::uint32_t wordCapacity) {
        for (std::size_t n = 0; n < count; ++n) {
            MicrochipBlock block;
            block.kind = kind;
            // With 32-instruction rows the capacity is 64 words, so program row 3 starts at word
            // 192.
            block.start = start + static_cast<std::uint32_t>(n) * wordCapacity;
            block.instructions = instructions;
            block.wordCapacity = wordCapacity;
            blocks_.push_back(std::move(block));
        }
    };
    appendRegion(MicrochipBlockKind::Program, kProgramRows, 0, rowInstructions,
                 2 * rowInstructions);
    appendRegion(MicrochipBlockKind::DataEeprom, kEepromRows, kEepromStart, kEepromRowInstructions,
                 2 * kEepromRowInstructions);
    // Configuration words count no instructions and span two word addresses each, so word n starts
    // at 0xF80000 + 2n.
    appendRegion(MicrochipBlockKind::Configuration, kConfigWords, kConfigStart, 0, 2);
}

std::optional<CHexMicrochipFormat> CHexMicrochipFormat::forDeviceGroup(int group) {
    switch (group) {
        case 0:
            return CHexMicrochipFormat(kSmallRowInstructions);
        case 1:
        case 2:
            return CHexMicrochipFormat(kLargeRowInstructions);
        default:
            return std::nullopt;
    }
}

CHexMicrochipFormat CHexMicrochipFormat::forBoardVariant(std::uint8_t variant) {
    return CHexMicrochipFormat(rowInstructionsForBoardVariant(variant));
}

std::optional<std::size_t> CHexMicrochipFormat::blockIndexFor(std::uint32_t wordAddress) const {
    // The span is held in 64 bits so its product with kProgramRows cannot wrap. With 512
    // instructions the span is 1024, and word 5000 falls in block 4.
    const std::uint64_t rowSpan = 2 * std::uint64_t{rowInstructions_};
    if (wordAddress < kProgramRows * rowSpan)
        return static_cast<std::size_t>(wordAddress / rowSpan);
    const std::uint32_t eepromSpan = 2 * kEepromRowInstructions;
    // EEPROM rows span 32 words each, so word 0x7FF020 lands in block 1536 + 1.
    if (wordAddress >= kEepromStart && wordAddress < kEepromStart + kEepromRows * eepromSpan)
        return kFirstEepromBlock + (wordAddress - kEepromStart) / eepromSpan;
    // Configuration word 0xF80005 lands in block 1664 + 2.
    if (wordAddress >= kConfigStart && wordAddress < kConfigStart + kConfigWords * 2)
        return kFirstConfigBlock + (wordAddress - kConfigStart) / 2;
    return std::nullopt;
}

result::Code CHexMicrochipFormat::parse(std::span<const std::uint8_t> hexText,
                                        std::size_t maxLineLength) {
    common::LineSplitter lines(
        std::string_view(reinterpret_cast<const char*>(hexText.data()), hexText.size()));
    std::uint32_t upper = 0;
    std::string_view line;
    while (lines.next(line)) {
        if (line.empty()) continue;
        // These checks come before any field is read: a length of at least 9 keeps the reads of
        // the count, address and type digits inside the line.
        if (line[0] != ':' || line.size() < 9 || line.size() > maxLineLength)
            return result::kFirmwareBadRecordType;
        const std::int64_t count = fieldValue(line, 1, 2);
        const auto address = static_cast<std::uint32_t>(fieldValue(line, 3, 4));
        const std::int64_t type = fieldValue(line, 7, 2);
        // The record fills its line exactly, checksum included: a record cut short, or text
        // behind it, means the line was not split where the file's records end.
        if (count < 0 || line.size() != kRecordOverhead + 2 * static_cast<std::size_t>(count))
            return result::kFirmwareBadRecordType;
        switch (type) {
            case kData: {
                if (count % 2 != 0) return result::kFirmwareBadRecordType;
                // Upper base 0x10000 with address 0x20 gives byte 0x10020, which is word 0x8010.
                // Each four-digit group then fills the next word.
                const std::uint32_t wordAddress = (upper + address) / 2;
                for (std::int64_t k = 0; k < count / 2; ++k) {
                    const auto value = static_cast<std::uint16_t>(
                        fieldValue(line, 9 + static_cast<std::size_t>(k) * 4, 4));
                    const std::uint32_t word = wordAddress + static_cast<std::uint32_t>(k);
                    const auto index = blockIndexFor(word);
                    if (!index) return result::kFirmwareBlockTableFailed;
                    MicrochipBlock& block = blocks_[*index];
                    const std::uint32_t offset = word - block.start;
                    // Storage is filled with 0xFFFF, so words a record never names read the same
                    // as in an unallocated block.
                    if (block.words.empty()) block.words.assign(block.wordCapacity, 0xFFFF);
                    block.words[offset] = value;
                    block.empty = false;
                    // Tracks one past the highest written offset, so blockBytes emits words only
                    // up to the last written one.
                    if (block.kind == MicrochipBlockKind::Configuration)
                        block.configWordsHeld = std::max(block.configWordsHeld, offset + 1);
                }
                break;
            }
            // An end record does not stop reading, so lines after it are still parsed.
            case kEndOfFile:
                break;
            case kExtendedLinear:
                // Only the first four data digits form the new base, shifted into the upper 16
                // bits.
                if (count < 2) return result::kFirmwareBadRecordType;
                upper = static_cast<std::uint32_t>(fieldValue(line, 9, 4)) << 16;
                break;
            default:
                return result::kFirmwareBadRecordType;
        }
    }
    return result::kSuccess;
}

std::vector<std::uint8_t> CHexMicrochipFormat::blockBytes(std::size_t index) const {
    const MicrochipBlock& block = blocks_.at(index);
    std::vector<std::uint8_t> bytes;
    switch (block.kind) {
        case MicrochipBlockKind::Program:
            // Every word of the row is emitted: 32 instructions give 64 words, which is 128 bytes.
            for (std::size_t i = 0; i < block.wordCapacity; ++i) appendWord(bytes, block.word(i));
            break;
        case MicrochipBlockKind::DataEeprom:
            // Every other word is taken, so a 32-word row yields 16 words, which is 32 bytes.
            for (std::size_t i = 0; i < block.wordCapacity; i += 2)
                appendWord(bytes, block.word(i));
            break;
        case MicrochipBlockKind::Configuration:
            // A configuration word nothing was written to yields no bytes.
            for (std::uint32_t i = 0; i < block.configWordsHeld; ++i)
                appendWord(bytes, block.word(i));
            break;
    }
    return bytes;
}

std::vector<std::uint8_t> CHexMicrochipFormat::bootLoaderBytes(std::size_t index) const {
    const MicrochipBlock& block = blocks_.at(index);
    // Only configuration words differ from blockBytes.
    if (block.kind != MicrochipBlockKind::Configuration) return blockBytes(index);
    std::vector<std::uint8_t> bytes;
    appendWord(bytes, block.word(0));
    return bytes;
}

std::vector<std::vector<std::uint8_t>> CHexMicrochipFormat::bootLoaderRecords() const {
    std::vector<std::vector<std::uint8_t>> records;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const MicrochipBlock& block = blocks_[i];
        BootBlockKind kind = BootBlockKind::ProgramRow;
        switch (block.kind) {
            case MicrochipBlockKind::Program:
                if (block.empty) continue;
                kind = BootBlockKind::ProgramRow;
                break;
            case MicrochipBlockKind::DataEeprom:
                if (block.empty) continue;
                kind = BootBlockKind::EepromRow;
                break;
            case MicrochipBlockKind::Configuration:
                // Configuration words are sent even when empty, carrying their empty flag. Those
                // past bootConfigWords are skipped, which means block 1671 with 32-instruction
                // rows.
                if (i >= kFirstConfigBlock + bootConfigWords(rowInstructions_)) continue;
                kind = BootBlockKind::ConfigWord;
                break;
        }
        records.push_back(bootBlockBytes({kind, block.start, bootLoaderBytes(i), block.empty}));
    }
    return records;
}

result::Code CHexMicrochipFormat::writeHex(std::string& out) const {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const MicrochipBlock& block = blocks_[i];
        // Lines for earlier blocks are already in out when this code is returned.
        if (smallRows() && i == kFirstConfigBlock + kConfigWords - 1 && !block.empty)
            return result::kHexConfigBlock7InGroup0;
        // For an empty configuration word 0, blockBytes returns no bytes, so writeHexLines adds no
        // line for it.
        if (block.empty && i != kFirstConfigBlock) continue;
        writeHexLines(out, block.start, blockBytes(i));
    }
    out += ":00000001FF\n";
    return result::kSuccess;
}

void writeHexLines(std::string& out, std::uint32_t wordAddress,
                   std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kLineBytes = 16;
    // The byte address is kept in 64 bits so that doubling a high word address cannot wrap.
    const std::uint64_t start = std::uint64_t{wordAddress} * 2;
    std::optional<std::uint32_t> upperWritten;
    std::string line;
    for (std::size_t done = 0; done < bytes.size();) {
        const auto address = static_cast<std::uint32_t>(start + done);
        // Address 0x1FFF8 leaves 8 bytes before the next 64 KiB boundary, so that line carries 8
        // bytes.
        const std::size_t toBoundary = 0x10000 - (address & 0xFFFF);
        const std::size_t count = std::min({kLineBytes, bytes.size() - done, toBoundary});
        const std::uint32_t upper = address >> 16;
        // upperWritten starts empty on every call, so each run re-emits the base at its first line
        // above 0xFFFF. A run kept below 64 KiB writes no base record.
        if (address > 0xFFFF && upperWritten != upper) {
            line = ":02000004";
            common::appendHex16(line, static_cast<std::uint16_t>(upper));
            // "00" holds the checksum's place until repairHexChecksum overwrites it.
            line += "00";
            repairHexChecksum(line, true);
            out += line;
            out += '\n';
            upperWritten = upper;
        }
        line = ':';
        common::appendHexByte(line, static_cast<std::uint8_t>(count));
        common::appendHex16(line, static_cast<std::uint16_t>(address));
        // Record type 00 (data); the "00" added after the data is the checksum placeholder.
        line += "00";
        for (std::size_t i = 0; i < count; ++i) common::appendHexByte(line, bytes[done + i]);
        line += "00";
        repairHexChecksum(line, true);
        out += line;
        out += '\n';
        done += count;
    }
}

void repairHexChecksum(std::string& line, bool upperCase) {
    while (!line.empty() && line.back() == '\n') line.pop_back();
    // A line too short to hold ":" and two checksum digits is left unchanged.
    if (line.size() < 3) return;
    const std::size_t checksumAt = line.size() - 2;
    unsigned sum = 0;
    // The loop sums the byte pairs from just after ":" up to the checksum. For ":00000001FF" the
    // pairs 00 00 00 01 sum to 1, which gives checksum 0xFF.
    for (std::size_t i = 1; i + 2 <= checksumAt; i += 2)
        sum += static_cast<unsigned>(hexValue(line[i]) << 4 | hexValue(line[i + 1]));
    // The two's complement of the low byte, so all bytes plus the checksum sum to 0 mod 256. A sum
    // of 0 gives 0x100 - 0, which the cast turns into 0x00.
    const auto checksum = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
    const char* digits = upperCase ? common::kUpperHexDigits : common::kLowerHexDigits;
    line[checksumAt] = digits[checksum >> 4];
    line[checksumAt + 1] = digits[checksum & 0x0F];
}

}  // namespace tobrine::convert
