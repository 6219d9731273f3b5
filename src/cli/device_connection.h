#pragma once

#include <optional>

#include "cli/console_sink.h"
#include "cli/device_commands.h"
#include "cli/interrupt.h"
#include "cli/progress_view.h"
#include "link/device_session.h"
#include "projects/project_list.h"

// A connected device as the dialog's Connect leaves it: port open, device information read,
// firmware compatibility confirmed, the project list set to the device's geometry.
namespace tobrine::cli {

class DeviceConnection {
  public:
    explicit DeviceConnection(const DeviceOptions& options);

    // False after showing why (the status text with its code).
    bool connect(bool confirmFirmware = true);
    // Runs an operation to its end, showing its events; true when it succeeded.
    bool run(link::Operation operation);
    bool runFirmwareUpdate(const link::FirmwareJob& job);

    projects::ProjectList& list() { return list_; }
    ConsoleSink& sink() { return sink_; }
    const link::DeviceInfo& info() const { return session_.deviceInfo(); }
    // The last status text of the operation that ran last.
    const std::string& lastStatus() const { return view_.lastStatus(); }

  private:
    // Follows an operation the worker accepted (started) to its end.
    bool waitForEnd(bool started);

    // A signal during the connection's life stops the operation after its current step rather
    // than ending the program with the port in use.
    InterruptDeferral deferral_;
    const DeviceOptions& options_;
    ConsoleSink sink_;
    link::EventQueue events_;
    ProgressView view_;
    projects::ProjectList list_;
    link::DeviceSession session_;
};

}  // namespace tobrine::cli
