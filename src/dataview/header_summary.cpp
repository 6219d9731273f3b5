#include "dataview/header_summary.h"

#include "common/byte_order.h"
#include "common/format.h"
#include "targets/target_block_header.h"

namespace tobrine::dataview {

namespace {

std::string targetBlockHead(const projects::ProjectRecord& r) {
    if (r.targetBlock.empty()) return "none";
    std::string text = common::format("%u bytes at 0x%08X, \"%s\"", r.targetBlockLength,
                                      r.targetBlockOffset, r.targetBlockName.text().c_str());
    if (r.targetBlock.size() < targets::kTargetBlockHeaderSize) return text + ", head cut short";
    const std::uint8_t* p = r.targetBlock.data();
    return text + common::format(": version %u, magic 0x%04X, length %u, family %u, device %u",
                                 common::getLe16(p), common::getLe16(p + 2), common::getLe16(p + 4),
                                 p[6], p[7]);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> headerSummary(const projects::ProjectRecord& r) {
    return {
        {"Project", common::format("%u, header version %u%s", r.number, r.headerVersion,
                                   r.last != 0 ? ", last" : "")},
        {"Description", r.description.text()},
        {"Target", common::format("family %u, device %u%s%s", targets::code(r.codes.family),
                                  targets::code(r.codes.device), r.deviceName.empty() ? "" : ", ",
                                  r.deviceName.text().c_str())},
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
