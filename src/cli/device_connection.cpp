#include "cli/device_connection.h"

#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "projects/image_address.h"

#include "common/format.h"
#include "common/result_codes.h"
#include "common/strings.h"
#include "link/discovery.h"

namespace tobrine::cli {

namespace {

link::WorkerSettings workerSettings(const app::Settings& settings) {
    link::WorkerSettings worker;
    worker.verbose = static_cast<int>(settings.verbose);
    return worker;
}

ReportChannel& channelFor(const DeviceOptions& options, std::unique_ptr<ReportChannel>& own) {
    if (options.channel) return *options.channel;
    ReportOutput output;
    output.style = reportStyleFor(options.json);
    own = std::make_unique<ReportChannel>(output);
    return *own;
}

}  // namespace

DeviceConnection::DeviceConnection(const DeviceOptions& options, std::string operation)
    : options_(options),
      reporter_(
          channelFor(options, ownChannel_),
          {std::move(operation), link::portPathFor(options.port), options.serialNumber, 0, 0, ""}),
      sink_(reporter_, options.yes),
      session_(list_, sink_, events_, workerSettings(options.settings)) {}

namespace {

std::string_view phaseName(link::TransferPhase phase) {
    switch (phase) {
        case link::TransferPhase::None:
            return "";
        case link::TransferPhase::Erase:
            return "erase";
        case link::TransferPhase::Program:
            return "program";
        case link::TransferPhase::Verify:
            return "verify";
        case link::TransferPhase::Read:
            return "read";
        case link::TransferPhase::Check:
            return "check";
        case link::TransferPhase::Firmware:
            return "firmware";
    }
    return "";
}

}  // namespace

void DeviceConnection::reportDifference() {
    if (!difference_) return;
    const auto& d = *difference_;
    std::string project = common::format("project %d", d.project);
    std::optional<std::uint32_t> fileAddress;
    for (const auto& record : list_.records()) {
        if (record.number != d.project) continue;
        if (!record.description.empty()) project += " (" + record.description.text() + ")";
        fileAddress = projects::dataFileAddress(record, d.projectOffset);
    }
    sink_.error(common::format(
        "%s differs first at 0x%08X of the project area%s: expected 0x%02X, found 0x%02X",
        project.c_str(), d.areaAddress,
        fileAddress ? common::format(" (data file address 0x%08X)", *fileAddress).c_str() : "",
        d.expected, d.found));
}

int DeviceConnection::finish(bool ok) {
    if (!ok && options_.failureText) *options_.failureText = sink_.lastError();
    std::optional<OperationEvent::Difference> difference;
    if (difference_ && !ok) {
        std::optional<std::uint32_t> fileAddress;
        for (const auto& record : list_.records())
            if (record.number == difference_->project)
                fileAddress = projects::dataFileAddress(record, difference_->projectOffset);
        difference = OperationEvent::Difference{difference_->areaAddress, fileAddress,
                                                difference_->expected, difference_->found};
    }
    reporter_.result(ok, std::nullopt, lastStatus_, difference);
    return ok ? kExitSuccess : kExitFailed;
}

bool DeviceConnection::connect(bool confirmFirmware) {
    const unsigned baud = options_.baud ? options_.baud : options_.settings.baud;
    auto refuse = [&](result::Code code) {
        sink_.error(common::format(common::text(common::StringId::FailedToConnect).data(), code));
        session_.close();
        return false;
    };
    result::Code code = session_.open(link::portPathFor(options_.port), baud);
    if (!result::succeeded(code) && !session_.portError().empty())
        sink_.error(session_.portError());
    if (!result::succeeded(code)) return refuse(code);
    code = session_.readDeviceInfo();
    if (!result::succeeded(code)) return refuse(code);

    const auto& info = session_.deviceInfo();
    if (confirmFirmware && info.firmwareVersion != 0x36) {
        const std::string question = common::format(
            "Marrowpine Update application may not be compatible with current firmware version "
            "(%d.%d.x)!\nPlease update the firmware to version %d.%d.x\n\nIf you want to "
            "continue, press YES. Otherwise, NO - for exit.",
            info.majorVersion(), info.minorVersion(), 3, 6);
        if (!sink_.ask(question, "Warning")) {
            session_.close();
            return false;
        }
    }
    list_.setGeometry({info.firmwareVersion, info.flashSizeMinusOne, info.sectorMask});
    list_.setVerbose(static_cast<int>(options_.settings.verbose));
    return interruptSignal() == 0;
}

bool DeviceConnection::waitForEnd(bool started) {
    if (!started) {
        sink_.error("the device is busy");
        return false;
    }
    difference_.reset();
    const auto show = [&](const link::WorkerEvent& event) {
        if (const auto* status = std::get_if<link::StatusEvent>(&event)) {
            lastStatus_ = status->text;
            reporter_.status(status->text);
        } else if (const auto* progress = std::get_if<link::ProgressEvent>(&event)) {
            reporter_.progress(progress->position);
        } else if (const auto* transfer = std::get_if<link::TransferEvent>(&event)) {
            const auto& t = transfer->progress;
            reporter_.setProject(t.project, t.projects);
            reporter_.setPhase(std::string(phaseName(t.phase)));
            reporter_.transfer(t.done, t.total);
        } else if (const auto* different = std::get_if<link::DifferenceEvent>(&event)) {
            difference_ = different->difference;
        }
    };
    bool finished = false;
    bool done = false;
    while (!finished) {
        session_.waitUntilIdle(std::chrono::milliseconds(100));
        if (interruptSignal() != 0) {
            // SIGINT or SIGTERM: the worker stops after its current step, the port is closed.
            session_.close();
            for (const auto& event : events_.take()) show(event);
            sink_.error("interrupted: the operation was stopped after its current step");
            return false;
        }
        for (const auto& event : events_.take()) {
            show(event);
            if (const auto* end = std::get_if<link::FinishedEvent>(&event)) {
                finished = true;
                done = end->done;
            }
        }
        if (!finished && session_.isIdle()) {
            // Idle without an end event: the worker stopped; take what it said last.
            for (const auto& event : events_.take()) show(event);
            finished = true;
            done = session_.done();
        }
    }
    return done;
}

bool DeviceConnection::run(link::Operation operation) {
    return waitForEnd(session_.start(operation));
}

bool DeviceConnection::runFirmwareUpdate(const link::FirmwareJob& job) {
    return waitForEnd(session_.startFirmwareUpdate(job));
}

}  // namespace tobrine::cli
