#include "cli/device_commands.h"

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

// After the overwrite question was put before reading, saving asks nothing more.
class AnsweredSink final : public common::MessageSink {
  public:
    explicit AnsweredSink(common::MessageSink& inner) : inner_(inner) {}
    void show(const common::Message& message) override { inner_.show(message); }
    bool ask(std::string_view, std::string_view) override { return true; }

  private:
    common::MessageSink& inner_;
};

// Runs an operation; a failure is shown with its last status text, which carries its code,
// and a failed compare with its first difference.
bool runOperation(DeviceConnection& device, link::Operation operation) {
    const bool done = device.run(operation);
    if (!done) {
        device.sink().error(device.lastStatus());
        device.reportDifference();
    }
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
                     link::Operation operation, std::string operationName) {
    DeviceConnection device(options, std::move(operationName));
    if (!device.connect() || !loadForDevice(device, projectFile)) return device.finish(false);
    std::uint64_t bytes = 0;
    for (const auto& record : device.list().records()) bytes += record.size;
    device.reporter().setTotalBytes(bytes);
    const bool ok = runOperation(device, operation);
    device.list().releaseImages();
    return device.finish(ok);
}

}  // namespace

int runInfo(const DeviceOptions& options) {
    DeviceConnection device(options, "info");
    if (!device.connect(false)) return kExitFailed;
    const auto& info = device.info();
    const std::uint32_t sectorSize = info.sectorMask + 1;
    if (options.json) {
        nlohmann::json out{
            {"port", info.portPath},
            {"serial_number", options.serialNumber.empty() ? nlohmann::json()
                                                           : nlohmann::json(options.serialNumber)},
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
    return runOnProjectFile(options, projectFile, link::Operation::Update, "write");
}

int runVerify(const DeviceOptions& options, const std::filesystem::path& projectFile) {
    return runOnProjectFile(options, projectFile, link::Operation::Verify, "verify");
}

int runRead(const DeviceOptions& options, const std::filesystem::path& output) {
    DeviceConnection device(options, "read");
    // Whether the result can be kept is settled before the device is read, not after.
    if (const std::string problem = common::outputProblem(output); !problem.empty()) {
        device.sink().error(problem);
        return device.finish(false);
    }
    std::error_code ec;
    if (std::filesystem::exists(output, ec) && !device.sink().ask(projects::kOverwriteQuestion))
        return device.finish(false);
    if (!device.connect()) return device.finish(false);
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
        device.sink().error(device.lastStatus());
        return device.finish(false);
    }
    if (interruptSignal() != 0) return device.finish(false);
    std::uint64_t bytes = 0;
    for (const auto& record : device.list().records()) bytes += record.size;
    device.reporter().setTotalBytes(bytes);
    if (device.list().empty()) {
        device.sink().information("The device holds no projects; nothing to save.");
        return device.finish(true);
    }
    AnsweredSink answered(device.sink());
    const auto saved = projects::saveProjectFile(output, device.list(), answered);
    return device.finish(saved == projects::SaveResult::Saved);
}

int runErase(const DeviceOptions& options) {
    DeviceConnection device(options, "erase");
    if (!device.connect()) return device.finish(false);
    device.reporter().setTotalBytes(std::uint64_t{device.info().flashSizeMinusOne} + 1);
    return device.finish(runOperation(device, link::Operation::EraseAll));
}

int runFirmware(const DeviceOptions& options, const std::filesystem::path& firmwareFile) {
    DeviceConnection device(options, "firmware");
    // A device whose firmware is outdated is exactly the one to update: no compatibility stop.
    if (!device.connect(false)) return device.finish(false);
    const auto job = link::checkFirmwareFile(firmwareFile, device.info(), device.sink());
    if (!job) return device.finish(false);
    if (!device.sink().ask(link::firmwareUpdateQuestion(device.info()))) {
        return device.finish(false);
    }
    std::error_code ec;
    device.reporter().setTotalBytes(std::filesystem::file_size(job->path, ec));
    if (!device.runFirmwareUpdate(*job)) {
        device.sink().error(device.lastStatus());
        device.sink().error("Failed to update firmware!");
        return device.finish(false);
    }
    device.reporter().status(common::format(
        common::text(common::StringId::NewFirmwareLoaded).data(), job->title.c_str()));
    device.sink().information(common::format("Updated to firmware version %d.%d (Build %4d)!",
                                             job->version >> 4, job->version & 0x0F,
                                             static_cast<int>(job->build)));
    return device.finish(true);
}

}  // namespace tobrine::cli
