/*
 * Builds the 76-byte Silicon Labs JTAG block from a part's 52-byte parameter record and the pane's
 * typed values. The builder first allocates the block and finds the part through the selector
 * indices, then finds its record by name. It checks the four typed values in a fixed order and
 * stops at the first bad one, so at most one message is shown. Record bytes are then copied to
 * their block offsets, the pane values fill the offsets the copies leave open, and the lock check
 * sets option byte 3; bytes 0 to 15 are not written here.
 */
#include "targets/silabs_jtag_builder.h"

#include <bit>

#include "common/format.h"
#include "common/text_field.h"
#include "common/translate.h"
#include "targets/device_group.h"
#include "targets/pane_text.h"
#include "targets/silabs_jtag_tables.h"

namespace tobrine::targets {
namespace {

// Record bytes copied into the block as they stand (multi-byte fields are little-endian in
// both).
struct RecordCopy {
    std::size_t blockOffset;
    std::size_t recordByte;
    std::size_t count;
};
// Each entry copies count consecutive record bytes from recordByte to blockOffset onward; for
// example {20, 8, 4} moves record bytes 8 to 11 into block bytes 20 to 23. Together the entries
// fill block bytes 16 to 58 except 18, 31, 42 and 52, which take the pane's values below.
constexpr RecordCopy kRecordCopies[] = {
    {16, 4, 1},  {17, 5, 1},  {19, 31, 1}, {20, 8, 4},  {24, 12, 4}, {28, 16, 2},
    {30, 18, 1}, {32, 20, 4}, {36, 24, 4}, {40, 28, 2}, {43, 37, 1}, {44, 32, 4},
    {48, 40, 4}, {53, 45, 1}, {54, 46, 2}, {56, 48, 3},
};
constexpr std::size_t kBlankCheck = 18;
constexpr std::size_t kClockClass = 31;
constexpr std::size_t kReadLock = 42;
constexpr std::size_t kWriteEraseLock = 52;
constexpr std::size_t kPartName = 59;  // 15 bytes
constexpr std::size_t kPartNameSize = 15;

// A record whose type byte is 8 counts as locked when either register is anything but 0xFF. Any
// other type looks only at the low four bits, so there 0xF0 reads as locked and 0x0F as unlocked,
// while 0x0F is locked for type 8.
bool locks(const JtagRecord& record, std::uint8_t readLock, std::uint8_t writeEraseLock) {
    if (jtagRecordByte(record, kJtagRecordTypeByte) == 8) {
        return readLock != 0xFF || writeEraseLock != 0xFF;
    }
    return (readLock & 0x0F) != 0x0F || (writeEraseLock & 0x0F) != 0x0F;
}

std::optional<std::uint8_t> lockValue(const std::string& text, const char* label,
                                      common::MessageSink& sink) {
    // An empty result means the text was not accepted as two hex digits; the message names the
    // field by its label and quotes the text as typed, and the empty result is passed on so the
    // caller stops.
    auto value = parseHexText(text, 2);
    if (!value) {
        sink.error(
            common::translatePattern("Targets", "Invalid %s value \"%s\": two hex digits expected!")
                .fill(label, text.c_str()));
    }
    return value;
}

std::optional<std::uint8_t> clockClass(const std::string& text, common::MessageSink& sink) {
    const auto megahertz = parseDecimalText(text);
    // A negative clock gets its own message and returns here, so the general range message below
    // is not shown as well.
    if (megahertz && *megahertz < 0) {
        sink.error(
            common::translatePattern(
                "Targets", "System clk value \"%s\" is negative: enter a clock of 0 MHz or more!")
                .fill(text.c_str()));
        return std::nullopt;
    }
    // Text that did not parse, or a value above 511, ends up empty here and gets the range
    // message.
    const auto result = megahertz ? jtagClockClass(*megahertz) : std::nullopt;
    if (!result) {
        sink.error(
            common::translatePattern(
                "Targets",
                "Invalid System clk value \"%s\": a whole number of MHz from 0 to 511 expected!")
                .fill(text.c_str()));
    }
    return result;
}

}  // namespace

std::optional<std::uint8_t> jtagClockClass(int megahertz) {
    if (megahertz < 0 || megahertz > 511) return std::nullopt;
    // bit_width counts the bits the value needs, so 0 MHz gives 1, 2 MHz gives 3 (bit_width 2),
    // and 256 to 511 MHz all give 10.
    return static_cast<std::uint8_t>(1 + std::bit_width(static_cast<unsigned>(megahertz)));
}

std::optional<BuiltTarget> buildSiliconLabsJtagTarget(TargetCodes,
                                                      const SiliconLabsJtagOptions& options,
                                                      common::MessageSink& sink) {
    auto block = allocateBlock(
        kJtagBlockSize,
        TOBRINE_TRANSLATE_NOOP("Targets", "Failed to allocate memory for Silbas target data"),
        sink);
    // Allocation comes before the table lookups, so an allocation failure is reported even for a
    // part outside the tables.
    if (!block) return std::nullopt;
    const PartRow* part = findPart(siliconLabsJtagGroups(), options.groupIndex, options.partIndex);
    const JtagRecord* record = part ? findJtagRecord(part->name) : nullptr;
    // A group, part or name without a record gives nothing and shows no message from here.
    if (record == nullptr) return std::nullopt;

    const auto readLock = lockValue(options.readLock, "Read Lock Reg", sink);
    if (!readLock) return std::nullopt;
    const auto writeEraseLock = lockValue(options.writeEraseLock, "Write/Erase Lock Reg", sink);
    if (!writeEraseLock) return std::nullopt;
    const auto scale = parseHexText(options.scale, 1);
    if (!scale) {
        sink.error(
            common::translatePattern("Targets", "Invalid Scale value \"%s\": one digit expected!")
                .fill(options.scale.c_str()));
        return std::nullopt;
    }
    const auto clock = clockClass(options.systemClockMhz, sink);
    if (!clock) return std::nullopt;

    std::uint8_t* p = block->data();
    for (const auto& copy : kRecordCopies) {
        for (std::size_t i = 0; i < copy.count; ++i) {
            p[copy.blockOffset + i] = jtagRecordByte(*record, copy.recordByte + i);
        }
    }
    p[kBlankCheck] = options.blankCheck ? 1 : 0;
    p[kClockClass] = *clock;
    p[kReadLock] = *readLock;
    p[kWriteEraseLock] = *writeEraseLock;
    // The name goes into the 15 bytes from offset 59, ending at byte 73, and is taken from the
    // part row, not from the record.
    common::putTextField(std::span(*block).subspan(kPartName, kPartNameSize), part->name);

    BuiltTarget built;
    built.block = std::move(*block);
    built.optionByte1 = *scale;
    // Option byte 3 is 1 when either typed register reads as locked under the record's type byte,
    // for example Read Lock FF with Write/Erase Lock 7F on a type 8 record.
    built.optionByte3 = locks(*record, *readLock, *writeEraseLock) ? 1 : 0;
    return built;
}

}  // namespace tobrine::targets
