#pragma once

#include <optional>

#include <memory>

#include "cli/device_commands.h"
#include "cli/interrupt.h"
#include "cli/operation_reporter.h"
#include "link/device_session.h"
#include "projects/project_list.h"

// A connected device as the dialog's Connect leaves it: port open, device information read,
// firmware compatibility confirmed, the project list set to the device's geometry.
namespace tobrine::cli {

class DeviceConnection {
  public:
    // operation names the command in its events (write, verify, ...).
    DeviceConnection(const DeviceOptions& options, std::string operation);

    // False after showing why (the status text with its code).
    bool connect(bool confirmFirmware = true);
    // Runs an operation to its end, showing its events; true when it succeeded.
    bool run(link::Operation operation);
    bool runFirmwareUpdate(const link::FirmwareJob& job);
    // The end of the command: the result event or the summary line; the exit status.
    int finish(bool ok);

    projects::ProjectList& list() { return list_; }
    ReportingSink& sink() { return sink_; }
    OperationReporter& reporter() { return reporter_; }
    const link::DeviceInfo& info() const { return session_.deviceInfo(); }
    // The last status text of the operation that ran last.
    const std::string& lastStatus() const { return lastStatus_; }
    // Where the last compare that gave up found the device different, if one did.
    const std::optional<link::CompareDifference>& difference() const { return difference_; }
    // Shows the first difference of a failed compare: the project, the addresses in the area
    // and in the data file (where known), the bytes expected and found.
    void reportDifference();

  private:
    // Follows an operation the worker accepted (started) to its end.
    bool waitForEnd(bool started);

    // A signal during the connection's life stops the operation after its current step rather
    // than ending the program with the port in use.
    InterruptDeferral deferral_;
    const DeviceOptions& options_;
    std::unique_ptr<ReportChannel> ownChannel_;  // when the command gave none
    OperationReporter reporter_;
    ReportingSink sink_;
    link::EventQueue events_;
    std::string lastStatus_;
    std::optional<link::CompareDifference> difference_;
    projects::ProjectList list_;
    link::DeviceSession session_;
};

}  // namespace tobrine::cli
