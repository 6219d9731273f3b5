/*
 * Drives the configurator's main window without touching widgets. ConfigDialogLogic keeps the
 * chosen target family, the interface code, the configuration in hand and its file name, and tells
 * the ConfigDialogView what to show and enable. The target combo unlocks the interface combo, a
 * real interface enables New and Open, and holding a configuration enables Save, Modify and
 * Export. Every file operation first asks fileInterface to turn the two selections into I2C or
 * SPI, then hands off to the reading, writing, parameter-stepping and export functions. start
 * empties everything and is run again whenever the target goes back to its placeholder row.
 */
#include "config_tool/config_dialog.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "common/format.h"
#include "common/strings.h"
#include "common/text.h"
#include "common/translate.h"
#include "common/version.h"
#include "config_tool/entry.h"
#include "targets/target_codes.h"

namespace tobrine::config_tool {

namespace {

// Combo positions and what they stand for.
// Position 0 is the "<Select ...>" entry, which chooses nothing.
constexpr std::array kTargetTypes{targets::Family{}, targets::Family::FlashEeprom};
// Index 0 is the placeholder, 1 is I2c and 2 is Spi; these positions must match the rows
// interfaceItems builds.
constexpr std::array kInterfaceCodes{targets::Device{}, targets::Device::I2c, targets::Device::Spi};

// The controls that only make sense with a configuration in hand; enableEditing switches exactly
// these three.
constexpr std::array kEditingControls{ConfigControl::Save, ConfigControl::Modify,
                                      ConfigControl::Export};
// Every file button; start disables all of them, New and Open included, until an interface is
// chosen.
constexpr std::array kFileControls{ConfigControl::New, ConfigControl::Open, ConfigControl::Save,
                                   ConfigControl::Modify, ConfigControl::Export};

// A value's position in one of the tables above.
template <typename Table, typename Value>
int positionOf(const Table& table, Value value) {
    // A value missing from the table gives the table's size, one past the last position; the
    // callers here only look up values the tables contain.
    return static_cast<int>(std::ranges::find(table, value) - table.begin());
}

FileDialogRequest configFileRequest(ConfigInterface interface) {
    // Both interfaces' files are .pcfg, so a saved SPI file shows up in the open dialog too.
    return {interface == ConfigInterface::I2c
                ? common::translate("FileFilters", "I2C Config Files (*.pcfg)")
                : common::translate("FileFilters", "SPI Config Files (*.pcfg)"),
            "pcfg"};
}

}  // namespace

std::string configuratorVersionText() {
    return common::format("%2d.%d.%d.%d", common::kVersionMajor, common::kVersionMinor,
                          common::kVersionPatch, 0);
}

std::string configuratorTitle() {
    return std::string(common::translatedText(common::StringId::ConfiguratorTitle)) +
           configuratorVersionText();
}

// Row order must match kTargetTypes: row 0 is the placeholder and row 1 the FlashEeprom family's
// label.
std::vector<std::string> targetItems() {
    return {common::translate("ConfigDialog", "<Select Target>"),
            std::string(targets::familyLabel(targets::Family::FlashEeprom))};
}

std::vector<std::string> interfaceItems() {
    // Row order must match kInterfaceCodes; the I2C row is written literally while the SPI row
    // takes the device label.
    return {common::translate("ConfigDialog", "<Select Interface>"), "I2C",
            std::string(targets::deviceLabel(targets::Device::Spi))};
}

ConfigDialogLogic::ConfigDialogLogic(ConfigDialogView& view) : view_(view) {}

// Resets both selections and drops the configuration; the interface combo keeps only its
// placeholder row, so nothing can be picked there until a target is.
void ConfigDialogLogic::start() {
    target_ = {};
    interfaceCode_ = {};
    dropConfiguration();
    view_.setInterfaceItems({interfaceItems().front()});
    view_.selectInterface(0);
    view_.enable(ConfigControl::InterfaceCombo, false);
    for (ConfigControl c : kFileControls) view_.enable(c, false);
    view_.setStatus("");
}

void ConfigDialogLogic::targetChanged(int index) {
    // An index outside the combo's rows is reported instead of being used to index the table.
    if (index < 0 || static_cast<std::size_t>(index) >= kTargetTypes.size()) {
        view_.messages().error(common::translate("ConfigDialog", "Internal Error 1"));
        return;
    }
    target_ = kTargetTypes[static_cast<std::size_t>(index)];
    // Picking the placeholder row again returns the whole window to its start state.
    if (target_ == targets::Family{}) {
        start();
        return;
    }
    // The full interface list is restored, because start leaves only the placeholder, and row 0 is
    // selected. Calling interfaceChanged(0) directly sets the interface code to none, disables New
    // and Open, and drops any configuration made for the previous interface.
    view_.setInterfaceItems(interfaceItems());
    view_.selectInterface(0);
    view_.enable(ConfigControl::InterfaceCombo, true);
    interfaceChanged(0);
}

void ConfigDialogLogic::interfaceChanged(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kInterfaceCodes.size()) {
        view_.messages().error(common::translate("ConfigDialog", "Internal Error 1"));
        return;
    }
    const targets::Device code = kInterfaceCodes[static_cast<std::size_t>(index)];
    // A configuration belongs to the interface it was made for.
    if (code != interfaceCode_) dropConfiguration();
    interfaceCode_ = code;
    const bool chosen = code != targets::Device{};
    view_.enable(ConfigControl::New, chosen);
    view_.enable(ConfigControl::Open, chosen);
    // Save, Modify and Export need both a real interface and a configuration; choosing the same
    // interface again keeps the configuration and its buttons.
    enableEditing(chosen && configuration_.has_value());
}

