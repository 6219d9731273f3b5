/*
 * Turns an add-project request into a finished ProjectRecord in two stages. validate runs the
 * cheap checks in a fixed order and stops at the first failure, showing one message.
 * buildValidatedProject then fills the record's header, builds the target block through
 * targets::buildTargetBlock, converts the data file against that block, writes the option list
 * text with finishOptions, and finally checks that the project fits the flash that is left. Every
 * refusal goes through refused, so a record is present only when the status is Added. addProject
 * wraps this chain around a ProjectList, and appends to it and resets the request only after
 * success.
 */
#include "projects/add/add_project.h"

#include <filesystem>
#include <string>
#include <utility>

#include "common/format.h"
#include "common/translate.h"
#include "common/windows1252.h"
#include "projects/add/firmware_support.h"
#include "projects/add/pane_reset.h"
#include "projects/add/project_conversion.h"
#include "targets/custom/file_custom_target_source.h"
#include "targets/target_selection.h"

namespace tobrine::projects {

namespace {

using targets::Device;
using targets::Family;

// The dialog reads file names into 200-byte buffers; a longer one never reaches Add there.
constexpr std::size_t kFileNameBuffer = 200;
// How many leading characters of the data file name, and of the target block name, go into the
// file list text. For example, "firmware_release_v2.hex" contributes "firmware_release_v2".
constexpr std::size_t kFileListPart = 19;

// Asked only for Exar with Load to NVM ticked; any answer other than Yes makes the add Cancelled.
constexpr const char* kNvmQuestion = TOBRINE_TRANSLATE_NOOP(
    "AddProject",
    "You are going to write into non-Volatile memory (one time write)!\nPlease confirm your "
    "selection");

// Every failing return leaves record empty. Only TargetFailed and DataFailed pass a code; the
// other statuses keep kSuccess.
AddProjectResult refused(AddStatus status, result::Code code = result::kSuccess) {
    return {status, code, std::nullopt};
}

// The texts a project stores must be Windows-1252; the first one that is not names its field.
bool storable(const AddProjectRequest& request, common::MessageSink& sink) {
    // Only the last path component is checked, so the directories in a path may hold characters
    // that Windows-1252 lacks.
    const auto bareName = [](const std::string& path) {
        return std::filesystem::path(path).filename().string();
    };
    // The field names stay untranslated markers here and are translated only when a message is
    // shown. The texts are checked in this order, so a bad description is reported before a bad
    // file name.
    const std::pair<const char*, std::string> texts[] = {
        {TOBRINE_TRANSLATE_NOOP("AddProject", "Description"), request.description},
        {TOBRINE_TRANSLATE_NOOP("AddProject", "Data file name"), bareName(request.dataFile)},
        {TOBRINE_TRANSLATE_NOOP("AddProject", "Target config file name"),
         bareName(request.configFile)},
    };
    for (const auto& [what, text] : texts) {
        const common::StoredText stored = common::toWindows1252(text);
        if (!stored.stored()) {
            sink.error(common::translate("AddProject", what) + ": " +
                       common::unstorableCharacter(stored.refused));
            return false;
        }
    }
    return true;
}

AddProjectResult validate(const AddProjectRequest& request, const AddProjectContext& context,
                          targets::TargetCodes codes, const AddProjectEnvironment& environment,
                          common::MessageSink& sink) {
    // The checks run in this order and stop at the first failure, each showing its own message.
    // The NVM question comes last, so it is asked only once every other check has passed.
    if (context.nextProjectNumber <= 0) {
        sink.error(common::translate("AddProject", "Please specify project number"));
        return refused(AddStatus::Invalid);
    }
    if (request.dataFile.empty()) {
        sink.error(common::translate("AddProject", "Please specify project file name"));
        return refused(AddStatus::Invalid);
    }
    // A name of 199 bytes passes; a name of 200 or more is refused, to match the dialog's buffer.
    if (request.dataFile.size() >= kFileNameBuffer) {
        sink.error(common::translate("AddProject", "Data file name is too long!"));
        return refused(AddStatus::Invalid);
    }
    if (request.configFile.size() >= kFileNameBuffer) {
        sink.error(common::translate("AddProject", "Target config file name is too long!"));
        return refused(AddStatus::Invalid);
    }
    if (!storable(request, sink)) return refused(AddStatus::Invalid);
    // A refusal here shows the firmware message and yields Unsupported, not Invalid.
    if (!checkFirmwareSupport(codes, context.geometry.firmwareVersion, environment.simulate, sink))
        return refused(AddStatus::Unsupported);
    if (codes.family == Family::Exar && request.options.loadToNvm &&
        !sink.ask(common::translate("AddProject", kNvmQuestion)))
        return refused(AddStatus::Cancelled);
    return {AddStatus::Added, result::kSuccess, std::nullopt};
}

// Every family's sub-request is filled from the same pane options, whichever family codes names.
targets::TargetRequest targetRequest(const AddProjectRequest& request, targets::TargetCodes codes) {
    const PaneOptions& o = request.options;
    targets::TargetRequest t;
    t.codes = codes;
    t.configFile = request.configFile;
    t.spiFlashIndex = o.spiPart;
    t.ti = {o.chipFamily,      o.deviceId,  o.mainMemory, o.infoMemory,
            o.protectedMemory, o.bslMemory, o.blankCheck};
    t.c2 = {o.chipFamily, o.deviceId};
    t.jtag = {o.chipFamily,     o.deviceId,     o.blankCheck, o.readLock,
              o.writeEraseLock, o.clockInteger, o.scale};
    t.microchip = {o.chipFamily, o.deviceId, o.voltage};
    t.exar = {o.exarPart, o.slaveAddress, o.loadToNvm, o.chipEnable};
    return t;
}

// The data file name's first characters, the configuration's name when there is a block, then
// the options; the 50-byte field keeps at most 49 characters of it.
void finishOptions(const AddProjectRequest& request, const ProjectConversion& conversion,
                   ProjectRecord& record) {
    const PaneOptions& o = request.options;
    std::string list = record.dataFileName.text().substr(0, kFileListPart);
    if (record.targetBlockLength != 0)
        list += "," + record.targetBlockName.text().substr(0, kFileListPart);

    // Sets record.verify only when Verify Data is ticked, and leaves it as it was otherwise.
    auto verify = [&] {
        if (!o.verifyData) return;
        record.verify = 1;
        list += ",verify";
    };
    // Families not matched below, Microchip among them, get no flags and keep only the names in
    // the list. Example: FLASH SPI with data file app.hex, targetBlockLength 0 and Verify Data
    // ticked gives "app.hex,verify".
    const auto [fam, dev] = record.codes;
    if ((fam == Family::Xilinx || fam == Family::Altera) && dev == Device::Jtag) {
        // JTAG FPGAs get no verify flag; svf only records whether the conversion saw an SVF file.
        record.svf = conversion.isSvf ? 1 : 0;
    } else if ((fam == Family::FlashEeprom && (dev == Device::Spi || dev == Device::I2c)) ||
               fam == Family::FpgaConfig || fam == Family::Ti) {
        verify();
    } else if (fam == Family::SiliconLabs && dev == Device::C2) {
        verify();
        // With Protect Data unticked, record.protect keeps the target block's option byte 3, and
        // the list gets no ",protect".
        if (o.protectData) {
            record.protect = 1;
            list += ",protect";
        }
    } else if (fam == Family::SiliconLabs && dev == Device::Jtag) {
        verify();
        if (record.protect == 1) list += ",protect";  // set by the block builder from the locks
    } else if (fam == Family::Exar && dev == Device::I2c) {
        verify();
        if (o.loadToNvm) list += ",NVM";
    }
    record.fileListText.set(list);
}

}  // namespace

// Passes the request's own codes; buildValidatedProject reads request.codes too, so the checks and
// the build see the same target.
AddProjectResult validateProject(const AddProjectRequest& request, const AddProjectContext& context,
                                 const AddProjectEnvironment& environment,
                                 common::MessageSink& sink) {
    return validate(request, context, request.codes, environment, sink);
}

AddProjectResult buildProject(const AddProjectRequest& request, const AddProjectContext& context,
                              const AddProjectEnvironment& environment, common::MessageSink& sink) {
    // A failed validation result is returned unchanged, and its message has already been shown.
    if (auto v = validateProject(request, context, environment, sink); !v.added()) return v;
    return buildValidatedProject(request, context, environment, sink);
}

AddProjectResult buildValidatedProject(const AddProjectRequest& request,
                                       const AddProjectContext& context,
                                       const AddProjectEnvironment& environment,
                                       common::MessageSink& sink) {
    // Expects validateProject to have passed: the number is narrowed to 16 bits here without a
    // range check of its own.
    ProjectRecord record;
    record.number = static_cast<std::uint16_t>(context.nextProjectNumber);
    record.inUse = 1;
    record.codes = request.codes;
    record.reservedWord = 0;
    record.last = 1;
    // Overwritten with the target's own limit once the block is built; every path that returns a
    // record passes through that step.
    record.dataSizeLimit = targets::kNoDataSizeLimit;

    // Every target failure shows the code as eight hex digits (code 0x1234 shows as
    // Error=0x00001234) and returns TargetFailed with that code.
    auto targetFailed = [&sink](result::Code code) {
        sink.error(common::translatePattern("AddProject",
                                            "Failed to load target configuration (Error=0x%08X)!")
                       .fill(code));
        return refused(AddStatus::TargetFailed, code);
    };
    // FLASH over I2C has no built-in parts: without a configuration file there is nothing to
    // build from, and the target step fails like any other.
    if (request.codes == targets::TargetCodes{Family::FlashEeprom, Device::I2c} &&
        request.configFile.empty()) {
        sink.error(common::translate("AddProject", "Please specify Target file name"));
        return targetFailed(result::kTargetNoBlock);
    }
    // A local passed by address, so it lives through the whole buildTargetBlock call; it reads
    // from the settings path.
    targets::FileCustomTargetSource customSource(environment.settingsPath);
    targets::TargetSelection selection =
        targets::buildTargetBlock(targetRequest(request, request.codes), &customSource, sink);
    if (!result::succeeded(selection.status)) return targetFailed(selection.status);
    // A reference into selection. target.block is later moved into the record by assignImages, so
    // it must not be read after that.
    targets::BuiltTarget& target = selection.target;
    record.targetBlockName.set(target.targetName);
    record.deviceName.set(target.deviceName);
    record.dataSizeLimit = target.dataSizeLimit;
    record.option1 = target.optionByte1;
    // Option byte 3 seeds protect. finishOptions later reads it for Silicon Labs JTAG, and for C2
    // sets it to 1 when Protect Data is ticked.
    record.protect = target.optionByte3;

    // storable has already shown that the description converts, so only the converted bytes are
    // kept.
    record.description.set(common::toWindows1252(request.description).bytes);

    // No flash (simulation) takes the largest one's limit.
    const std::uint64_t flashSize = context.geometry.flashSizeMinusOne == 0
                                        ? 0
                                        : std::uint64_t{context.geometry.flashSizeMinusOne} + 1;
    // Example: flashSizeMinusOne 0x7FFFFF gives a flashSize of 0x800000. The conversion reads the
    // record's names and limit and the target block, so it must come after the target step.
    ProjectConversion conversion =
        convertProjectData(request, record, target.block, environment, sink, flashSize);
    if (!result::succeeded(conversion.status)) {
        sink.error(
            common::translatePattern("AddProject", "Failed to load data file (Error=0x%08X)!")
                .fill(conversion.status));
        return refused(AddStatus::DataFailed, conversion.status);
    }
    // The names and images are set before finishOptions, which reads the data file name, the
    // target block name and the block length to build the list text.
    record.dataFileName.set(conversion.dataFileName);
    record.assignImages(std::move(conversion.image), std::move(target.block));
    finishOptions(request, conversion, record);

    // Checked last, once record.size is known. The message reports the used bytes, the new size
    // rounded with the sector mask, and the flash size minus one; the status is NoRoom and the
    // code stays kSuccess.
    if (!projectFits(context.usedBytes, record.size, context.geometry)) {
        const std::uint32_t rounded = roundedSize(record.size, context.geometry.sectorMask);
        sink.error(
            common::translatePattern(
                "AddProject", "There are enough memory to store the new project (%ld:%ld:%ld)!")
                .fill(static_cast<long>(context.usedBytes), static_cast<long>(rounded),
                      static_cast<long>(context.geometry.flashSizeMinusOne)));
        return refused(AddStatus::NoRoom);
    }
    return {AddStatus::Added, result::kSuccess, std::move(record)};
}

AddProjectResult addProject(AddProjectRequest& request, ProjectList& list,
                            const AddProjectEnvironment& environment, common::MessageSink& sink) {
    // The context is taken from the list once, before building, so the number, used bytes and
    // geometry are those at the start of this add.
    const AddProjectContext context{list.nextProjectNumber(), list.usedBytes(), list.geometry()};
    AddProjectResult result = buildProject(request, context, environment, sink);
    if (!result.added()) return result;
    list.appendAdded(*result.record);
    // The codes come from the built record, which copied them from request.codes, and are read
    // before resetAfterAdd alters the request.
    const auto codes = result.record->codes;
    resetAfterAdd(codes.family, codes.device, request);
    return result;
}

}  // namespace tobrine::projects
