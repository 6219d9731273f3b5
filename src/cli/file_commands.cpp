/*
 * Implements the commands that work mainly on files. convert turns one data file into a project's
 * data and writes it out; pack builds a project file from a manifest's projects; show lists a
 * project file's headers, usage and checksums as a table or as JSON; ports lists the serial ports
 * found. pack gets its flash geometry either from a connected device or from a --flash size,
 * through geometryForFlash, and show uses the same helper when --flash is given. Errors go to
 * stderr and map to kExitUsage for bad input and kExitFailed for operations that fail.
 */
#include "cli/file_commands.h"

#include <algorithm>
#include <cstdio>

#include "cli/catalogue.h"
#include "cli/checksum_output.h"
#include "cli/console_sink.h"
#include "cli/device_connection.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/json_output.h"
#include "cli/manifest_request.h"
#include "cli/port_choice.h"
#include "cli/project_table.h"
#include "cli/suggestions.h"
#include "cli/target_names.h"
#include "common/file_io.h"
#include "common/format.h"
#include "common/settings_store.h"
#include "common/strings.h"
#include "common/text_safety.h"
#include "convert/converter.h"
#include "link/device_info.h"
#include "link/discovery.h"
#include "projects/add/add_project.h"
#include "projects/add/pane_model.h"
#include "projects/project_file.h"
#include "records/checksums.h"
#include "svf/svf_translate.h"

