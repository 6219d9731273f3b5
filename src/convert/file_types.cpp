/*
 * Maps a data file's extension to its type code and picks, per target family and device, what the
 * open-file dialog offers. fileTypeOf scans the fixed prefix table in order and returns the first
 * match. dataFileDialog and configFileDialog build FileDialogTraits whose filters are literal
 * concatenations of translatable descriptions and patterns, so each nonempty filter view refers to
 * static text. splitFilter turns such a filter back into description and pattern pairs without
 * copying.
 */
#include "convert/file_types.h"

#include <array>
#include <string>

#include "common/format.h"
#include "common/result_codes.h"
#include "common/translate.h"
#include "convert/messages.h"

namespace tobrine::convert {

namespace {

// One table entry: an upper-case extension prefix and the type it selects.
struct ExtensionRule {
    std::string_view prefix;
    FileType type;
};
// Order matters: only the leading characters are compared, so XSVF goes before SVF and SHEX
// before HEX.
constexpr std::array<ExtensionRule, 10> kExtensionRules = {{
    {"XSVF", FileType::Xsvf},
    {"SVF", FileType::Svf},
    {"SHEX", FileType::SRecord},
    {"HEX", FileType::IntelHex},
    {"BIN", FileType::Binary},
    {"RBF", FileType::Rbf},
    {"RPD", FileType::Rpd},
    {"JBC", FileType::Jbc},
    {"A43", FileType::A43},
    {"TBIN", FileType::Tbin},
}};

// Only ASCII a-z in text is folded to upper case and the prefix is compared as given, so table
// prefixes must already be upper case; text shorter than the prefix never matches.
bool startsWithIgnoringCase(std::string_view text, std::string_view upperPrefix) {
    if (text.size() < upperPrefix.size()) return false;
    for (std::size_t i = 0; i < upperPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upperPrefix[i]) return false;
    }
    return true;
}

constexpr FileDialogTraits offer(std::string_view filter, std::string_view extension) {
    return {FileDialogTraits::Kind::Offer, filter, extension};
}

constexpr FileDialogTraits kHexOnly =
    offer(TOBRINE_TRANSLATE_NOOP("FileFilters", "HEX Files (*.hex)") "|*.hex|", "hex");
constexpr FileDialogTraits kNoDialog{FileDialogTraits::Kind::NoDialog, {}, {}};

}  // namespace

FileType fileTypeOf(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // The last dot decides, so "x.hex.bak" yields "bak" and is Unknown, while a name such as
    // ".hex" yields "hex".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return FileType::Unknown;
    const std::string_view extension = std::string_view(name).substr(dot + 1);
    // The first matching prefix wins: "xsvf" stops at the XSVF entry before SVF is tried, and
    // "hex2" matches HEX.
    for (const auto& rule : kExtensionRules)
        if (startsWithIgnoringCase(extension, rule.prefix)) return rule.type;
    return FileType::Unknown;
}

// Each listed family returns from its case; a family value outside the cases reaches the
// UnknownFamily result, which callers show with unknownFamilyText.
FileDialogTraits dataFileDialog(targets::TargetCodes codes) {
    using targets::Device;
    using targets::Family;
    switch (codes.family) {
        case Family::Xilinx:
            return offer(TOBRINE_TRANSLATE_NOOP("FileFilters", "XSVF Files (*.xsvf)") "|*.xsvf|"
                  TOBRINE_TRANSLATE_NOOP("FileFilters", "SVF Files (*.svf)") "|*.svf|", "xsvf");
        case Family::FlashEeprom:
            return offer(TOBRINE_TRANSLATE_NOOP("FileFilters", "HEX Files (*.hex)") "|*.hex|"
                  TOBRINE_TRANSLATE_NOOP("FileFilters", "Motorola S-REC Files (*.shex)") "|*.shex|"
                  TOBRINE_TRANSLATE_NOOP("FileFilters", "BIN Files (*.bin)") "|*.bin|"
                  TOBRINE_TRANSLATE_NOOP("FileFilters", "Tarvelon BIN Files (*.tbin)") "|*.tbin|",
                         "hex");
        case Family::Microchip:
            return kHexOnly;
        case Family::FpgaConfig:
            // The EPCS test runs first, and a device of this family that passes neither test takes
            // no data file.
            if (targets::isEpcsDevice(codes.device))
                return offer(TOBRINE_TRANSLATE_NOOP("FileFilters",
                                                    "Raw Programming Data Files (*.rpd)") "|*.rpd|",
                             "rpd");
            if (targets::isAt17Device(codes.device))
                return offer(TOBRINE_TRANSLATE_NOOP("FileFilters", "BIN Files (*.bin)") "|*.bin|"
                  TOBRINE_TRANSLATE_NOOP("FileFilters", "HEX Files (*.hex)") "|*.hex|", "bin");
            return kNoDialog;
        case Family::SiliconLabs:
            // Only the Jtag and C2 codes take a HEX file here; every other device of this family
            // gets no dialog.
            return codes.device == Device::Jtag || codes.device == Device::C2 ? kHexOnly
                                                                              : kNoDialog;
        case Family::Altera:
            return offer(TOBRINE_TRANSLATE_NOOP("FileFilters", "SVF Files (*.svf)") "|*.svf|",
                         "svf");
        case Family::Exar:
            return kHexOnly;
        case Family::Ti:
            return offer(
                TOBRINE_TRANSLATE_NOOP("FileFilters", "Intel .a43 Files (*.a43)") "|*.a43|", "a43");
    }
    return {FileDialogTraits::Kind::UnknownFamily, {}, {}};
}

std::string unknownFamilyText() {
    return common::translatePattern("Convert", text::kInternalErrorFamily)
        .fill(result::kConvertUnknownFamily);
}

FileDialogTraits configFileDialog(targets::TargetCodes codes) {
    if (codes.family == targets::Family::FlashEeprom && codes.device == targets::Device::I2c)
        return offer(TOBRINE_TRANSLATE_NOOP("FileFilters", "I2C Files (*.pcfg)") "|*.pcfg|",
                     "pcfg");
    // Not NoDialog: every other target still gets Offer, just with an empty filter and extension.
    return offer({}, {});
}

// Entries are views into filter, so they stay valid only while the caller's text lives.
std::vector<FilterEntry> splitFilter(std::string_view filter) {
    std::vector<FilterEntry> entries;
    while (!filter.empty()) {
        const std::size_t bar = filter.find('|');
        // A trailing description with no bar after it is dropped: "A|*.a|B" gives only {"A",
        // "*.a"}.
        if (bar == std::string_view::npos) break;
        const std::string_view description = filter.substr(0, bar);
        filter.remove_prefix(bar + 1);
        const std::size_t end = filter.find('|');
        const std::string_view pattern = filter.substr(0, end);
        // A last pattern without its closing bar takes the rest of the text and ends the loop.
        filter.remove_prefix(end == std::string_view::npos ? filter.size() : end + 1);
        entries.push_back({description, pattern});
    }
    return entries;
}

}  // namespace tobrine::convert
