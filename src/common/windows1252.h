#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Project texts (descriptions, file list texts, data file and target names) are stored as
// single-byte Windows-1252, as the device's earlier tools wrote them into headers, project files
// and the device. They become UTF-8 only at the edges: widgets, terminal output and JSON. One
// character is one stored byte, so a field's limit counts characters.
namespace tobrine::common {

// A UTF-8 text converted for storing.
struct StoredText {
    std::string bytes;    // Windows-1252
    std::string refused;  // the first character Windows-1252 cannot hold (UTF-8, or "\xNN" for
                          // a byte that is not UTF-8); empty when the whole text converted

    bool stored() const { return refused.empty(); }
};

StoredText toWindows1252(std::string_view utf8);

// The UTF-8 text of stored bytes. The five bytes Windows-1252 leaves unassigned read as the C1
// controls of the same number, so every byte sequence survives a round trip.
std::string fromWindows1252(std::string_view stored);

// A data file's or configuration's bare file name as a project keeps it: converted, then cut to
// kStoredNameMaxLength characters.
StoredText storedName(std::string_view utf8Name);

// Why a text is refused where it is entered: "the character "<c>" cannot be stored ...".
std::string unstorableCharacter(std::string_view character);

// The first `count` characters of a UTF-8 text; a cut never falls inside a character.
std::string firstCharacters(std::string_view utf8, std::size_t count);

}  // namespace tobrine::common
