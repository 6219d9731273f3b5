#include "projects/add/add_request.h"
#include "projects/add/pane_layout.h"
#include "projects/add/pane_model.h"
#include "projects/add/pane_reset.h"

namespace tobrine::projects {

namespace {

bool* checkBox(PaneOptions& options, ControlId id) {
    switch (id) {
        case ControlId::MainMemory:
            return &options.mainMemory;
        case ControlId::InfoMemory:
            return &options.infoMemory;
        case ControlId::ProtectedMemory:
            return &options.protectedMemory;
        case ControlId::BslMemory:
            return &options.bslMemory;
        case ControlId::BlankCheck:
            return &options.blankCheck;
        case ControlId::BitSwapping:
            return &options.bitSwapping;
        case ControlId::VerifyData:
            return &options.verifyData;
        case ControlId::ProtectData:
            return &options.protectData;
        case ControlId::LoadToNvm:
            return &options.loadToNvm;
        default:
            return nullptr;
    }
}

}  // namespace

PaneOptions defaultPaneOptions(std::uint8_t family, std::uint8_t device) {
    PaneModel pane;
    pane.create({family, device});
    return pane.options();
}

void resetAfterAdd(std::uint8_t family, std::uint8_t device, AddProjectRequest& request) {
    const PaneLayout pane = paneLayout(family, device);
    request.description.clear();
    request.configFile.clear();
    if (pane.clearDataFileAfterAdd) request.dataFile.clear();
    for (const PaneEntry& entry : pane.entries)
        if (bool* box = checkBox(request.options, entry.id); box && entry.resetAfterAdd)
            *box = entry.checked;
}

}  // namespace tobrine::projects
