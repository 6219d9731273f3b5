#include "session/stopped_status.h"

#include <algorithm>

#include "common/format.h"

namespace tobrine::session {

std::string stoppedStatus(link::Operation operation, const link::TransferProgress& lastTransfer,
                          int projects) {
    switch (operation) {
        case link::Operation::Update: {
            // Erasing starts with the first project, so even a stop before any report may have
            // touched it.
            const int total = std::max({lastTransfer.projects, projects, 1});
            const int project = std::clamp(lastTransfer.project, 1, total);
            return common::format("Update stopped: project %d of %d may be incomplete", project,
                                  total);
        }
        case link::Operation::EraseAll:
            return "Erase stopped: the device may be partly erased";
        case link::Operation::FirmwareUpdate:
            return "Firmware update stopped: the device's firmware may be incomplete";
        case link::Operation::Verify:
            return "Verify stopped: the device was not changed";
        case link::Operation::GetData:
            return "Get Data stopped: the project list may be incomplete";
    }
    return {};
}

}  // namespace tobrine::session
