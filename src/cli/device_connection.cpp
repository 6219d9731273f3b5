/*
 * Wraps a device session for one command and shows everything it does through an operation
 * reporter. The constructor picks the report channel (the caller's, or one it owns, styled by
 * --json), builds the reporter and the question sink on it, and registers itself as the session's
 * observer. connect opens the port, lets the sink answer the firmware question, and refuses a
 * device in its loader unless allowed. run moves worker events onto this thread and stops on a
 * signal. finish hands the last error and the facts to the caller and emits the result with the
 * best code known.
 */
#include "cli/device_connection.h"

#include <csignal>

#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/operation_facts.h"
#include "common/format.h"
#include "common/text_safety.h"
#include "link/discovery.h"

namespace tobrine::cli {

namespace {

// A baud of 0 in the options keeps the setting's own; for example, options.baud 115200 replaces
// whatever "Baud" held.
session::SessionEnvironment environmentFor(const DeviceOptions& options) {
    session::SessionEnvironment environment;
    environment.settings = options.settings;
    if (options.baud != 0) environment.settings.baud = options.baud;
    return environment;
}

// A channel made here is stored in own (the connection's ownChannel_), so the reference returned
// stays valid as long as the connection does; ownChannel_ is declared before reporter_, so it
// exists when reporter_ is built from it.
ReportChannel& channelFor(const DeviceOptions& options, std::unique_ptr<ReportChannel>& own) {
    if (options.channel) return *options.channel;
    ReportOutput output;
    output.style = reportStyleFor(options.json);
    own = std::make_unique<ReportChannel>(output);
    return *own;
}

}  // namespace

// The initializers run in declaration order: the reporter gets the channel and the operation's
// name, device path and serial number, the sink answers questions with --yes, and the session
// reports back through this object.
DeviceConnection::DeviceConnection(const DeviceOptions& options, std::string operation,
                                   bool confirmFirmware)
    : options_(options),
      confirmFirmware_(confirmFirmware),
      reporter_(
          channelFor(options, ownChannel_),
          {std::move(operation), link::portPathFor(options.port), options.serialNumber, 0, 0, ""}),
      sink_(reporter_, options.yes),
      session_(*this, sink_, environmentFor(options)) {}

// Keeps the text before passing it on, so that connect, reportFailure and finish can name it
// later.
void DeviceConnection::statusChanged(std::string_view text) {
    lastStatus_ = text;
    reporter_.status(lastStatus_);
}

bool DeviceConnection::connect(bool loaderAllowed) {
    link::SSerInfo port;
    port.devicePath = link::portPathFor(options_.port);
    port.portName = options_.port;
    port.serialNumber = options_.serialNumber;
    port.usbLink = true;
    reporter_.setPhase("connect");
    // The same baud override that environmentFor applies, here for the settings of this
    // connection.
    session::Settings settings = options_.settings;
    if (options_.baud != 0) settings.baud = options_.baud;
    session::ConnectOutcome outcome = session_.connect(port, settings);
    // The session waits for an answer when the firmware needs confirming; with confirmFirmware_
    // false the answer is yes without asking.
    if (outcome.state == session::ConnectOutcome::State::AwaitingAnswer) {
        const bool proceed =
            !confirmFirmware_ ||
            sink_.ask(common::Question{session::compatibilityQuestion(outcome.device), "Warning",
                                       common::MessageIcon::Stop, true});
        outcome = session_.confirmFirmware(proceed);
    }
    reporter_.setPhase("");
    if (outcome.connected()) {
        // A device that connected still counts as a failure when a signal arrived meanwhile.
        if (!outcome.inLoader || loaderAllowed) return interruptSignal() == 0;
        // The loader state was shown; this command needs a device that answers.
        connectCode_ = result::kDeviceInfoNoReply;
        session_.disconnect();
        return false;
    }
    // Only a failing code is kept, for finish to report when no operation outcome has one.
    if (!result::succeeded(outcome.code)) connectCode_ = outcome.code;
    // A refused question was shown already; a failure left its code in the status line.
    if (!lastStatus_.empty()) sink_.error(lastStatus_);
    return false;
}

void DeviceConnection::show(const session::SessionEvent& event) {
    // The time estimate is refreshed for every shown event, before it is dispatched by kind.
    reporter_.setSecondsLeft(session_.secondsLeft());
    if (const auto* status = std::get_if<link::StatusEvent>(&event.what)) {
        statusChanged(status->text);
    } else if (const auto* progress = std::get_if<link::ProgressEvent>(&event.what)) {
        reporter_.progress(progress->position);
    } else if (const auto* transfer = std::get_if<link::TransferEvent>(&event.what)) {
        const link::TransferProgress& t = transfer->progress;
        reporter_.setProject(t.project, t.projects);
        reporter_.setPhase(std::string(link::phaseName(t.phase)));
        reporter_.transfer(t.done, t.total);
    }
}

bool DeviceConnection::runOperation() {
    // run gets Started only when an operation is already going, so an operation that never started
    // gives false, as does one that ended without being done.
    const auto outcome = run(session_.operationRunning() ? session::StartOutcome::Started
                                                         : session::StartOutcome::NotReady);
    return outcome && outcome->done;
}

std::optional<session::OperationOutcome> DeviceConnection::run(session::StartOutcome start) {
    if (start != session::StartOutcome::Started) return std::nullopt;
    while (session_.operationRunning()) {
        // The 100 ms wait bounds how long a signal goes unnoticed while the worker is silent.
        for (const session::SessionEvent& event : pump_.take(std::chrono::milliseconds(100))) {
            const session::Delivery delivery = session_.deliver(event);
            // Events that deliver does not mark as current are dropped without being shown.
            if (!delivery.current) continue;
            show(event);
            if (delivery.ended) reporter_.progress(0);  // the bar goes back to its start
        }
        // With a warning pending, the first SIGINT is consumed and shows it; exchange empties
        // stopWarning_, so the next signal falls through to the stop below.
        if (!stopWarning_.empty() && interruptSignal() == SIGINT) {
            takeInterruptSignal();
            sink_.warning(std::exchange(stopWarning_, {}));
            continue;
        }
        if (interruptSignal() != 0) {
            // SIGINT or SIGTERM: the operation stops after its current step, the port closes.
            if (session_.operationRunning()) reporter_.progress(0);
            session_.disconnect();
            sink_.error("interrupted: the operation was stopped after its current step");
            return std::nullopt;
        }
    }
    return session_.lastOutcome();
}

// Facts exist only when the outcome that finish names, kept or last, carries a difference.
std::optional<OperationEvent::Difference> DeviceConnection::differenceFacts() const {
    const auto& outcome = this->outcome();
    if (!outcome || !outcome->difference) return std::nullopt;
    const session::Difference& d = *outcome->difference;
    return OperationEvent::Difference{d.at.areaAddress, d.fileAddress, d.at.expected, d.at.found};
}

void DeviceConnection::reportFailure() {
    sink_.error(lastStatus_);
    const auto facts = differenceFacts();
    if (!facts) return;
    const session::Difference& d = *outcome()->difference;
    // For example: "project 3 (Main) differs first at 0x00000010 of the project area (data file
    // address 0x00000110): expected 0xFF, found 0x00". The description is escaped, and the
    // file-address part is left out when unknown.
    std::string project = common::format("project %d", d.at.project);
    if (!d.description.empty()) project += " (" + common::escapeControls(d.description) + ")";
    sink_.error(common::format(
        "%s differs first at 0x%08X of the project area%s: expected 0x%02X, found 0x%02X",
        project.c_str(), facts->areaAddress,
        facts->fileAddress
            ? common::format(" (data file address 0x%08X)", *facts->fileAddress).c_str()
            : "",
        facts->expected, facts->found));
}

int DeviceConnection::finish(bool ok, const std::string& why) {
    // The caller's failure text takes the sink's last error only when the command failed.
    if (!ok && options_.failureText) *options_.failureText = sink_.lastError();
    // records: the facts of this command for its record
    if (options_.facts) *options_.facts = operationFacts(*this, ok);
    std::optional<std::uint32_t> code;
    // On failure the code is the outcome's, else the connect failure's. On success it is none. The
    // text is why when given, else the kept status, else the current one.
    if (const auto& last = outcome(); last && !ok) code = last->code;
    if (!ok && !code) code = connectCode_;
    reporter_.result(ok, code, why.empty() ? keptStatus_.value_or(lastStatus_) : why,
                     ok ? std::nullopt : differenceFacts());
    return ok ? kExitSuccess : kExitFailed;
}

}  // namespace tobrine::cli
