#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "targets/target_codes.h"

namespace tobrine::convert {

// The data file types, with the type codes the project keeps.
enum class FileType : std::uint8_t {
    Unknown = 0,
    Svf = 1,
    Xsvf = 2,
    SRecord = 3,   // ".shex"
    IntelHex = 4,  // ".hex"
    Binary = 5,    // ".bin"
    Rbf = 6,
    Rpd = 7,
    Jbc = 8,
    A43 = 9,
    Tbin = 10,  // a device image written earlier
};

// The type by the start of the file name's extension, ignoring case, in the order XSVF, SVF,
// SHEX, HEX, BIN, RBF, RPD, JBC, A43, TBIN: "x.hex2" is HEX, "x.hex.bak" and "x" are Unknown.
FileType fileTypeOf(const std::filesystem::path& path);

// What the open-file dialog offers for a target. Filters are "Description|pattern|" pairs.
struct FileDialogTraits {
    enum class Kind {
        Offer,          // open a dialog with this filter and default extension
        NoDialog,       // the family's selected device takes no data file
        UnknownFamily,  // show "Intenal Error (Err=%08X)" with 0x10100008
    };
    Kind kind = Kind::NoDialog;
    std::string_view filter;
    std::string_view defaultExtension;
};

// The data-file dialog for a family and device (or interface) code.
FileDialogTraits dataFileDialog(targets::TargetCodes codes);
// "Intenal Error (Err=10100008)": what the data-file choice shows for an UnknownFamily.
std::string unknownFamilyText();

// The configuration-file dialog: "I2C Files (*.pcfg)" for FLASH over I2C, no filter otherwise
// (an Offer with an empty filter and extension).
FileDialogTraits configFileDialog(targets::TargetCodes codes);

// "A (*.a)|*.a|B|*.b|" -> {{"A (*.a)", "*.a"}, {"B", "*.b"}}, for toolkits that want pairs.
struct FilterEntry {
    std::string_view description;
    std::string_view pattern;
    bool operator==(const FilterEntry&) const = default;
};
std::vector<FilterEntry> splitFilter(std::string_view filter);

}  // namespace tobrine::convert
