/*
 * Backs the add-project option pane with plain data. create() reads the pane table for a
 * family/device pair and gives each entry a Value seeded from its control's defaults, kept in
 * values_, a map keyed by control id. The setters change one Value, then apply the follow-on
 * effects (device ID refill, configuration file clearing, row visibility) and report every touched
 * id in a PaneUpdate, so a view reloads only those. comboItems supplies combo contents from the
 * target tables or the fixed lists, and options() and request() read the values back through
 * member-pointer tables. Before create(), or after destroy(), values_ is empty and every read
 * answers "absent".
 */
#include "projects/add/pane_model.h"

#include <algorithm>

#include "targets/exar.h"
#include "targets/selector_lists.h"

namespace tobrine::projects {

namespace {

using targets::Device;
using targets::Family;

std::vector<std::string> toStrings(std::span<const std::string_view> items) {
    return {items.begin(), items.end()};
}

// True only for the FLASH/EEPROM family with the SPI device, the one pane whose device combo gets
// the custom entry.
bool isSpiPane(targets::TargetCodes codes) {
    return codes == targets::TargetCodes{Family::FlashEeprom, Device::Spi};
}

// Which PaneOptions field each control fills.
template <typename T>
struct Field {
    ControlId id;
    T PaneOptions::*field;
};
// Pairs a control id with the PaneOptions member it fills. options() walks these tables and writes
// o.*field, and checkBoxField searches the check-box table, so an option reaches PaneOptions only
// through a row here.
constexpr Field<bool> kCheckBoxFields[] = {
    {ControlId::MainMemory, &PaneOptions::mainMemory},
    {ControlId::InfoMemory, &PaneOptions::infoMemory},
    {ControlId::ProtectedMemory, &PaneOptions::protectedMemory},
    {ControlId::BslMemory, &PaneOptions::bslMemory},
    {ControlId::BlankCheck, &PaneOptions::blankCheck},
    {ControlId::BitSwapping, &PaneOptions::bitSwapping},
    {ControlId::VerifyData, &PaneOptions::verifyData},
    {ControlId::ProtectData, &PaneOptions::protectData},
    {ControlId::LoadToNvm, &PaneOptions::loadToNvm},
};
constexpr Field<int> kComboFields[] = {
    {ControlId::ChipFamily, &PaneOptions::chipFamily},
    {ControlId::DeviceId, &PaneOptions::deviceId},
    {ControlId::Voltage, &PaneOptions::voltage},
    {ControlId::DeviceSelect, &PaneOptions::deviceSelect},
    {ControlId::ChipEnable, &PaneOptions::chipEnable},
};
const Field<std::string> kEditFields[] = {
    {ControlId::ReadLock, &PaneOptions::readLock},
    {ControlId::WriteEraseLock, &PaneOptions::writeEraseLock},
    {ControlId::ClockInteger, &PaneOptions::clockInteger},
    {ControlId::ClockDecimal, &PaneOptions::clockDecimal},
    {ControlId::Scale, &PaneOptions::scale},
    {ControlId::SlaveAddress, &PaneOptions::slaveAddress},
};

// Appends id unless the list already holds it, so each PaneUpdate list names a control at most
// once even when several steps touch it.
void mark(std::vector<ControlId>& list, ControlId id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

}  // namespace

std::vector<std::string> familyItems() {
    std::vector<std::string> items;
    for (const Family code : targets::familiesInSelectorOrder())
        items.emplace_back(targets::familyLabel(code));
    return items;
}

std::vector<std::string> interfaceItems(targets::Family familyCode) {
    std::vector<std::string> items;
    for (const Device code : targets::devicesOffered(familyCode))
        items.emplace_back(targets::deviceLabel(code));
    return items;
}

// chipFamily matters only for DeviceId, where it picks the group whose parts fill the list; a
// group findGroup cannot find gives an empty list. Controls outside the switch take their fixed
// items from the control table, which are empty unless the table lists some.
std::vector<std::string> comboItems(targets::TargetCodes codes, ControlId id, int chipFamily) {
    switch (id) {
        case ControlId::ChipFamily: {
            std::vector<std::string> items;
            for (const targets::DeviceGroup& group : targets::deviceGroupsFor(codes))
                items.emplace_back(group.name);
            return items;
        }
        case ControlId::DeviceId: {
            std::vector<std::string> items;
            if (const auto* group = targets::findGroup(targets::deviceGroupsFor(codes), chipFamily))
                for (const targets::PartRow& part : group->parts) items.emplace_back(part.name);
            return items;
        }
        case ControlId::Device: {
            std::vector<std::string> items = toStrings(targets::deviceSelectorFor(codes));
            // resize cuts a longer selector list to 12 entries and pads a shorter one with empty
            // strings, so the custom text always lands at index kSpiCustomEntry, the index
            // refreshDependentRows and setIndex test.
            if (isSpiPane(codes)) {
                items.resize(kSpiCustomEntry);
                items.emplace_back(kSpiCustomEntryText);
            }
            return items;
        }
        case ControlId::Voltage:
            return toStrings(kVoltageItems);
        case ControlId::ChipEnable:
            return toStrings(targets::exarChipEnableEntries());
        default:
            return toStrings(controlTraits(id).items);
    }
}

// Runs in two passes: first every entry gets a Value (visible by default), then
// refreshDependentRows hides the conditional rows; its change list is discarded.
void PaneModel::create(targets::TargetCodes codes) {
    exists_ = true;
    codes_ = codes;
    layout_ = paneLayout(codes.family, codes.device);
    values_.clear();
    for (const PaneEntry& e : layout_.entries) {
        const ControlTraits& traits = controlTraits(e.id);
        Value v;
        switch (traits.kind) {
            case ControlKind::Edit:
                v.text = std::string(traits.defaultText);
                break;
            case ControlKind::Combo: {
                // comboItems runs with its default chip family 0, so the device ID combo starts
                // with that group's parts. The index is -1 for an empty list, the position of
                // defaultText when found, else 0: with items {"5.0V", "3.3V"}, a default of "3.3V"
                // gives 1 and a default absent from the list gives 0.
                const auto items = comboItems(codes, e.id);
                const auto chosen = std::find(items.begin(), items.end(), traits.defaultText);
                v.index = items.empty()           ? -1
                          : chosen == items.end() ? 0
                                                  : static_cast<int>(chosen - items.begin());
                break;
            }
            case ControlKind::CheckBox:
                v.checked = e.checked;
                break;
            case ControlKind::Button:
            case ControlKind::Label:
                break;
        }
        values_[e.id] = v;
    }
    PaneUpdate ignored;
    refreshDependentRows(ignored);
}

// Leaves values_ empty, so has, text, index and checked answer false, "", -1 and false until the
// next create().
void PaneModel::destroy() {
    exists_ = false;
    codes_ = {};
    layout_ = {};
    values_.clear();
}

const PaneEntry* PaneModel::entry(ControlId id) const {
    for (const PaneEntry& e : layout_.entries)
        if (e.id == id) return &e;
    return nullptr;
}

PaneModel::Value* PaneModel::value(ControlId id) {
    const auto it = values_.find(id);
    return it == values_.end() ? nullptr : &it->second;
}

const PaneModel::Value* PaneModel::value(ControlId id) const {
    const auto it = values_.find(id);
    return it == values_.end() ? nullptr : &it->second;
}

// Presence is decided by values_, which create() fills with exactly the layout's entries.
bool PaneModel::has(ControlId id) const {
    return value(id) != nullptr;
}

bool PaneModel::visible(ControlId id) const {
    const Value* v = value(id);
    return v && v->visible;
}

std::string PaneModel::text(ControlId id) const {
    const Value* v = value(id);
    return v ? v->text : std::string();
}

int PaneModel::index(ControlId id) const {
    const Value* v = value(id);
    return v ? v->index : -1;
}

bool PaneModel::checked(ControlId id) const {
    const Value* v = value(id);
    return v && v->checked;
}

// Passes the current chip family index, so the device ID list follows the chip family combo; on a
// pane without that combo the index passed is -1.
std::vector<std::string> PaneModel::items(ControlId id) const {
    if (!has(id) || controlTraits(id).kind != ControlKind::Combo) return {};
    return comboItems(codes_, id, index(ControlId::ChipFamily));
}

std::optional<PaneControlState> PaneModel::control(ControlId id) const {
    const PaneEntry* e = entry(id);
    const Value* v = value(id);
    if (!e || !v) return std::nullopt;
    const ControlTraits& traits = controlTraits(id);
    PaneControlState state;
    state.id = id;
    state.kind = traits.kind;
    state.label = std::string(labelOf(*e));
    state.maxChars = traits.maxChars;
    state.visible = v->visible;
    state.text = v->text;
    state.items = items(id);
    state.index = v->index;
    state.checked = v->checked;
    return state;
}

std::vector<PaneControlState> PaneModel::controls() const {
    std::vector<PaneControlState> result;
    for (const PaneEntry& e : layout_.entries)
        if (auto state = control(e.id)) result.push_back(std::move(*state));
    return result;
}

// Recomputes every entry's visibility from the current Device and ChipFamily indexes and records
// only the rows that flipped. A pane without the Device combo reads -1 there, so a
// WhileSpiCustomEntry row stays hidden.
void PaneModel::refreshDependentRows(PaneUpdate& update) {
    for (const PaneEntry& e : layout_.entries) {
        bool show = true;
        switch (e.visibility) {
            case Visibility::Always:
                break;
            case Visibility::WhileSpiCustomEntry:
                show = index(ControlId::Device) == kSpiCustomEntry;
                break;
            case Visibility::WhileChipFamilyZero:
                show = index(ControlId::ChipFamily) == 0;
                break;
        }
        Value& v = values_[e.id];
        if (v.visible != show) {
            v.visible = show;
            mark(update.visibilityChanged, e.id);
        }
    }
}

// A limit of 4 turns "ABCDEFG" into "ABCD", while maxChars 0 keeps everything; the cut counts
// bytes. Writing the text already held reports no change.
PaneUpdate PaneModel::setText(ControlId id, std::string_view text) {
    PaneUpdate update;
    Value* v = value(id);
    if (!v || controlTraits(id).kind != ControlKind::Edit) return update;
    const int limit = controlTraits(id).maxChars;
    std::string cut(text.substr(0, limit > 0 ? static_cast<std::size_t>(limit) : text.size()));
    if (cut != v->text) {
        v->text = std::move(cut);
        mark(update.valuesChanged, id);
    }
    return update;
}

PaneUpdate PaneModel::setIndex(ControlId id, int newIndex) {
    PaneUpdate update;
    Value* v = value(id);
    if (!v || controlTraits(id).kind != ControlKind::Combo) return update;
    // The valid range is -1 (no choice) through count-1 of the current item list; for the device
    // ID combo that is the list of the chip family now chosen. An out-of-range or unchanged index
    // returns an empty update.
    const int count = static_cast<int>(items(id).size());
    if (newIndex < -1 || newIndex >= count || newIndex == v->index) return update;
    const int previous = v->index;
    v->index = newIndex;
    mark(update.valuesChanged, id);
    // A new chip family swaps the device ID list, so its index becomes 0, or -1 when the new group
    // has no parts, and the combo is marked for an items reload.
    if (id == ControlId::ChipFamily && has(ControlId::DeviceId)) {
        Value& part = values_[ControlId::DeviceId];
        part.index = comboItems(codes_, ControlId::DeviceId, newIndex).empty() ? -1 : 0;
        mark(update.itemsChanged, ControlId::DeviceId);
    }
    // Because an unchanged index returned early, previous == kSpiCustomEntry here means the combo
    // has just left the custom entry.
    if (id == ControlId::Device && isSpiPane(codes_) && previous == kSpiCustomEntry) {
        // A file chosen for the custom entry must not build the block of a built-in part.
        Value& file = values_[ControlId::ConfigFile];
        if (!file.text.empty()) {
            file.text.clear();
            mark(update.valuesChanged, ControlId::ConfigFile);
        }
    }
    // Appends to the same update, so moving the chip family from 0 to 1 on the Microchip pane
    // reports both the combo's value and the voltage row's visibility.
    refreshDependentRows(update);
    return update;
}

PaneUpdate PaneModel::setChecked(ControlId id, bool on) {
    PaneUpdate update;
    Value* v = value(id);
    if (!v || controlTraits(id).kind != ControlKind::CheckBox || v->checked == on) return update;
    v->checked = on;
    mark(update.valuesChanged, id);
    return update;
}

// The DataFile result replaces the empty update; later results are merged with mark. Each setter
// reports nothing when the pane lacks the control or the value already matches, so only real
// changes come back.
PaneUpdate PaneModel::resetAfterAdd() {
    PaneUpdate update;
    if (layout_.clearDataFileAfterAdd) update = setText(ControlId::DataFile, "");
    for (const ControlId id : setText(ControlId::ConfigFile, "").valuesChanged)
        mark(update.valuesChanged, id);
    for (const PaneEntry& e : layout_.entries)
        if (e.resetAfterAdd)
            for (const ControlId id : setChecked(e.id, e.checked).valuesChanged)
                mark(update.valuesChanged, id);
    return update;
}

PaneOptions PaneModel::options() const {
    PaneOptions o;
    // A box the pane does not show is not ticked; other fields keep their defaults.
    for (const auto& [id, field] : kCheckBoxFields) o.*field = checked(id);
    for (const auto& [id, field] : kComboFields)
        if (has(id)) o.*field = index(id);
    for (const auto& [id, field] : kEditFields)
        if (has(id)) o.*field = text(id);
    // The one device combo serves the SPI flash and the EXAR parts.
    if (has(ControlId::Device))
        (codes_.family == Family::Exar ? o.exarPart : o.spiPart) = index(ControlId::Device);
    return o;
}

// Linear search of the check-box table; combos, edits and any other control give nullptr.
bool* checkBoxField(PaneOptions& options, ControlId id) {
    for (const auto& [boxId, field] : kCheckBoxFields)
        if (boxId == id) return &(options.*field);
    return nullptr;
}

// The request takes the codes passed in, not the pane's codes_. The file names come from the edits
// and are "" when the pane lacks them.
AddProjectRequest PaneModel::request(targets::TargetCodes codes, std::string description) const {
    AddProjectRequest r;
    r.codes = codes;
    r.description = std::move(description);
    r.dataFile = text(ControlId::DataFile);
    r.configFile = text(ControlId::ConfigFile);
    r.options = options();
    return r;
}

}  // namespace tobrine::projects
