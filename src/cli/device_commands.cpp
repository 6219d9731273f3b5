#include "cli/device_commands.h"

#include "cli/device_connection.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/json_output.h"
#include "common/format.h"

namespace tobrine::cli {
namespace {

int finish(const DeviceOptions& options, bool ok, std::string_view what) {
    if (options.json) {
        std::printf("%s\n",
                    jsonText({{"event", "result"}, {"ok", ok}, {"operation", what}}).c_str());
    }
    return ok ? kExitSuccess : kExitFailed;
}

// Runs the operation a dialog command started; a failure is reported with its last status
// text, which carries its code (the JSON lines already hold it).
bool runStarted(DeviceConnection& device) {
    if (!device.dialog().operationRunning()) return false;  // refused; the reason was shown
    const bool done = device.runOperation();
    if (!done) device.reportFailure();
    return done;
}

// Write and Verify: Open Project with the file, then the dialog's Update or Verify.
int runOnProjectFile(const DeviceOptions& options, const std::filesystem::path& projectFile,
                     void (app::MainDialog::*command)(), std::string_view what) {
    DeviceConnection device(options);
    if (!device.connect()) return finish(options, false, what);
    device.view().openFile = projectFile;
    if (!device.dialog().onOpenProject()) return finish(options, false, what);
    if (device.dialog().projects().empty()) {
        device.sink().error("Project list is empty!");
        return finish(options, false, what);
    }
    (device.dialog().*command)();
    return finish(options, runStarted(device), what);
}

}  // namespace

int runInfo(const DeviceOptions& options) {
    // With --json, stdout holds the one document; the connection's status lines go to stderr.
    DeviceOptions connectOptions = options;
    connectOptions.json = false;
    DeviceConnection device(connectOptions, false);
    if (!device.connect()) return kExitFailed;
    const auto& info = device.dialog().deviceInfo();
    const std::uint32_t sectorSize = info.sectorMask + 1;
    if (options.json) {
        nlohmann::json out{
            {"port", info.portPath},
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
        std::printf("%s\n", jsonText(std::move(out)).c_str());
    } else {
        std::printf("port:            %s at %u baud\n", info.portPath.c_str(), info.baud);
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
    return runOnProjectFile(options, projectFile, &app::MainDialog::onUpdate, "write");
}

int runVerify(const DeviceOptions& options, const std::filesystem::path& projectFile) {
    return runOnProjectFile(options, projectFile, &app::MainDialog::onVerify, "verify");
}

int runRead(const DeviceOptions& options, const std::filesystem::path& output) {
    DeviceConnection device(options);
    if (!device.connect()) return finish(options, false, "read");
    device.dialog().onGetData();
    device.runOperation();
    // Get Data ends without success where the list ends on a header not in use (an erased
    // area among them); for a script that is the end of what the device holds.
    const auto& outcome = device.dialog().lastOutcome();
    if (!outcome || (!outcome->done && !outcome->endedOnUnusedHeader)) {
        device.reportFailure();
        return finish(options, false, "read");
    }
    if (interruptSignal() != 0) return finish(options, false, "read");
    if (device.dialog().projects().empty()) {
        device.sink().information("The device holds no projects; nothing to save.");
        return finish(options, true, "read");
    }
    device.view().saveFile = output;
    return finish(options, device.dialog().onSaveProject(), "read");
}

int runErase(const DeviceOptions& options) {
    DeviceConnection device(options);
    if (!device.connect()) return finish(options, false, "erase");
    device.dialog().onEraseAll();
    return finish(options, runStarted(device), "erase");
}

int runFirmware(const DeviceOptions& options, const std::filesystem::path& firmwareFile) {
    // A device whose firmware is outdated is exactly the one to update: no compatibility stop.
    DeviceConnection device(options, false);
    if (!device.connect()) return finish(options, false, "firmware");
    device.view().openFile = firmwareFile;
    device.dialog().onFwUpdate();
    // The dialog shows "Updated to firmware version ..." or "Failed to update firmware!".
    return finish(options, runStarted(device), "firmware");
}

}  // namespace tobrine::cli
