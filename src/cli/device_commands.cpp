#include "cli/device_commands.h"

#include <system_error>

#include "cli/device_connection.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/json_output.h"
#include "common/format.h"
#include "common/output_check.h"
#include "common/strings.h"
#include "link/firmware_update.h"
#include "projects/project_file.h"

namespace tobrine::cli {
namespace {

// Runs an operation the session started; a failure is reported with its last status text,
// which carries its code, and a failed compare with its first difference.
bool runStarted(DeviceConnection& device, session::StartOutcome start) {
    if (start != session::StartOutcome::Started) return false;  // refused; the reason was shown
    const auto outcome = device.run(start);
    const bool done = outcome && outcome->done;
    if (!done) device.reportFailure();
    return done;
}

// The bytes of the projects in the session's list, for the summary of a command whose worker
// does not count them itself.
std::uint64_t listBytes(DeviceConnection& device) {
    std::uint64_t bytes = 0;
    for (const auto& record : device.session().projects().records()) bytes += record.size;
    return bytes;
}

// Write and Verify: the project file's list, then the session's Update or Verify.
int runOnProjectFile(const DeviceOptions& options, const std::filesystem::path& projectFile,
                     session::StartOutcome (session::DeviceSession::*command)(),
                     std::string operation) {
    DeviceConnection device(options, std::move(operation));
    if (!device.connect()) return device.finish(false);
    if (!device.session().openProjectFile(projectFile)) return device.finish(false);
    if (device.session().projects().empty()) {
        device.sink().error("Project list is empty!");
        return device.finish(false);
    }
    return device.finish(runStarted(device, (device.session().*command)()));
}

}  // namespace

int runInfo(const DeviceOptions& options) {
    // With --json, stdout holds the one document; the connection's status lines go to stderr.
    DeviceOptions connectOptions = options;
    connectOptions.json = false;
    connectOptions.channel = nullptr;
    DeviceConnection device(connectOptions, "info", false);
    if (!device.connect(true)) return kExitFailed;
    const auto& info = device.session().deviceInfo();
    if (info.inLoader) {
        // Reported, and a failure: the device can take nothing but a firmware update.
        if (options.json)
            std::printf("%s\n",
                        jsonText(nlohmann::json{{"port", info.portPath},
                                                {"serial_number", textOrNull(options.serialNumber)},
                                                {"baud", info.baud},
                                                {"state", "firmware loader"}},
                                 2)
                            .c_str());
        else
            std::printf("port:            %s at %u baud\nstate:           %s\n",
                        info.portPath.c_str(), info.baud, link::kDeviceInLoader);
        return kExitFailed;
    }
    const std::uint32_t sectorSize = info.sectorMask + 1;
    if (options.json) {
        nlohmann::json out{
            {"port", info.portPath},
            {"serial_number", textOrNull(options.serialNumber)},
            {"baud", info.baud},
            {"firmware_version", common::format("%d.%d", info.majorVersion(), info.minorVersion())},
            {"firmware_version_byte", info.firmwareVersion},
            {"build", info.build},
            {"second_version_byte", info.secondVersion},
            {"flash_id",
             common::format("%02X %02X %02X", info.flashId[0], info.flashId[1], info.flashId[2])},
            {"flash_size", std::uint64_t{info.flashSizeMinusOne} + 1},
            {"sector_size", sectorSize},
            {"board_target_id", common::format("0x%04X", info.boardTargetId)},
            {"board_variant", info.boardVariant},
        };
        std::printf("%s\n", jsonText(std::move(out), 2).c_str());
    } else {
        std::printf("port:            %s at %u baud\n", info.portPath.c_str(), info.baud);
        if (!options.serialNumber.empty())
            std::printf("serial number:   %s\n", options.serialNumber.c_str());
        std::printf("firmware:        %d.%d (Build %4u - %d.%d)\n", info.majorVersion(),
                    info.minorVersion(), info.build, info.secondVersion >> 4,
                    info.secondVersion & 0x0F);
        std::printf("storage flash:   %02X %02X %02X, %u MByte, sectors of %u KByte\n",
                    info.flashId[0], info.flashId[1], info.flashId[2],
                    (info.flashSizeMinusOne + 1) >> 20, sectorSize >> 10);
        std::printf("board:           target id 0x%04X, variant %u\n", info.boardTargetId,
                    info.boardVariant);
    }
    return kExitSuccess;
}

int runWrite(const DeviceOptions& options, const std::filesystem::path& projectFile) {
    return runOnProjectFile(options, projectFile, &session::DeviceSession::update, "write");
}

int runVerify(const DeviceOptions& options, const std::filesystem::path& projectFile) {
    return runOnProjectFile(options, projectFile, &session::DeviceSession::verify, "verify");
}

int runRead(const DeviceOptions& options, const std::filesystem::path& output) {
    DeviceConnection device(options, "read");
    // Whether the result can be kept is settled before the device is read, not after.
    if (const std::string problem = common::outputProblem(output); !problem.empty()) {
        device.sink().error(problem);
        return device.finish(false);
    }
    std::error_code ec;
    bool replace = false;
    if (std::filesystem::exists(output, ec)) {
        if (!device.sink().ask(projects::kOverwriteQuestion)) return device.finish(false);
        replace = true;
    }
    if (!device.connect()) return device.finish(false);
    const auto outcome = device.run(device.session().getData());
    // Get Data ends without success where the list ends on a header not in use (an erased
    // area among them); for a script that is the end of what the device holds.
    if (!outcome || (!outcome->done && !outcome->endedOnUnusedHeader)) {
        device.reportFailure();
        return device.finish(false);
    }
    if (interruptSignal() != 0) return device.finish(false);
    device.reporter().setTotalBytes(listBytes(device));
    if (device.session().projects().empty()) {
        device.sink().information("The device holds no projects; nothing to save.");
        return device.finish(true);
    }
    session::SaveOutcome saved = device.session().saveProjectFile(output, replace);
    if (saved == session::SaveOutcome::NeedsOverwriteAnswer &&
        device.sink().ask(projects::kOverwriteQuestion))
        saved = device.session().saveProjectFile(output, true);
    // The status line still says Get Data finished: a failed save gives its own reason.
    if (saved != session::SaveOutcome::Saved)
        return device.finish(false, device.sink().lastError());
    return device.finish(true);
}

int runErase(const DeviceOptions& options) {
    DeviceConnection device(options, "erase");
    if (!device.connect()) return device.finish(false);
    return device.finish(runStarted(device, device.session().eraseAll()));
}

int runFirmware(const DeviceOptions& options, const std::filesystem::path& firmwareFile) {
    // A device whose firmware is outdated is exactly the one to update: no compatibility stop.
    DeviceConnection device(options, "firmware", false);
    // A device left in its loader by an update that was cut short is what this command is for.
    if (!device.connect(true)) return device.finish(false);
    device.warnBeforeStopping(
        "Stopping the firmware update now leaves the device in its firmware loader (a new "
        "update restores it); press Ctrl+C again to stop");
    session::DeviceSession& session = device.session();
    if (session.simulate()) return device.finish(false);
    session.refreshFirmwareVersion();
    if (!device.sink().ask(link::firmwareUpdateQuestion(session.deviceInfo()))) {
        device.setStatus(common::text(common::StringId::Ready));
        return device.finish(false);
    }
    // The session shows "New firmware <%s> is loaded" and "Updated to firmware version ..." or
    // "Failed to update firmware!".
    return device.finish(runStarted(device, session.updateFirmware(firmwareFile)));
}

}  // namespace tobrine::cli