namespace tobrine::cli {
namespace {

// convert and pack both hand this same SVF translator on, to the converter and to addProject.
convert::SvfTranslator svfTranslator() {
    return svf::svfByteCode;
}

// The geometry of a device with the named flash size, as its device information gives it.
std::optional<projects::AreaGeometry> geometryForFlash(const std::string& flash,
                                                       std::uint8_t firmware) {
    // Maps the --flash text to a capacity code, e.g. "16M" gives 0x18. Any other text gives 0.
    const std::uint8_t capacity = flash == "4M"    ? 0x16
                                  : flash == "8M"  ? 0x17
                                  : flash == "16M" ? 0x18
                                                   : 0;
    const auto* row = link::geometryForCapacity(capacity);
    // With no table row for the code, the caller reports "--flash takes 4M, 8M or 16M" and exits
    // with kExitUsage.
    if (!row) return std::nullopt;
    // The firmware byte goes into the geometry as passed: pack uses --firmware, and show uses the
    // expected version.
    return projects::AreaGeometry{firmware, row->flashSizeMinusOne, row->sectorMask};
}

}  // namespace

int runConvert(const ConvertOptions& options) {
    ConsoleSink sink(false);
    const auto family = parseFamily(options.family);
    const auto device = parseInterface(options.interface);
    if (!family || !device) {
        // Names whichever code failed to parse. When both are bad, only the family is reported,
        // with suggestions drawn from the family list; a bad interface gets suggestions from that
        // family's interfaces.
        const std::string& typed = family ? options.interface : options.family;
        std::fprintf(stderr, "error: unknown %s '%s'%s\n", family ? "interface" : "family",
                     typed.c_str(),
                     suggestionText(typed, family ? projects::interfaceItems(*family)
                                                  : projects::familyItems())
                         .c_str());
        return kExitUsage;
    }
    convert::ConversionRequest request;
    request.dataFile = options.dataFile;
    request.target = targets::TargetCodes{*family, *device};
    request.deviceGroup = options.group;
    request.verbosity = options.settings.verbose;
    request.debug = options.settings.debug;
    request.svf = svfTranslator();
    // No device is known here, so the data may be as large as the largest flash.
    request.sizeLimit = projects::kLargestFlashSize;
    const auto converted = convert::convertDataFile(request, sink);
    if (!result::succeeded(converted.status)) {
        std::fprintf(stderr, "error: conversion failed (%s)\n",
                     result::errorText(converted.status).c_str());
        return kExitFailed;
    }
    std::string error;
    // On failure, writeFileAtomically fills error, and that text is printed as is.
    if (!common::writeFileAtomically(options.output, converted.data, &error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return kExitFailed;
    }
    std::fprintf(stderr, "%s: %zu bytes\n", options.output.string().c_str(), converted.data.size());
    return kExitSuccess;
}

int runPack(const PackOptions& options) {
    const auto loaded = loadManifest(options.manifest);
    if (const auto* error = std::get_if<ManifestError>(&loaded)) {
        std::fprintf(stderr, "error: %s\n", error->message.c_str());
        return kExitUsage;
    }
    const auto& manifest = std::get<Manifest>(loaded);
    std::vector<projects::AddProjectRequest> requests;
    // Builds every project's request before any project is added. A bad entry anywhere in the
    // manifest therefore exits with kExitUsage before a device is connected or anything is
    // written.
    for (const auto& project : manifest.projects) {
        auto request = requestFromManifest(manifest, project, options.manifest);
        if (const auto* error = std::get_if<ManifestError>(&request)) {
            std::fprintf(stderr, "error: %s\n", error->message.c_str());
            return kExitUsage;
        }
        requests.push_back(std::get<projects::AddProjectRequest>(std::move(request)));
    }

    projects::ProjectList fileList;
    ConsoleSink fileSink(options.device.yes);
    // With a port, the geometry is copied from the connected device's session list. The command
    // line excludes --flash in that case.
    if (!options.device.port.empty()) {
        // The connected device's geometry, as the session's list has it after Connect.
        DeviceConnection device(options.device, "pack");
        // The connection reports its own failure, so only the status is returned here.
        if (!device.connect()) return kExitFailed;
        fileList.setGeometry(device.session().projects().geometry());
        fileList.setVerbose(static_cast<int>(options.device.settings.verbose));
    } else {
        const auto geometry = geometryForFlash(options.flash, options.firmware);
        if (!geometry) {
            std::fprintf(stderr, "error: --flash takes 4M, 8M or 16M\n");
            return kExitUsage;
        }
        fileList.setGeometry(*geometry);
    }

    projects::AddProjectEnvironment environment;
    environment.debug = options.device.settings.debug;
    environment.verbose = options.device.settings.verbose;
    environment.settingsPath = common::SettingsStore::defaultPath();
    environment.svfTranslator = svfTranslator();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Passes a copy of the request, so requests[i].description stays available for the error
        // text below.
        auto request = requests[i];
        const auto added = projects::addProject(request, fileList, environment, fileSink);
        if (!added.added()) {
            // Points at the manifest line of the failing project, e.g. "project 'boot' was not
            // added", with the error text in parentheses only when added.code is a failure code.
            std::fprintf(stderr, "error: %s\n",
                         manifestError(options.manifest, manifest.projects[i].line, "",
                                       "project '" + requests[i].description + "' was not added" +
                                           (result::succeeded(added.code)
                                                ? std::string()
                                                : " (" + result::errorText(added.code) + ")"))
                             .c_str());
            return kExitFailed;
        }
    }
    // Interrupted while a device was connected: the projects are not saved.
    if (interruptSignal() != 0) return kExitFailed;
    const auto saved = projects::saveProjectFile(options.output, fileList, fileSink);
    if (saved != projects::SaveResult::Saved) return kExitFailed;
    // For example "out.pprj: 1 project, 65536 bytes used"; the plural "s" is dropped for exactly
    // one project.
    std::fprintf(stderr, "%s: %zu project%s, %lld bytes used\n", options.output.string().c_str(),
                 fileList.size(), fileList.size() == 1 ? "" : "s",
                 static_cast<long long>(fileList.usedBytes()));
    return kExitSuccess;
}

int runShow(const ShowOptions& options) {
    ConsoleSink sink(false);
    projects::ProjectList list;
    // Without --flash the list has no geometry set, so only the byte count is printed below, with
    // no percentage or total.
    if (!options.flash.empty()) {
        const auto geometry = geometryForFlash(options.flash, common::kExpectedFirmwareVersion);
        if (!geometry) {
            std::fprintf(stderr, "error: --flash takes 4M, 8M or 16M\n");
            return kExitUsage;
        }
        list.setGeometry(*geometry);
    }
    const auto bytes = projects::openProjectFileBytes(options.projectFile, list, sink);
    if (!bytes) return kExitFailed;
    const auto& records = list.records();
    const auto checksums = records::projectFileChecksums(*bytes, records);
    // A file that opens but has no record marked in use is an error, even though it was read
    // successfully.
    if (std::none_of(records.begin(), records.end(), [](const auto& r) { return r.inUse != 0; })) {
        sink.error(options.projectFile.string() + ": the project file holds no project in use");
        return kExitFailed;
    }
    const auto usage = list.usage();
    if (options.json) {
        nlohmann::json projects = nlohmann::json::array();
        for (const auto& r : list.records()) {
            // Every header field is emitted. Text fields go through shown(), and jsonText later
            // makes every string valid UTF-8 before dumping.
            projects.push_back({
                {"header_version", r.headerVersion},
                {"number", r.number},
                {"in_use", r.inUse},
                {"family", r.codes.family},
                {"device", r.codes.device},
                {"reserved", r.reservedWord},
                {"start_offset", r.startOffset},
                {"end_offset", r.endOffset},
                {"size", r.size},
                {"last", r.last},
                {"description", r.description.shown()},
                {"file_list", r.fileListText.shown()},
                {"option1", r.option1},
                {"verify", r.verify},
                {"protect", r.protect},
                {"svf", r.svf},
                {"data_offset", r.dataOffset},
                {"data_end", r.dataEnd},
                {"data_length", r.dataLength},
                {"data_file_name", r.dataFileName.shown()},
                {"target_block_offset", r.targetBlockOffset},
                {"target_block_end", r.targetBlockEnd},
                {"target_block_length", r.targetBlockLength},
                {"target_block_name", r.targetBlockName.shown()},
                {"data_size_limit", r.dataSizeLimit},
                {"device_name", r.deviceName.shown()},
            });
        }
        // Pairs each JSON entry with the checksum entry at the same index, so both follow the
        // order of list.records().
        for (std::size_t i = 0; i < projects.size(); ++i)
            projects[i]["checksums"] = projectChecksumJson(checksums.projects[i]);
        nlohmann::json out{{"projects", projects},
                           {"used_bytes", usage.usedBytes},
                           {"percent", usage.percent},
                           {"total", usage.totalLabel},
                           {"file_checksums", digestJson(checksums.file)}};
        std::printf("%s\n", jsonText(std::move(out), 2).c_str());
        return kExitSuccess;
    }
    std::printf("%s", projectTable(list).c_str());
    if (options.flash.empty()) {
        std::printf("Used: %lld bytes\n", static_cast<long long>(usage.usedBytes));
    } else {
        std::printf("Used: %lld bytes %s %s\n", static_cast<long long>(usage.usedBytes),
                    usage.percentText.c_str(), usage.totalLabel.c_str());
    }
    std::printf("%s", records::checksumText(checksums).c_str());
    return kExitSuccess;
}

int runPorts(bool all, bool json, const session::Settings& settings) {
    std::vector<link::SSerInfo> ports;
    link::DiscoveryOptions discovery;
    // Generic bridges are listed either with --all or when the settings' debug word has the
    // kDebugAcceptEa60 bit set.
    discovery.acceptGenericBridge = all || (settings.debug & session::kDebugAcceptEa60) != 0;
    const auto code = link::discoverPorts(ports, discovery);
    if (json) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& p : ports) {
            out.push_back({{"path", p.devicePath},
                           {"name", p.portName},
                           {"friendly_name", p.friendlyName},
                           {"description", p.description},
                           {"serial_number", textOrNull(p.serialNumber)},
                           {"by_id", textOrNull(p.byIdPath)},
                           {"usb", p.usbLink}});
        }
        std::printf("%s\n", jsonText({{"ports", std::move(out)}}, 2).c_str());
    } else {
        if (!ports.empty()) std::printf("%s", portTable(ports).c_str());
        // With nothing found, the table is skipped and the NotFound text goes to stderr, so stdout
        // stays empty for scripts.
        if (ports.empty())
            std::fprintf(stderr, "%s\n", common::text(common::StringId::NotFound).data());
    }
    // A discovery error is reported after whatever was listed, and the command fails even when
    // some ports were found.
    if (!result::succeeded(code)) {
        std::fprintf(
            stderr, "error: %s\n",
            common::format(common::text(common::StringId::FailedToConnect).data(), code).c_str());
        return kExitFailed;
    }
    return kExitSuccess;
}

}  // namespace tobrine::cli
