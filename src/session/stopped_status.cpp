/*
 * Turns a stopped operation into the status line shown afterwards, naming for Update the project
 * that may be half written.
 */
#include "session/stopped_status.h"

#include <algorithm>

#include "common/format.h"
#include "common/translate.h"

namespace tobrine::session {

std::string stoppedStatus(link::Operation operation, const link::TransferProgress& lastTransfer,
                          int projects) {
    switch (operation) {
        case link::Operation::Update: {
            // Erasing starts with the first project, so even a stop before any report may have
            // touched it.
            const int total = std::max({lastTransfer.projects, projects, 1});
            // A report still at project 0 shows project 1, as in 1 of 3.
            const int project = std::clamp(lastTransfer.project, 1, total);
            return common::translatePattern("StoppedStatus",
                                            "Update stopped: project %d of %d may be incomplete")
                .fill(project, total);
        }
        case link::Operation::EraseAll:
            return common::translate("StoppedStatus",
                                     "Erase stopped: the device may be partly erased");
        case link::Operation::FirmwareUpdate:
            return common::translate(
                "StoppedStatus",
                "Firmware update stopped: the device's firmware may be incomplete");
        case link::Operation::Verify:
            return common::translate("StoppedStatus", "Verify stopped: the device was not changed");
        case link::Operation::GetData:
            return common::translate("StoppedStatus",
                                     "Get Data stopped: the project list may be incomplete");
    }
    // Reached only for a value outside the listed operations, giving an empty status.
    return {};
}

}  // namespace tobrine::session
