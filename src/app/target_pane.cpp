/*
 * Keeps the target selection (family and interface indexes) and the option pane model behind the
 * main dialog's add-project controls, and mirrors them in the view. A family or interface choice
 * destroys the pane, checks the choice against the connected device's firmware through the device
 * callback, and rebuilds the pane for the chosen target codes. Pane edits go to the model, and
 * applyPaneUpdate writes back only the controls the model reports as changed. Data and config
 * files reach the pane by browsing or by drop, and request() builds the add request from the pane
 * and the description. initialise must run before the handlers.
 */
#include "app/target_pane.h"

#include <algorithm>

#include "app/busy_cursor.h"
#include "common/strings.h"
#include "common/text.h"
#include "common/windows1252.h"
#include "convert/file_types.h"
#include "projects/add/firmware_support.h"
#include "projects/list_figures.h"

namespace tobrine::app {

using projects::ControlId;

namespace {

// Whether a file dialog with this filter would list the file: one of its patterns ("*.hex")
// ends the name, in any case. An empty filter lists every file.
bool filterTakes(std::string_view filter, const std::filesystem::path& file) {
    // With no filter every file is accepted.
    if (filter.empty()) return true;
    const std::string name = common::asciiLowered(file.filename().string());
    // An entry's pattern may hold several patterns separated by ';'. For example, "*.hex;*.s19"
    // tries ".hex" and then ".s19". A leading '*' is dropped, and the rest must be a proper suffix
    // of the lowercased name: "a.HEX" matches, but a file named just ".hex" does not. A bare "*"
    // leaves an empty suffix, which matches nothing.
    for (const auto& entry : convert::splitFilter(filter)) {
        std::string_view patterns = entry.pattern;
        while (!patterns.empty()) {
            const std::size_t end = std::min(patterns.find(';'), patterns.size());
            std::string_view pattern = patterns.substr(0, end);
            // The cut is capped at the view's size, so the last pattern, with no ';' after it,
            // empties the view and ends the loop.
            patterns.remove_prefix(std::min(end + 1, patterns.size()));
            if (pattern.starts_with('*')) pattern.remove_prefix(1);
            const std::string wanted = common::asciiLowered(std::string(pattern));
            if (!wanted.empty() && name.size() > wanted.size() && name.ends_with(wanted))
                return true;
        }
    }
    return false;
}

}  // namespace

TargetPane::TargetPane(MainDialogView& view, common::MessageSink& sink,
                       session::RecentFiles& recent, std::function<TargetPaneDevice()> device)
    : view_(view), sink_(sink), recent_(recent), device_(std::move(device)) {}

// Starts on the first family and its first interface, then builds that target's pane. The
// interface list is filled before its selection is set, because setItems leaves no entry chosen.
void TargetPane::initialise() {
    view_.setListHeading(common::text(common::StringId::ListHeadingInterface));
    view_.setItems(Control::FamilyList, projects::familyItems());
    view_.setSelection(Control::FamilyList, 0);
    familyIndex_ = 0;
    deviceIndex_ = 0;
    fillInterfaces();
    view_.setSelection(Control::InterfaceList, 0);
    buildPane();
}

// An index past the end of the family list gives a value-initialised Family.
targets::Family TargetPane::familyCode() const {
    const auto families = targets::familiesInSelectorOrder();
    return static_cast<std::size_t>(familyIndex_) < families.size()
               ? families[static_cast<std::size_t>(familyIndex_)]
               : targets::Family{};
}

bool TargetPane::interfaceChoosable() const {
    // EXAR keeps the previous family's list, whose entries would rebuild the pane and drop
    // what was typed into it: the list stays shut while EXAR is chosen.
    return familyCode() != targets::Family::Exar;
}

void TargetPane::fillInterfaces() {
    const targets::Family family = familyCode();
    if (family == targets::Family::Exar) return;  // neither list nor heading changes
    view_.setItems(Control::InterfaceList, projects::interfaceItems(family));
    view_.setListHeading(projects::listHeading(family));
}

// With no valid target codes this returns false without a message. When the firmware refuses the
// choice, the sink has been told, and both index and combo go back to entry 0; a FlashEeprom
// choice also returns the family to the first.
bool TargetPane::firmwareCheck() {
    const auto codes = selectedCodes();
    if (!codes) return false;
    const TargetPaneDevice device = device_();
    if (projects::checkFirmwareSupport(*codes, device.firmwareVersion, device.simulate, sink_))
        return true;
    deviceIndex_ = 0;
    view_.setSelection(Control::InterfaceList, 0);
    if (codes->family == targets::Family::FlashEeprom) {
        familyIndex_ = 0;
        view_.setSelection(Control::FamilyList, 0);
    }
    return false;
}

void TargetPane::buildPane() {
    const auto codes = selectedCodes();
    if (!codes) return;
    pane_.create(*codes);
    view_.createPane(pane_.controls());
    view_.setPaneEnabled(device_().connected);
}

void TargetPane::destroyPane() {
    pane_.destroy();
    view_.destroyPane();
}

std::optional<targets::TargetCodes> TargetPane::selectedCodes() const {
    return targets::selectedTargetCodes(familyIndex_, deviceIndex_);
}

bool TargetPane::selectionSupported() const {
    const auto codes = selectedCodes();
    const TargetPaneDevice device = device_();
    return codes &&
           projects::firmwareSupportsTarget(*codes, device.firmwareVersion, device.simulate);
}

void TargetPane::onFamilySelected(int index) {
    // A toolkit reports -1 while it empties a combo.
    if (index < 0 || static_cast<std::size_t>(index) >= targets::familiesInSelectorOrder().size())
        return;
    // BusyCursor keeps the wait cursor up for the rest of the handler.
    BusyCursor busy(view_);
    destroyPane();
    // The interface list stays disabled unless the device is connected and the family is not EXAR.
    view_.setEnabled(Control::InterfaceList, false);
    familyIndex_ = index;
    deviceIndex_ = 0;
    // A refused family leaves the combos on entry 0 (FLASH: on the first family too); the
    // dialog goes on there only when that choice is supported.
    if (!firmwareCheck() && !selectionSupported()) return;
    fillInterfaces();
    view_.setSelection(Control::InterfaceList, 0);
    deviceIndex_ = 0;
    view_.setEnabled(Control::InterfaceList, device_().connected && interfaceChoosable());
    buildPane();
}

// Ignored while EXAR is chosen, because its list belongs to the previous family. The old family
// index is kept so that, if firmwareCheck moved a FLASH choice back to the first family, the
// interface list is refilled for that family.
void TargetPane::onInterfaceSelected(int index) {
    if (index < 0 || !interfaceChoosable()) return;
    BusyCursor busy(view_);
    destroyPane();
    const int family = familyIndex_;
    deviceIndex_ = index;
    if (!firmwareCheck()) {
        if (!selectionSupported()) return;
        if (familyIndex_ != family) {
            fillInterfaces();
            view_.setSelection(Control::InterfaceList, 0);
        }
    }
    buildPane();
}

void TargetPane::onDescriptionChanged(std::string_view description) {
    // The limit counts characters: each is one stored byte.
    description_ =
        common::firstCharacters(description, static_cast<std::size_t>(kDescriptionMaxChars));
}

void TargetPane::applyPaneUpdate(const projects::PaneUpdate& update, std::optional<ControlId> typed,
                                 std::string_view typedText) {
    // push writes one control's model state to the view. The field being typed into is skipped
    // when the model kept its text exactly as typed, so the user's edit is not rewritten with the
    // same text.
    auto push = [&](ControlId id) {
        // The text the user is typing is not written back unless the model changed it.
        if (typed && id == *typed && pane_.text(id) == typedText) return;
        if (auto state = pane_.control(id)) view_.setPaneValue(*state);
    };
    for (const ControlId id : update.itemsChanged) push(id);
    // A control whose items changed has already been written in full, so it is not pushed a second
    // time for its value.
    for (const ControlId id : update.valuesChanged)
        if (std::find(update.itemsChanged.begin(), update.itemsChanged.end(), id) ==
            update.itemsChanged.end())
            push(id);
    // Visibility is applied last and taken from the model.
    for (const ControlId id : update.visibilityChanged) view_.setPaneVisible(id, pane_.visible(id));
}

void TargetPane::onPaneTextChanged(ControlId id, std::string_view value) {
    applyPaneUpdate(pane_.setText(id, value), id, value);
}

void TargetPane::onPaneIndexChanged(ControlId id, int index) {
    // An empty update while the model holds a different index means the model refused the choice.
    // The combo is then set back to the model's index: for example, the user picks entry 3 and the
    // model stays at 1.
    const auto update = pane_.setIndex(id, index);
    applyPaneUpdate(update, std::nullopt, {});
    // A refused index leaves the view on the model's choice.
    if (update.empty() && pane_.has(id) && pane_.index(id) != index)
        if (auto state = pane_.control(id)) view_.setPaneValue(*state);
}

void TargetPane::onPaneChecked(ControlId id, bool checked) {
    // The result of setChecked is not used, so nothing is written back to the view for a check
    // box.
    pane_.setChecked(id, checked);
}

void TargetPane::fill(ControlId id, const std::filesystem::path& file) {
    applyPaneUpdate(pane_.setText(id, file.string()), std::nullopt, {});
    // Only a data file is remembered among the recent files, whether it came by browsing or by
    // drop.
    if (id == ControlId::DataFile) recent_.dataFileUsed(file);
}

void TargetPane::browse(ControlId id, const FileChooser& chooser) {
    const auto chosen = view_.chooseOpenFile(chooser);
    if (chosen) fill(id, *chosen);
}

// Only a pane whose target offers a data file gets a chooser. An unknown family reports an error
// to the sink; every other kind that is not Offer returns nullopt silently. The chooser has no
// title and opens in the recent data folder.
std::optional<FileChooser> TargetPane::dataFileChooser() {
    if (!pane_.exists()) return std::nullopt;
    const convert::FileDialogTraits dialog = convert::dataFileDialog(pane_.codes());
    if (dialog.kind == convert::FileDialogTraits::Kind::UnknownFamily) {
        sink_.error(convert::unknownFamilyText());
        return std::nullopt;
    }
    if (dialog.kind != convert::FileDialogTraits::Kind::Offer) return std::nullopt;
    return FileChooser{
        {}, std::string(dialog.filter), std::string(dialog.defaultExtension), recent_.dataFolder()};
}

void TargetPane::onBrowseDataFile() {
    if (const auto chooser = dataFileChooser()) browse(ControlId::DataFile, *chooser);
}

PaneDrop TargetPane::dropDataFile(const std::filesystem::path& file) {
    // The unknown-family case is worked out separately so a drop can answer Refused rather than
    // NoSuchFile; in that case dataFileChooser has already told the sink.
    const bool unknownFamily = pane_.exists() && convert::dataFileDialog(pane_.codes()).kind ==
                                                     convert::FileDialogTraits::Kind::UnknownFamily;
    const auto chooser = dataFileChooser();
    if (!chooser) return unknownFamily ? PaneDrop::Refused : PaneDrop::NoSuchFile;
    if (!filterTakes(chooser->filter, file)) return PaneDrop::NoSuchFile;
    fill(ControlId::DataFile, file);
    return PaneDrop::Taken;
}

PaneDrop TargetPane::dropConfigFile(const std::filesystem::path& file) {
    // A config file is taken only by a pane with a visible config field, and only when the config
    // dialog's filter would list the file.
    if (!pane_.exists() || !pane_.has(ControlId::ConfigFile) ||
        !pane_.visible(ControlId::ConfigFile))
        return PaneDrop::NoSuchFile;
    if (!filterTakes(convert::configFileDialog(pane_.codes()).filter, file))
        return PaneDrop::NoSuchFile;
    fill(ControlId::ConfigFile, file);
    return PaneDrop::Taken;
}

void TargetPane::onBrowseConfigFile() {
    if (!pane_.exists() || !pane_.has(ControlId::ConfigFile)) return;
    const convert::FileDialogTraits dialog = convert::configFileDialog(pane_.codes());
    // Unlike the data file chooser, this one gives no starting folder.
    browse(ControlId::ConfigFile,
           {{}, std::string(dialog.filter), std::string(dialog.defaultExtension)});
}

std::optional<projects::AddProjectRequest> TargetPane::request() const {
    const auto codes = selectedCodes();
    if (!codes) return std::nullopt;
    // This gives nullopt when the selection has no target codes; otherwise the pane model builds
    // the request with the stored, length-limited description.
    return pane_.request(*codes, description_);
}

// The description is cleared in both model and view. The pane model decides which of its own
// values to reset and reports them back to be written.
void TargetPane::resetAfterAdd() {
    description_.clear();
    view_.setText(Control::Description, "");
    applyPaneUpdate(pane_.resetAfterAdd(), std::nullopt, {});
}

}  // namespace tobrine::app
