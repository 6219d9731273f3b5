#pragma once

#include <QDialog>

#include <memory>

#include "config_tool/config_dialog.h"

namespace tobrine::ui_qt {
class MessageBoxSink;
}
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tobrine::config_tool::qt {

class CTobrineParam;

// The configurator's main window. It shows what ConfigDialogLogic tells it and forwards what the
// user did; file dialogs, message boxes and the parameter dialog are its own.
class CTobrineConfigDlg : public QDialog, public tobrine::config_tool::ConfigDialogView {
    Q_OBJECT

  public:
    explicit CTobrineConfigDlg(QWidget* parent = nullptr);
    ~CTobrineConfigDlg() override;

    // ConfigDialogView
    void selectTarget(int index) override;
    void setInterfaceItems(const std::vector<std::string>& items) override;
    void selectInterface(int index) override;
    void enable(tobrine::config_tool::ConfigControl control, bool enabled) override;
    void setList(const std::vector<std::string>& lines) override;
    void setConfigFileName(const std::string& path) override;
    void setStatus(const std::string& text) override;
    std::optional<std::filesystem::path> chooseFileToOpen(
        const tobrine::config_tool::FileDialogRequest& request) override;
    std::optional<std::filesystem::path> chooseFileToSave(
        const tobrine::config_tool::FileDialogRequest& request) override;
    tobrine::common::MessageSink& messages() override;
    tobrine::config_tool::ParameterDialogView& parameterDialog() override;

    tobrine::config_tool::ConfigDialogLogic& logic() { return logic_; }
    CTobrineParam* parameterWindow() const { return parameter_; }

    void showHelp();
    void showAbout();

  protected:
    // A dropped local file goes to the logic, which opens a configuration file.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QComboBox* target_;
    QComboBox* interface_;
    QListWidget* list_;
    QLineEdit* fileName_;
    QLabel* status_;
    QPushButton* new_;
    QPushButton* open_;
    QPushButton* save_;
    QPushButton* modify_;
    QPushButton* help_;
    QPushButton* close_;
    QAction* export_;
    CTobrineParam* parameter_;
    std::unique_ptr<tobrine::ui_qt::MessageBoxSink> sink_;
    tobrine::config_tool::ConfigDialogLogic logic_;
};

}  // namespace tobrine::config_tool::qt