std::optional<ConfigInterface> ConfigDialogLogic::fileInterface() {
    // File operations only make sense with FlashEeprom chosen, so any other target is reported as
    // an internal error. With no interface chosen, the result is empty and no message is shown.
    if (target_ != targets::Family::FlashEeprom) {
        view_.messages().error(common::translate("ConfigDialog", "Internal Error 2"));
        return std::nullopt;
    }
    if (interfaceCode_ == targets::Device::I2c) return ConfigInterface::I2c;
    if (interfaceCode_ == targets::Device::Spi) return ConfigInterface::Spi;
    return std::nullopt;
}

void ConfigDialogLogic::newConfiguration() {
    const auto interface = fileInterface();
    if (!interface) return;
    // The current configuration stays until the new one is complete: a cancelled New loses
    // nothing.
    Configuration fresh = config_tool::newConfiguration(*interface);
    // The fresh copy is what gets edited; a false result (a cancel or a failure) returns before
    // the current configuration is replaced.
    if (!stepThroughParameters(fresh.parameters, *interface, view_.parameterDialog(),
                               view_.messages()))
        return;
    configuration_ = std::move(fresh);
    // A new configuration has no file yet, so the first Save asks for a name.
    setFileName({});
    showList();
    enableEditing(true);
}

void ConfigDialogLogic::openConfiguration() {
    const auto interface = fileInterface();
    if (!interface) return;
    const auto path = view_.chooseFileToOpen(configFileRequest(*interface));
    if (path) openFile(*interface, *path);
}

void ConfigDialogLogic::openDroppedFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // The extension is lowered so ".PCFG" counts as well; passing ec keeps is_regular_file from
    // throwing, and a failed check reads as not a file.
    const std::string extension = common::asciiLowered(file.extension().string());
    std::error_code ec;
    if (extension != ".pcfg" || !std::filesystem::is_regular_file(file, ec)) {
        view_.setStatus(
            common::translatePattern("ConfigDialog",
                                     "Dropped file not taken: %s is not a configuration file")
                .fill(name.c_str()));
        return;
    }
    // The file names its interface; one that does not is read as the chosen interface's, whose
    // checks then say what is wrong with it.
    if (const auto made = configurationInterfaceOf(file)) {
        const targets::Device device =
            *made == ConfigInterface::I2c ? targets::Device::I2c : targets::Device::Spi;
        // Both the view call and the handler are needed: the first only moves the combo, the
        // second updates the state. The target is switched first because targetChanged resets the
        // interface to the placeholder, which the check below then corrects.
        if (target_ != targets::Family::FlashEeprom) {
            const int targetIndex = positionOf(kTargetTypes, targets::Family::FlashEeprom);
            view_.selectTarget(targetIndex);
            targetChanged(targetIndex);
        }
        // Switching to the file's interface drops whatever configuration was open.
        if (interfaceCode_ != device) {
            const int interfaceIndex = positionOf(kInterfaceCodes, device);
            view_.selectInterface(interfaceIndex);
            interfaceChanged(interfaceIndex);
        }
    } else if (target_ != targets::Family::FlashEeprom || interfaceCode_ == targets::Device{}) {
        view_.setStatus(
            common::translatePattern("ConfigDialog",
                                     "Dropped file not taken: choose the interface of %s first")
                .fill(name.c_str()));
        return;
    }
    // Both paths above leave FlashEeprom and a real interface chosen, so fileInterface yields the
    // interface to open with.
    if (const auto interface = fileInterface()) openFile(*interface, file);
}

