#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/translate.h"
#include "projects/add/add_request.h"
#include "projects/add/pane_layout.h"
#include "targets/target_codes.h"

// The option pane of the selected family and device as a model: which controls it holds, the
// items of every combo, which rows are visible, and each control's value, read and written by
// control id. The dialog logic keeps one and mirrors it in its view; the CLI fills one from a
// manifest. The defaults come from the pane table (pane_layout.h) and nowhere else.
//
// Thread rules: none of its own; the owner's thread only.
namespace tobrine::projects {

// Entry 12 of the FLASH SPI device combo: the configuration file (or the stored SPI target).
// The pane's own entries are translated where the combo shows its items.
inline constexpr std::string_view kSpiCustomEntryText =
    TOBRINE_TRANSLATE_NOOP("PaneLayout", "<Custom device>");

// The voltage combo of the Microchip pane; the target block stores the index + 1.
inline constexpr std::string_view kVoltageItems[] = {"5.0V", "3.3V"};

// One control of a pane as a view builds it.
struct PaneControlState {
    ControlId id = ControlId::DataFile;
    ControlKind kind = ControlKind::Edit;
    std::string label;  // the pane's own where it has one ("SPI Cfg File:"), else the control's
    int maxChars = 0;   // edits: text limit, 0 none
    bool visible = true;
    // Current value: edits text, combos items + index (-1 none), check boxes checked.
    std::string text;
    std::vector<std::string> items;
    int index = -1;
    bool checked = false;

    bool operator==(const PaneControlState&) const = default;
};

// Which controls a change touched, so a view refreshes only those.
struct PaneUpdate {
    std::vector<ControlId> itemsChanged;       // combo items (and index) to reload
    std::vector<ControlId> valuesChanged;      // text, index or check state to reload
    std::vector<ControlId> visibilityChanged;  // visible() to reload

    bool empty() const {
        return itemsChanged.empty() && valuesChanged.empty() && visibilityChanged.empty();
    }
};

class PaneModel {
  public:
    // Builds the pane of a family/device pair with its defaults (an empty pane for pairs that
    // have none). Replaces any pane there was.
    void create(targets::TargetCodes codes);
    // No pane: every query answers "absent".
    void destroy();
    bool exists() const { return exists_; }
    targets::TargetCodes codes() const { return codes_; }

    // The pane's controls in creation order, with their current state.
    std::vector<PaneControlState> controls() const;
    std::optional<PaneControlState> control(ControlId id) const;
    bool has(ControlId id) const;
    bool visible(ControlId id) const;

    // Values by control id. Reading a control the pane lacks gives "", -1 or false; writing it
    // changes nothing and returns an empty update.
    std::string text(ControlId id) const;
    int index(ControlId id) const;
    bool checked(ControlId id) const;
    std::vector<std::string> items(ControlId id) const;

    // An edit's text is cut to its limit. The chip family combo refills the device ID combo
    // (back to entry 0) and, on the Microchip pane, shows the voltage row for entry 0 only. The
    // SPI device combo shows the configuration file row on its custom entry and clears the
    // configuration file name when it leaves that entry, so a stale name cannot win.
    PaneUpdate setText(ControlId id, std::string_view text);
    PaneUpdate setIndex(ControlId id, int index);
    PaneUpdate setChecked(ControlId id, bool on);

    // What a successful Add leaves: the data file cleared (the AT17 pane keeps it), the
    // configuration file cleared, the check boxes the pane resets set back to their defaults;
    // every other choice stays.
    PaneUpdate resetAfterAdd();

    // The pane's choices as the project builder reads them.
    PaneOptions options() const;
    // The add request for the chosen target and the description.
    AddProjectRequest request(targets::TargetCodes codes, std::string description) const;

  private:
    struct Value {
        std::string text;
        int index = -1;
        bool checked = false;
        bool visible = true;
    };
    const PaneEntry* entry(ControlId id) const;
    Value* value(ControlId id);
    const Value* value(ControlId id) const;
    void refreshDependentRows(PaneUpdate& update);

    bool exists_ = false;
    targets::TargetCodes codes_;
    PaneLayout layout_;
    std::map<ControlId, Value> values_;
};

// The PaneOptions field a check box fills; nullptr for a control that is no check box.
bool* checkBoxField(PaneOptions& options, ControlId id);

// The items of the two selectors above the pane: the families in selector order and the
// devices (interfaces) a family offers; empty for the Microchip family.
std::vector<std::string> familyItems();
std::vector<std::string> interfaceItems(targets::Family family);

// The fixed and table-filled items of a pane combo for a target (chip family, device ID of a
// chip family, device, voltage, chip enable, device select).
std::vector<std::string> comboItems(targets::TargetCodes codes, ControlId id, int chipFamily = 0);

}  // namespace tobrine::projects
