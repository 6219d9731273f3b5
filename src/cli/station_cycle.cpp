#include "cli/station_cycle.h"

#include <unistd.h>

#include <cerrno>
#include <thread>

#include "cli/exit_codes.h"
#include "link/discovery.h"

namespace tobrine::cli {

bool waitForPermission(const std::string& port, std::chrono::milliseconds grace) {
    const auto deadline = std::chrono::steady_clock::now() + grace;
    // access() asks without opening: opening a serial port may already toggle its lines.
    while (::access(port.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

CycleOutcome runStationCycle(const CycleRequest& request) {
    CycleOutcome outcome;
    DeviceOptions options = request.options;
    options.port = request.device.port;
    options.serialNumber = request.device.serialNumber;
    options.facts = &outcome.facts;
    std::string failure;
    options.failureText = &failure;
    // A port still without permission is tried anyway: the connection names the reason.
    waitForPermission(link::portPathFor(request.device.port), kPermissionGrace);
    const int status = request.verifyOnly ? runVerify(options, request.projectFile)
                                          : runWrite(options, request.projectFile);
    outcome.ok = status == kExitSuccess;
    outcome.text = outcome.ok ? std::string() : (failure.empty() ? outcome.facts.text : failure);
    return outcome;
}

}  // namespace tobrine::cli