void ConfigDialogLogic::openFile(ConfigInterface interface, const std::filesystem::path& path) {
    // readConfiguration has already reported the specific cause; this adds a general failure
    // message on top of it.
    auto opened = readConfiguration(interface, path, view_.messages());
    if (!opened) {
        view_.messages().error(common::translate("ConfigDialog", "Failed to read configuration"));
        return;
    }
    // Only the parsed configuration is kept. fileSize is the file's own length, which for a
    // converted older I2C file differs from the record's length.
    configuration_ = std::move(opened->configuration);
    setFileName(path);
    showList();
    view_.setStatus(common::translatePattern("ConfigDialog", "Configuration opened (%d bytes)")
                        .fill(static_cast<int>(opened->fileSize)));
    enableEditing(true);
}

void ConfigDialogLogic::saveConfiguration() {
    const auto interface = fileInterface();
    if (!interface || !configuration_) return;
    // A configuration that came from a file, or was saved before, is written back to that path
    // without asking.
    std::filesystem::path path = fileName_;
    if (path.empty()) {
        auto chosen = view_.chooseFileToSave(configFileRequest(*interface));
        if (!chosen) return;
        path = *chosen;
    }
    const auto written = writeConfiguration(*configuration_, path);
    if (!written) {
        view_.messages().error(common::translate("ConfigDialog", "Failed to read configuration"));
        return;
    }
    // The path becomes the file name only after a successful write, so a failed first save keeps
    // asking for a name next time.
    setFileName(path);
    view_.setStatus(common::translatePattern("ConfigDialog", "Configuration saved (%d bytes)")
                        .fill(static_cast<int>(*written)));
}

void ConfigDialogLogic::modifyConfiguration() {
    const auto interface = fileInterface();
    if (!interface || !configuration_) return;
    const bool done = stepThroughParameters(configuration_->parameters, *interface,
                                            view_.parameterDialog(), view_.messages());
    // The values entered before a Cancel stay, so the list shows them either way.
    showList();
    if (!done) {
        view_.messages().error(common::translate("ConfigDialog", "Failed to modify configuration"));
        return;
    }
    // Save is enabled only when every step completed.
    view_.enable(ConfigControl::Save, true);
}

void ConfigDialogLogic::listLineActivated(int index) {
    // Negative or past-the-end rows are ignored.
    if (!configuration_ || index < 0) return;
    auto& parameters = configuration_->parameters;
    const auto i = static_cast<std::size_t>(index);
    if (i >= parameters.size()) return;
    // The last parameter is flagged by i + 1 == parameters.size(); only an Accepted edit refreshes
    // the list and enables Save.
    const EditResult result =
        editParameter(parameters[i], configuration_->interface, true, i + 1 == parameters.size(),
                      view_.parameterDialog(), view_.messages());
    if (result != EditResult::Accepted) return;
    showList();
    view_.enable(ConfigControl::Save, true);
}

void ConfigDialogLogic::exportConfiguration() {
    const auto interface = fileInterface();
    if (!interface) return;
    // Unlike Save and Modify, which return silently, a missing configuration is reported here.
    if (!configuration_) {
        view_.messages().error(common::translate("ConfigDialog", "Failed to export configuration"));
        return;
    }
    const auto path =
        view_.chooseFileToSave({common::translate("FileFilters", "Text Files (*.txt)"), "txt"});
    if (!path) return;
    if (!config_tool::exportConfiguration(*configuration_, *path, view_.messages()))
        view_.messages().error(common::translate("ConfigDialog", "Failed to export configuration"));
}

// Clearing the list as well keeps the window from showing values of a configuration that is no
// longer held.
void ConfigDialogLogic::dropConfiguration() {
    configuration_.reset();
    setFileName({});
    view_.setList({});
}

// Keeps the label in the view in step with fileName_; an empty path shows an empty name.
void ConfigDialogLogic::setFileName(std::filesystem::path path) {
    fileName_ = std::move(path);
    view_.setConfigFileName(fileName_.string());
}

void ConfigDialogLogic::showList() {
    // One line per parameter in table order, so a list row index is a parameter index, which
    // listLineActivated relies on.
    std::vector<std::string> lines;
    if (configuration_)
        for (const Parameter& p : configuration_->parameters) lines.push_back(listLine(p));
    view_.setList(lines);
}

void ConfigDialogLogic::enableEditing(bool enabled) {
    for (ConfigControl c : kEditingControls) view_.enable(c, enabled);
}

}  // namespace tobrine::config_tool
