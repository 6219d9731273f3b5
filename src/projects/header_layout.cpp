/*
 * Maps a ProjectRecord to and from a project's fixed byte header in one version 1 layout and two
 * version 0 layouts. Each layout is a table of field, offset and size. writeHeader and readHeader
 * walk that table, send text fields through textOf and number fields through numberOf or
 * setNumber, and encode numbers by slot width. Compile-time checks prove each table tiles its
 * header length with no gap or overlap. The caller picks the layout, and both directions need a
 * header span at least that layout's length.
 */
#include "projects/header_layout.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <type_traits>

#include "common/byte_order.h"

namespace tobrine::projects {
namespace {

using F = HeaderField;

// Spans 195 bytes. Reserved appears twice, 12 bytes at 1 and 1 byte at 36, and is written as
// zeros; ConstOne is always written as 1.
constexpr auto kVersion1Fields = std::to_array<FieldPlace>({
    {F::Version, 0, 1},
    {F::Reserved, 1, 12},
    {F::Number, 13, 2},
    {F::InUse, 15, 1},
    {F::Family, 16, 1},
    {F::Device, 17, 1},
    {F::ReservedWord, 18, 4},
    {F::Last, 22, 1},
    {F::StartOffset, 23, 4},
    {F::EndOffset, 27, 4},
    {F::Size, 31, 4},
    {F::ConstOne, 35, 1},
    {F::Reserved, 36, 1},
    {F::Description, 37, 50},
    {F::FileListText, 87, 50},
    {F::DataOffset, 137, 4},
    {F::DataEnd, 141, 4},
    {F::DataLength, 145, 4},
    {F::DataFileName, 149, 30},
    {F::TargetBlockOffset, 179, 4},
    {F::TargetBlockEnd, 183, 4},
    {F::TargetBlockLength, 187, 4},
    {F::Option1, 191, 1},
    {F::Verify, 192, 1},
    {F::Protect, 193, 1},
    {F::Svf, 194, 1},
});

// The two version 0 layouts share their first 18 bytes. The built one ends with the description at
// 18 (68 bytes); the parsed one first adds start offset, last flag, data placement and file name,
// moving the description to 61 (111 bytes).
constexpr auto kVersion0BuiltFields = std::to_array<FieldPlace>({
    {F::Version, 0, 1},
    {F::Number, 1, 2},
    {F::InUse, 3, 1},
    {F::Family, 4, 1},
    {F::Device, 5, 1},
    {F::Size, 6, 4},
    {F::ReservedWord, 10, 4},
    {F::EndOffset, 14, 4},
    {F::Description, 18, 50},
});

constexpr auto kVersion0ParsedFields = std::to_array<FieldPlace>({
    {F::Version, 0, 1},
    {F::Number, 1, 2},
    {F::InUse, 3, 1},
    {F::Family, 4, 1},
    {F::Device, 5, 1},
    {F::Size, 6, 4},
    {F::ReservedWord, 10, 4},
    {F::EndOffset, 14, 4},
    {F::StartOffset, 18, 4},
    {F::Last, 22, 1},
    {F::DataOffset, 23, 4},
    {F::DataLength, 27, 4},
    {F::DataFileName, 31, 30},
    {F::Description, 61, 50},
});

// The first number is the byte writeHeader stores in the Version field; the second is the length
// the static checks compare against.
constexpr HeaderLayout kVersion1{1, 195, kVersion1Fields};
constexpr HeaderLayout kVersion0Built{0, 68, kVersion0BuiltFields};
constexpr HeaderLayout kVersion0Parsed{0, 111, kVersion0ParsedFields};

// Fields in offset order, each starting where the previous one ends, ending at the length: no
// gap, no overlap, nothing past the header area.
constexpr bool coversExactly(const HeaderLayout& layout) {
    // For version 1 the running end goes 1, 13, 15, 16 and on to 195 after the Svf byte, matching
    // the length. A table listed out of offset order also fails, since each offset must equal the
    // sum so far.
    std::size_t end = 0;
    for (const FieldPlace& place : layout.fields) {
        if (place.offset != end) return false;
        end += place.size;
    }
    return end == layout.length && layout.length <= kHeaderAreaSize;
}
// Any failure stops the build, so an edited table must still add up to its length.
static_assert(coversExactly(kVersion1));
static_assert(coversExactly(kVersion0Built));
static_assert(coversExactly(kVersion0Parsed));

// The record's bytes behind a text field; empty for number fields. Const-ness follows the
// record, so writing and reading share this one accessor.
template <typename Record>
auto textOf(Record& r, HeaderField field) {
    using Byte = std::conditional_t<std::is_const_v<Record>, const std::uint8_t, std::uint8_t>;
    // The span covers the record's whole text buffer; callers bound each copy by the smaller of
    // this and the slot size.
    switch (field) {
        case F::Description:
            return std::span<Byte>(r.description.bytes);
        case F::FileListText:
            return std::span<Byte>(r.fileListText.bytes);
        case F::DataFileName:
            return std::span<Byte>(r.dataFileName.bytes);
        default:
            return std::span<Byte>();
    }
}

// Version comes from the layout rather than the record, and Reserved and ConstOne are fixed
// values. Text cases return 0 because writeHeader routes them elsewhere. Signed fields leave as
// their 32-bit pattern, so a start offset of -1 fills its 4-byte slot with FF FF FF FF.
std::uint32_t numberOf(const ProjectRecord& r, std::uint8_t version, HeaderField field) {
    switch (field) {
        case F::Version:
            return version;
        case F::Reserved:
            return 0;
        case F::ConstOne:
            return 1;
        case F::Number:
            return r.number;
        case F::InUse:
            return static_cast<std::uint32_t>(r.inUse);
        case F::Family:
            return targets::code(r.codes.family);
        case F::Device:
            return targets::code(r.codes.device);
        case F::ReservedWord:
            return r.reservedWord;
        case F::Last:
            return r.last;
        case F::StartOffset:
            return static_cast<std::uint32_t>(r.startOffset);
        case F::EndOffset:
            return static_cast<std::uint32_t>(r.endOffset);
        case F::Size:
            return r.size;
        case F::DataOffset:
            return static_cast<std::uint32_t>(r.dataOffset);
        case F::DataEnd:
            return static_cast<std::uint32_t>(r.dataEnd);
        case F::DataLength:
            return r.dataLength;
        case F::TargetBlockOffset:
            return r.targetBlockOffset;
        case F::TargetBlockEnd:
            return r.targetBlockEnd;
        case F::TargetBlockLength:
            return r.targetBlockLength;
        case F::Option1:
            return r.option1;
        case F::Verify:
            return r.verify;
        case F::Protect:
            return r.protect;
        case F::Svf:
            return r.svf;
        case F::Description:
        case F::FileListText:
        case F::DataFileName:
            return 0;
    }
    // Reached only by a value outside the enumerators the switch covers.
    return 0;
}

// Narrows the slot value to each member's type; for 4-byte signed slots the cast restores the
// sign, so FF FF FF FF reads back as -1. Reserved, ConstOne and the text fields store nothing
// here.
void setNumber(ProjectRecord& r, HeaderField field, std::uint32_t v) {
    const auto u8 = static_cast<std::uint8_t>(v);
    const auto i32 = static_cast<std::int32_t>(v);
    switch (field) {
        case F::Version:
            r.headerVersion = u8;
            break;
        case F::Number:
            r.number = static_cast<std::uint16_t>(v);
            break;
        case F::InUse:
            r.inUse = i32;
            break;
        case F::Family:
            r.codes.family = static_cast<targets::Family>(u8);
            break;
        case F::Device:
            r.codes.device = static_cast<targets::Device>(u8);
            break;
        case F::ReservedWord:
            r.reservedWord = v;
            break;
        case F::Last:
            r.last = u8;
            break;
        case F::StartOffset:
            r.startOffset = i32;
            break;
        case F::EndOffset:
            r.endOffset = i32;
            break;
        case F::Size:
            r.size = v;
            break;
        case F::DataOffset:
            r.dataOffset = i32;
            break;
        case F::DataEnd:
            r.dataEnd = i32;
            break;
        case F::DataLength:
            r.dataLength = v;
            break;
        case F::TargetBlockOffset:
            r.targetBlockOffset = v;
            break;
        case F::TargetBlockEnd:
            r.targetBlockEnd = v;
            break;
        case F::TargetBlockLength:
            r.targetBlockLength = v;
            break;
        case F::Option1:
            r.option1 = u8;
            break;
        case F::Verify:
            r.verify = u8;
            break;
        case F::Protect:
            r.protect = u8;
            break;
        case F::Svf:
            r.svf = u8;
            break;
        case F::Reserved:
        case F::ConstOne:
        case F::Description:
        case F::FileListText:
        case F::DataFileName:
            break;
    }
}

bool isText(HeaderField field) {
    return field == F::Description || field == F::FileListText || field == F::DataFileName;
}

}  // namespace

const HeaderLayout& version1Layout() {
    return kVersion1;
}
const HeaderLayout& version0BuiltLayout() {
    return kVersion0Built;
}
const HeaderLayout& version0ParsedLayout() {
    return kVersion0Parsed;
}

void writeHeader(const HeaderLayout& layout, const ProjectRecord& record,
                 std::span<std::uint8_t> header) {
    // Checked only in builds with assert enabled; the static checks keep every place within
    // layout.length.
    assert(header.size() >= layout.length);
    for (const FieldPlace& place : layout.fields) {
        std::uint8_t* at = header.data() + place.offset;
        if (isText(place.field)) {
            auto text = textOf(record, place.field);
            // Copies the shorter of the record buffer and the slot; slot bytes beyond that keep
            // whatever header already held.
            std::copy_n(text.begin(), std::min<std::size_t>(text.size(), place.size), at);
            continue;
        }
        if (place.field == F::Reserved) {
            std::fill_n(at, place.size, std::uint8_t{0});
            continue;
        }
        const std::uint32_t value = numberOf(record, layout.version, place.field);
        // The slot width decides the encoding: 1 byte takes the low 8 bits, 2 bytes the low 16,
        // and any other width, 4 in every table here, a full 32-bit word.
        switch (place.size) {
            case 1:
                at[0] = static_cast<std::uint8_t>(value);
                break;
            case 2:
                common::putBe16(at, static_cast<std::uint16_t>(value));
                break;
            default:
                common::putBe32(at, value);
                break;
        }
    }
}

void readHeader(const HeaderLayout& layout, std::span<const std::uint8_t> header,
                ProjectRecord& record) {
    assert(header.size() >= layout.length);
    for (const FieldPlace& place : layout.fields) {
        const std::uint8_t* at = header.data() + place.offset;
        if (isText(place.field)) {
            auto text = textOf(record, place.field);
            // Record bytes past the slot size keep what they held before the read.
            std::copy_n(at, std::min<std::size_t>(text.size(), place.size), text.begin());
            continue;
        }
        // Reserved and ConstOne carry nothing into the record, so their bytes are not read.
        if (place.field == F::Reserved || place.field == F::ConstOne) continue;
        std::uint32_t value = 0;
        switch (place.size) {
            case 1:
                value = at[0];
                break;
            case 2:
                value = common::getBe16(at);
                break;
            default:
                value = common::getBe32(at);
                break;
        }
        // Version lands in headerVersion, so the record reports the version its bytes claimed.
        // Family and Device are cast from the raw byte as read.
        setNumber(record, place.field, value);
    }
}

}  // namespace tobrine::projects
