#pragma once

#include <cstdint>
#include <span>

#include "projects/project_record.h"

// The byte layouts of the project header. Each layout is one table of fields; the same table
// drives writing and reading, so the two can never drift apart. Numbers are big-endian.
namespace tobrine::projects {

enum class HeaderField : std::uint8_t {
    Version,
    Reserved,  // written as 0, ignored when read
    ConstOne,  // written as 1, ignored when read
    Number,
    InUse,
    Family,
    Device,
    ReservedWord,
    Last,
    StartOffset,
    EndOffset,
    Size,
    Description,
    FileListText,
    DataOffset,
    DataEnd,
    DataLength,
    DataFileName,
    TargetBlockOffset,
    TargetBlockEnd,
    TargetBlockLength,
    Option1,
    Verify,
    Protect,
    Svf,
};

struct FieldPlace {
    HeaderField field;
    std::uint8_t offset;
    std::uint8_t size;  // 1, 2 or 4 for numbers; the field's width for texts and reserved runs
};

struct HeaderLayout {
    std::uint8_t version;
    std::size_t length;
    std::span<const FieldPlace> fields;
};

// Version 1: 195 bytes; the data image follows the header area at 256.
const HeaderLayout& version1Layout();
// Version 0 as the program writes it: 68 bytes; the data image follows directly at 68.
const HeaderLayout& version0BuiltLayout();
// Version 0 as the program reads it back: 111 bytes. It differs from the written one from
// offset 18 on; both are kept as devices with early firmware expect them.
const HeaderLayout& version0ParsedLayout();

// Writes every field of the layout at the start of header (which holds at least
// layout.length bytes). Bytes the layout does not name are left as they are.
void writeHeader(const HeaderLayout& layout, const ProjectRecord& record,
                 std::span<std::uint8_t> header);

// Reads every field of the layout into record; header holds at least layout.length bytes.
void readHeader(const HeaderLayout& layout, std::span<const std::uint8_t> header,
                ProjectRecord& record);

}  // namespace tobrine::projects
