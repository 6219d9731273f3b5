#include "cli/device_commands.h"

#include "cli/device_connection.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/json_output.h"
#include "common/format.h"
#include "common/strings.h"
#include "link/firmware_update.h"
#include "projects/project_file.h"

namespace tobrine::cli {
namespace {

int finish(const DeviceOptions& options, bool ok, std::string_view what) {
    if (options.json) {
        std::printf("%s\n",
                    jsonText({{"event", "result"}, {"ok", ok}, {"operation", what}}).c_str());
    }
    return ok ? kExitSuccess : kExitFailed;
}

// A failed operation is reported with its last status text, which carries its code (the JSON
// lines already hold it).
void reportFailedStatus(const DeviceConnection& device, const DeviceOptions& options) {
    if (!options.json) std::fprintf(stderr, "error: %s\n", device.lastStatus().c_str());
}

bool runOperation(DeviceConnection& device, const DeviceOptions& options,
                  link::Operation operation) {
    const bool done = device.run(operation);
    if (!done) reportFailedStatus(device, options);
    return done;
}

// Opens the project file into the connected device's list and builds the images.
bool loadForDevice(DeviceConnection& device, const std::filesystem::path& projectFile) {
    if (!projects::openProjectFile(projectFile, device.list(), device.sink())) return false;
    if (device.list().empty()) {
        device.sink().error("Project list is empty!");
        return false;
    }
    if (!device.list().layOut(device.sink())) {
        device.sink().error("Failed to update flash!");
        return false;
    }
    return true;
}

// Write and Verify: the project file laid out for the connected device, then the operation.
int runOnProjectFile(const DeviceOptions& options, const std::filesystem::path& projectFile,
                     link::Operation operation, std::string_view what) {
    DeviceConnection device(options);
    if (!device.connect() || !loadForDevice(device, projectFile)) {
        return finish(options, false, what);
    }
    const bool ok = runOperation(device, options, operation);
    device.list().releaseImages();
    return finish(options, ok, what);
}

}  // namespace

int runInfo(const DeviceOptions& options) {
    DeviceConnection device(options);
    if (!device.connect(false)) return kExitFailed;
    const auto& info = device.info();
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
    return runOnProjectFile(options, projectFile, link::Operation::Update, "write");
}

int runVerify(const DeviceOptions& options, const std::filesystem::path& projectFile) {
    return runOnProjectFile(options, projectFile, link::Operation::Verify, "verify");
}

int runRead(const DeviceOptions& options, const std::filesystem::path& output) {
    DeviceConnection device(options);
    if (!device.connect()) return finish(options, false, "read");
    device.list().clear();
    const bool read = device.run(link::Operation::GetData);
    // Get Data ends without success where the list ends on a header not in use, and fails on
    // an erased project area (its first header reads as version 0xFF); for a script both are
    // the end of what the device holds.
    const bool endOfList =
        device.lastStatus() == common::text(common::StringId::GetDataFinished) ||
        (device.list().empty() &&
         device.sink().lastError() == "Unsupported project header version (0xFF)!");
    if (!read && !endOfList) {
        reportFailedStatus(device, options);
        return finish(options, false, "read");
    }
    if (interruptSignal() != 0) return finish(options, false, "read");
    if (device.list().empty()) {
        device.sink().information("The device holds no projects; nothing to save.");
        return finish(options, true, "read");
    }
    const auto saved = projects::saveProjectFile(output, device.list(), device.sink());
    return finish(options, saved == projects::SaveResult::Saved, "read");
}

int runErase(const DeviceOptions& options) {
    DeviceConnection device(options);
    if (!device.connect()) return finish(options, false, "erase");
    return finish(options, runOperation(device, options, link::Operation::EraseAll), "erase");
}

int runFirmware(const DeviceOptions& options, const std::filesystem::path& firmwareFile) {
    DeviceConnection device(options);
    // A device whose firmware is outdated is exactly the one to update: no compatibility stop.
    if (!device.connect(false)) return finish(options, false, "firmware");
    const auto job = link::checkFirmwareFile(firmwareFile, device.info(), device.sink());
    if (!job) return finish(options, false, "firmware");
    if (!device.sink().ask(link::firmwareUpdateQuestion(device.info()))) {
        return finish(options, false, "firmware");
    }
    if (!device.runFirmwareUpdate(*job)) {
        reportFailedStatus(device, options);
        device.sink().error("Failed to update firmware!");
        return finish(options, false, "firmware");
    }
    device.sink().information(common::format("Updated to firmware version %d.%d (Build %4d)!",
                                             job->version >> 4, job->version & 0x0F,
                                             static_cast<int>(job->build)));
    return finish(options, true, "firmware");
}

}  // namespace tobrine::cli
