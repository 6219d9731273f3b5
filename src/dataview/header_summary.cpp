/*
 * Builds display text for a project record's header, with labels and patterns translated in the
 * "HeaderSummary" context. targetText names the target from the family and device codes, and
 * headerSummary gathers one (label, value) pair per field in a fixed order. The target block's
 * first bytes are decoded only when the stored block is long enough to hold a whole head.
 */
#include "dataview/header_summary.h"

#include "common/byte_order.h"
#include "common/format.h"
#include "common/translate.h"
#include "targets/target_block_header.h"
#include "targets/target_codes.h"

namespace tobrine::dataview {

namespace {

std::string targetBlockHead(const projects::ProjectRecord& r) {
    // A project without target block bytes shows only "none".
    if (r.targetBlock.empty()) return common::translate("HeaderSummary", "none");
    // The name is known for a project added here; the header does not carry it.
    std::string text = common::translatePattern("HeaderSummary", "%u bytes at 0x%08X")
                           .fill(r.targetBlockLength, r.targetBlockOffset);
    if (!r.targetBlockName.empty()) text += " \"" + r.targetBlockName.text() + "\"";
    // A stored block shorter than the head size gets its offset and length shown but no decoded
    // fields.
    if (r.targetBlock.size() < targets::kTargetBlockHeaderSize)
        return text + common::translate("HeaderSummary", ", head cut short");
    const std::uint8_t* p = r.targetBlock.data();
    // The head holds three 16-bit little-endian words at bytes 0, 2 and 4, then the family and
    // device bytes at 6 and 7.
    return text +
           common::translatePattern("HeaderSummary",
                                    ": version %u, magic 0x%04X, length %u, family %u, device %u")
               .fill(common::getLe16(p), common::getLe16(p + 2), common::getLe16(p + 4), p[6],
                     p[7]);
}

}  // namespace

std::string targetText(const projects::ProjectRecord& r) {
    // For families that show a device name the record's own name text is used; otherwise the
    // device list's label for the device code.
    const std::string device = targets::familyShowsDeviceName(r.codes.family)
                                   ? r.deviceName.text()
                                   : std::string(targets::deviceListLabel(r.codes.device));
    // The family label, then the device text, then both codes as numbers.
    return common::translatePattern("HeaderSummary", "%s %s (family %u, device %u)")
        .fill(std::string(targets::familyListLabel(r.codes.family)).c_str(), device.c_str(),
              targets::code(r.codes.family), targets::code(r.codes.device));
}

std::vector<std::pair<std::string, std::string>> headerSummary(const projects::ProjectRecord& r) {
    // The ", last" suffix is appended to the project line only when last is nonzero.
    return {
        {common::translate("HeaderSummary", "Project"),
         common::translatePattern("HeaderSummary", "%u, header version %u%s")
             .fill(r.number, r.headerVersion,
                   (r.last != 0 ? common::translate("HeaderSummary", ", last") : std::string())
                       .c_str())},
        {common::translate("HeaderSummary", "Description"), r.description.text()},
        {common::translate("HeaderSummary", "Target"), targetText(r)},
        {common::translate("HeaderSummary", "File list"), r.fileListText.text()},
        {common::translate("HeaderSummary", "Data file"), r.dataFileName.text()},
        {common::translate("HeaderSummary", "Area"),
         common::translatePattern("HeaderSummary", "0x%08X-0x%08X, size %u bytes")
             .fill(static_cast<unsigned>(r.startOffset), static_cast<unsigned>(r.endOffset),
                   r.size)},
        {common::translate("HeaderSummary", "Data"),
         common::translatePattern("HeaderSummary", "%u bytes at 0x%08X")
             .fill(r.dataLength, static_cast<unsigned>(r.dataOffset))},
        {common::translate("HeaderSummary", "Flags"),
         common::translatePattern("HeaderSummary", "option %u, verify %u, protect %u, svf %u")
             .fill(r.option1, r.verify, r.protect, r.svf)},
        {common::translate("HeaderSummary", "Target block"), targetBlockHead(r)},
    };
}

}  // namespace tobrine::dataview
