/*
 * Checks how a path is mapped to a file type, and how a target's family and device pick the file
 * dialog a user is offered. fileTypeOf is driven by a table of paths, and dataFileDialog and
 * configFileDialog by a table of target codes. splitFilter then turns the pipe-separated filter
 * those dialogs return into description and pattern pairs.
 */
#include "convert/file_types.h"

#include <gtest/gtest.h>

using tobrine::targets::Device;

namespace tobrine::convert {
namespace {

// Only the text after the last dot counts. It is matched by its beginning and without regard to
// case: a.hex2 is Intel HEX, a.shex is S-record, and a.hex.bak is not a type. A dot inside a
// directory name gives no type.
TEST(FileTypes, RecognisedByTheStartOfTheExtension) {
    struct Case {
        const char* path;
        FileType type;
    };
    const Case cases[] = {
        {"a.BIN", FileType::Binary},
        {"a.Bin", FileType::Binary},
        {"a.bin", FileType::Binary},
        {"a.hex.bak", FileType::Unknown},
        {"a.shex", FileType::SRecord},
        {"a.hex2", FileType::IntelHex},
        {"a.xsvf", FileType::Xsvf},
        {"a.svf", FileType::Svf},
        {"a.rbf", FileType::Rbf},
        {"a.RPD", FileType::Rpd},
        {"a.jbc", FileType::Jbc},
        {"a.A43", FileType::A43},
        {"a.tbin", FileType::Tbin},
        {"a.s19", FileType::Unknown},
        {"noextension", FileType::Unknown},
        {"/dir.hex/file", FileType::Unknown},
        {"/dir/x.y.hex", FileType::IntelHex},
    };
    // The path is streamed with each failure, so the failing row can be found.
    for (const auto& c : cases) EXPECT_EQ(fileTypeOf(c.path), c.type) << c.path;
}

TEST(FileTypes, DialogFiltersByFamily) {
    using targets::Family;
    struct Case {
        targets::TargetCodes codes;
        FileDialogTraits::Kind kind;
        std::string_view filter;
        std::string_view extension;
    };
    using K = FileDialogTraits::Kind;
    // Every offered filter ends with a pipe after its last pattern. NoDialog and UnknownFamily
    // rows have an empty filter and an empty default extension.
    const Case cases[] = {
        {{Family::Xilinx, Device::Jtag},
         K::Offer,
         "XSVF Files (*.xsvf)|*.xsvf|SVF Files (*.svf)|*.svf|",
         "xsvf"},
        {{Family::FlashEeprom, Device::Spi},
         K::Offer,
         "HEX Files (*.hex)|*.hex|Motorola S-REC Files (*.shex)|*.shex|BIN Files "
         "(*.bin)|*.bin|Tarvelon BIN "
         "Files (*.tbin)|*.tbin|",
         "hex"},
        {{Family::Microchip, {}}, K::Offer, "HEX Files (*.hex)|*.hex|", "hex"},
        {{Family::FpgaConfig, Device::Epcs1},
         K::Offer,
         "Raw Programming Data Files (*.rpd)|*.rpd|",
         "rpd"},
        {{Family::FpgaConfig, Device::Epcs128},
         K::Offer,
         "Raw Programming Data Files (*.rpd)|*.rpd|",
         "rpd"},
        {{Family::FpgaConfig, Device::At17Lv65},
         K::Offer,
         "BIN Files (*.bin)|*.bin|HEX Files (*.hex)|*.hex|",
         "bin"},
        {{Family::FpgaConfig, Device::At17F32},
         K::Offer,
         "BIN Files (*.bin)|*.bin|HEX Files (*.hex)|*.hex|",
         "bin"},
        {{Family::FpgaConfig, Device::C2}, K::NoDialog, "", ""},
        {{Family::SiliconLabs, Device::Jtag}, K::Offer, "HEX Files (*.hex)|*.hex|", "hex"},
        {{Family::SiliconLabs, Device::C2}, K::Offer, "HEX Files (*.hex)|*.hex|", "hex"},
        {{Family::SiliconLabs, Device::Spi}, K::NoDialog, "", ""},
        {{Family::Altera, Device::Jtag}, K::Offer, "SVF Files (*.svf)|*.svf|", "svf"},
        {{Family::Exar, Device::I2c}, K::Offer, "HEX Files (*.hex)|*.hex|", "hex"},
        {{Family::Ti, Device::SpyBiWire}, K::Offer, "Intel .a43 Files (*.a43)|*.a43|", "a43"},
        {{Family{9}, Device::Jtag}, K::UnknownFamily, "", ""},
    };
    for (const auto& c : cases) {
        const auto spec = dataFileDialog(c.codes);
        // Family and device are printed as numbers through targets::code, so a failing row can be
        // identified.
        EXPECT_EQ(spec.kind, c.kind)
            << int{targets::code(c.codes.family)} << "/" << int{targets::code(c.codes.device)};
        EXPECT_EQ(spec.filter, c.filter);
        EXPECT_EQ(spec.defaultExtension, c.extension);
    }
    // The text shown for an unknown family is compared exactly as it stands.
    EXPECT_EQ(unknownFamilyText(), "Intenal Error (Err=10100008)");
    // An I2C flash part has a configuration-file dialog for .pcfg files, while an SPI flash part
    // gets an empty filter.
    EXPECT_EQ(configFileDialog({Family::FlashEeprom, Device::I2c}).filter,
              "I2C Files (*.pcfg)|*.pcfg|");
    EXPECT_EQ(configFileDialog({Family::FlashEeprom, Device::I2c}).defaultExtension, "pcfg");
    EXPECT_EQ(configFileDialog({Family::FlashEeprom, Device::Spi}).filter, "");
}

// Each description is paired with the pattern after it, and the empty piece after the trailing
// pipe makes no pair. An empty filter gives no pairs at all.
TEST(FileTypes, FilterSplitsIntoPairs) {
    EXPECT_EQ(splitFilter("XSVF Files (*.xsvf)|*.xsvf|SVF Files (*.svf)|*.svf|"),
              (std::vector<FilterEntry>{{"XSVF Files (*.xsvf)", "*.xsvf"},
                                        {"SVF Files (*.svf)", "*.svf"}}));
    EXPECT_TRUE(splitFilter("").empty());
}

}  // namespace
}  // namespace tobrine::convert
