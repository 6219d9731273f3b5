#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/device_commands.h"
#include "cli/interrupt.h"
#include "cli/operation_reporter.h"
#include "session/device_session.h"
#include "session/event_pump.h"

// A device command's connection: the device session, with its status lines, progress and the
// facts behind them shown by an operation reporter (bars, lines or JSON events), questions
// answered by --yes or the user, and worker events delivered on the command's thread in the
// order they happened.
namespace tobrine::cli {

class DeviceConnection final : private session::SessionObserver {
  public:
    // operation names the command in its events (write, verify, ...); confirmFirmware: ask the
    // compatibility question for firmware other than the expected version.
    DeviceConnection(const DeviceOptions& options, std::string operation,
                     bool confirmFirmware = true);

    // False after showing why (the status text with its code). A device in its boot loader is
    // refused unless loaderAllowed (firmware, info); deviceInLoader() tells.
    bool connect(bool loaderAllowed = false);
    bool deviceInLoader() const { return session_.deviceInfo().inLoader; }
    // The first SIGINT during the operation shows this warning and lets it go on; a second
    // one (or SIGTERM) stops it.
    void warnBeforeStopping(std::string warning) { stopWarning_ = std::move(warning); }
    // Delivers a started operation's events until it ends; its outcome. Nothing when it was
    // not started (the reason was shown) or a signal stopped it.
    std::optional<session::OperationOutcome> run(session::StartOutcome start);
    // The same for the operation running now; true when it succeeded.
    bool runOperation();
    // Shows why the operation failed: its last status text (which carries its code) and, for a
    // compare, the first difference: the project, the addresses in the area and in the data
    // file (where known), the bytes expected and found.
    void reportFailure();
    // The end of the command: the result event or the summary line (why: its text for a failure
    // the status line does not tell); the exit status.
    int finish(bool ok, const std::string& why = {});
    // The result names the operation that ran last until now, even when another follows (a
    // verify whose differences are then read back).
    void keepOutcome() {
        keptOutcome_ = session_.lastOutcome();
        keptStatus_ = lastStatus_;
    }
    // The outcome the result names: the kept one, else the last.
    const std::optional<session::OperationOutcome>& outcome() const {
        return keptOutcome_ ? keptOutcome_ : session_.lastOutcome();
    }
    // The status line as it stands.
    const std::string& lastStatus() const { return lastStatus_; }

    // A status line of the command's own, shown as the session's are.
    void setStatus(std::string_view text) { statusChanged(text); }

    session::DeviceSession& session() { return session_; }
    ReportingSink& sink() { return sink_; }
    OperationReporter& reporter() { return reporter_; }

  private:
    void statusChanged(std::string_view text) override;
    void post(session::SessionEvent event) override { pump_.post(std::move(event)); }
    void show(const session::SessionEvent& event);
    std::optional<OperationEvent::Difference> differenceFacts() const;

    // A signal during the connection's life stops the operation after its current step rather
    // than ending the program with the port in use.
    InterruptDeferral deferral_;
    const DeviceOptions& options_;
    const bool confirmFirmware_;
    std::string stopWarning_;
    std::optional<std::uint32_t> connectCode_;   // why connecting failed
    std::unique_ptr<ReportChannel> ownChannel_;  // when the command gave none
    OperationReporter reporter_;
    ReportingSink sink_;
    session::EventPump pump_;
    session::DeviceSession session_;
    std::string lastStatus_;
    std::optional<session::OperationOutcome> keptOutcome_;
    std::optional<std::string> keptStatus_;
};

}  // namespace tobrine::cli
