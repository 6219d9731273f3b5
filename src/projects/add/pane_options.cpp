/*
 * Derives defaults and the after-Add reset from the pane table without any view: defaults are a
 * throwaway PaneModel's options(), and the reset edits an AddProjectRequest the way
 * PaneModel::resetAfterAdd edits a live pane, also clearing the description.
 */
#include "projects/add/add_request.h"
#include "projects/add/pane_layout.h"
#include "projects/add/pane_model.h"
#include "projects/add/pane_reset.h"

namespace tobrine::projects {

PaneOptions defaultPaneOptions(targets::Family family, targets::Device device) {
    PaneModel pane;
    pane.create({family, device});
    return pane.options();
}

void resetAfterAdd(targets::Family family, targets::Device device, AddProjectRequest& request) {
    const PaneLayout pane = paneLayout(family, device);
    request.description.clear();
    request.configFile.clear();
    if (pane.clearDataFileAfterAdd) request.dataFile.clear();
    for (const PaneEntry& entry : pane.entries)
        if (bool* box = checkBoxField(request.options, entry.id); box && entry.resetAfterAdd)
            *box = entry.checked;
}

}  // namespace tobrine::projects
