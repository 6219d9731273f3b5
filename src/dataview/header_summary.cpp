#include "dataview/header_summary.h"

#include "common/byte_order.h"
#include "common/format.h"
#include "targets/target_block_header.h"
#include "targets/target_codes.h"

namespace tobrine::dataview {

namespace {

std::string targetBlockHead(const projects::ProjectRecord& r) {
    if (r.targetBlock.empty()) return "none";
    // The name is known for a project added here; the header does not carry it.
    std::string text =
        common::format("%u bytes at 0x%08X", r.targetBlockLength, r.targetBlockOffset);
    if (!r.targetBlockName.empty()) text += " \"" + r.targetBlockName.text() + "\"";
    if (r.targetBlock.size() < targets::kTargetBlockHeaderSize) return text + ", head cut short";
    const std::uint8_t* p = r.targetBlock.data();
    return text + common::format(": version %u, magic 0x%04X, length %u, family %u, device %u",
                                 common::getLe16(p), common::getLe16(p + 2), common::getLe16(p + 4),
                                 p[6], p[7]);
}

}  // namespace

std::string targetText(const projects::ProjectRecord& r) {
    const std::string device = targets::familyShowsDeviceName(r.codes.family)
                                   ? r.deviceName.text()
                                   : std::string(targets::deviceListLabel(r.codes.device));
    return common::format("%s %s (family %u, device %u)",
                          std::string(targets::familyListLabel(r.codes.family)).c_str(),
                          device.c_str(), targets::code(r.codes.family),
                          targets::code(r.codes.device));
}

std::vector<std::pair<std::string, std::string>> headerSummary(const projects::ProjectRecord& r) {
    return {
        {"Project", common::format("%u, header version %u%s", r.number, r.headerVersion,
                                   r.last != 0 ? ", last" : "")},
        {"Description", r.description.text()},
        {"Target", targetText(r)},
        {"File list", r.fileListText.text()},
        {"Data file", r.dataFileName.text()},
        {"Area",
         common::format("0x%08X-0x%08X, size %u bytes", static_cast<unsigned>(r.startOffset),
                        static_cast<unsigned>(r.endOffset), r.size)},
        {"Data",
         common::format("%u bytes at 0x%08X", r.dataLength, static_cast<unsigned>(r.dataOffset))},
        {"Flags", common::format("option %u, verify %u, protect %u, svf %u", r.option1, r.verify,
                                 r.protect, r.svf)},
        {"Target block", targetBlockHead(r)},
    };
}

}  // namespace tobrine::dataview
