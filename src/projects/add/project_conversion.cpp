#include "projects/add/project_conversion.h"

#include "convert/converter.h"
#include "svf/svf_translate.h"
#include "targets/ti_access_ranges.h"

namespace tobrine::projects {

ProjectConversion convertProjectData(const AddProjectRequest& request, const ProjectRecord& record,
                                     std::vector<std::uint8_t>& targetBlock,
                                     const AddProjectEnvironment& environment,
                                     common::MessageSink& sink, std::uint64_t flashSize) {
    convert::ConversionRequest conversion;
    conversion.dataFile = request.dataFile;
    conversion.target = record.codes;
    conversion.deviceGroup = request.options.chipFamily;
    // -1 (no limit) has the same bits as the check's "no limit".
    conversion.check.maxDataSize = static_cast<std::uint32_t>(record.dataSizeLimit);
    conversion.check.exarNonVolatile = request.options.loadToNvm;
    // The TI pane's access flags live in the TI block: the check reads them from there and the
    // block keeps what the check leaves (on only for ranges that received data).
    const bool ti = record.codes.family == targets::Family::Ti;
    if (const auto ranges = ti ? targets::tiAccessRanges(targetBlock) : std::nullopt)
        conversion.check.tiRanges = *ranges;
    conversion.verbosity = environment.verbose;
    conversion.debug = environment.debug;
    conversion.svf = environment.svfTranslator ? environment.svfTranslator : svf::svfByteCode;
    conversion.sizeLimit =
        flashSize != 0 ? flashSize : static_cast<std::uint64_t>(kLargestFlashSize);

    convert::ConversionResult converted = convert::convertDataFile(conversion, sink);
    ProjectConversion out;
    out.status = converted.status;
    if (!result::succeeded(converted.status)) return out;
    if (ti) targets::storeTiAccess(converted.check.tiRanges, targetBlock);
    out.image = std::move(converted.data);
    out.dataFileName = std::move(converted.fileName);
    out.isSvf = converted.type == convert::FileType::Svf;
    return out;
}

}  // namespace tobrine::projects
