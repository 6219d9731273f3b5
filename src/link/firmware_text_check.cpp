/*
 * Validates the Intel HEX text of a firmware file line by line, so a bad record is refused before
 * any of it is parsed into boot-loader blocks. checkFirmwareText first trims the text with
 * firmwareText and splits it into lines. It skips empty lines and hands every other line to
 * recordProblem, which returns the first fault it finds as translated text and reports the
 * record's type through its out-parameter. The caller remembers the line of the end record, so
 * that a later non-empty line, or a missing end record, is reported. firmwareTextMessage turns a
 * problem into the message shown to the user.
 */
#include "link/firmware_text_check.h"

#include <algorithm>
#include <string_view>

#include "common/format.h"
#include "common/line_ends.h"
#include "common/text.h"
#include "common/text_safety.h"
#include "common/translate.h"
#include "link/firmware_update.h"

namespace tobrine::link {

namespace {

// These are the only record types accepted; recordProblem's default case refuses any other type
// value, naming it in hex.
enum RecordType : int { kData = 0x00, kEnd = 0x01, kExtendedAddress = 0x04 };

// ':' then count (2 digits), address (4), type (2), data, checksum (2).
constexpr std::size_t kRecordOverhead = 11;

// Reads the two hex digits at position as one byte, high digit first: "A5" gives 10 * 16 + 5 =
// 165. Callers must already have checked that both characters exist and are hex digits.
int byteAt(std::string_view line, std::size_t position) {
    return common::hexDigitValue(line[position]) * 16 + common::hexDigitValue(line[position + 1]);
}

// The checks run in an order where each relies on the earlier ones. The digit scan makes byteAt
// meaningful, and the length check guarantees that the count, type and checksum fields exist. type
// is set only once the checksum has passed. The line must not be empty, because front() is read;
// checkFirmwareText skips empty lines before calling.
std::optional<std::string> recordProblem(std::string_view line, int& type) {
    if (line.size() > kFirmwareLineLimit)
        return common::translatePattern("FirmwareFile", "the line is longer than %zu characters")
            .fill(kFirmwareLineLimit);
    if (line.front() != ':')
        return common::translate("FirmwareFile", "the line does not start with ':'");
    for (std::size_t i = 1; i < line.size(); ++i)
        if (!common::isHexDigit(line[i]))
            return "'" + std::string(1, line[i]) +
                   common::translatePattern("FirmwareFile", "' at column %zu is not a hex digit")
                       .fill(i + 1);
    // A whole record has an odd length: ':' followed by an even number of hex digits. Below 11
    // characters, the fixed fields are not all present.
    if (line.size() < kRecordOverhead || line.size() % 2 == 0)
        return common::translate("FirmwareFile", "the record is cut short");
    const int count = byteAt(line, 1);
    // For example, a count of 0x10 needs 11 + 2 * 16 = 43 characters; the message then gives the
    // number of bytes the length actually holds.
    if (line.size() != kRecordOverhead + 2 * static_cast<std::size_t>(count))
        return common::translatePattern(
                   "FirmwareFile", "the byte count %02X does not match the record's %zu data bytes")
            .fill(count, (line.size() - kRecordOverhead) / 2);
    unsigned sum = 0;
    // Sums every byte from the count through the last data byte. The condition i + 2 < size stops
    // the loop before the checksum pair.
    for (std::size_t i = 1; i + 2 < line.size(); i += 2)
        sum += static_cast<unsigned>(byteAt(line, i));
    // This is the two's complement of the low byte of the sum. A sum of 0x1F3 has low byte 0xF3
    // and needs 0x0D. A sum ending in 0x00 needs 0x00, which the final mask gives instead of
    // 0x100.
    const unsigned wanted = (0x100 - (sum & 0xFF)) & 0xFF;
    const int given = byteAt(line, line.size() - 2);
    if (static_cast<unsigned>(given) != wanted)
        return common::translatePattern("FirmwareFile",
                                        "the checksum is %02X, the record's bytes need %02X")
            .fill(given, wanted);
    // The type follows ':' (1 character), the count (2) and the address (4), so it starts at index
    // 7.
    type = byteAt(line, 7);
    switch (type) {
        case kData:
            if (count % 2 != 0)
                return common::translate("FirmwareFile",
                                         "a data record holds an odd number of bytes");
            return std::nullopt;
        case kEnd:
            if (count != 0) return common::translate("FirmwareFile", "the end record holds data");
            return std::nullopt;
        case kExtendedAddress:
            if (count != 2)
                return common::translate("FirmwareFile",
                                         "an extended address record needs 2 data bytes");
            return std::nullopt;
        default:
            return common::translatePattern("FirmwareFile",
                                            "record type %02X is not one the loader takes")
                .fill(type);
    }
}

}  // namespace

std::optional<FirmwareTextProblem> checkFirmwareText(std::span<const std::uint8_t> hexText) {
    const auto body = firmwareText(hexText);
    common::LineSplitter lines(
        std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    std::string_view line;
    std::size_t number = 0;
    std::size_t endLine = 0;
    // number counts every line, empty ones included, so the reported numbers match the text as a
    // person sees it.
    while (lines.next(line)) {
        ++number;
        if (line.empty()) continue;
        // Once an end record has been seen, any later non-empty line is a problem; the message
        // names both lines.
        if (endLine != 0)
            return FirmwareTextProblem{
                number,
                common::translatePattern("FirmwareFile", "text after the end record of line %zu")
                    .fill(endLine)};
        int type = -1;
        if (auto problem = recordProblem(line, type)) return FirmwareTextProblem{number, *problem};
        // Only a record that passed every check sets endLine. A second end record is therefore
        // caught by the check above on its own line.
        if (type == kEnd) endLine = number;
    }
    if (endLine == 0)
        return FirmwareTextProblem{
            std::max<std::size_t>(number, 1),
            common::translate("FirmwareFile",
                              "no end record (:00000001FF) follows the last record")};
    return std::nullopt;
}

std::string firmwareTextMessage(const FirmwareTextProblem& problem) {
    return common::translatePattern("FirmwareFile", "Invalid firmware file: line %zu: ")
               .fill(problem.line) +
           common::escapeControls(common::validUtf8(problem.what));
}

}  // namespace tobrine::link
