#include "convert/file_types.h"

#include <gtest/gtest.h>

namespace tobrine::convert {
namespace {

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
    for (const auto& c : cases) EXPECT_EQ(fileTypeOf(c.path), c.type) << c.path;
}

TEST(FileTypes, DialogFiltersByFamily) {
    namespace family = targets::family;
    struct Case {
        targets::TargetCodes codes;
        FileDialogSpec::Kind kind;
        std::string_view filter;
        std::string_view extension;
    };
    using K = FileDialogSpec::Kind;
    const Case cases[] = {
        {{family::kXilinx, 1},
         K::Offer,
         "XSVF Files (*.xsvf)|*.xsvf|SVF Files (*.svf)|*.svf|",
         "xsvf"},
        {{family::kFlashEeprom, 2},
         K::Offer,
         "HEX Files (*.hex)|*.hex|Motorola S-REC Files (*.shex)|*.shex|BIN Files "
         "(*.bin)|*.bin|Tarvelon BIN "
         "Files (*.tbin)|*.tbin|",
         "hex"},
        {{family::kMicrochip, 0}, K::Offer, "HEX Files (*.hex)|*.hex|", "hex"},
        {{family::kFpgaConfig, 5}, K::Offer, "Raw Programming Data Files (*.rpd)|*.rpd|", "rpd"},
        {{family::kFpgaConfig, 9}, K::Offer, "Raw Programming Data Files (*.rpd)|*.rpd|", "rpd"},
        {{family::kFpgaConfig, 10},
         K::Offer,
         "BIN Files (*.bin)|*.bin|HEX Files (*.hex)|*.hex|",
         "bin"},
        {{family::kFpgaConfig, 20},
         K::Offer,
         "BIN Files (*.bin)|*.bin|HEX Files (*.hex)|*.hex|",
         "bin"},
        {{family::kFpgaConfig, 21}, K::NoDialog, "", ""},
        {{family::kSiliconLabs, 1}, K::Offer, "HEX Files (*.hex)|*.hex|", "hex"},
        {{family::kSiliconLabs, 21}, K::Offer, "HEX Files (*.hex)|*.hex|", "hex"},
        {{family::kSiliconLabs, 2}, K::NoDialog, "", ""},
        {{family::kAltera, 1}, K::Offer, "SVF Files (*.svf)|*.svf|", "svf"},
        {{family::kExar, 3}, K::Offer, "HEX Files (*.hex)|*.hex|", "hex"},
        {{family::kTi, 22}, K::Offer, "Intel .a43 Files (*.a43)|*.a43|", "a43"},
        {{9, 1}, K::UnknownFamily, "", ""},
    };
    for (const auto& c : cases) {
        const auto spec = dataFileDialog(c.codes);
        EXPECT_EQ(spec.kind, c.kind) << int{c.codes.family} << "/" << int{c.codes.device};
        EXPECT_EQ(spec.filter, c.filter);
        EXPECT_EQ(spec.defaultExtension, c.extension);
    }
    EXPECT_EQ(unknownFamilyText(), "Intenal Error (Err=10100008)");
    EXPECT_EQ(configFileDialog({family::kFlashEeprom, 3}).filter, "I2C Files (*.pcfg)|*.pcfg|");
    EXPECT_EQ(configFileDialog({family::kFlashEeprom, 3}).defaultExtension, "pcfg");
    EXPECT_EQ(configFileDialog({family::kFlashEeprom, 2}).filter, "");
}

TEST(FileTypes, FilterSplitsIntoPairs) {
    EXPECT_EQ(splitFilter("XSVF Files (*.xsvf)|*.xsvf|SVF Files (*.svf)|*.svf|"),
              (std::vector<FilterEntry>{{"XSVF Files (*.xsvf)", "*.xsvf"},
                                        {"SVF Files (*.svf)", "*.svf"}}));
    EXPECT_TRUE(splitFilter("").empty());
}

}  // namespace
}  // namespace tobrine::convert
