#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "config_tool/configuration.h"
#include "config_tool/parameter_editor.h"

// The configurator's main dialog: its state, enable rules and file flows. The window only shows
// what this class tells it and forwards what the user did.
namespace tobrine::config_tool {

enum class ConfigControl { InterfaceCombo, New, Open, Save, Modify, Export };

// What a file dialog is asked for: the filter ("I2C Config Files (*.pcfg)") and the extension
// added to a name typed without one.
struct FileDialogRequest {
    std::string filter;
    std::string defaultSuffix;
};

class ConfigDialogView {
  public:
    virtual ~ConfigDialogView() = default;
    virtual void selectTarget(int index) = 0;
    virtual void setInterfaceItems(const std::vector<std::string>& items) = 0;
    virtual void selectInterface(int index) = 0;
    virtual void enable(ConfigControl control, bool enabled) = 0;
    virtual void setList(const std::vector<std::string>& lines) = 0;
    virtual void setConfigFileName(const std::string& path) = 0;
    virtual void setStatus(const std::string& text) = 0;
    // Empty when the user cancels.
    virtual std::optional<std::filesystem::path> chooseFileToOpen(const FileDialogRequest&) = 0;
    virtual std::optional<std::filesystem::path> chooseFileToSave(const FileDialogRequest&) = 0;
    virtual common::MessageSink& messages() = 0;
    virtual ParameterDialogView& parameterDialog() = 0;
};

// "Marrowpine Custom Target Configurator" followed by the version ("%2d.%d.%d.%d").
std::string configuratorTitle();
std::string configuratorVersionText();
std::vector<std::string> targetItems();
std::vector<std::string> interfaceItems();

class ConfigDialogLogic {
  public:
    explicit ConfigDialogLogic(ConfigDialogView& view);

    // Puts the window into its start state.
    void start();

    void targetChanged(int index);
    void interfaceChanged(int index);
    void newConfiguration();
    void openConfiguration();
    // A file dropped on the window: a configuration file is opened as Open opens it, on the
    // interface it was made for (chosen in the selectors); anything else is refused with a
    // status text.
    void openDroppedFile(const std::filesystem::path& file);
    void saveConfiguration();
    void modifyConfiguration();
    void listLineActivated(int index);
    void exportConfiguration();

    const std::optional<Configuration>& configuration() const { return configuration_; }

  private:
    // The interface a file operation works on; shows the failure when there is none.
    std::optional<ConfigInterface> fileInterface();
    void dropConfiguration();
    void openFile(ConfigInterface interface, const std::filesystem::path& path);
    void setFileName(std::filesystem::path path);
    void showList();
    void enableEditing(bool enabled);

    ConfigDialogView& view_;
    targets::Family target_{};  // {}: none chosen
    targets::Device interfaceCode_{};
    std::optional<Configuration> configuration_;
    std::filesystem::path fileName_;
};

}  // namespace tobrine::config_tool
