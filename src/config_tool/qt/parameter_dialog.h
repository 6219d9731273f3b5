#pragma once

#include <QDialog>

#include <functional>

#include "config_tool/parameter_editor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tobrine::config_tool::qt {

// The "Configuration Parameter" dialog: shows one parameter as the logic set it up and hands the
// entry back on Continue; it stays open while the logic refuses the entry.
class CTobrineParam : public QDialog, public tobrine::config_tool::ParameterDialogView {
    Q_OBJECT

  public:
    explicit CTobrineParam(QWidget* parent = nullptr);

    tobrine::config_tool::DialogButton run(
        const tobrine::config_tool::ParameterDialogSetup& setup,
        const std::function<bool(const tobrine::config_tool::ParameterEntry&)>& accept) override;

    // Fills the dialog without running it (run does this, then exec()).
    void prepare(const tobrine::config_tool::ParameterDialogSetup& setup,
                 std::function<bool(const tobrine::config_tool::ParameterEntry&)> accept);
    // The button that closed the dialog last.
    tobrine::config_tool::DialogButton pressed() const { return pressed_; }

    void reject() override;

  private:
    void onContinue();
    void finish(tobrine::config_tool::DialogButton button);

    QLabel* prompt_;
    QLineEdit* value_;
    QComboBox* choices_;
    QPlainTextEdit* help_;
    QPushButton* continue_;
    QPushButton* back_;
    QPushButton* cancel_;
    bool isList_ = false;
    std::function<bool(const tobrine::config_tool::ParameterEntry&)> accept_;
    tobrine::config_tool::DialogButton pressed_ = tobrine::config_tool::DialogButton::Cancel;
};

}  // namespace tobrine::config_tool::qt
