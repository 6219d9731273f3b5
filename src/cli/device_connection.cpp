#include "cli/device_connection.h"

#include "cli/interrupt.h"
#include "link/discovery.h"

namespace tobrine::cli {

namespace {

app::MainDialogEnvironment environmentFor(const DeviceOptions& options, bool confirmFirmware) {
    app::MainDialogEnvironment environment;
    environment.settings = options.settings;
    if (options.baud != 0) environment.settings.baud = options.baud;
    // The port comes from the command line; nothing is discovered.
    environment.discovery.sysfsRoot.clear();
    environment.discovery.announceDir.clear();
    environment.askToReadOnConnect = false;
    environment.confirmFirmwareOnConnect = confirmFirmware;
    return environment;
}

}  // namespace

void HeadlessView::setText(app::Control control, std::string_view text) {
    if (control == app::Control::Status) progress_.show(link::StatusEvent{std::string(text)});
}

void HeadlessView::setProgress(int position) {
    progress_.show(link::ProgressEvent{position});
}

DeviceConnection::DeviceConnection(const DeviceOptions& options, bool confirmFirmware)
    : options_(options),
      view_(progressStyleFor(options.json)),
      sink_(view_, options.yes),
      dialog_(view_, sink_, environmentFor(options, confirmFirmware)) {}

DeviceConnection::~DeviceConnection() {
    view_.endLine();
}

bool DeviceConnection::connect() {
    link::SSerInfo port;
    port.devicePath = link::portPathFor(options_.port);
    port.portName = options_.port;
    port.usbLink = 1;
    dialog_.usePort(port);
    dialog_.onConnectButton();
    if (dialog_.connectionState() == app::ConnectionState::Connected) return interruptSignal() == 0;
    // A refused question was shown already; a failure left its code in the status line.
    if (!view_.lastStatus().empty()) sink_.error(view_.lastStatus());
    return false;
}

bool DeviceConnection::runOperation() {
    if (!dialog_.operationRunning()) return false;
    while (dialog_.operationRunning()) {
        view_.pump.deliver(dialog_, std::chrono::milliseconds(100));
        if (interruptSignal() != 0) {
            // SIGINT or SIGTERM: Disconnect stops the operation after its current step and
            // closes the port.
            dialog_.onConnectButton();
            view_.pump.deliver(dialog_);
            view_.endLine();
            sink_.error("interrupted: the operation was stopped after its current step");
            return false;
        }
    }
    view_.endLine();
    const auto& outcome = dialog_.lastOutcome();
    return outcome && outcome->done;
}

void DeviceConnection::reportFailure() {
    if (!options_.json) sink_.error(view_.lastStatus());
}

}  // namespace tobrine::cli
