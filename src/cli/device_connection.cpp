#include "cli/device_connection.h"

#include <csignal>

#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/operation_facts.h"
#include "common/format.h"
#include "common/text_safety.h"
#include "link/discovery.h"
#include "projects/image_address.h"

namespace tobrine::cli {

namespace {

app::MainDialogEnvironment environmentFor(const DeviceOptions& options, bool confirmFirmware) {
    app::MainDialogEnvironment environment;
    environment.settings = options.settings;
    if (options.baud != 0) environment.settings.baud = options.baud;
    // The port was chosen from the command line already; virtual devices are not looked for.
    environment.discovery.announceDir.clear();
    environment.askToReadOnConnect = false;
    environment.confirmFirmwareOnConnect = confirmFirmware;
    return environment;
}

ReportChannel& channelFor(const DeviceOptions& options, std::unique_ptr<ReportChannel>& own) {
    if (options.channel) return *options.channel;
    ReportOutput output;
    output.style = reportStyleFor(options.json);
    own = std::make_unique<ReportChannel>(output);
    return *own;
}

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

void HeadlessView::setText(app::Control control, std::string_view text) {
    if (control != app::Control::Status) return;
    lastStatus_ = text;
    reporter_.status(lastStatus_);
}

void HeadlessView::showTransfer(const link::TransferProgress& t) {
    reporter_.setProject(t.project, t.projects);
    reporter_.setPhase(std::string(phaseName(t.phase)));
    reporter_.transfer(t.done, t.total);
}

DeviceConnection::DeviceConnection(const DeviceOptions& options, std::string operation,
                                   bool confirmFirmware)
    : options_(options),
      reporter_(
          channelFor(options, ownChannel_),
          {std::move(operation), link::portPathFor(options.port), options.serialNumber, 0, 0, ""}),
      view_(reporter_),
      sink_(reporter_, options.yes),
      dialog_(view_, sink_, environmentFor(options, confirmFirmware)) {}

bool DeviceConnection::connect(bool loaderAllowed) {
    link::SSerInfo port;
    port.devicePath = link::portPathFor(options_.port);
    port.portName = options_.port;
    port.serialNumber = options_.serialNumber;
    port.usbLink = 1;
    dialog_.usePort(port);
    reporter_.setPhase("connect");
    dialog_.onConnectButton();
    reporter_.setPhase("");
    if (dialog_.connectionState() == app::ConnectionState::Connected) {
        if (!deviceInLoader() || loaderAllowed) return interruptSignal() == 0;
        // The loader state was shown; this command needs a device that answers.
        connectCode_ = result::kDeviceInfoNoReply;
        dialog_.onConnectButton();
        return false;
    }
    if (!result::succeeded(dialog_.connectCode())) connectCode_ = dialog_.connectCode();
    // A refused question was shown already; a failure left its code in the status line.
    if (!view_.lastStatus().empty()) sink_.error(view_.lastStatus());
    return false;
}

bool DeviceConnection::runOperation() {
    if (!dialog_.operationRunning()) return false;
    while (dialog_.operationRunning()) {
        view_.pump.deliver(dialog_, std::chrono::milliseconds(100));
        if (!stopWarning_.empty() && interruptSignal() == SIGINT) {
            takeInterruptSignal();
            sink_.warning(std::exchange(stopWarning_, {}));
            continue;
        }
        if (interruptSignal() != 0) {
            // SIGINT or SIGTERM: Disconnect stops the operation after its current step and
            // closes the port.
            dialog_.onConnectButton();
            view_.pump.deliver(dialog_);
            sink_.error("interrupted: the operation was stopped after its current step");
            return false;
        }
    }
    const auto& outcome = dialog_.lastOutcome();
    return outcome && outcome->done;
}

std::optional<OperationEvent::Difference> DeviceConnection::differenceFacts() const {
    const auto& d = view_.difference();
    if (!d) return std::nullopt;
    std::optional<std::uint32_t> fileAddress;
    for (const auto& record : dialog_.projects().records())
        if (record.number == d->project)
            fileAddress = projects::dataFileAddress(record, d->projectOffset);
    return OperationEvent::Difference{d->areaAddress, fileAddress, d->expected, d->found};
}

void DeviceConnection::reportFailure() {
    sink_.error(view_.lastStatus());
    const auto facts = differenceFacts();
    if (!facts) return;
    const int number = view_.difference()->project;
    std::string project = common::format("project %d", number);
    for (const auto& record : dialog_.projects().records())
        if (record.number == number && !record.description.empty())
            project += " (" + common::escapeControls(record.description.shown()) + ")";
    sink_.error(common::format(
        "%s differs first at 0x%08X of the project area%s: expected 0x%02X, found 0x%02X",
        project.c_str(), facts->areaAddress,
        facts->fileAddress
            ? common::format(" (data file address 0x%08X)", *facts->fileAddress).c_str()
            : "",
        facts->expected, facts->found));
}

int DeviceConnection::finish(bool ok, const std::string& why) {
    if (!ok && options_.failureText) *options_.failureText = sink_.lastError();
    // records: the facts of this command for its record
    if (options_.facts) *options_.facts = operationFacts(*this, ok);
    std::optional<std::uint32_t> code;
    const auto& outcome = keptOutcome_ ? keptOutcome_ : dialog_.lastOutcome();
    if (outcome && !ok) code = outcome->code;
    if (!ok && !code) code = connectCode_;
    reporter_.result(ok, code, why.empty() ? keptStatus_.value_or(view_.lastStatus()) : why,
                     ok ? std::nullopt : differenceFacts());
    return ok ? kExitSuccess : kExitFailed;
}

}  // namespace tobrine::cli
