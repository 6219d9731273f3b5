#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "targets/target_codes.h"

// The add-project option panes as data: which controls each family/device pane holds, their
// labels, limits and defaults, when a row is visible, and what a successful Add resets. The
// dialog builds its widgets from this; the CLI takes its option defaults from it.
namespace tobrine::projects {

// Fixed control identifiers; the target block builders name the user's choices by them.
enum class ControlId : int {
    ChipFamily = 13,
    DeviceId = 15,
    Voltage = 17,
    Device = 19,
    VerifyData = 21,
    DataFile = 22,
    DataFileBrowse = 23,
    ConfigFile = 24,
    ConfigFileBrowse = 25,
    DeviceSelect = 26,
    BitSwapping = 28,
    ProtectData = 29,
    LoadToNvm = 30,
    ChipEnable = 31,
    SlaveAddress = 33,
    EraseLabel = 35,
    MainMemory = 36,
    InfoMemory = 37,
    ProtectedMemory = 38,
    BslMemory = 39,
    BlankCheck = 40,
    ReadLock = 41,
    WriteEraseLock = 43,
    Scale = 45,
    ClockInteger = 47,
    ClockDecimal = 49,
};

enum class ControlKind { Edit, Button, Combo, CheckBox, Label };

struct ControlTraits {
    ControlId id;
    ControlKind kind;
    std::string_view label;        // the control's own text or the label beside it
    int maxChars;                  // edits: the text limit; 0 none
    std::string_view defaultText;  // edits: the initial text; fixed combos: the chosen entry
    // Combos with fixed entries; the other combos are filled from the target tables.
    std::span<const std::string_view> items = {};
};

// Every pane control, once.
std::span<const ControlTraits> allControls();
const ControlTraits& controlTraits(ControlId id);

enum class Visibility {
    Always,
    WhileSpiCustomEntry,  // the FLASH SPI configuration file row: device combo on entry 12
    WhileChipFamilyZero,  // the Microchip voltage row: chip family entry 0 (dsPIC30)
};

struct PaneEntry {
    ControlId id;
    bool checked = false;        // check boxes: the state on create
    bool resetAfterAdd = false;  // check boxes: set back to `checked` after a successful Add
    Visibility visibility = Visibility::Always;
    std::string_view label = {};  // replaces the control's label when set
};

// The label a pane entry shows: the pane's own where it has one, else the control's.
inline std::string_view labelOf(const PaneEntry& entry) {
    return entry.label.empty() ? controlTraits(entry.id).label : entry.label;
}

struct PaneLayout {
    std::span<const PaneEntry> entries;  // in creation order
    bool clearDataFileAfterAdd = true;   // false only on the AT17 pane
};

// The pane for a family/device pair; an empty layout for pairs that have none.
PaneLayout paneLayout(targets::Family family, targets::Device device);

// The FLASH SPI device combo's entry that asks for a configuration file.
inline constexpr int kSpiCustomEntry = 12;

}  // namespace tobrine::projects
